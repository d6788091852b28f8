#include "ui/window_win32.h"

#include "base/kept_failure_win32.h"
#include "base/platform_win32.h"
#include "ui/screen_win32.h"
#include "resources/resource_ids.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rigwell {

namespace {

int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, as one match is enough.
    return 0;
}

}  // namespace

void ShowDrawingNow() {
    MSG none;
    PeekMessageA(&none, nullptr, WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE);
}

// Gives the first of `faces` that is installed, or the first one when none is, leaving the system
// to substitute a font. The list must not be empty, since its first element is read without a
// check.
std::string AvailableFace(std::initializer_list<const char*> faces) {
    WindowDc screen(nullptr);
    for (const char* face : faces) {
        LOGFONTA wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
        bool found = false;
        EnumFontFamiliesExA(screen.get(), &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
        if (found) return face;
    }
    return *faces.begin();
}

Font MakeFont(const std::string& face, double points, bool bold, bool italic) {
    return PointFont(face.c_str(), points, bold, italic);
}

// True tells the caller that the cursor has been set and the usual one must not replace it.
bool FormWindow::SetBusyCursor() {
    if (!screen_.Busy()) return false;
    SetCursor(screen_.Cursor());
    return true;
}

void FormWindow::Registered(HWND hwnd) {
    hwnd_ = hwnd;
    screen_.Loaded(form_, this);
}

void FormWindow::Unregistered() {
    screen_.Unloaded(form_);
    hwnd_ = nullptr;
}

// Called from a catch block inside a window procedure. A modal dialog raises the kept failure from
// its own ShowModal; for a modeless window the open modal dialogs are ended as well, so that the
// code waiting on them gets control back.
void FormWindow::Failed(std::exception_ptr failure) {
    KeepWindowFailure(std::move(failure));
    bool modeless = !IsModal();
    Unload();
    if (modeless) screen_.EndModalDialogs();
}

// ---- Dialog ------------------------------------------------------------------------------

Dialog::Dialog(Win32Screen& screen, Form form, DWORD style)
    : FormWindow(screen, form),
      style_(style),
      font_(MakeFont("MS Sans Serif", 8.25, false)),
      bold_(MakeFont("MS Sans Serif", 8.25, true)) {}

// Runs before the base fonts are freed but after a derived class's members are gone. A class whose
// controls use its own members must therefore destroy the window in its own destructor.
Dialog::~Dialog() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// The words follow the DLGTEMPLATE layout, with 32-bit values low word first. The size of 100 by
// 50 dialog units is only a start that OnLoad replaces.
std::vector<WORD> Dialog::Template() const {
    // A frame without controls: the elements are made at load, in pixels.
    return {LOWORD(style_), HIWORD(style_), 0, 0,  // style, extended style
            0, 0, 0, 100, 50,                        // no items; position and size
            0, 0, 0};                                // no menu, the dialog class, no title
}

void Dialog::ShowModal(HWND owner) {
    // Set before the window is created, because a failure during the load already asks whether to
    // end or to destroy the dialog.
    modal_ = true;
    std::vector<WORD> frame = Template();
    // A failure kept before is raised rather than shown over.
    RaiseWindowFailure();
    INT_PTR shown = DialogBoxIndirectParamA(screen_.Instance(), reinterpret_cast<DLGTEMPLATE*>(frame.data()), owner,
                                            Proc, reinterpret_cast<LPARAM>(this));
    // A failure in a handler goes first, since it says more than the result. -1 means that the
    // dialog could not be created; a normal end gives the 0 from Unload.
    RaiseWindowFailure();
    if (shown == -1) throw SystemError(GetLastError());
}

// Returns once the window has been created and WM_INITDIALOG handled, so OnLoad has run by then.
// What failed in it is raised here.
void Dialog::CreateModeless(HWND owner) {
    modal_ = false;
    std::vector<WORD> frame = Template();
    CreateDialogIndirectParamA(screen_.Instance(), reinterpret_cast<DLGTEMPLATE*>(frame.data()), owner, Proc,
                               reinterpret_cast<LPARAM>(this));
    RaiseWindowFailure();
}

// Without a window this does nothing, so a repeated call does no harm. EndDialog only marks a
// modal dialog, and its loop destroys the window later; DestroyWindow works at once, and hwnd_ is
// null when it returns.
void Dialog::Unload() {
    if (!hwnd_) return;
    if (modal_)
        EndDialog(hwnd_, 0);
    else
        DestroyWindow(hwnd_);
}

// WM_INITDIALOG brings the object in lparam, and later messages find it in DWLP_USER. Messages
// that come earlier find null there and get the default handling.
INT_PTR CALLBACK Dialog::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, DWLP_USER, lparam);
        reinterpret_cast<Dialog*>(lparam)->Registered(hwnd);
    }
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    return self ? self->Handle(message, wparam, lparam) : FALSE;
}

