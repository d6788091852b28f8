#include "driver.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <stdexcept>

namespace e2e {

// ---- Process ---------------------------------------------------------------------------

Process Process::Start(const std::string& commandLine, const std::filesystem::path& workDir) {
    Process p;
    p.job_ = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Closing the last handle to the job ends everything in it, so the program does not outlive
    // the driver even when the driver ends without reaching Kill.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(p.job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessA takes a writable command line, hence the copy.
    std::string line = commandLine;
    std::string dir = workDir.string();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
        // The throw destroys p, and its destructor closes the job made above.
        throw std::runtime_error("cannot start: " + commandLine);
    }
    // The process is still suspended here. It must be in the job before its first instruction
    // runs, or a child it starts early would escape both Kill and the count in Started.
    AssignProcessToJobObject(p.job_, pi.hProcess);
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    p.process_ = pi.hProcess;
    p.id_ = pi.dwProcessId;
    return p;
}

// Assignment calls Kill on this new object first, which relies on its handles starting out as
// null.
Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // Whatever this object was running ends before it takes over the other's handles. The
        // exchanges leave the other empty, so its destructor has nothing to end.
        Kill();
        process_ = std::exchange(other.process_, nullptr);
        job_ = std::exchange(other.job_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Process::~Process() { Kill(); }

bool Process::Running() const {
    // A wait of 0 ms only asks for the state. A failed wait counts as not running.
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::WaitExit(Millis wait) const {
    // An empty result covers three cases: nothing was started, the process is still running after
    // the wait, or the wait failed.
    if (!process_) return std::nullopt;
    if (WaitForSingleObject(process_, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

std::vector<std::string> Process::VisibleWindows() const {
    // Its processes by the job's list of them (Wine's IsProcessInJob says no for every one).
    std::vector<ULONG_PTR> list(2 + 1024);
    auto* ids = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(list.data());
    ids->NumberOfAssignedProcesses = 1024;
    if (!job_ || !QueryInformationJobObject(job_, JobObjectBasicProcessIdList, ids,
                                            static_cast<DWORD>(list.size() * sizeof(ULONG_PTR)), nullptr))
        return {};
    struct Search {
        std::vector<DWORD> processes;
        std::vector<std::string> found;
    } search;
    for (ULONG i = 0; i < ids->NumberOfProcessIdsInList && i < 1024; ++i)
        search.processes.push_back(static_cast<DWORD>(list[2 + i]));
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            if (!IsWindowVisible(window)) return TRUE;
            DWORD id = 0;
            GetWindowThreadProcessId(window, &id);
            if (std::find(s.processes.begin(), s.processes.end(), id) == s.processes.end()) return TRUE;
            if (auto box = ReadMessageBox(window)) {
                s.found.push_back("box '" + box->caption + "': " + box->text);
                return TRUE;
            }
            char className[64] = {};
            GetClassNameA(window, className, sizeof className);
            s.found.push_back(std::string(className) + " '" + KeptText(window) + "'");
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<std::string> Process::WindowsUntilEnd(Millis wait) const {
    std::vector<std::string> seen;
    WaitFor(
        [&] {
            bool ended = !Running();
            for (std::string& window : VisibleWindows())
                if (std::find(seen.begin(), seen.end(), window) == seen.end()) seen.push_back(std::move(window));
            return ended;
        },
        wait);
    return seen;
}

int Process::Started() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!job_ || !QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
        return -1;
    // The job's total includes processes that have already ended. The program itself is taken off:
    // a program that started two helpers gives 3 - 1 = 2.
    return static_cast<int>(info.TotalProcesses) - 1;
}

void Process::Kill() {
    if (job_) {
        // This ends the children along with the program. Termination is not finished when the call
        // returns, so the process handle is kept open for a wait of up to 5 s. Both handles are
        // set to null, which makes a second Kill do nothing.
        TerminateJobObject(job_, 1);
        if (process_) WaitForSingleObject(process_, 5000);
        CloseHandle(job_);
        job_ = nullptr;
    }
    if (process_) {
        CloseHandle(process_);
        process_ = nullptr;
    }
}

// ---- Windows ---------------------------------------------------------------------------

namespace {

std::string ClassOf(HWND w) {
    char name[128] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

DWORD ProcessOf(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid;
}

struct TopSearch {
    const std::string* caption;
    DWORD pid;
    const char* className;
    bool every;        // all that match, or the first
    bool keptCaption;  // the caption as the system keeps it, or as the window answers
    std::vector<HWND> found;
};

BOOL CALLBACK FindTop(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<TopSearch*>(param);
    if (!IsWindowVisible(w)) return TRUE;
    if (s->pid && ProcessOf(w) != s->pid) return TRUE;
    if (s->className && ClassOf(w) != s->className) return TRUE;
    if (s->caption && (s->keptCaption ? KeptText(w) : Text(w)) != *s->caption) return TRUE;
    s->found.push_back(w);
    return s->every;
}

}  // namespace

HWND FindTopWindow(const std::string& caption, DWORD processId, const char* className) {
    TopSearch s{&caption, processId, className, false, false, {}};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    return s.found.empty() ? nullptr : s.found.front();
}

std::vector<HWND> FindTopWindows(const std::string& caption, DWORD processId, const char* className) {
    TopSearch s{&caption, processId, className, true, true, {}};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND WaitWindow(const std::string& caption, DWORD processId, Millis wait, const char* className) {
    HWND found = nullptr;
    // The condition stores each search result in found, so it holds the window on success and null
    // when the time runs out.
    WaitFor([&] { return (found = FindTopWindow(caption, processId, className)) != nullptr; }, wait);
    return found;
}

bool WaitGone(HWND window, Millis wait) {
    // A window that is only hidden counts as gone, too.
    return WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, wait);
}

bool Sync(HWND window, Millis wait) {
    DWORD_PTR result = 0;
    // WM_NULL does nothing, but the reply shows that the window's thread is handling messages.
    // Sent messages overtake posted ones, so a reply does not prove that posted input has been
    // dealt with; Settle is for that.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(wait.count()), &result) != 0;
}

namespace {

struct ThreadWindow {
    HWND found;
};

BOOL CALLBACK FirstVisible(HWND w, LPARAM param) {
    // A minimised window has no client area on show to paint, so it cannot serve Settle's purpose.
    if (!IsWindowVisible(w) || IsIconic(w)) return TRUE;
    reinterpret_cast<ThreadWindow*>(param)->found = w;
    return FALSE;
}

}  // namespace

bool Settle(HWND window, Millis wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    auto left = [&] {
        // Never less than 1 ms: once the deadline has passed the difference is negative, and
        // Sync's cast to UINT would turn -5 into a wait of 4294967291 ms.
        return std::max(Millis{1}, std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()));
    };
    // A thread is sent WM_PAINT only when no posted message and no input is waiting for it.
    // So one small spot of one of its shown windows is made invalid, and once the thread has
    // painted it, everything that came before has been taken from its queue. A last round
    // trip then waits for the painting to end.
    HWND top = GetAncestor(window, GA_ROOT);
    // The message queue belongs to the thread, so when this window's root is hidden or minimised,
    // any other window the thread shows will do.
    if (!top || !IsWindowVisible(top) || IsIconic(top)) {
        ThreadWindow search{nullptr};
        EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), FirstVisible, reinterpret_cast<LPARAM>(&search));
        top = search.found;
    }
    if (!top || !Sync(top, left())) return false;
    RECT spot{0, 0, 1, 1};
    // The children are left out so that the update region of top alone tells when the paint is
    // done. No immediate update is asked for, since that would overtake the queue.
    RedrawWindow(top, &spot, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    if (!WaitFor([&] { return !IsWindow(top) || !GetUpdateRect(top, nullptr, FALSE); }, left())) return false;
    // A window destroyed in the meantime counts as not settled.
    return IsWindow(top) && Sync(top, left());
}

// ---- Controls --------------------------------------------------------------------------

namespace {

struct ChildList {
    HWND top;
    std::vector<Control>* out;
};

BOOL CALLBACK AddChild(HWND w, LPARAM param) {
    auto* list = reinterpret_cast<ChildList*>(param);
    // EnumChildWindows also goes down into children of children. Rectangles are therefore given
    // relative to the top window and not to each control's parent.
    Control c;
    c.hwnd = w;
    c.id = GetDlgCtrlID(w);
    c.className = ClassOf(w);
    c.text = Text(w);
    c.rect = ClientRectIn(w, list->top);
    c.enabled = IsWindowEnabled(w) != 0;
    c.visible = IsWindowVisible(w) != 0;
    list->out->push_back(std::move(c));
    return TRUE;
}

// "&Yes" becomes "Yes". A doubled "&&" disappears as well, so both sides of a comparison must go
// through here.
std::string WithoutAmpersand(const std::string& s) {
    std::string r;
    for (char ch : s)
        if (ch != '&') r += ch;
    return r;
}

}  // namespace

std::vector<Control> Controls(HWND top) {
    std::vector<Control> out;
    ChildList list{top, &out};
    EnumChildWindows(top, AddChild, reinterpret_cast<LPARAM>(&list));
    return out;
}

HWND ControlById(HWND top, int id) {
    // The first match wins. Nested controls are searched too, which GetDlgItem would not do, so an
    // id used twice in the tree gives the one enumerated first.
    for (const auto& c : Controls(top))
        if (c.id == id) return c.hwnd;
    return nullptr;
}

HWND ControlByText(HWND top, const std::string& text, const char* className) {
    // The comparison is exact, with any "&" of the label included. A null className accepts every
    // class.
    for (const auto& c : Controls(top))
        if (c.text == text && (!className || c.className == className)) return c.hwnd;
    return nullptr;
}

std::string Text(HWND window) {
    DWORD_PTR length = 0;
    // Sent as messages because GetWindowText does not fetch the text of a control in another
    // process. A window that does not answer gives an empty string, the same as one without text.
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length)) return {};
    // One more for the terminating NUL, which WM_GETTEXT writes but does not count. The final size
    // comes from the copied count, since the reported length may be larger than the text.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                        5000, &copied);
    text.resize(copied);
    return text;
}

std::string KeptText(HWND window) {
    wchar_t wide[1024] = {};
    int length = InternalGetWindowText(window, wide, 1024);
    std::string text(static_cast<size_t>(length) * 2 + 1, '\0');
    int size = WideCharToMultiByte(CP_ACP, 0, wide, length, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<size_t>(std::max(size, 0)));
    return text;
}

HWND ChildByKeptText(HWND top, const std::string& text) {
    struct Search {
        const std::string* text;
        HWND found;
    } search{&text, nullptr};
    EnumChildWindows(
        top,
        [](HWND child, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            if (KeptText(child) != *s.text) return TRUE;
            s.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Enabled(HWND window) { return IsWindowEnabled(window) != 0; }
bool Visible(HWND window) { return IsWindowVisible(window) != 0; }

RECT ClientRectIn(HWND control, HWND top) {
    RECT r{};
    GetWindowRect(control, &r);
    // The rectangle is passed as two points, its top left and bottom right corners.
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

HWND Focused(HWND top) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetFocus would tell only about the calling thread, so the state of the window's own thread
    // is asked for. The call fails unless cbSize is set.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

namespace {

struct MenuSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindMenu(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<MenuSearch*>(param);
    // "#32768" is the system's class for popup menus. A process id of 0 accepts a menu of any
    // process.
    if (IsWindowVisible(w) && ClassOf(w) == "#32768" && (!s->pid || ProcessOf(w) == s->pid)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND OpenPopupMenu(DWORD processId) {
    MenuSearch s{processId, nullptr};
    EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::vector<std::string> ListItems(HWND list) {
    // Asked from another process, Wine hands a list box's text over in UTF-16 whatever the
    // caller's character set, so it is asked for in UTF-16 and turned into ANSI here.
    std::vector<std::string> items;
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &count) ||
        count == static_cast<DWORD_PTR>(LB_ERR))
        return items;
    for (WPARAM i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_NORMAL, 5000, &length);
        // An item whose length cannot be read still adds an entry, an empty one, so that positions
        // in the result stay equal to list box indexes.
        if (length == static_cast<DWORD_PTR>(LB_ERR)) length = 0;
        std::wstring text(length + 1, L'\0');
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000, &copied);
        text.resize(copied == static_cast<DWORD_PTR>(LB_ERR) ? 0 : std::min<DWORD_PTR>(copied, length));
        std::string ansi(text.size() * 2 + 1, '\0');
        int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(),
                                    static_cast<int>(ansi.size()), nullptr, nullptr);
        // The conversion returns 0 for an empty text or a failure, and the entry is then empty.
        ansi.resize(static_cast<size_t>(std::max(n, 0)));
        items.push_back(std::move(ansi));
    }
    return items;
}

int ListIndexOf(HWND list, const std::string& text) {
    auto items = ListItems(list);
    auto it = std::find(items.begin(), items.end(), text);
    // Finds the first of equal items by exact comparison; -1 when there is none or the list did
    // not answer.
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::pair<int, int> Selection(HWND edit) {
    DWORD_PTR packed = 0;
    SendMessageTimeoutA(edit, EM_GETSEL, 0, 0, SMTO_NORMAL, 5000, &packed);
    // The reply packs both positions into 16 bits each: a selection from 3 to 7 arrives as
    // 0x00070003. Positions above 65535 do not fit.
    return {LOWORD(packed), HIWORD(packed)};
}

void Select(HWND edit, int start, int end) {
    DWORD_PTR result = 0;
    // As EM_SETSEL defines it, 0 and -1 select the whole text.
    SendMessageTimeoutA(edit, EM_SETSEL, static_cast<WPARAM>(start), end, SMTO_NORMAL, 5000, &result);
}

// ---- Input -----------------------------------------------------------------------------

void SetText(HWND control, const std::string& text) {
    DWORD_PTR result = 0;
    // Replaces the whole text without any keystrokes. The system carries the string of WM_SETTEXT
    // over to the other process, so a local pointer works.
    SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 5000, &result);
}

void Type(HWND control, const std::string& text) {
    // Read as unsigned so that a byte such as 0xE9 is sent as 233 and not sign-extended into a
    // huge key value.
    for (unsigned char ch : text) {
        // The Enter key produces a carriage return, so a line feed is sent as one. The characters
        // go straight to the control, which needs no focus and sees no key-down or key-up
        // messages.
        WPARAM key = ch == '\n' ? '\r' : ch;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(control, WM_CHAR, key, 1, SMTO_NORMAL, 5000, &result);
    }
}

// Posted and not sent: a button may open a modal dialog, and a sent click would not return until
// that dialog closed.
void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

// Posted for the same reason as in Click. The high word and the last parameter are 0, as for a
// menu choice.
void Command(HWND window, int commandId) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0); }

bool Activate(HWND window) {
    SetForegroundWindow(window);
    bool front = WaitFor([&] { return GetForegroundWindow() == window; }, Millis{2000});
    // Sync stands first so that it runs even when the window did not come to the front.
    return Sync(window) && front;
}

namespace {

void SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // The scan code is filled in so that the resulting key message carries one, as it does with a
    // real keyboard.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

void SendMouse(POINT screen, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the primary screen. With a width of 1024, x =
    // 1023 becomes 65535 and x = 512 becomes 32800.
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    // Each event also moves the pointer, so a press or release happens at the given point wherever
    // the pointer was before.
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof in);
    // SendInput returns before the target has the event; the pause lets it arrive before a caller
    // syncs with the window.
    Sleep(30);
}

void SettleForeground() {
    // There may be no foreground window for a moment while activation changes; then there is
    // nothing to wait for.
    if (HWND fg = GetForegroundWindow()) Sync(fg);
}

}  // namespace

void Key(WORD vk, WORD modifier) {
    // The modifier goes down first and up last, so that it is held for the whole keystroke. 0
    // means no modifier.
    if (modifier) SendKey(modifier, false);
    SendKey(vk, false);
    SendKey(vk, true);
    if (modifier) SendKey(modifier, true);
    Sleep(30);
    SettleForeground();
}

void KeyDown(WORD vk) {
    // The key stays down for the whole system until KeyUp is called with the same code.
    SendKey(vk, false);
    Sleep(30);
    SettleForeground();
}

void KeyUp(WORD vk) {
    SendKey(vk, true);
    Sleep(30);
    SettleForeground();
}

void MouseMove(POINT screen) { SendMouse(screen, 0); SettleForeground(); }
// The button stays down until MouseUp, so a drag is MouseDown, MouseMove and MouseUp in this
// order.
void MouseDown(POINT screen) { SendMouse(screen, MOUSEEVENTF_LEFTDOWN); SettleForeground(); }
void MouseUp(POINT screen) { SendMouse(screen, MOUSEEVENTF_LEFTUP); SettleForeground(); }

void ClickListItem(HWND list, int index, bool doubleClick) {
    DWORD_PTR top = 0, height = 0, result = 0;
    SendMessageTimeoutA(list, LB_GETTOPINDEX, 0, 0, SMTO_NORMAL, 5000, &top);
    SendMessageTimeoutA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0, SMTO_NORMAL, 5000, &height);
    RECT client = ClientSize(list);
    // Only whole rows count: a client height of 100 with rows of 16 gives 6, and a seventh row
    // that is partly cut off is scrolled into view before the click. Without a height the count is
    // 0, which forces the scroll.
    int visible = height ? static_cast<int>(client.bottom / static_cast<LONG>(height)) : 0;
    if (index < static_cast<int>(top) || index >= static_cast<int>(top) + visible) {
        SendMessageTimeoutA(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0, SMTO_NORMAL, 5000, &result);
        // Asked again because a list box near its end cannot scroll far enough to bring the item
        // to the top.
        SendMessageTimeoutA(list, LB_GETTOPINDEX, 0, 0, SMTO_NORMAL, 5000, &top);
    }
    // The middle of the row, at most 40 pixels from the left. Item 5 with top item 3 and a height
    // of 16 gives y = 2 * 16 + 8 = 40. This takes all rows to be equally high.
    POINT at{std::min<LONG>(client.right / 2, 40),
             static_cast<LONG>((index - static_cast<int>(top)) * static_cast<int>(height) + static_cast<int>(height) / 2)};
    ClientToScreen(list, &at);
    // For a double click the second press follows the first after two pauses of 30 ms and the
    // waits for the foreground window, which together must fit into the system's double-click
    // time.
    for (int click = 0; click < (doubleClick ? 2 : 1); ++click) {
        MouseDown(at);
        MouseUp(at);
    }
}

POINT CenterOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// ---- Message boxes ---------------------------------------------------------------------

const char* IconName(Icon icon) {
    switch (icon) {
    case Icon::None: return "none";
    case Icon::Stop: return "stop";
    case Icon::Question: return "question";
    case Icon::Exclamation: return "exclamation";
    case Icon::Information: return "information";
    // Leaves the switch for the return below, which also covers a value outside the enumeration.
    case Icon::Unknown: break;
    }
    return "unknown";
}

namespace {

// Icons are not readable across processes, so the shown one is told by its pixels.
Icon IconShown(HWND dialog) {
    HWND iconControl = nullptr;
    for (const auto& c : Controls(dialog)) {
        LONG style = GetWindowLongA(c.hwnd, GWL_STYLE);
        if (c.className == "Static" && (style & SS_TYPEMASK) == SS_ICON && c.visible &&
            SendMessageA(c.hwnd, STM_GETICON, 0, 0))
            iconControl = c.hwnd;
    }
    // None means that the box has no icon control at all. Unknown means that there is one, but its
    // pixels match no candidate.
    if (!iconControl) return Icon::None;
    RECT r{};
    GetWindowRect(iconControl, &r);
    Image shown = CaptureScreen(r);
    if (shown.width == 0) return Icon::Unknown;
    // The bottom right pixel is taken as the box's background, on which the candidates are then
    // drawn. This relies on the icon leaving that corner transparent.
    uint32_t background = shown.At(shown.width - 1, shown.height - 1);
    struct Candidate {
        Icon icon;
        LPCSTR id;
    };
    const Candidate candidates[] = {{Icon::Stop, IDI_HAND},
                                    {Icon::Question, IDI_QUESTION},
                                    {Icon::Exclamation, IDI_EXCLAMATION},
                                    {Icon::Information, IDI_ASTERISK}};
    for (const auto& c : candidates) {
        Image drawn = DrawnIcon(LoadIconA(nullptr, c.id), shown.width, shown.height, background);
        // Every pixel must agree. An icon that is not painted yet or is partly covered therefore
        // ends as Unknown, which ReadMessageBox takes as a reason to try again.
        if (Difference(drawn, shown) == 0) return c.icon;
    }
    return Icon::Unknown;
}

}  // namespace

std::optional<MessageBoxInfo> ReadMessageBox(HWND dialog) {
    // "#32770" is the class of all dialogs. The text control with the id 0xFFFF is what tells a
    // message box from the others.
    if (!dialog || ClassOf(dialog) != "#32770") return std::nullopt;
    HWND textControl = GetDlgItem(dialog, 0xFFFF);
    if (!textControl) return std::nullopt;
    MessageBoxInfo box;
    box.hwnd = dialog;
    box.caption = Text(dialog);
    box.text = Text(textControl);
    box.topmost = (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::vector<Control> buttons;
    for (auto& c : Controls(dialog))
        if (c.className == "Button" && c.visible) buttons.push_back(c);
    // Sorted by their left edges, so that the names come in the order shown on screen and not in
    // creation order.
    std::sort(buttons.begin(), buttons.end(), [](const Control& a, const Control& b) { return a.rect.left < b.rect.left; });
    for (auto& b : buttons) box.buttons.push_back(b.text);
    // The box paints its icon after it appears; give it a moment to be on screen.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Up to 20 attempts with 25 ms between them, about half a second plus the round trips.
        // After that the icon stays Unknown and the box is still returned.
        Sync(dialog);
        box.icon = IconShown(dialog);
        if (box.icon != Icon::Unknown) break;
        Sleep(25);
    }
    return box;
}

void MessageBoxInfo::Press(const std::string& button) const {
    for (const auto& c : Controls(hwnd)) {
        // Both names are compared without "&", so "Yes" finds a button labelled "&Yes".
        if (c.className == "Button" && WithoutAmpersand(c.text) == WithoutAmpersand(button)) {
            Click(c.hwnd);
            // The click is only posted, so success is judged by the box disappearing.
            if (!WaitGone(hwnd)) throw std::runtime_error("message box stays open after " + button);
            return;
        }
    }
    throw std::runtime_error("message box has no button " + button);
}

namespace {

struct BoxSearch {
    DWORD pid;
    bool hiddenToo;
    HWND found;
};

BOOL CALLBACK FindBox(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<BoxSearch*>(param);
    // The same test as in ReadMessageBox, so ordinary dialogs are passed over. Hidden boxes count
    // only when the caller asks for them.
    if ((!s->hiddenToo && !IsWindowVisible(w)) || ClassOf(w) != "#32770" || !GetDlgItem(w, 0xFFFF)) return TRUE;
    if (s->pid && ProcessOf(w) != s->pid) return TRUE;
    s->found = w;
    return FALSE;
}

// A message box is made hidden and shown once its own loop finds the queue empty.
HWND FindMessageBox(DWORD pid, bool hiddenToo = false) {
    BoxSearch s{pid, hiddenToo, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

std::optional<MessageBoxInfo> WaitMessageBox(DWORD processId, Millis wait) {
    HWND found = nullptr;
    if (!WaitFor([&] { return (found = FindMessageBox(processId)) != nullptr; }, wait)) return std::nullopt;
    // A box that closes between the search and the reading has no class name any more and gives an
    // empty result.
    return ReadMessageBox(found);
}

bool NoMessageBox(HWND window) {
    // Settle comes first so that messages already waiting have had their chance to open a box.
    // Hidden boxes count, since one may have been made but not shown yet. A window that does not
    // settle gives false, not "no box".
    return Settle(window) && !FindMessageBox(ProcessOf(window), true);
}

// ---- Pictures --------------------------------------------------------------------------

namespace {

Image FromDc(HDC dc, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, so the first pixel is the top left one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    GetDIBits(dc, bitmap, 0, height, image.pixels.data(), &info, DIB_RGB_COLORS);
    // The fourth byte of a 32-bit pixel has no defined value here. Clearing it leaves 0x00RRGGBB,
    // so that pixels can be compared as plain numbers.
    for (auto& p : image.pixels) p &= 0xFFFFFF;
    return image;
}

}  // namespace

Image CaptureScreen(RECT r) {
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // An empty rectangle gives an image of width 0, which callers can test for.
    if (width <= 0 || height <= 0) return {};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies what is on the screen, so another window lying over the rectangle is captured with
    // it.
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    Image image = FromDc(memory, width, height);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

bool WaitPainted(HWND window, Millis wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    // A thread held in a long step paints nothing more; what it showed before is what counts.
    Settle(window, std::min(wait, Millis{500}));
    Image before = CaptureWindow(window);
    for (;;) {
        Sleep(60);
        Image now = CaptureWindow(window);
        if (Difference(before, now) == 0) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        before = std::move(now);
    }
}

Image CaptureWindow(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return CaptureScreen(r);
}

Image CaptureClient(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return CaptureScreen(r);
}

namespace {

HMODULE ResourcesOf(const std::string& program) {
    // Mapped as data only: none of the program's code runs, but its resources can be read.
    return LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

}  // namespace

HICON LoadIconFrom(const std::string& program, int number, int size) {
    HMODULE module = ResourcesOf(program);
    if (!module) return nullptr;
    // Loaded without LR_SHARED, so the icon is a copy that outlives the module, and the caller has
    // to destroy it.
    HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(number), IMAGE_ICON, size, size, 0));
    FreeLibrary(module);
    return icon;
}

Image LoadBitmapFrom(const std::string& program, const std::string& name) {
    HMODULE module = ResourcesOf(program);
    if (!module) return {};
    // The sizes of 0 keep the bitmap's own dimensions, and LR_CREATEDIBSECTION keeps its own
    // colours instead of converting them to the display's. The bitmap stays valid after the module
    // is released.
    auto bitmap = static_cast<HBITMAP>(LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    FreeLibrary(module);
    if (!bitmap) return {};
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    Image image = FromDc(memory, info.bmWidth, info.bmHeight);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    return image;
}

std::optional<std::pair<int, int>> FileVersionOf(const std::string& program) {
    HMODULE module = ResourcesOf(program);
    if (!module) return std::nullopt;
    std::optional<std::pair<int, int>> version;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));  // RT_VERSION
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    // The fixed part of the version information starts with its signature, on a 4-byte boundary.
    for (DWORD at = 0; bytes && at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
        VS_FIXEDFILEINFO fixed;
        memcpy(&fixed, bytes + at, sizeof fixed);
        if (fixed.dwSignature == 0xFEEF04BD) {
            // Only the first two numbers of the file version are returned: 0x0002000A gives 2 and
            // 10.
            version = std::pair<int, int>{HIWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionMS)};
            break;
        }
    }
    FreeLibrary(module);
    return version;
}

Image DrawnIcon(HICON icon, int width, int height, uint32_t background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);  // at the size of the picture itself
    Image image = FromDc(memory, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

int Difference(const Image& a, const Image& b) {
    // Images of different size count as different in every pixel of the larger one: 32 x 32
    // against 16 x 16 gives 1024. So 0 always means equal size and equal pixels.
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) ++differing;
    return differing;
}

namespace {

uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // One bit per round: 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so
        // the polynomial is applied only for a set bit. The inversions at the start and end let an
        // earlier result be passed in to continue it.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::string& out, uint32_t v) {
    // PNG and zlib store numbers with the high byte first: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers the type and the data.
    Put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

}  // namespace

namespace {

// The size of the smallest rectangle around the pixels that differ from `background`, `margin`
// pixels at each side left out.
SIZE InkSize(const Image& image, int margin, uint32_t background) {
    int left = image.width, top = image.height, right = 0, bottom = 0;
    for (int y = margin; y < image.height - margin; ++y)
        for (int x = margin; x < image.width - margin; ++x)
            if (image.At(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right > left ? SIZE{right - left, bottom - top} : SIZE{0, 0};
}

}  // namespace

bool TextClipped(HWND element) {
    HWND parent = GetParent(element);
    const RECT before = ClientRectIn(element, parent);
    const int width = before.right - before.left, height = before.bottom - before.top;
    HWND above = GetWindow(element, GW_HWNDPREV);
    const LONG type = GetWindowLongA(element, GWL_STYLE) & BS_TYPEMASK;
    // A push button's edges are left out, and it stands on the colour inside them; the other
    // elements show their text at the left or in the middle, never in the lower right corner.
    const bool pushButton = ClassOf(element) == "Button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
    const int margin = pushButton ? std::max(3, height / 6) : 0;
    auto ink = [&] {
        Settle(element);
        RedrawWindow(element, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Settle(element);
        Image shot = CaptureClient(element);
        if (shot.width <= 2 * margin || shot.height <= 2 * margin) return SIZE{0, 0};
        uint32_t background = pushButton ? shot.At(margin, margin) : shot.At(shot.width - 1, shot.height - 1);
        return InkSize(shot, margin, background);
    };
    const SIZE shown = ink();
    // As large as its window has room for, up to twice its size: what lies outside the window
    // is not the element's.
    RECT room{};
    GetClientRect(parent, &room);
    const int wide = std::min<int>(2 * width, room.right), high = std::min<int>(2 * height, room.bottom);
    const int x = std::max(0, std::min<int>(before.left, room.right - wide));
    const int y = std::max(0, std::min<int>(before.top, room.bottom - high));
    SetWindowPos(element, HWND_TOP, x, y, wide, high, SWP_NOACTIVATE);
    const SIZE whole = ink();
    SetWindowPos(element, above ? above : HWND_TOP, before.left, before.top, width, height, SWP_NOACTIVATE);
    // Made smaller, an element need not paint again: what it showed large would stay.
    RedrawWindow(element, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    Settle(element);
    // A pixel more or less comes of where the element centres its text at either size.
    return whole.cx > shown.cx + 1 || whole.cy > shown.cy + 1;
}

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kLogPixels[] = "LogPixels";

}  // namespace

LogPixels::LogPixels(int dpi) {
    DWORD size = sizeof held_;
    had_ = RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr, &held_, &size) ==
           ERROR_SUCCESS;
    const DWORD value = static_cast<DWORD>(dpi);
    RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &value, sizeof value);
}

LogPixels::~LogPixels() {
    if (had_)
        RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &held_, sizeof held_);
    else
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
}

bool SavePng(const Image& image, const std::filesystem::path& file) {
    // Raw scanlines (filter 0, RGB) in stored deflate blocks: large but simple and exact.
    std::string raw;
    // Three bytes a pixel and one filter byte a row: an image of 2 x 2 takes 2 * (2 * 3 + 1) = 14
    // bytes.
    raw.reserve(static_cast<size_t>(image.height) * (image.width * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.At(x, y);
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
        }
    }
    // The two bytes of the zlib header that must come before the deflate blocks.
    std::string z = "\x78\x01";
    // The Adler-32 checksum of the uncompressed bytes, which a zlib stream carries at its end.
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so 100000 bytes become blocks of 65535 and 34465. The
    // test for pos == 0 makes an image without pixels still get one final, empty block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, unlike the PNG fields, and is followed by its
        // complement, which decoders check.
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    Put32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<uint32_t>(image.width));
    Put32(header, static_cast<uint32_t>(image.height));
    // Eight bits a channel, colour type RGB, then three zeros for the standard compression, filter
    // and no interlacing. The explicit count of 5 is needed because the string would otherwise end
    // at the first zero.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

bool Screenshot(const std::filesystem::path& file) {
    // These metrics describe the primary screen, so other monitors are not in the picture.
    RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return SavePng(CaptureScreen(all), file);
}

// ---- Clipboard ---------------------------------------------------------------------

void SetClipboardText(const std::string& text) {
    // Only one window at a time can have the clipboard open; if it is taken, the old contents stay
    // and the caller is not told.
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // The clipboard requires movable memory, and CF_TEXT ends at a NUL, hence the extra byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory) {
        memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the memory belongs to the system, so it is freed here
        // only on failure.
        if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

void ClearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

std::optional<std::string> ClipboardText() {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            // Copied while the clipboard is open, because the handle belongs to it and must be
            // neither freed nor used after closing. An empty result means that there is no text to
            // read, which differs from an empty text.
            text = std::string(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardPicture() {
    HDC screen = GetDC(nullptr);
    // The bitmap's pixels are never set; it only serves to put something other than text on the
    // clipboard. It has to be deleted here unless the clipboard takes it over.
    HBITMAP picture = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    if (!OpenClipboard(nullptr)) {
        DeleteObject(picture);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_BITMAP, picture)) DeleteObject(picture);
    CloseClipboard();
}

// ---- Files -----------------------------------------------------------------------------

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps CR LF as it is in the file. A file that cannot be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // Replaces what the file held before and writes the bytes unchanged.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path ProgramsFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path)))
        throw std::runtime_error("the programs folder cannot be found");
    return path;
}

std::optional<Shortcut> ReadShortcut(const std::filesystem::path& file) {
    std::optional<Shortcut> read;
    // This fails when the thread already uses another threading model. COM is usable even so, but
    // then the call must not be balanced, which is why init is checked before CoUninitialize at
    // the end.
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* persist = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            // Only a link that loads gives a result; a missing or unreadable file leaves it empty.
            if (SUCCEEDED(persist->Load(file.wstring().c_str(), STGM_READ))) {
                char target[MAX_PATH] = {}, arguments[1024] = {};
                link->GetPath(target, MAX_PATH, nullptr, 0);
                link->GetArguments(arguments, sizeof arguments);
                read = Shortcut{target, arguments};
            }
            persist->Release();
        }
        // Both interfaces are released before COM is closed for the thread.
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return read;
}

namespace {

// The key opened for reading, closed when it goes; empty when it cannot be opened.
struct ReadKey {
    ReadKey(HKEY root, const std::string& key) {
        if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) handle = nullptr;
    }
    ReadKey(const ReadKey&) = delete;
    ReadKey& operator=(const ReadKey&) = delete;
    ~ReadKey() {
        if (handle) RegCloseKey(handle);
    }
    HKEY handle = nullptr;
};

}  // namespace

std::optional<std::string> RegistryText(HKEY root, const std::string& key, const std::string& name) {
    ReadKey opened(root, key);
    if (!opened.handle) return std::nullopt;
    for (;;) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(opened.handle, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        std::string data(size, '\0');
        LONG read = RegQueryValueExA(opened.handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                     &size);
        // Grown meanwhile: read it again at its new length.
        if (read == ERROR_MORE_DATA) continue;
        if (read != ERROR_SUCCESS) return std::nullopt;
        data.resize(size);
        while (!data.empty() && data.back() == '\0') data.pop_back();
        return data;
    }
}

std::optional<DWORD> RegistryNumber(HKEY root, const std::string& key, const std::string& name) {
    ReadKey opened(root, key);
    DWORD type = 0, value = 0, size = sizeof value;
    if (!opened.handle ||
        RegQueryValueExA(opened.handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return value;
}

std::vector<std::string> RegistrySubkeys(HKEY root, const std::string& key) {
    std::vector<std::string> names;
    ReadKey opened(root, key);
    DWORD longest = 0;
    if (!opened.handle || RegQueryInfoKeyA(opened.handle, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::string name(longest + 1, '\0');
    for (DWORD i = 0;; ++i) {
        DWORD size = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(opened.handle, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), size);
    }
    return names;
}

}  // namespace e2e
