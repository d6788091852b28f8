#include "core/command_line_win32.h"

#include "base/files_win32.h"
#include "base/handles_win32.h"
#include "base/text_case_win32.h"
#include "core/command_line.h"
#include "core/job_folder_win32.h"
#include "core/run_and_wait_win32.h"
#include "settings/settings_store_win32.h"

#include <windows.h>

namespace postvane {

namespace {

// Standard output and error as the program was given them. Postvane is a windowed program:
// started from a console without redirection it has neither, and writes to the console of the
// program that started it.
class ConsoleHost : public CommandLineHost {
public:
    void Out(std::string_view line) override { Write(STD_OUTPUT_HANDLE, line); }
    void Error(std::string_view line) override { Write(STD_ERROR_HANDLE, line); }

    std::optional<std::string> ExistingFile(const std::string& name) override {
        char full[MAX_PATH] = {};
        DWORD n = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
        if (n == 0 || n >= MAX_PATH) return std::nullopt;
        DWORD attributes = GetFileAttributesA(full);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
        return std::string(full, n);
    }
    std::optional<std::string> ReadFile(const std::string& path) override { return ReadWholeFile(path); }

private:
    void Write(DWORD which, std::string_view line) {
        HANDLE out = GetStdHandle(which);
        if (!out || out == INVALID_HANDLE_VALUE) out = ParentConsole();
        if (!out) return;
        std::string text(line);
        text += "\r\n";
        DWORD written = 0;
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    HANDLE ParentConsole() {
        if (!triedConsole_) {
            triedConsole_ = true;
            if (AttachConsole(ATTACH_PARENT_PROCESS)) {
                HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr);
                if (console != INVALID_HANDLE_VALUE) console_.Reset(console);
            }
        }
        return console_.get();
    }

    bool triedConsole_ = false;
    win::KernelHandle console_;
};

}  // namespace

int RunFromCommandLine(const std::vector<std::string>& args) {
    CommandLine line = ParseCommandLine(args);
    ConsoleHost host;
    RegistrySettings store;
    UserJobFolder folder;
    Win32Runner runner;
    CommandLineServices services{host, store, folder, runner, AnsiUpperCase};
    int code = RunCommandLine(line, services);
    // The job files of a send that got as far as writing them go when it ends, as the window's
    // go when it closes.
    if (line.action == CommandLine::Action::Send && code != kExitBadSwitch && code != kExitCheckFailed)
        folder.DeleteJobFiles();
    return code;
}

}  // namespace postvane