namespace {

constexpr char kDialogProperty[] = "RigwellDialog";
constexpr char kProcProperty[] = "RigwellControlProc";

}  // namespace

// Puts ControlProc in front of the control's own procedure and keeps both pointers as window
// properties. Call it once for a control: a second call would save ControlProc as the original,
// which would then call itself without end.
void Dialog::Subclass(int id) {
    HWND control = Item(id);
    SetPropA(control, kDialogProperty, this);
    SetPropA(control, kProcProperty,
             reinterpret_cast<HANDLE>(SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc))));
}

LRESULT CALLBACK Dialog::ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = static_cast<Dialog*>(GetPropA(hwnd, kDialogProperty));
    auto original = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kProcProperty));
    // The last message a window gets. The properties have to be removed before the window is gone,
    // and the original procedure, read above, still gets the message.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(hwnd, kDialogProperty);
        RemovePropA(hwnd, kProcProperty);
        return CallWindowProcA(original, hwnd, message, wparam, lparam);
    }
    LRESULT result = 0;
    bool handled = false;
    // OnControlMessage says whether it dealt with the message; if not, `result` is ignored and the
    // original procedure answers.
    if (self) self->Guarded([&] { handled = self->OnControlMessage(GetDlgCtrlID(hwnd), message, wparam, lparam, result); });
    return handled ? result : CallWindowProcA(original, hwnd, message, wparam, lparam);
}

INT_PTR Dialog::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        switch (message) {
        case WM_INITDIALOG:
            OnLoad();
            return FALSE;  // the load has put the focus
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED)
                OnCommand(LOWORD(wparam));
            else
                OnControlCommand(LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case DM_GETDEFID:
            // The dialog manager asks which button Enter presses.
            if (int command = EnterCommand()) {
                SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, MAKELRESULT(command, DC_HASDEFID));
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            OnClose();
            return TRUE;
        case WM_PAINT:
            Paint();
            return TRUE;
        case WM_SETCURSOR:
            if (!SetBusyCursor()) return FALSE;
            SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd_, DWLP_USER, 0);
            Unregistered();
            return FALSE;
        }
    } catch (...) {
        // Raised again where the dialog was shown, once it has gone.
        Failed(std::current_exception());
    }
    return FALSE;
}

