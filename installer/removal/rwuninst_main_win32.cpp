// RWUNINST.EXE: undoes an installation from its log.
//   RWUNINST -n "log" [-e 1|2|3 -f] [-w process]
// When the environment names a file in RWUNINST_RECORD, the command line and then "show <n>",
// the window show mode it was started with, are first appended to it, so that a test can see
// how the program was started.
#include "base/handles_win32.h"
#include "base/platform_win32.h"
#include "removal/removal.h"
#include "removal/removal_screen_win32.h"
#include "removal/removal_system_win32.h"
#include "system/dde_link_win32.h"

#include "base/win32.h"

#include <string>

namespace {

void Record(const std::string& line) {
    char file[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("RWUNINST_RECORD", file, sizeof file);
    if (length == 0 || length >= sizeof file) return;
    rigwell::FileHandle record(CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!record) return;
    std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(record.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    using namespace rigwell;
    using namespace rigwell::removal;
    std::string line = GetCommandLineA();
    Record(line);
    Record("show " + std::to_string(show));
    Win32RemovalSystem system;
    Win32DdeLink programManager;
    Win32RemovalScreen screen(instance);
    Win32Dialogue dialogue;
    return RunRemoval({system, programManager, screen, dialogue}, ArgumentsOf(line));
}
