// A failure in a window's handler, under the real system: it does not come out of the system's
// call that delivered the message, and the loop that is running raises it.
#include "base/modal_window_win32.h"
#include "base/window_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
}  // namespace postvane
