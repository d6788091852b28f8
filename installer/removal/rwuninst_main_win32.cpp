// RWUNINST.EXE: undoes an installation from its log.
//   RWUNINST -n "log" [-e 1|2|3 -f] [-w process] [/quiet] [/log=FILE]
// When the environment names a file in RWUNINST_RECORD, the command line and then "show <n>",
// the window show mode it was started with, are first appended to it, so that a test can see
// how the program was started.
#include "base/diagnostic_log_win32.h"
#include "base/exit_codes.h"
#include "base/handles_win32.h"
#include "base/platform_win32.h"
#include "removal/removal.h"
#include "removal/removal_attendance.h"
#include "removal/removal_command.h"
#include "removal/removal_screen_win32.h"
#include "removal/removal_system_win32.h"
#include "removal/removal_texts.h"
#include "system/dde_link_win32.h"

#include "base/win32.h"

#include <memory>
#include <optional>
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
    const std::string arguments = ArgumentsOf(line);
    const std::optional<RemovalCommand> command = ParseRemovalCommand(arguments);
    const bool quiet = command ? command->quiet : NamesQuiet(arguments);
    Win32Dialogue shownBoxes;

    NoDiagnosticLog noLog;
    std::unique_ptr<FileDiagnosticLog> file;
    if (command && !command->diagnosticLog.empty()) {
        file = std::make_unique<FileDiagnosticLog>(command->diagnosticLog, "RWUNINST");
        if (!file->Opened()) {
            if (!quiet)
                shownBoxes.Message(DiagnosticLogText(command->diagnosticLog, SystemError(file->Error()).what()),
                                   kIconExclamation, kTitle);
            return kRemovalRefused;
        }
    }
    DiagnosticLog& log = file ? static_cast<DiagnosticLog&>(*file) : noLog;
    log.Write("start " + OneLine(arguments));

    LoggedDialogue watched(shownBoxes, log);
    UnattendedDialogue unattended(QuietRemovalAnswer, log);
    // A quiet removal makes no window at all.
    std::optional<Win32RemovalScreen> windows;
    if (!quiet) windows.emplace(instance);
    RemovalScreenLog screen(windows ? &*windows : nullptr, log);
    Win32RemovalSystem system;
    Win32DdeLink programManager;
    int code = RunRemoval({system, programManager, screen, quiet ? static_cast<Dialogue&>(unattended) : watched},
                          arguments);
    log.Write("exit code " + std::to_string(code) + " (" + std::string(MeaningOf(kRemovalExitCodes, code)) + ")");
    return code;
}
