// A failure inside the installer's real dialogs, with the run's outside faked: it ends the
// dialog and comes out where the dialog was shown; in a window that has no loop of its own it
// comes out of the loop that is running, a modal dialog's or the pump of pending events.
#include "ui/screen_win32.h"

#include "base/messages.h"
#include "base/run_error.h"
#include "rigwell_fakes.h"
#include "ui/window_win32.h"

#include "base/win32.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using testing::ProcessEnded;

class Forms : public ::testing::Test {
protected:
    Forms() {
        w.StartedUp();
        screen.Attach(w.run);
        shown = &screen;
    }
    ~Forms() override { shown = nullptr; }

    // Presses a button of a form once it is showing, from inside the form's own loop.
    template <Form form, int button>
    static void CALLBACK Press(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND window = shown ? shown->Handle(form) : nullptr;
        if (!window) return;
        KillTimer(nullptr, timer);
        ++presses;
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }

    FakeWorld w;
    Win32Screen screen{GetModuleHandleA(nullptr)};
    static inline Win32Screen* shown = nullptr;
    static inline int presses = 0;
};

TEST_F(Forms, AFailureInsideAModalDialogEndsItAndComesOutWhereItWasShown) {
    // Exit, and Yes to leaving: the run ends inside the dialog's handler, which the fake
    // processes raise.
    w.dialogue.answers = {kAnswerYes};
    SetTimer(nullptr, 0, 20, Press<Form::frmWelcome, IDCANCEL>);
    try {
        screen.ShowWelcome();
        FAIL() << "the run went on";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, kExitUserLeft);
    }
    EXPECT_EQ(screen.Handle(Form::frmWelcome), nullptr);
    ASSERT_FALSE(w.dialogue.shown.empty());
    EXPECT_EQ(w.dialogue.shown.front().text, "Are you sure you want to Exit?");
}

constexpr int kShowText = 1;
constexpr int16_t kNoSuchText = 9999;

// A window shown without blocking, as the status window is, whose command shows a text the
// table does not have.
class StatusLike : public Dialog {
public:
    explicit StatusLike(Win32Screen& screen) : Dialog(screen, Form::frmMessage, WS_POPUP | WS_DLGFRAME) {}

private:
    void OnLoad() override {}
    void OnCommand(int id) override {
        if (id == kShowText) SetText(id, LoadResText(screen_.TheRun(), kNoSuchText));
    }
};

TEST_F(Forms, AFailureInAWindowWithoutALoopEndsTheModalDialogThatRunsAndComesOutThere) {
    StatusLike status(screen);
    status.CreateModeless(nullptr);
    HWND shownStatus = screen.Handle(Form::frmMessage);
    ASSERT_TRUE(shownStatus);
    PostMessageA(shownStatus, WM_COMMAND, MAKEWPARAM(kShowText, BN_CLICKED), 0);
    // Should the failure not end it, the dialog is left with OK a while later.
    UINT_PTR late = SetTimer(nullptr, 0, 5000, Press<Form::frmWelcome, IDOK>);
    presses = 0;
    try {
        screen.ShowWelcome();
        FAIL() << "the dialog ran on after the failure";
    } catch (const RunError& error) {
        EXPECT_EQ(error.Number(), kErrTextNotFound);
    }
    EXPECT_EQ(presses, 0) << "the dialog ran on until it was left by hand";
    KillTimer(nullptr, late);
    EXPECT_EQ(screen.Handle(Form::frmWelcome), nullptr);
    EXPECT_EQ(screen.Handle(Form::frmMessage), nullptr);
    // Raised once: the next dialog shows as usual.
    SetTimer(nullptr, 0, 20, Press<Form::frmWelcome, IDOK>);
    EXPECT_NO_THROW(screen.ShowWelcome());
}

TEST_F(Forms, AFailureInAWindowWithoutALoopComesOutOfThePumpThatHandledIt) {
    StatusLike status(screen);
    status.CreateModeless(nullptr);
    PostMessageA(screen.Handle(Form::frmMessage), WM_COMMAND, MAKEWPARAM(kShowText, BN_CLICKED), 0);
    try {
        screen.DoEvents();
        FAIL() << "the pending events were handled as if nothing had failed";
    } catch (const RunError& error) {
        EXPECT_EQ(error.Number(), kErrTextNotFound);
    }
    EXPECT_EQ(screen.Handle(Form::frmMessage), nullptr);
}

}  // namespace
}  // namespace rigwell
