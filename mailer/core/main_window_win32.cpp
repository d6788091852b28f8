#include "core/main_window_win32.h"

#include "base/commands.h"
#include "core/body_lines_win32.h"
#include "core/main_menu.h"
#include "core/send_commands_win32.h"
#include "editing/edit_menu.h"
#include "editing/editing_parts_win32.h"
#include "base/text_case_win32.h"
#include "resource.h"
#include "settings/setup_dialog_win32.h"

namespace postvane {

namespace {

using win::Element;

constexpr char kClassName[] = "PostvaneMainScr";
// Without a sizing frame or a maximize box the window keeps its size, which the fixed positions in
// kElements rely on.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr UINT kBlinkInterval = 2000;

using ctl::TextBox;
using ctl::ChkBox;
using ctl::Cmd;

constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
// ES_WANTRETURN lets Enter start a new line in the body; otherwise IsDialogMessageA would take it
// for a default button.
constexpr DWORD kBody = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY;  // they report the focus
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;

// In creation order, which is also the order of the Tab key.
constexpr Element kElements[] = {
    {"Label", "STATIC", ctl::kLabel, 26, 63, 48, 19, "Subject :", SS_CENTER},
    {"TextBox(1)", "EDIT", TextBox(1), 89, 61, 313, 19, "", kEdit, WS_EX_CLIENTEDGE},
    {"ChkBox(0)", "BUTTON", ChkBox(0), 417, 61, 67, 17, " Private", kCheck},
    {"Cmd(1)", "BUTTON", Cmd(1), 11, 84, 75, 22, "&Attachment", kButton},
    {"AttachLabel", "STATIC", ctl::kAttachLabel, 89, 86, 313, 19, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX,
     WS_EX_STATICEDGE},
    {"ChkBox(1)", "BUTTON", ChkBox(1), 417, 86, 97, 17, " Return Receipt", kCheck},
    {"Cmd(0)", "BUTTON", Cmd(0), 11, 110, 75, 22, "&Conference", kButton | WS_DISABLED},
    {"TextBox(0)", "EDIT", TextBox(0), 89, 112, 313, 19, "0", kEdit, WS_EX_CLIENTEDGE},
    {"TextBox(3)", "EDIT", TextBox(3), 3, 140, 598, 214, "", kBody, WS_EX_CLIENTEDGE},
    {"StatusBar", "STATIC", ctl::kStatusBar, 5, 360, 580, 18, "", SS_LEFTNOWORDWRAP, WS_EX_STATICEDGE},
};

constexpr int kSubjectLimit = 37;
constexpr int kBodyColumns = 72;

// The program's icon in the sizes the system shows it, left to the system for the program's run.
HICON ProgramIcon(int metricX, int metricY) {
    return static_cast<HICON>(LoadImageA(win::Instance(), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
}

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace

MainWindow::MainWindow(SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue, ProcessRunner& runner,
                       UserJobFolder& jobFiles)
    : store_(store),
      settings_(settings),
      dialogue_(dialogue),
      runner_(runner),
      jobFiles_(jobFiles),
      bodyBack_(GetSysColor(COLOR_WINDOW)) {}

MainWindow::~MainWindow() {
    DestroyUnheard();
    // Out of the bar, the Run menu is not destroyed with the window.
    if (!runMenuShown_ && menu_.run) DestroyMenu(menu_.run);
}

bool MainWindow::Create() {
    // The class, and with it its icon, stays for the program's run.
    RegisterWindowClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), ProgramIcon(SM_CXICON, SM_CYICON),
                        ProgramIcon(SM_CXSMICON, SM_CYSMICON));
    menu_ = BuildMenuBar();
    // The Run menu starts hidden, start-up shows it when asked to; out of the bar before the
    // window has it, the bar need not be drawn again.
    ShowRunMenu(false);
    SIZE outer = win::OuterSize(win::Scaled(kClientWidth), win::Scaled(kClientHeight), kStyle, kExStyle, true);
    if (!CreateWindowFor(kClassName, "Postvane", kStyle, kExStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy,
                         nullptr, menu_.bar)) {
        win::RaiseKeptFailure();
        return false;
    }
    // Leaving is only through File > Exit and the exit button: Close and the separator above it
    // go from the system menu, which also disables the close box.
    HMENU system = GetSystemMenu(hwnd(), FALSE);
    RemoveMenu(system, 6, MF_BYPOSITION);
    RemoveMenu(system, 5, MF_BYPOSITION);
    return true;
}

void MainWindow::OnCreate() {
    HFONT font = win::DefaultFont();
    terminalFont_ = win::CreateTerminalFont();
    win::CreateElements(hwnd(), kElements, font);
    strip_.Create(hwnd(), ctl::kPicture1, win::ScaledRect(0, 2, kClientWidth, 40));

    HWND subject = Item(TextBox(1));
    HWND body = Item(TextBox(3));
    SendMessageA(subject, WM_SETFONT, reinterpret_cast<WPARAM>(terminalFont_.get()), FALSE);
    SendMessageA(body, WM_SETFONT, reinterpret_cast<WPARAM>(terminalFont_.get()), FALSE);
    SendMessageA(subject, EM_LIMITTEXT, kSubjectLimit, 0);
    SendMessageA(body, EM_LIMITTEXT, 0, 0);  // the body takes all the operator writes

    // The body wraps at exactly 72 characters of its fixed-pitch font.
    WrapAtColumns(body, kBodyColumns);

    logoOpen_ = win::LoadScaledIcon(IDI_LOGO_OPEN, ToolbarStrip::kLogoSize);
    logoClosed_ = win::LoadScaledIcon(IDI_LOGO_CLOSED, ToolbarStrip::kLogoSize);
    blinkPhase_ = 50;
    strip_.ShowLogo(logoOpen_.get());
    SetTimer(hwnd(), kBlinkTimer, kBlinkInterval, nullptr);
    AddPart(std::make_unique<SendCommands>(*this));
    for (auto& part : EditingParts(*this)) AddPart(std::move(part));
}

void MainWindow::CentreOnScreen() {
    RECT r;
    GetWindowRect(hwnd(), &r);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // A window 611 wide on a primary screen 1024 wide gets left = 413 / 2 = 206. It is moved while
    // still hidden, so it does not jump.
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
}

void MainWindow::OpenSetupDialog() {
    SetupScr setup;
    setup.fields = OpenSetup(store_, settings_);
    // The dialog gets its fields filled in and leaves the saving to this lambda, which passes the
    // dialog's own message boxes on to SaveSetup and returns its result.
    setup.Run(hwnd(), [this](const SetupFields& fields, Dialogue& boxes) {
        return SaveSetup(fields, store_, settings_, boxes, AnsiUpperCase);
    });
}

void MainWindow::ShowRunMenu(bool shown) {
    // A second insert would put Run in the bar twice, and a second removal would take Options,
    // which moves up to position 2. RemoveMenu only detaches the menu, so the same handle can be
    // inserted again.
    if (shown == runMenuShown_) return;
    if (shown)
        InsertMenuA(menu_.bar, kRunMenuPosition, MF_BYPOSITION | MF_POPUP | MF_STRING,
                    reinterpret_cast<UINT_PTR>(menu_.run), "&Run");
    else
        RemoveMenu(menu_.bar, kRunMenuPosition, MF_BYPOSITION);
    runMenuShown_ = shown;
    // The system does not redraw a changed bar by itself.
    DrawMenuBar(hwnd());
}

void MainWindow::FocusSubject() { SetFocus(Item(TextBox(1))); }

// The back colour is painted behind the characters and the brush fills the rest of the box, so
// both must have the same colour. An empty brush makes OnControlColor use the system's window
// brush.
void MainWindow::ShowBodyColors(const ColorScheme& scheme) {
    bodyText_ = ToColorRef(scheme.text);
    if (scheme.windowBackground) {
        bodyBack_ = GetSysColor(COLOR_WINDOW);
        bodyBrush_.Reset();
    } else {
        bodyBack_ = ToColorRef(scheme.background);
        bodyBrush_.Reset(CreateSolidBrush(bodyBack_));
    }
    InvalidateRect(Item(TextBox(3)), nullptr, TRUE);
}

// Goes through all the schemes, so the old tick is cleared without being remembered. An index
// outside them leaves no item ticked.
void MainWindow::TickColorItem(int index) {
    for (int i = 0; i < static_cast<int>(kColorSchemes.size()); ++i)
        CheckMenuItem(menu_.bar, static_cast<UINT>(cmd::mnu_Color + i),
                      MF_BYCOMMAND | (i == index ? MF_CHECKED : MF_UNCHECKED));
}

bool MainWindow::HandleShortcut(const MSG& m) {
    // Keys meant for other windows, such as an open dialog, are left to them.
    if (m.message != WM_KEYDOWN || (m.hwnd != hwnd() && !IsChild(hwnd(), m.hwnd))) return false;
    // Ctrl+Alt still arrives as WM_KEYDOWN, and many keyboards send it for AltGr. Without this
    // line AltGr+V would count as Ctrl+V.
    if (GetKeyState(VK_MENU) < 0) return false;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int command = ShortcutCommand(static_cast<unsigned>(m.wParam), ctrl);
    if (!command) return false;
    // Del over a caret alone stays the box's own key: it deletes the character after the caret
    // (a line break as a whole), where Delete would delete nothing.
    if (command == cmd::mnu_EditCmds + edit_item::kDelete && win::SelectionOf(GetFocus()).Empty()) return false;
    // The state is read from the menu at each key press, so greying an item also switches off its
    // key. The result is -1 when the bar has no such command.
    UINT state = GetMenuState(menu_.bar, static_cast<UINT>(command), MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) return false;
    // The 1 in the high word marks the command as coming from a shortcut, as Windows does for
    // accelerators. SendMessageA returns only once the command has been handled.
    SendMessageA(hwnd(), WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return true;
}

// 50 and 20 serve only as the two states here, not as durations: either picture stays for one
// timer interval.
void MainWindow::BlinkLogo() {
    if (blinkPhase_ == 50) {
        strip_.ShowLogo(logoClosed_.get());
        blinkPhase_ = 20;
    } else if (blinkPhase_ == 20) {
        strip_.ShowLogo(logoOpen_.get());
        blinkPhase_ = 50;
    }
}

// TextBox(0) is not cleared and keeps its text.
void MainWindow::NewMessage() {
    SetWindowTextA(Item(TextBox(1)), "");
    SetWindowTextA(Item(TextBox(3)), "");
    SetAttachment("", "");
    CheckDlgButton(hwnd(), ChkBox(0), BST_UNCHECKED);
    CheckDlgButton(hwnd(), ChkBox(1), BST_UNCHECKED);
    FocusSubject();
}

void MainWindow::SetAttachment(const std::string& name, const std::string& path) {
    attachName_ = name;
    // Set before the label's text, because a change of text can paint at once and OnControlColor
    // chooses the background by this path.
    attachPath_ = path;
    SetWindowTextA(Item(ctl::kAttachLabel), path.c_str());
    InvalidateRect(Item(ctl::kAttachLabel), nullptr, TRUE);
}

void MainWindow::AskAndLeave() {
    if (dialogue_.Message("Are you sure you want to Exit?", "Exit", kIconQuestion | kYesNo) == kAnswerYes) Leave();
}

void MainWindow::Leave() {
    // After the window has gone a further call does nothing, so RunMainWindow can call this after
    // a failure at any stage.
    if (!hwnd()) return;
    // Help is closed while the window still exists, since WinHelpA ties the request to its handle.
    if (helpOpen_) WinHelpA(hwnd(), helpFile_.c_str(), HELP_QUIT, 0);
    helpOpen_ = false;
    DestroyWindow(hwnd());
}

void MainWindow::OnCommand(int id) {
    switch (id) {
    case cmd::mnu_New:
        NewMessage();
        return;
    // The menu command leaves at once, while the exit button asks first.
    case cmd::mnu_Exit:
        Leave();
        return;
    case ctl::kXbtn:
        AskAndLeave();
        return;
    }
    // The distance from the base is the index of the scheme: mnu_Color + 2 chooses scheme 2.
    if (id >= cmd::mnu_Color && id < cmd::mnu_Color + static_cast<int>(kColorSchemes.size()))
        ChooseColorScheme(id - cmd::mnu_Color, *this, store_);
}

void MainWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    RECT client;
    GetClientRect(hwnd(), &client);
    // The raised edge above and below the toolbar strip.
    RECT top = win::ScaledRect(0, 0, 0, 1);
    RECT bottom = win::ScaledRect(0, 42, 0, 1);
    top.right = bottom.right = client.right;
    FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd(), &ps);
}

LRESULT MainWindow::OnControlColor(UINT message, HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (id == TextBox(3)) {
        SetTextColor(dc, bodyText_);
        SetBkColor(dc, bodyBack_);
        // The system does not delete the brush it gets back, so bodyBrush_ keeps ownership and
        // must live as long as the box paints with it.
        return reinterpret_cast<LRESULT>(bodyBrush_ ? bodyBrush_.get() : GetSysColorBrush(COLOR_WINDOW));
    }
    if (id == ctl::kAttachLabel) {
        // An empty label blends into the window's face; with a path it looks like a filled field.
        int colour = attachPath_.empty() ? COLOR_BTNFACE : COLOR_WINDOW;
        SetBkColor(dc, GetSysColor(colour));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(colour));
    }
    return DefWindowProcA(hwnd(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    for (auto& part : parts_)
        if (part->OnMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kBlinkTimer) BlinkLogo();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return OnControlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
        // Coming back (after a message box, a dialog, or being hidden), the focus returns to
        // the element that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(hwnd())) {
            SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case WM_CLOSE:
        return 0;  // no close command: the program is left through File > Exit or the exit button
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) jobFiles_.DeleteJobFiles();
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd(), kBlinkTimer);
        jobFiles_.DeleteJobFiles();
        parts_.clear();
        PostQuitMessage(0);
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

int RunMainWindow(MainWindow& window, const std::function<bool()>& start) {
    std::string failure;
    try {
        if (!start()) return 1;
        MSG message;
        // GetMessageA gives 0 for WM_QUIT and -1 for an error, and both end the loop.
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            // Shortcuts come first, so that an enabled menu item wins over the meaning the key has
            // for the focused element.
            if (!window.HandleShortcut(message) && !IsDialogMessageA(window.hwnd(), &message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            // A failure from a message handler comes out here, after the dispatch, where the catch
            // blocks below can get it.
            win::RaiseKeptFailure();
        }
        return 0;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "Unknown error";
    }
    // Whatever failed while the report is up has no more to say.
    try {
        window.Dialogues().Message(failure, "Error", kIconStop);
    } catch (...) {
    }
    window.Leave();
    // Comes after Leave, so that a failure kept while the window was being destroyed is dropped
    // too.
    win::TakeKeptFailure();
    return 1;
}

}  // namespace postvane
