// Small pieces every Postvane window is built from: a C++ object bound to its window,
// elements created from a table at their documented places, and the program's fonts.
#pragma once

#include "base/handles_win32.h"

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
    static void RegisterWindowClass(const char* name, HBRUSH background, HICON icon = nullptr);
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

// One element of a window's layout, in pixels of the parent's client area (96 dpi).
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
Font CreatePointFont(const char* face, double points, bool bold = false, BYTE charset = DEFAULT_CHARSET);
// "Terminal" 9 point of the OEM set; where the system has no such font, the nearest raster
// font with the same 8-pixel character cell ("Courier", 13 pixels high).
Font CreateTerminalFont();

std::string TextOf(HWND window);

// The selection of an edit box, in characters from its start; empty for no box.
struct TextSelection {
    DWORD start = 0;
    DWORD end = 0;
    bool Empty() const { return end <= start; }
};
TextSelection SelectionOf(HWND box);

// The outer size of a window whose client area is width x height.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, bool hasMenu);

}  // namespace postvane::win
