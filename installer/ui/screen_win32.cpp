#include "ui/screen_win32.h"

#include "ui/disk_space_win32.h"
#include "ui/backdrop_win32.h"
#include "ui/copy_win32.h"
#include "ui/begin_win32.h"
#include "ui/path_win32.h"
#include "ui/remote_server_win32.h"
#include "ui/status_win32.h"
#include "ui/welcome_win32.h"

#include "base/kept_failure_win32.h"
#include "base/run_error.h"

#include <vector>

namespace rigwell {

Win32Screen::Win32Screen(HINSTANCE instance) : instance_(instance) {}

Win32Screen::~Win32Screen() = default;

// A pointer value without a case shows the arrow. LoadCursorA with a null instance gives shared
// system cursors, which must not be destroyed.
HCURSOR Win32Screen::Cursor() const {
    LPCSTR shape = IDC_ARROW;
    switch (pointer_) {
    case 2: shape = IDC_CROSS; break;
    case 3: shape = IDC_IBEAM; break;
    case 11: shape = IDC_WAIT; break;
    case 12: shape = IDC_NO; break;
    case 13: shape = IDC_APPSTARTING; break;
    case 14: shape = IDC_HELP; break;
    case 15: shape = IDC_SIZEALL; break;
    }
    return LoadCursorA(nullptr, shape);
}

HWND Win32Screen::Handle(Form form) const {
    auto it = loaded_.find(form);
    return it == loaded_.end() ? nullptr : it->second->Handle();
}

// The modal windows are gathered before one is unloaded, so the loop over loaded_ does not depend
// on entries that unloading may take out.
void Win32Screen::EndModalDialogs() {
    std::vector<FormWindow*> modal;
    for (auto& [form, window] : loaded_)
        if (window->IsModal()) modal.push_back(window);
    for (FormWindow* window : modal) window->Unload();
}

void Win32Screen::SetMousePointer(int16_t pointer) {
    // Nested hourglass requests come in every step of a long pass; the cursor changes only
    // when the pointer does.
    if (pointer == pointer_) return;
    pointer_ = pointer;
    SetCursor(Cursor());
}

double Win32Screen::Width() { return Twips(GetSystemMetrics(SM_CXSCREEN)); }
double Win32Screen::Height() { return Twips(GetSystemMetrics(SM_CYSCREEN)); }

// A form that is not loaded gives four zeros. The rectangle is the outer one, borders and caption
// included.
FormBounds Win32Screen::Bounds(Form form) {
    RECT r{};
    if (HWND window = Handle(form)) GetWindowRect(window, &r);
    return {Twips(r.left), Twips(r.top), Twips(r.right - r.left), Twips(r.bottom - r.top)};
}

void Win32Screen::Move(Form form, double left, double top) {
    if (HWND window = Handle(form))
        SetWindowPos(window, nullptr, Px(left), Px(top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Showing, painting and unloading a window run its handlers; what failed there is raised as
// soon as the system has returned.

void Win32Screen::Unload(Form form) {
    auto it = loaded_.find(form);
    if (it != loaded_.end()) {
        RECT was{};
        bool overBackdrop = form != Form::frmRigwell && GetWindowRect(it->second->Handle(), &was);
        it->second->Unload();
        // The run goes on without looking for events (after the copy dialog, with the icons):
        // the backdrop repaints where the window was now, not at the next box.
        HWND backdrop = Handle(Form::frmRigwell);
        if (overBackdrop && backdrop) {
            MapWindowPoints(nullptr, backdrop, reinterpret_cast<POINT*>(&was), 2);
            InvalidateRect(backdrop, &was, FALSE);
            UpdateWindow(backdrop);
            ShowDrawingNow();
        }
    }
    RaiseWindowFailure();
}

void Win32Screen::ShowBackdrop(const std::string& caption) {
    if (!backdrop_) backdrop_ = std::make_unique<Backdrop>(*this);
    backdrop_->Show(caption);
    RaiseWindowFailure();
}

void Win32Screen::ShowWelcome() {
    WelcomeDialog welcome(*this);
    welcome.ShowModal(Handle(Form::frmRigwell));
}

void Win32Screen::ShowBegin() {
    BeginDialog begin(*this);
    begin.ShowModal(Handle(Form::frmRigwell));
}

void Win32Screen::ShowPath(PathChoice& choice) {
    // Over the begin dialog when that asks for it.
    HWND owner = Handle(Form::frmBegin) ? Handle(Form::frmBegin) : Handle(Form::frmRigwell);
    PathDialog path(*this, choice);
    path.ShowModal(owner);
}

void Win32Screen::ShowDiskSpace(DiskSpaceChoice& choice) {
    DiskSpaceDialog space(*this, choice);
    space.ShowModal(Handle(Form::frmRigwell));
}

void Win32Screen::ShowStatus(const std::string& text) {
    // The window is tested, not status_, because the object outlives its window. A new object is
    // needed then: a second load of the old one would append its elements again.
    if (!Handle(Form::frmMessage)) status_ = std::make_unique<StatusWindow>(*this);
    status_->Show(text, Handle(Form::frmRigwell));
    RaiseWindowFailure();
}

// The dialog keeps a reference to `details` and fills it in before ShowModal returns.
void Win32Screen::ShowRemoteServerDetails(RemoteServerDetails& details) {
    RemoteServerDialog dialog(*this, details);
    dialog.ShowModal(Handle(Form::frmRigwell));
}

void Win32Screen::Repaint(Form form) {
    if (HWND window = Handle(form))
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RaiseWindowFailure();
}

void Win32Screen::ActivateApplication(const std::string& title) {
    HWND window = FindWindowA(nullptr, title.c_str());
    // FindWindowA looks for a top-level window with the whole title; a part of it does not match.
    if (!window) throw RunError(kErrInvalidArgument);
    // SetForegroundWindow does not restore a minimised window, so that is done first.
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void Win32Screen::ShowCopy() {
    if (!Handle(Form::frmCopy)) copy_ = std::make_unique<CopyDialog>(*this);
    copy_->Show(Handle(Form::frmRigwell));
    RaiseWindowFailure();
}

void Win32Screen::ShowCopyFile(const std::string& path) {
    // The copy window may have gone since ShowCopy, or not exist yet; the call then changes
    // nothing on the screen.
    if (Handle(Form::frmCopy)) copy_->ShowFile(path);
    RaiseWindowFailure();
}

void Win32Screen::DrawCopyBar(double fraction, const std::string& text) {
    if (Handle(Form::frmCopy)) copy_->DrawBar(fraction, text);
    RaiseWindowFailure();
}

// Handles the messages that are waiting and returns when the queue is empty, so a long pass can
// keep its windows alive.
void Win32Screen::DoEvents() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageA has taken WM_QUIT off the queue; it is posted again so that an outer
            // message loop sees it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // The copy dialog's keys: Enter and Escape press its button.
        HWND copy = Handle(Form::frmCopy);
        if (!copy || !IsDialogMessageA(copy, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Checked after each message, so a handler's failure stops the caller before further
        // messages are handled.
        RaiseWindowFailure();
    }
}

}  // namespace rigwell