void Dialog::AddElements(const std::vector<Element>& elements) {
    for (const Element& e : elements) {
        elements_.push_back(e);
        const char* windowClass = "STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD extended = 0;
        HFONT font = font_.get();
        // Edges are converted, not sizes, so that elements that meet or line up still do.
        const int left = Px(e.left), top = Px(e.top);
        const int width = Px(e.left + e.width) - left;
        int height = Px(e.top + e.height) - top;
        switch (e.kind) {
        case Kind::Label: style |= SS_LEFT | SS_NOPREFIX; break;
        case Kind::BoldLabel:
            style |= SS_LEFT | SS_NOPREFIX;
            font = bold_.get();
            break;
        case Kind::CenteredBoldLabel:
            style |= SS_CENTER | SS_NOPREFIX;
            font = bold_.get();
            break;
        case Kind::RightLabel: style |= SS_RIGHT | SS_NOPREFIX; break;
        case Kind::KeyLabel: style |= SS_LEFT; break;
        case Kind::PathLabel: style |= SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS | SS_NOPREFIX; break;
        case Kind::Button: windowClass = "BUTTON", style |= BS_PUSHBUTTON | WS_TABSTOP; break;
        case Kind::DefaultButton: windowClass = "BUTTON", style |= BS_DEFPUSHBUTTON | WS_TABSTOP; break;
        case Kind::Icon: style |= SS_ICON | SS_REALSIZEIMAGE; break;
        case Kind::Picture: style |= SS_BITMAP | SS_NOTIFY | WS_TABSTOP; break;
        case Kind::Edit:
            windowClass = "EDIT", style |= ES_AUTOHSCROLL | WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        case Kind::Frame: windowClass = "BUTTON", style |= BS_GROUPBOX; break;
        case Kind::DirList:
            windowClass = "LISTBOX";
            style |= LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        case Kind::DropList:
            windowClass = "COMBOBOX", style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
            height *= 8;  // the size of the list when it drops down
            break;
        case Kind::Progress: windowClass = PROGRESS_CLASSA; break;
        case Kind::Shape:
        case Kind::Area:
        case Kind::Line: continue;  // no window
        }
        HWND control = CreateWindowExA(extended, windowClass, "", style, left, top, width, height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)),
                                       screen_.Instance(), nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// Gives elements_.size() for an unknown id; callers must check for that before indexing.
size_t Dialog::IndexOf(int id) const {
    auto it = std::find_if(elements_.begin(), elements_.end(), [id](const Element& e) { return e.id == id; });
    return static_cast<size_t>(it - elements_.begin());
}

// The reference shows later moves and resizes of the element, and it may dangle once AddElements
// adds more. An unknown id throws.
const Element& Dialog::ElementOf(int id) const {
    size_t i = IndexOf(id);
    if (i == elements_.size()) throw std::logic_error("no such element");
    return elements_[i];
}

// An unknown id is ignored here. The stored place changes even for an element without a window,
// such as a Shape, which is drawn from it at the next paint.
void Dialog::MoveElement(int id, double left, double top) {
    size_t i = IndexOf(id);
    if (i == elements_.size()) return;
    elements_[i].left = left;
    elements_[i].top = top;
    if (HWND control = Item(id))
        SetWindowPos(control, nullptr, Px(left), Px(top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::SizeElement(int id, double width, double height) {
    size_t i = IndexOf(id);
    if (i == elements_.size()) return;
    elements_[i].width = width;
    elements_[i].height = height;
    const Element& e = elements_[i];
    if (HWND control = Item(id))
        SetWindowPos(control, nullptr, 0, 0, Px(e.left + width) - Px(e.left), Px(e.top + height) - Px(e.top),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Dialog::ShowElement(int id, bool shown) {
    if (HWND control = Item(id)) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

void Dialog::SetText(int id, const std::string& text) { SetDlgItemTextA(hwnd_, id, text.c_str()); }

void Dialog::SetTexts(std::initializer_list<std::pair<int, std::string>> texts) {
    for (const auto& [id, text] : texts) SetText(id, text);
}

void Dialog::ShowProgramIcon(int id) {
    // The size drawn for the element at the screen's resolution.
    const Element& e = ElementOf(id);
    programIcon_.Reset(static_cast<HICON>(LoadImageA(screen_.Instance(), MAKEINTRESOURCEA(IDI_RIGWELL), IMAGE_ICON,
                                                     Px(e.width), Px(e.height), LR_DEFAULTCOLOR)));
    ShowIcon(id, programIcon_.get());
}

void Dialog::ShowIcon(int id, HICON icon) { SendDlgItemMessageA(hwnd_, id, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0); }

// The buffer has one character more than the text for the null that GetWindowTextA writes. The
// second resize cuts it to the number of characters copied.
std::string Dialog::TextOf(int id) const {
    HWND control = Item(id);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Dialog::SetOuterSize(double width, double height) {
    SetWindowPos(hwnd_, nullptr, 0, 0, Px(width), Px(height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// AdjustWindowRectEx grows the rectangle outwards by borders and caption, so left and top go
// negative and the size is taken as a difference. FALSE means that there is no menu.
void Dialog::SetClientSize(double width, double height) {
    RECT r{0, 0, Px(width), Px(height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::PlaceOnScreen(double middle) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * middle) - (r.bottom - r.top) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

double Dialog::ClientWidth() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return Twips(r.right);
}

double Dialog::TextWidth(const std::string& text, HFONT font) const {
    WindowDc dc(hwnd_);
    // Declared after `dc` and so destroyed before it, while the device context is still valid.
    Selection selected(dc.get(), font);
    SIZE size{};
    GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return Twips(size.cx);
}

double Dialog::WrappedHeight(const std::string& text, double width) const {
    WindowDc dc(hwnd_);
    Selection selected(dc.get(), font_.get());
    RECT r{0, 0, Px(width), 0};
    // DT_CALCRECT draws nothing and only extends the rectangle down to the last wrapped line.
    // DT_NOPREFIX matches the Label style, so an ampersand counts as a character.
    DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return Twips(r.bottom);
}

// Adds a shadow line and, 20 twips below, a highlight line that reaches 5 twips further at both
// ends. For x 190 and length 6100 they span 190 to 6290 and 185 to 6295. Each call adds another
// pair.
void Dialog::DrawEtchedLine(double x, double y, double length) {
    lines_.push_back({x, y, x + length, y, COLOR_BTNSHADOW});
    lines_.push_back({x + length + 5, y + 20, x - 5, y + 20, COLOR_3DHILIGHT});
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Dialog::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        // With a hollow brush Rectangle draws only the outline and leaves the background inside.
        Selection hollow(dc, GetStockObject(NULL_BRUSH));
        Selection black(dc, GetStockObject(BLACK_PEN));
        for (const Element& e : elements_)
            if (e.kind == Kind::Shape) Rectangle(dc, Px(e.left), Px(e.top), Px(e.left + e.width), Px(e.top + e.height));
    }
    for (const Line& line : lines_) {
        // The pen is declared before its selection, so the selection ends first: a pen must not be
        // deleted while it is selected.
        Pen pen(CreatePen(PS_SOLID, 1, GetSysColor(line.color)));
        Selection selected(dc, pen.get());
        MoveToEx(dc, Px(line.x1), Px(line.y1), nullptr);
        LineTo(dc, Px(line.x2), Px(line.y2));
    }
    // The derived class draws last, over shapes and lines. `dc` is valid only until EndPaint and
    // must not be kept.
    OnPaint(dc);
    EndPaint(hwnd_, &ps);
}

}  // namespace rigwell
