// Drives a real program from outside, through window messages, the way a person would:
// find its windows, read their controls and message boxes, type, click, choose commands,
// press keys and take screenshots. Every wait has a bound.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Millis = std::chrono::milliseconds;
inline constexpr Millis kWait{10000};

// A program started for a scenario. It runs in a job object, so it (and whatever it starts)
// ends when the scenario's process ends, even after a failed assertion or a timeout.
class Process {
public:
    Process() = default;  // no process
    // Starts `commandLine` in `workDir`; throws std::runtime_error when it cannot be started.
    static Process Start(const std::string& commandLine, const std::filesystem::path& workDir);
    Process(Process&&) noexcept;
    Process& operator=(Process&&) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    DWORD Id() const { return id_; }
    bool Running() const;
    // How many processes it has started so far, those that have ended included.
    int Started() const;
    // The exit code once the process has ended, or nothing when it is still running after `wait`.
    std::optional<DWORD> WaitExit(Millis wait = kWait) const;
    // The visible top-level windows of it and of every process it started, now: each as its
    // class and caption ("#32770 'Setup'"), a message box as its caption and text
    // ("box 'Setup': Invalid command-line parameters.").
    std::vector<std::string> VisibleWindows() const;
    // Watches them every few milliseconds until the process has ended (at most `wait`): every
    // window that was visible at any moment, once each, in the order they came.
    std::vector<std::string> WindowsUntilEnd(Millis wait = kWait) const;
    void Kill();

private:
    HANDLE process_ = nullptr;
    HANDLE job_ = nullptr;
    DWORD id_ = 0;
};

// Top-level windows.
HWND FindTopWindow(const std::string& caption, DWORD processId = 0, const char* className = nullptr);
// Every visible one that matches, from the top down, by its caption as the system keeps it
// (KeptText), so that one busy in a long call is found too.
std::vector<HWND> FindTopWindows(const std::string& caption, DWORD processId = 0, const char* className = nullptr);
// Waits for a visible top-level window with this caption; nullptr when none came in time.
HWND WaitWindow(const std::string& caption, DWORD processId = 0, Millis wait = kWait,
                const char* className = nullptr);
// Waits until the window is gone or hidden.
bool WaitGone(HWND window, Millis wait = kWait);
// Waits until the window's thread has handled every message sent to it before. Posted
// messages and input may still be waiting: wait for their effect with WaitFor.
bool Sync(HWND window, Millis wait = kWait);
// Waits until the thread of `window` has handled every message posted and all the input
// given to it before, and whatever they made it post in turn: its queue has run dry and it
// waits for more. False when that did not come in time. After it, "nothing happened" can be
// judged at once.
bool Settle(HWND window, Millis wait = kWait);
// Waits until the window's thread has settled (for a moment at most: a thread held in a long
// step settles no more) and what the window shows has stopped changing (two captures a moment
// apart are alike): the time for a screenshot of it.
bool WaitPainted(HWND window, Millis wait = kWait);
// Waits until `condition` holds, checking every few milliseconds.
template <class F>
bool WaitFor(F condition, Millis wait = kWait) {
    auto end = std::chrono::steady_clock::now() + wait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(15);
    }
    return true;
}

// Controls.
struct Control {
    HWND hwnd = nullptr;
    int id = 0;
    std::string className;
    std::string text;
    RECT rect{};  // in the client coordinates of the top-level window
    bool enabled = false;
    bool visible = false;
};
std::vector<Control> Controls(HWND top);  // every descendant, in creation order
HWND ControlById(HWND top, int id);
HWND ControlByText(HWND top, const std::string& text, const char* className = nullptr);
std::string Text(HWND window);
// The text the system keeps for a window (a caption, a label), read without a message to its
// thread, which may be busy; an edit control's own text is not in it.
std::string KeptText(HWND window);
// The descendant whose kept text this is.
HWND ChildByKeptText(HWND top, const std::string& text);
bool Enabled(HWND window);
bool Visible(HWND window);
RECT ClientRectIn(HWND control, HWND top);  // the control's window rectangle in top's client coordinates
RECT ClientSize(HWND window);                // its client rectangle, from 0,0
// The element that has the keyboard focus in the thread of `top`, or nullptr.
HWND Focused(HWND top);
// The visible popup menu of the process (a #32768 window), or nullptr.
HWND OpenPopupMenu(DWORD processId);
// An edit box's selection as the characters before its start and end, and setting it.
std::pair<int, int> Selection(HWND edit);
void Select(HWND edit, int start, int end);
// The texts of a list box's items, in order.
std::vector<std::string> ListItems(HWND list);
// The item's index in a list box, or -1.
int ListIndexOf(HWND list, const std::string& text);

