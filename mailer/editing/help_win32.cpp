/*
 * Passes the two help commands of the menu to ShowHelp, through a viewer made for that one
 * command.
 */
#include "editing/help_win32.h"

#include "base/commands.h"

namespace postvane {

bool WinHelpViewer::ShowContents() { return WinHelpA(owner_, file_.c_str(), HELP_CONTENTS, 0) != 0; }

bool WinHelpViewer::ShowPopup(int topic) {
    return WinHelpA(owner_, file_.c_str(), HELP_CONTEXTPOPUP, static_cast<ULONG_PTR>(topic)) != 0;
}

bool HelpPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    // A menu command has a zero lParam; a control's notification carries its window handle there
    // and is passed on unhandled.
    if (message != WM_COMMAND || lParam) return false;
    HelpRequest request;
    switch (LOWORD(wParam)) {
    case cmd::mnu_Contents:
        request = HelpRequest::Contents;
        break;
    case cmd::mnu_Tech:
        request = HelpRequest::TechnicalSupport;
        break;
    default:
        return false;
    }
    // The viewer keeps a reference to the file name, so it must not outlive that string.
    WinHelpViewer viewer(window_.hwnd(), window_.HelpFile());
    // Leaving the program closes the help file once it has been opened.
    if (ShowHelp(request, viewer, window_.Dialogues())) window_.SetHelpOpen(true);
    return true;
}

}  // namespace postvane
