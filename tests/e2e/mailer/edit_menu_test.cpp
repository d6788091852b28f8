// The Edit menu through its effects: greyed items and keys do nothing, enabled ones act;
// the inserts; the colour schemes of the body.
#include "editing_scenario.h"

#include <regex>

namespace postvane::e2e_test {
namespace {

using EditMenu = EditingScenario;

TEST_F(EditMenu, WithTheFocusInTheConferenceBoxEveryItemIsGrey) {
    ASSERT_TRUE(StartReady());
    HWND conference = Element(TextBox(0));
    ASSERT_TRUE(ClickInto(TextBox(0)));
    e2e::Select(conference, 1, 1);
    e2e::Type(conference, "x");  // something to undo: "0x"
    ASSERT_EQ(e2e::Text(conference), "0x");
    e2e::SetClipboardText("clip");
    auto unchanged = [&] {
        return e2e::Text(conference) == "0x" && e2e::Selection(conference) == std::pair{0, 1} &&
               e2e::ClipboardText() == "clip" && !e2e::FindTopWindow("Find", app.Id());
    };
    // Each item by its letter: Undo, Cut, Copy, Paste, Delete, Select All, and Insert's Time,
    // Date and Login Name through the submenu, which does not open.
    for (const char* items : {"U", "T", "C", "P", "D", "A", "IT", "ID", "IL", "F", "N"}) {
        e2e::Select(conference, 0, 1);
        EXPECT_NE(ChooseFromMenu('E', items), Menu::NotOpened) << items;
        EXPECT_TRUE(Settled(unchanged)) << items << ": \"" << e2e::Text(conference) << '"';
    }
    // And the keys of the items that the edit box does not handle itself.
    ASSERT_EQ(GetForegroundWindow(), main);
    ASSERT_EQ(FocusedId(), TextBox(0));
    for (WORD k : {VK_F5, VK_F6, VK_F7, VK_F3}) {
        e2e::Key(k);
        EXPECT_TRUE(Settled(unchanged)) << k;
    }
    e2e::Key('F', VK_CONTROL);
    EXPECT_TRUE(Settled(unchanged));
}

TEST_F(EditMenu, OpeningItOverAOneCharacterSelectionEnablesCutCopyAndDelete) {
    ASSERT_TRUE(StartReady());
    HWND body = Element(TextBox(3));
    e2e::SetText(body, "abc");
    ASSERT_TRUE(ClickInto(TextBox(3)));
    e2e::ClearClipboard();

    e2e::Select(body, 1, 2);
    ASSERT_EQ(ChooseFromMenu('E', "C"), Menu::Closed);
    EXPECT_TRUE(e2e::WaitFor([] { return e2e::ClipboardText() == "b"; }));

    e2e::SetClipboardText("-");
    e2e::Select(body, 2, 3);
    ASSERT_EQ(ChooseFromMenu('E', "T"), Menu::Closed);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(body) == "ab"; }));
    EXPECT_EQ(e2e::ClipboardText(), "c");

    e2e::Select(body, 0, 1);
    ASSERT_EQ(ChooseFromMenu('E', "D"), Menu::Closed);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(body) == "b"; }));
    EXPECT_EQ(e2e::ClipboardText(), "c");
}

TEST_F(EditMenu, DelDeletesAfterTheCaretAlsoOnceTheMenuHasEnabledDelete) {
    ASSERT_TRUE(StartReady());
    HWND body = Element(TextBox(3));
    struct Case {
        const char* text;
        int start, end;  // the selection Del is pressed on
        const char* after;
    };
    const Case cases[] = {
        {"abcdef", 3, 3, "abcef"},
        {"abcdef", 0, 0, "bcdef"},
        {"abcdef", 6, 6, "abcdef"},
        {"ab\r\ncd", 2, 2, "abcd"},  // a line break goes as one, as the box itself deletes it
        {"abcdef", 1, 4, "aef"},
    };
    for (const auto& c : cases) {
        e2e::SetText(body, c.text);
        ASSERT_TRUE(ClickInto(TextBox(3)));
        // Opened over a selection, the menu enables Delete and leaves it so.
        e2e::Select(body, 0, 1);
        ChooseFromMenu('E', "");
        e2e::Select(body, c.start, c.end);
        e2e::Key(VK_DELETE);
        EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(body) == c.after; }, 2s))
            << c.text << " at " << c.start << "-" << c.end << ": \"" << e2e::Text(body) << '"';
    }
}

