#include "ui/begin.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

// The product title goes into the button's text and the application title into the caption. They
// differ here, so using one for the other would fail.
TEST(LoadBeginTexts, TheButtonsTextDependsOnTheForcedDirectory) {
    for (bool forced : {false, true}) {
        FakeWorld w;
        w.run.g.ProductTitle = "Tamsel Writer";
        w.run.g.AppTitle = "Tamsel Writer Setup";
        w.run.g.DestinationDir = "C:\\Program Files\\Tamsel\\";
        w.run.g.ForceDefaultDir = forced;
        BeginTexts t = LoadBeginTexts(w.run);
        EXPECT_EQ(t.caption, "Tamsel Writer Setup");
        EXPECT_EQ(t.lblBegin, "Begin the installation by clicking the button below.");
        EXPECT_EQ(t.lblInstallMsg, forced ? "Click this button to install Tamsel Writer software to your computer."
                                          : "Click this button to install Tamsel Writer software to the specified "
                                            "destination directory.");
        EXPECT_EQ(t.fraDir, "Directory:");
        EXPECT_EQ(t.lblDestDir, "C:\\Program Files\\Tamsel\\");
        EXPECT_EQ(t.cmdChDir, "&Change Directory");
        EXPECT_EQ(t.cmdExit, "E&xit Setup");
    }
}

// The exit button stands 3120 - 2040 = 1080 below the mark, and both the button and the form's
// height must lose exactly that. The line lies half a button height, 375 / 2 = 187.5, above the
// button in both layouts.
TEST(ArrangeBegin, WithoutTheDirectoryTheExitButtonMovesUpToTheMark) {
    BeginLayout full = ArrangeBegin(false, 3120, 2040, 4100, 240, 6720, 375);
    EXPECT_TRUE(full.showDir);
    EXPECT_EQ(full.exitTop, 3120);
    EXPECT_EQ(full.formHeight, 4100);
    EXPECT_EQ(full.line.x, 240);
    EXPECT_EQ(full.line.y, 3120 - 187.5);
    EXPECT_EQ(full.line.length, 6720);
    BeginLayout forced = ArrangeBegin(true, 3120, 2040, 4100, 240, 6720, 375);
    EXPECT_FALSE(forced.showDir);
    EXPECT_EQ(forced.exitTop, 2040);
    EXPECT_EQ(forced.formHeight, 4100 - 1080);
    EXPECT_EQ(forced.line.y, 2040 - 187.5);
}

// One event of the picture button: what it does, and the state after it.
struct Event {
    // The order matters: the last check of the button test takes UpIn to UpOut as the range of
    // mouse releases.
    enum Kind { Down, MoveIn, MoveOut, UpIn, UpOut, SpaceDown, SpaceUp, EscapeDown, EscapeUp } kind;
    ButtonReaction reaction;
    // Compared separately from the reaction, since an event may rightly do nothing and still leave
    // the button pressed.
    bool pressedAfter;
};

// Each script lists events with the reaction and state expected after each one, and the number of
// clicks in total. Together they cover the mouse, the keyboard, a press called off either way, and
// the two devices mixed.
TEST(PictureButton, PressesReleasesAndClicksAsAPushButton) {
    const ButtonReaction none{};
    const ButtonReaction press{ButtonMove::Press};
    const ButtonReaction release{ButtonMove::Release};
    const ButtonReaction releaseClick{ButtonMove::Release, true};
    struct Script {
        const char* name;
        std::vector<Event> events;
        int clicks;
    };
    // In the last script the space bar has already pressed the button, so the mouse press is
    // ignored and mouseHeld stays false. The mouse release then raises the button but gives no
    // click, even though the pointer is inside.
    const Script scripts[] = {
        {"a click", {{Event::Down, press, true}, {Event::UpIn, releaseClick, false}}, 1},
        {"pressed, moved out and released outside",
         {{Event::Down, press, true}, {Event::MoveOut, release, false}, {Event::MoveOut, none, false},
          {Event::UpOut, none, false}},
         0},
        {"moved out and back in before the release",
         {{Event::Down, press, true}, {Event::MoveOut, release, false}, {Event::MoveIn, press, true},
          {Event::MoveIn, none, true}, {Event::UpIn, releaseClick, false}},
         1},
        {"moves without a press do nothing", {{Event::MoveIn, none, false}, {Event::MoveOut, none, false}}, 0},
        {"space", {{Event::SpaceDown, press, true}, {Event::SpaceDown, none, true}, {Event::SpaceUp, releaseClick, false}},
         1},
        {"space then escape",
         {{Event::SpaceDown, press, true}, {Event::EscapeDown, release, false}, {Event::EscapeUp, none, false},
          {Event::SpaceUp, none, false}},
         0},
        {"escape while raised", {{Event::EscapeDown, none, false}}, 0},
        {"a mouse press while space holds it",
         {{Event::SpaceDown, press, true}, {Event::Down, none, true}, {Event::UpIn, release, false}}, 0},
    };
    for (const auto& script : scripts) {
        // A new button for each script, so every script starts raised and with no mouse press
        // held.
        PictureButton button;
        int clicks = 0;
        for (const Event& e : script.events) {
            ButtonReaction r;
            switch (e.kind) {
            case Event::Down: r = PictureMouseDown(button); break;
            case Event::MoveIn: r = PictureMouseMove(button, true); break;
            case Event::MoveOut: r = PictureMouseMove(button, false); break;
            case Event::UpIn: r = PictureMouseUp(button, true); break;
            case Event::UpOut: r = PictureMouseUp(button, false); break;
            case Event::SpaceDown: r = PictureKeyDown(button, kKeySpace); break;
            case Event::SpaceUp: r = PictureKeyUp(button, kKeySpace); break;
            case Event::EscapeDown: r = PictureKeyDown(button, kKeyEscape); break;
            case Event::EscapeUp: r = PictureKeyUp(button, kKeyEscape); break;
            }
            // The script's name and the event number identify the failing step, since all scripts
            // share this one loop.
            EXPECT_EQ(r, e.reaction) << script.name << " event " << e.kind;
            EXPECT_EQ(button.pressed, e.pressedAfter) << script.name << " event " << e.kind;
            // The flag counts as 0 or 1.
            clicks += r.click;
        }
        EXPECT_EQ(clicks, script.clicks) << script.name;
        // A script that ends with a mouse release must leave no press held, or later moves would
        // press the button again with no mouse button down.
        EXPECT_FALSE(button.mouseHeld && script.events.back().kind >= Event::UpIn &&
                     script.events.back().kind <= Event::UpOut)
            << script.name;
    }
}

