#include "editing/run_menu_win32.h"

#include "base/commands.h"
#include "base/processes_win32.h"
#include "base/run_error.h"

namespace postvane {

bool Win32ProgramStarter::Start(const std::string& program) {
    // The path names the program itself, so a folder with blanks cannot start something else;
    // the program sees its own name quoted, as the first word of its command line. It runs on
    // by itself.
    return IgnoreErrors([&] { StartProcess("\"" + program + "\"", SW_SHOWNORMAL, program); });
}

bool RunMenuPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message != WM_COMMAND || lParam) return false;
    int index = LOWORD(wParam) - cmd::mnu_Run_Item;
    if (index < 0 || index >= kRunMenuItems) return false;
    RunBoardProgram(index, window_.Settings().WcPath, window_.Dialogues(), starter_);
    return true;
}

}  // namespace postvane