TEST_F(EditMenu, SelectAllComesBackWithTheFocusToABoxThatHoldsText) {
    ASSERT_TRUE(StartReady());
    HWND body = Element(TextBox(3));
    e2e::Type(body, "abcdef");
    // Away to a check box or the conference box, and back without typing.
    for (int away : {ChkBox(0), TextBox(0)}) {
        ASSERT_TRUE(ClickInto(away));
        ASSERT_TRUE(ClickInto(TextBox(3)));
        e2e::Select(body, 2, 2);
        ChooseFromMenu('E', "A");
        EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Selection(body) == std::pair{0, 6}; }, 2s)) << away;
    }
}

TEST_F(EditMenu, PasteIsGreyWhenTheClipboardHeldNoTextAsTheBoxWasEntered) {
    ASSERT_TRUE(StartReady());
    HWND subject = Element(TextBox(1));
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "a picture" : "nothing");
        e2e::SetText(subject, "");
        ASSERT_TRUE(ClickInto(TextBox(3)));
        if (picture) e2e::SetClipboardPicture();
        else e2e::ClearClipboard();
        ASSERT_TRUE(ClickInto(TextBox(1)));
        // Text arriving later does not enable Paste until the box is entered again.
        e2e::SetClipboardText("pasted");
        EXPECT_NE(ChooseFromMenu('E', "P"), Menu::NotOpened);
        EXPECT_TRUE(Settled([&] { return e2e::Text(subject).empty(); }));

        ASSERT_TRUE(ClickInto(TextBox(3)));
        ASSERT_TRUE(ClickInto(TextBox(1)));
        EXPECT_EQ(ChooseFromMenu('E', "P"), Menu::Closed);
        EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(subject) == "pasted"; }));
    }
}

TEST_F(EditMenu, EnteringTheSubjectSelectsItSoTypingReplacesIt) {
    ASSERT_TRUE(StartReady());
    HWND subject = Element(TextBox(1));
    e2e::Type(subject, "Old subject");
    // Away to another window and back: the focus comes back into the subject.
    e2e::Command(main, cmd::mnu_About);
    HWND about = e2e::WaitWindow("About...", app.Id());
    ASSERT_TRUE(about);
    e2e::Click(e2e::ControlByText(about, "&OK"));
    ASSERT_TRUE(e2e::WaitGone(about));
    ASSERT_TRUE(e2e::WaitFor([&] { return FocusedId() == TextBox(1); }));
    e2e::Key('N');
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(subject) == "n"; })) << e2e::Text(subject);
}

TEST_F(EditMenu, InsertPutsTimeDateAndLoginNameAtTheCaret) {
    ASSERT_TRUE(StartReady());
    HWND subject = Element(TextBox(1));
    char am[16] = {}, pm[16] = {}, date[80] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, am, sizeof am);
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S2359, pm, sizeof pm);
    const std::regex time("([1-9]|1[0-2]):[0-5][0-9] (" + std::string(am) + "|" + std::string(pm) + ")");

    e2e::Key(VK_F5);
    EXPECT_TRUE(e2e::WaitFor([&] { return std::regex_match(e2e::Text(subject), time); })) << e2e::Text(subject);
    e2e::SetText(subject, "");
    e2e::Key(VK_F6);
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(subject) == date; })) << e2e::Text(subject);

    // In the body, over a selection, through the menu.
    HWND body = Element(TextBox(3));
    e2e::SetText(body, "From XX with love");
    ASSERT_TRUE(ClickInto(TextBox(3)));
    e2e::Select(body, 5, 7);
    EXPECT_EQ(ChooseFromMenu('E', "IL"), Menu::Closed);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(body) == "From Sysop with love"; })) << e2e::Text(body);
}

