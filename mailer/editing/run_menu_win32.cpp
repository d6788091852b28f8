#include "editing/run_menu_win32.h"

#include "base/commands.h"

namespace postvane {

bool Win32ProgramStarter::Start(const std::string& program) {
    // The path names the program itself, so a folder with blanks cannot start something else;
    // the program sees its own name quoted, as the first word of its command line.
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool RunMenuPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message != WM_COMMAND || lParam) return false;
    int index = LOWORD(wParam) - cmd::mnu_Run_Item;
    if (index < 0 || index >= kRunMenuItems) return false;
    RunBoardProgram(index, window_.Settings().WcPath, window_.Dialogues(), starter_);
    return true;
}

}  // namespace postvane