// Input.
void SetText(HWND control, const std::string& text);
// Types each character as a keyboard character message, as if typed into the control, and
// returns once the control has taken them all.
void Type(HWND control, const std::string& text);
void Click(HWND button);                   // posts a button click
void Command(HWND window, int commandId);  // posts a menu or accelerator command
bool Activate(HWND window);                // brings it to the front; false when it did not come
// Presses a key with the real keyboard input path (accelerators see it), e.g. Key(VK_F3),
// Key('F', VK_CONTROL). The key goes to the window that has the keyboard focus.
void Key(WORD vk, WORD modifier = 0);
// Presses or releases one key alone, for a key held while others are pressed.
void KeyDown(WORD vk);
void KeyUp(WORD vk);
// Moves the real mouse pointer, presses or releases the left button (screen coordinates).
void MouseMove(POINT screen);
void MouseDown(POINT screen);
void MouseUp(POINT screen);
POINT CenterOf(HWND window);  // screen coordinates of the window's centre
// Clicks (or double-clicks) a list box's item with the real mouse, scrolling it into view first.
void ClickListItem(HWND list, int index, bool doubleClick = false);

// Message boxes: a #32770 dialog with its text in the static 0xFFFF.
enum class Icon { None, Stop, Question, Exclamation, Information, Unknown };
const char* IconName(Icon icon);
struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;
    Icon icon = Icon::None;
    std::vector<std::string> buttons;  // captions left to right, "&" kept
    bool topmost = false;              // kept in front of all windows (system modal)
    // Presses the button with this caption ("OK", "&Yes", ...: compared without "&") and
    // waits for the box to close; throws when it has no such button or stays open.
    void Press(const std::string& button) const;
};
std::optional<MessageBoxInfo> ReadMessageBox(HWND dialog);
std::optional<MessageBoxInfo> WaitMessageBox(DWORD processId = 0, Millis wait = kWait);
// True when, once the thread of `window` has settled, its process has no message box, shown
// or still being opened.
bool NoMessageBox(HWND window);

// Pictures.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Image CaptureScreen(RECT screenRect);
Image CaptureWindow(HWND window);  // its whole window rectangle, from the screen
Image CaptureClient(HWND window);  // its client area, from the screen
// An icon or bitmap from a program's resources, loaded without running it.
HICON LoadIconFrom(const std::string& program, int number, int size);
Image LoadBitmapFrom(const std::string& program, const std::string& name);
// The major and minor number of a program's file version, from its version resource.
std::optional<std::pair<int, int>> FileVersionOf(const std::string& program);
// `icon` drawn at its size on `background`: compare with a capture to tell which icon is shown.
Image DrawnIcon(HICON icon, int width, int height, uint32_t background);
// Pixels that differ between two images of the same size (all of them when the sizes differ).
int Difference(const Image& a, const Image& b);
// True when the element shows more of its text once it is larger: the text it shows does not
// fit it. For elements of one line of text (labels, check and option boxes, push buttons). The
// element is made twice as wide and as high for a moment, in front of its neighbours and inside
// its window, and then put back as it was.
bool TextClipped(HWND element);
bool SavePng(const Image& image, const std::filesystem::path& file);
// The whole screen as a PNG file.
bool Screenshot(const std::filesystem::path& file);

// The screen's resolution, in dots per inch, that Wine gives the programs started while the
// owner lives (the prefix's LogPixels; Wine reads it when a process starts, so programs already
// running, the driver included, keep theirs). Put back as it was when the owner goes.
class LogPixels {
public:
    explicit LogPixels(int dpi);
    ~LogPixels();
    LogPixels(const LogPixels&) = delete;
    LogPixels& operator=(const LogPixels&) = delete;

private:
    DWORD held_ = 0;
    bool had_ = false;
};

// The clipboard's text.
void SetClipboardText(const std::string& text);
void ClearClipboard();
// Nothing when the clipboard holds no text.
std::optional<std::string> ClipboardText();
// A small picture, and no text.
void SetClipboardPicture();

// Files.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// The registry as the system has it: a text value (REG_SZ or REG_EXPAND_SZ, "" for the key's
// default value) and a 32-bit number, read at whatever length they have; nothing when the key
// or the value is missing or of another type. And the names of a key's subkeys.
std::optional<std::string> RegistryText(HKEY root, const std::string& key, const std::string& name);
std::optional<DWORD> RegistryNumber(HKEY root, const std::string& key, const std::string& name);
std::vector<std::string> RegistrySubkeys(HKEY root, const std::string& key);

// A shortcut (.lnk) as the shell reads it back; nothing when it cannot be read.
struct Shortcut {
    std::string target;
    std::string arguments;
    bool operator==(const Shortcut&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Shortcut& s) {
        return out << "{" << s.target << " | " << s.arguments << "}";
    }
};
std::optional<Shortcut> ReadShortcut(const std::filesystem::path& file);

// The user's Start-menu programs folder, where groups and their links go.
std::filesystem::path ProgramsFolder();

}  // namespace e2e