TEST_F(EditMenu, FindWorksOnlyWhileTheBodyHasTheFocusAndText) {
    ASSERT_TRUE(StartReady());
    auto noFind = [&] { return !e2e::FindTopWindow("Find", app.Id()); };
    e2e::SetText(Element(TextBox(3)), "text");
    ASSERT_EQ(GetForegroundWindow(), main);
    e2e::Key('F', VK_CONTROL);  // in the subject
    EXPECT_TRUE(Settled(noFind));
    e2e::Key(VK_F3);
    EXPECT_TRUE(Settled(noFind));

    ASSERT_TRUE(ClickInto(TextBox(3)));
    e2e::Key('F', VK_CONTROL);
    HWND find = e2e::WaitWindow("Find", app.Id());
    ASSERT_TRUE(find);
    e2e::Key(VK_ESCAPE);
    ASSERT_TRUE(e2e::WaitGone(find));

    // Emptied, the body greys Find, Find Next and Select All.
    ASSERT_TRUE(e2e::WaitFor([&] { return FocusedId() == TextBox(3); }));
    e2e::Select(Element(TextBox(3)), 0, -1);
    e2e::Key(VK_DELETE);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Text(Element(TextBox(3))).empty(); }));
    e2e::Key('F', VK_CONTROL);
    EXPECT_TRUE(Settled(noFind));
    e2e::Key(VK_F3);
    EXPECT_TRUE(Settled(noFind));
}

uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The body in these colours: its background below the text, and some text pixels.
bool BodyShows(HWND body, uint32_t background, uint32_t text) {
    e2e::Image shot = e2e::CaptureClient(body);
    int inText = 0;
    for (uint32_t p : shot.pixels) inText += p == text;
    return shot.width > 100 && shot.At(shot.width - 30, shot.height - 5) == background && inText > 20;
}

TEST_F(EditMenu, EachSchemeColoursOnlyTheBodyIsStoredAtOnceAndComesBack) {
    ASSERT_TRUE(StartReady());
    HWND body = Element(TextBox(3));
    e2e::SetText(body, "COLOURED TEXT");
    const uint32_t window = Pixel(GetSysColor(COLOR_WINDOW));
    struct Scheme {
        const char* keys;  // Options > Message Color > the scheme
        const char* digit;
        uint32_t background, text;
    };
    const Scheme schemes[] = {{"MW", "2", 0x000000, 0xFFFFFF},
                              {"MB", "3", 0xFFFFFF, 0x000000},
                              {"MD", "0", window, 0x000000},
                              {"MG", "1", 0x000000, 0x00FF00}};
    for (const auto& s : schemes) {
        EXPECT_EQ(ChooseFromMenu('O', s.keys), Menu::Closed) << s.keys;
        EXPECT_TRUE(e2e::WaitFor([&] { return BodyShows(body, s.background, s.text); })) << s.keys;
        EXPECT_EQ(Stored("Preferences", "Colors"), s.digit) << s.keys;
        // The subject keeps the window's colours.
        e2e::Image subject = e2e::CaptureClient(Element(TextBox(1)));
        EXPECT_EQ(subject.At(subject.width - 5, subject.height / 2), window) << s.keys;
    }
    // The menu with its tick, for a person to look at.
    e2e::Key('O', VK_MENU);
    e2e::Key('M');
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) != nullptr; }));
    Shot("postvane-message-color-menu");
    e2e::Key(VK_ESCAPE);
    e2e::Key(VK_ESCAPE);

    e2e::Command(main, cmd::mnu_Exit);
    ASSERT_TRUE(app.WaitExit());
    Start();
    ASSERT_TRUE(WaitMain());
    e2e::SetText(Element(TextBox(3)), "COLOURED TEXT");
    EXPECT_TRUE(e2e::WaitFor([&] { return BodyShows(Element(TextBox(3)), 0x000000, 0x00FF00); }));
}

}  // namespace
}  // namespace postvane::e2e_test
