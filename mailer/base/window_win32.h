// Small pieces every Postvane window is built from: a C++ object bound to its window,
// elements created from a table at their documented places, and the program's fonts.
#pragma once

#include "base/handles_win32.h"
#include "common/screen_win32.h"

#include <windows.h>

#include <exception>
#include <span>
#include <string>

namespace postvane::win {

// The static procedure binds the object at WM_NCCREATE and forwards each message to
// HandleMessage; after WM_NCDESTROY the object no longer hears from its window.
//
// A failure in a handler must not unwind through the system's frames that called the
// procedure: the procedure keeps it (the first one, until it is raised) and answers the
// message as failed. Every message loop of ours raises it again with RaiseKeptFailure once the
// system has returned to it, so the loop that is running ends with it; the failure then
// climbs through our own frames to the main loop, which reports it and ends the program.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND hwnd() const { return hwnd_; }

protected:
    // Destroys the window without its handlers hearing of it: for a destructor, so the window
    // goes before the fonts and pictures of the object that it shows.
    void DestroyUnheard();
    static void RegisterWindowClass(const char* name, HBRUSH background, HICON icon = nullptr,
                                    HICON smallIcon = nullptr);
    HWND CreateWindowFor(const char* className, const char* caption, DWORD style, DWORD exStyle, int x, int y,
                         int width, int height, HWND parent, HMENU menu = nullptr);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

void RaiseKeptFailure();
// The kept failure, which is then no longer kept; null when there is none.
std::exception_ptr TakeKeptFailure();

// Layouts give places and sizes in pixels at 96 dots per inch, where a pixel is 15 twips. The
// program declares itself aware of the screen's resolution, so the system does not stretch its
// windows: it converts the layouts itself, with the resolution the system gives it.
using common::kLayoutDpi;
using common::ScreenDpi;
// A length of the layout at the screen's resolution, halves away from zero.
int Scaled(int layoutPixels);
// A rectangle of the layout at the screen's resolution. Its edges are converted, not its size,
// so that elements which meet or line up in the layout still do.
RECT ScaledRect(int x, int y, int width, int height);

// One element of a window's layout, in pixels of the parent's client area at 96 dots per inch.
struct Element {
    const char* name;  // the element's name in the design, e.g. "TextBox(3)"
    const char* className;
    int id;
    int x, y, width, height;
    const char* text;
    DWORD style;  // besides WS_CHILD | WS_VISIBLE
    DWORD exStyle = 0;
};

HWND CreateElement(HWND parent, const Element& element, HFONT font);
void CreateElements(HWND parent, std::span<const Element> elements, HFONT font);

HINSTANCE Instance();

// "MS Sans Serif" 8 point, the look of every element not given a font of its own.
HFONT DefaultFont();
// The face at this size on the screen. A face that comes in a few sizes only ("MS Sans Serif"
// is drawn for some sizes at each resolution) and lacks this one is replaced by a scalable sans
// serif of that size, or a little smaller, that sets text as wide as the face would:
// "Microsoft Sans Serif" or the system's stand-in for it, or "Tahoma" where there is neither.
Font CreatePointFont(const char* face, double points, bool bold = false, BYTE charset = DEFAULT_CHARSET);
// "Terminal" 9 point of the OEM set, whose characters are 8 pixels wide at 96 dots per inch.
// Where the system has no Terminal of that width at the screen's resolution, the nearest
// fixed-pitch font whose characters are as wide: "Courier" (13 pixels high at 96 dots per
// inch), else "Courier New" made that wide.
Font CreateTerminalFont();

std::string TextOf(HWND window);

// The selection of an edit box, in characters from its start; empty for no box.
struct TextSelection {
    DWORD start = 0;
    DWORD end = 0;
    bool Empty() const { return end <= start; }
};
TextSelection SelectionOf(HWND box);

// The outer size of a window whose client area is width x height pixels of the screen.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, bool hasMenu);

// A picture of the program's resources at the screen's resolution: the icon `number` of a
// size that is `layoutSize` pixels at 96 dots per inch.
Icon LoadScaledIcon(int number, int layoutSize);

}  // namespace postvane::win
