// What the installer's windows share: a form known to the screen, dialogs built from a table
// of their elements at twips positions, converted with the screen's real resolution (15 twips
// to the pixel at 96 dots per inch), the fonts, drawn frames and etched separators, and the
// busy pointer over them.
#pragma once

#include "base/handles_win32.h"
#include "base/screen.h"
#include "common/screen_win32.h"

#include "base/win32.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rigwell {

class Win32Screen;

// Twips are an inch's 1440th, whatever the screen: pixels at the screen's resolution, halves
// away from zero, and back.
inline int Px(double twips) {
    const double pixels = twips * ScreenDpi() / 1440;
    return static_cast<int>(pixels >= 0 ? pixels + 0.5 : pixels - 0.5);
}
inline double Twips(int pixels) { return pixels * 1440.0 / ScreenDpi(); }
// A length given in pixels at 96 dots per inch, on this screen.
inline int Scaled(int layoutPixels) { return MulDiv(layoutPixels, ScreenDpi(), kLayoutDpi); }

// Puts what was drawn on the screen now, not when the run next lets events through: the system
// may show a window's drawing only once its thread looks for events, so it looks for one that
// never comes.
void ShowDrawingNow();

// The first face of the list that the system has, or the first of the list.
std::string AvailableFace(std::initializer_list<const char*> faces);
// The face at this size on the screen, or the sans serif that stands in for a size it lacks
// (see PointFont).
Font MakeFont(const std::string& face, double points, bool bold, bool italic = false);

class FormWindow {
public:
    FormWindow(Win32Screen& screen, Form form) : screen_(screen), form_(form) {}
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    virtual ~FormWindow() = default;

    HWND Handle() const { return hwnd_; }
    virtual void Unload() = 0;
    // Shown modally, with a loop of the system's that ends when it unloads.
    virtual bool IsModal() const { return false; }

protected:
    // While the busy pointer is up, it stays over the installer's own windows.
    bool SetBusyCursor();
    void Registered(HWND hwnd);
    void Unregistered();
    // What a window procedure does with a failure it caught: the window unloads and the failure
    // is kept for the loop that is running (see base/kept_failure_win32.h); a window shown
    // without blocking, which has no loop of its own, ends the modal dialogs that are showing.
    void Failed(std::exception_ptr failure);

    Win32Screen& screen_;
    Form form_;
    HWND hwnd_ = nullptr;
};

// Shape, Area and Line make no window: a shape is drawn with a black border, an area is a
// place the dialog draws into itself, a line only marks a position. Labels show their text as
// it is ("&" included), as titles, paths and file names need; a KeyLabel's "&" marks the key
// that moves the focus to the element after it; a PathLabel keeps a path too long for it on
// one line, with its drive and its file name. A Progress is the system's progress bar.
enum class Kind {
    Label,
    BoldLabel,
    CenteredBoldLabel,
    RightLabel,
    KeyLabel,
    PathLabel,
    Button,
    DefaultButton,
    Icon,
    Picture,
    Edit,
    Frame,
    DirList,
    DropList,
    Progress,
    Shape,
    Area,
    Line,
};

struct Element {
    const char* name;
    Kind kind;
    int id;
    double left, top, width, height;  // twips
};

// A fixed dialog of the installer, modal or not; its elements come from a table.
class Dialog : public FormWindow {
public:
    Dialog(Win32Screen& screen, Form form, DWORD style);
    ~Dialog() override;

    // Returns when the dialog has unloaded; an error inside it (or in a window without a loop of
    // its own meanwhile) is raised here.
    void ShowModal(HWND owner);
    void CreateModeless(HWND owner);
    void Unload() override;
    bool IsModal() const override { return modal_ && hwnd_; }

protected:
    virtual void OnLoad() = 0;
    // A button's click.
    virtual void OnCommand(int id) { (void)id; }
    // Any other notification of a control (a list's selection or double click, ...).
    virtual void OnControlCommand(int id, int code) { (void)id, (void)code; }
    // A close that the user asked for (the close box, Alt+F4).
    virtual void OnClose() {}
    // What the dialog draws itself, after its shapes and lines.
    virtual void OnPaint(HDC dc) { (void)dc; }
    virtual void OnDrawItem(const DRAWITEMSTRUCT& item) { (void)item; }
    // The command that Enter gives where the focus is now, in place of the default button's
    // click; 0 for the default button's.
    virtual int EnterCommand() const { return 0; }
    // A message of a control given to Subclass, before the control's own handling: true when
    // handled, with `result`.
    virtual bool OnControlMessage(int id, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
        (void)id, (void)message, (void)wparam, (void)lparam, (void)result;
        return false;
    }

    void AddElements(const std::vector<Element>& elements);
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    const Element& ElementOf(int id) const;
    void MoveElement(int id, double left, double top);
    void SizeElement(int id, double width, double height);
    void ShowElement(int id, bool shown);
    void SetText(int id, const std::string& text);
    // The texts of several elements, as a table of element and text.
    void SetTexts(std::initializer_list<std::pair<int, std::string>> texts);
    // The installer's own picture in an icon element, or another icon.
    void ShowProgramIcon(int id);
    void ShowIcon(int id, HICON icon);
    std::string TextOf(int id) const;
    void SetClientSize(double width, double height);
    // Centred across the screen, its middle at `middle` times the screen's height from the top.
    void PlaceOnScreen(double middle);
    void SetOuterSize(double width, double height);
    double ClientWidth() const;
    double TextWidth(const std::string& text, HFONT font) const;
    double WrappedHeight(const std::string& text, double width) const;
    void DrawEtchedLine(double x, double y, double length);
    HFONT BoldFont() const { return bold_.get(); }
    void Subclass(int id);
    // Runs an event of the dialog: an error in it closes the dialog and is raised where it was shown.
    template <class Event>
    void Guarded(Event&& event) {
        try {
            event();
        } catch (...) {
            Failed(std::current_exception());
        }
    }

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);
    // The place of the element with the id in the table, or the table's size.
    size_t IndexOf(int id) const;
    void Paint();
    std::vector<WORD> Template() const;

    DWORD style_;
    bool modal_ = false;
    Font font_;
    Font bold_;
    Icon programIcon_;
    std::vector<Element> elements_;
    struct Line {
        double x1, y1, x2, y2;
        int color;
    };
    std::vector<Line> lines_;
};

}  // namespace rigwell
