// Find and Find Next in the body, with frmFind driven by real keys.
#include "editing_scenario.h"

#include "editing/find.h"

namespace postvane::e2e_test {
namespace {

class Find : public EditingScenario {
protected:
    // Puts `text` into the body, the caret at `caret`, the focus in the body.
    bool BodyWith(const std::string& text, int caret) {
        if (!StartReady()) return false;
        body = Element(TextBox(3));
        e2e::SetText(body, text);
        if (!ClickInto(TextBox(3))) return false;
        e2e::Select(body, caret, caret);
        return true;
    }
    HWND OpenFind() {
        e2e::Key('F', VK_CONTROL);
        dialog = WaitDialog("Find", "PostvaneFind");
        return dialog;
    }
    HWND Part(int id) const { return e2e::ControlById(dialog, id); }
    bool Checked(int id) const { return SendMessageA(Part(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Clicks a check box or option button; false when its tick did not change.
    bool ClickAndWait(int id) {
        bool was = Checked(id);
        e2e::Click(Part(id));
        return e2e::WaitFor([&] { return Checked(id) != was; });
    }
    // Closes the dialog with Enter (Find) or Esc (Cancel); the focus is then in the body.
    bool Close(WORD key) {
        e2e::Key(key);
        return e2e::WaitGone(dialog) && e2e::WaitFor([&] { return FocusedId() == TextBox(3); });
    }
    std::pair<int, int> Selected() const { return e2e::Selection(body); }
    bool SelectionBecomes(std::pair<int, int> expected) {
        return e2e::WaitFor([&] { return Selected() == expected; });
    }
    void ExpectNotFound(const std::string& text) { ExpectBox(text, "Find Results", e2e::Icon::Information); }

    HWND body = nullptr;
    HWND dialog = nullptr;
};

using namespace find_ctl;

TEST_F(Find, TheDialogStandsAtItsPlacesOpensWithUpAndLaterWithTheLastDirection) {
    ASSERT_TRUE(BodyWith("some text", 0));
    ASSERT_TRUE(OpenFind());
    EXPECT_EQ(e2e::ClientSize(dialog).right, 414);
    EXPECT_EQ(e2e::ClientSize(dialog).bottom, 92);
    EXPECT_EQ(GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU, 0);
    ExpectPlaces(dialog, {
        {kLabel1, {13, 13, 73, 30}, "Fi&nd What:"},     {kText1, {80, 10, 380, 30}, ""},
        {kFrame1, {9, 45, 146, 86}, "Direction"},       {kOptDirection + 0, {25, 61, 70, 78}, "&Up"},
        {kOptDirection + 1, {74, 61, 134, 78}, "&Down"}, {kChkCase, {151, 57, 235, 81}, "Match &Case"},
        {kCmdFind, {248, 56, 321, 81}, "&Find"},         {kCmdCancel, {332, 56, 405, 81}, "Cancel"},
    });
    EXPECT_TRUE(Checked(kOptDirection + 0));
    EXPECT_FALSE(Checked(kOptDirection + 1));
    EXPECT_FALSE(Checked(kChkCase));
    // Nothing typed and nothing searched yet: Find stays grey until there is a text.
    EXPECT_FALSE(e2e::Enabled(Part(kCmdFind)));
    EXPECT_EQ(GetDlgCtrlID(e2e::Focused(dialog)), kText1);
    Shot("postvane-find-dialog");
    ShotOf(dialog, "postvane-find-dialog-window");
    e2e::Type(Part(kText1), "t");
    EXPECT_TRUE(e2e::Enabled(Part(kCmdFind)));
    e2e::SetText(Part(kText1), "");
    EXPECT_FALSE(e2e::Enabled(Part(kCmdFind)));

    ASSERT_TRUE(ClickAndWait(kOptDirection + 1));
    ASSERT_TRUE(Close(VK_ESCAPE));
    ASSERT_TRUE(OpenFind());
    EXPECT_FALSE(Checked(kOptDirection + 0));
    EXPECT_TRUE(Checked(kOptDirection + 1));
    ASSERT_TRUE(Close(VK_ESCAPE));
}

TEST_F(Find, WithNothingSearchedFindNextOpensTheDialog) {
    ASSERT_TRUE(BodyWith("some text", 0));
    e2e::Key(VK_F3);
    dialog = WaitDialog("Find", "PostvaneFind");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(e2e::Enabled(Part(kCmdFind)));
    // Enter on the grey button does nothing.
    e2e::Key(VK_RETURN);
    EXPECT_TRUE(Settled([&] { return e2e::Visible(dialog); }));
    ASSERT_TRUE(Close(VK_ESCAPE));
}

TEST_F(Find, IgnoringCaseFindsTheCapitalsAndMatchingCaseMissesThem) {
    ASSERT_TRUE(BodyWith("Hello WORLD, hello world", 0));
    ASSERT_TRUE(OpenFind());
    ASSERT_TRUE(ClickAndWait(kOptDirection + 1));
    e2e::Type(Part(kText1), "world");
    ASSERT_TRUE(Close(VK_RETURN));
    EXPECT_TRUE(SelectionBecomes({6, 11}));

    // The selected word fills the dialog; with the case it must match, the capitals are missed.
    e2e::Select(body, 6, 11);
    ASSERT_TRUE(OpenFind());
    EXPECT_EQ(e2e::Text(Part(kText1)), "WORLD");
    e2e::SetText(Part(kText1), "World");
    ASSERT_TRUE(ClickAndWait(kChkCase));
    e2e::Key(VK_RETURN);
    ExpectNotFound("Finished Searching to the End\r\" World \" was Not Found");
    ASSERT_TRUE(e2e::WaitGone(dialog));
    EXPECT_EQ(Selected(), std::pair(6, 11));
}

TEST_F(Find, FindNextWalksEveryOccurrenceDownToTheEnd) {
    ASSERT_TRUE(BodyWith("ab xab\r\nab ab", 0));
    ASSERT_TRUE(OpenFind());
    ASSERT_TRUE(ClickAndWait(kOptDirection + 1));
    e2e::Type(Part(kText1), "ab");
    ASSERT_TRUE(Close(VK_RETURN));
    // Found at the very start, the caret having been there; F3 then works at once.
    EXPECT_TRUE(SelectionBecomes({0, 2}));
    for (std::pair<int, int> next : {std::pair{4, 6}, std::pair{8, 10}, std::pair{11, 13}}) {
        e2e::Key(VK_F3);
        EXPECT_TRUE(SelectionBecomes(next)) << next.first;
    }
    e2e::Key(VK_F3);
    ExpectNotFound("Finished Searching to the End\r\" ab \" was Not Found");
    EXPECT_EQ(Selected(), std::pair(11, 13));
    EXPECT_TRUE(e2e::WaitFor([&] { return FocusedId() == TextBox(3); }));
}

TEST_F(Find, SearchingUpFromTheStartReachesTheTop) {
    ASSERT_TRUE(BodyWith("ab ab", 0));
    ASSERT_TRUE(OpenFind());
    ASSERT_TRUE(Checked(kOptDirection + 0));
    e2e::Type(Part(kText1), "ab");
    e2e::Key(VK_RETURN);
    ExpectNotFound("Finished Searching to the Top\r\" ab \" was Not Found");
    ASSERT_TRUE(e2e::WaitGone(dialog));
    EXPECT_EQ(Selected(), std::pair(0, 0));

    // From the end upwards, F3 steps back through the occurrences.
    e2e::Select(body, 5, 5);
    e2e::Key(VK_F3);
    EXPECT_TRUE(SelectionBecomes({3, 5}));
    e2e::Key(VK_F3);
    EXPECT_TRUE(SelectionBecomes({0, 2}));
}

TEST_F(Find, CancelKeepsTheTextAndTheCaseForFindNext) {
    ASSERT_TRUE(BodyWith("ab Ab", 0));
    ASSERT_TRUE(OpenFind());
    ASSERT_TRUE(ClickAndWait(kOptDirection + 1));
    e2e::Type(Part(kText1), "Ab");
    ASSERT_TRUE(ClickAndWait(kChkCase));
    ASSERT_TRUE(Close(VK_ESCAPE));
    EXPECT_EQ(Selected(), std::pair(0, 0));
    e2e::Key(VK_F3);
    EXPECT_TRUE(SelectionBecomes({3, 5}));

    // The dialog shows both again.
    e2e::Select(body, 0, 0);
    ASSERT_TRUE(OpenFind());
    EXPECT_EQ(e2e::Text(Part(kText1)), "Ab");
    EXPECT_TRUE(Checked(kChkCase));
    ASSERT_TRUE(Close(VK_ESCAPE));
}

}  // namespace
}  // namespace postvane::e2e_test
