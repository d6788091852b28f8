// A failure in a window's handler, under the real system: it does not come out of the system's
// call that delivered the message, and the loop that is running raises it.
#include "base/modal_window_win32.h"
#include "base/window_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace postvane {
namespace {

constexpr int kFail = 100;

// A window whose command kFail fails, as a handler does that reads past a list's end.
class FailingWindow : public win::Window {
public:
    bool Create() {
        RegisterWindowClass("PostvaneFailingWindow", nullptr);
        return CreateWindowFor("PostvaneFailingWindow", "", WS_POPUP, 0, 0, 0, 100, 100, nullptr) != nullptr;
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == kFail) throw std::out_of_range("line 5 of 3");
        return Window::HandleMessage(message, wParam, lParam);
    }
};

TEST(WindowFailure, StaysOutOfTheSystemsCallAndIsRaisedOnceByTheLoop) {
    FailingWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_NO_THROW(SendMessageA(window.hwnd(), WM_COMMAND, kFail, 0));
    EXPECT_THROW(win::RaiseKeptFailure(), std::out_of_range);
    EXPECT_NO_THROW(win::RaiseKeptFailure());
}

// Fails on the first command it is sent once it is open.
class FailingModal : public win::ModalWindow {
protected:
    void OnOpen() override { PostMessageA(hwnd(), WM_COMMAND, kFail, 0); }
    void OnCommand(int id, int, HWND) override {
        if (id == kFail) throw std::out_of_range("line 5 of 3");
    }
};

TEST(WindowFailure, EndsTheModalLoopWhichRaisesItWithTheWindowGoneAndItsOwnerEnabled) {
    FailingWindow owner;
    ASSERT_TRUE(owner.Create());
    FailingModal modal;
    EXPECT_THROW(modal.RunModal(owner.hwnd(), "PostvaneFailingModal", "Failing", 200, 100), std::out_of_range);
    EXPECT_EQ(modal.hwnd(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_NO_THROW(win::RaiseKeptFailure());
}

// The fonts as the system makes them for this screen: a face drawn in some sizes only keeps
// the sizes it has and gives way to a scalable sans serif for the others; the body's font has
// fixed-pitch characters as wide as the layout's 8 pixels are on the screen.
struct MadeFont {
    std::string face;
    LONG height = 0;  // of the characters, without the leading above them
    LONG width = 0;
    bool fixedPitch = false;
    bool sansSerif = false;
};

MadeFont Made(const win::Font& font) {
    win::WindowDc screen(nullptr);
    win::Selection selected(screen.get(), font.get());
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen.get(), LF_FACESIZE, face);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.get(), &metrics);
    return {face, metrics.tmHeight - metrics.tmInternalLeading, metrics.tmAveCharWidth,
            (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, (metrics.tmPitchAndFamily & 0xF0) == FF_SWISS};
}

TEST(ScreenFonts, AreTheirSizeOnTheScreenInTheFaceAskedForOrOneOfItsKind) {
    const int dpi = win::ScreenDpi();
    struct Case {
        const char* face;
        double points;
        bool bold;
    };
    for (const Case& c : {Case{"MS Sans Serif", 8, false}, Case{"MS Sans Serif", 9.75, false},
                          Case{"MS Sans Serif", 18, true}, Case{"Tahoma", 18, true}}) {
        MadeFont made = Made(win::CreatePointFont(c.face, c.points, c.bold));
        const LONG em = std::lround(c.points * dpi / 72.0);
        EXPECT_NEAR(made.height, em, std::max<LONG>(1, em / 10)) << c.face << " " << c.points << ": " << made.face;
        EXPECT_TRUE(made.face == c.face || made.sansSerif) << made.face;
    }
    MadeFont body = Made(win::CreateTerminalFont());
    EXPECT_TRUE(body.fixedPitch) << body.face;
    EXPECT_EQ(body.width, win::Scaled(8)) << body.face;
}

}  // namespace
}  // namespace postvane