// For the raised frame right is 6 + 10 = 16 and bottom is 6 + 8 = 14. The highlight runs along 5,
// the shadow along 16 and 14, and the dark shadow one pixel further out at 17 and 15. The order of
// the strokes is compared too.
TEST(ButtonFrame, RaisedPressedAndTheFocusFrame) {
    using C = FrameColor;
    // A 10 by 8 picture at (6, 6): it covers x 6..15 and y 6..13.
    EXPECT_EQ(ButtonFrame(6, 6, 10, 8, false, false),
              (std::vector<FrameStroke>{{5, 5, 16, 5, C::Highlight},
                                        {5, 5, 5, 14, C::Highlight},
                                        {6, 14, 16, 14, C::Shadow},
                                        {16, 6, 16, 14, C::Shadow},
                                        {5, 15, 17, 15, C::DarkShadow},
                                        {17, 5, 17, 15, C::DarkShadow}}));
    // The picture is given at (7, 7), one pixel right and down, as it stands while pressed. The
    // single box runs from 7 - 1 = 6 to 17 + 1 = 18 across and to 15 + 1 = 16 down.
    EXPECT_EQ(ButtonFrame(7, 7, 10, 8, false, true), (std::vector<FrameStroke>{{6, 6, 18, 16, C::Shadow}}));
    // With the focus a frame three pixels out, and the bevel one pixel wider.
    EXPECT_EQ(ButtonFrame(6, 6, 10, 8, true, true),
              (std::vector<FrameStroke>{{3, 3, 19, 17, C::DarkShadow}, {4, 4, 18, 16, C::Shadow}}));
    // Entry 0 is the focus box, so entry 1 is the top highlight. Focus widens the bevel by one,
    // which moves its start from 5 to 4 and its end from 16 to 17.
    EXPECT_EQ(ButtonFrame(6, 6, 10, 8, true, false)[1], (FrameStroke{4, 4, 17, 4, C::Highlight}));
}

// One destination on another drive than the source and one equal to it. The first must unload the
// form silently; the second must keep it and show exactly one message.
TEST(BeginInstall, StartsOnlyOutsideTheSource) {
    for (const char* destination : {"C:\\APP\\", "A:\\"}) {
        FakeWorld w;
        w.run.g.SourceDir = "A:\\";
        w.run.g.DestinationDir = destination;
        // Indexing adds the entry, which marks the form as loaded; without it the unload could not
        // be seen.
        w.screen.loaded[Form::frmBegin];
        BeginInstall(w.run);
        bool outside = destination[0] == 'C';
        EXPECT_EQ(w.screen.loaded.count(Form::frmBegin), outside ? 0u : 1u);
        EXPECT_EQ(w.dialogue.shown.size(), outside ? 0u : 1u);
    }
}

TEST(BeginChangeDirectory, OpensTheDestinationModeAndTellsWhetherItChanged) {
    for (bool ok : {true, false}) {
        FakeWorld w;
        w.run.g.DestinationDir = "C:\\APP\\";
        w.screen.onPath = [&](PathChoice& choice) {
            choice.Directory = "D:\\NEW\\";
            choice.Chosen = ok;
        };
        EXPECT_EQ(BeginChangeDirectory(w.run), ok);
        ASSERT_EQ(w.screen.paths.size(), 1u);
        EXPECT_FALSE(w.screen.paths[0].SourceMode) << "the destination mode";
        EXPECT_EQ(w.screen.paths[0].Directory, "C:\\APP\\");
        EXPECT_EQ(w.run.g.DestinationDir, ok ? "D:\\NEW\\" : "C:\\APP\\");
    }
}

}  // namespace
}  // namespace rigwell
