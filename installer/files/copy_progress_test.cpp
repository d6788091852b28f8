#include "files/copy_progress.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

TEST(UpdateStatusBar, ShowsWholePercentsAndNeverTheEndsUnlessExact) {
    struct Case {
        double fraction;
        bool exact;
        std::string text;
    };
    // The cases lie on both sides of the rounding: 0.994 rounds to 99 and needs no correction,
    // while 0.996 rounds to 100 and is held at 99 unless exact.
    const Case cases[] = {{0.004, false, "1%"}, {0.996, false, "99%"}, {0.004, true, "0%"}, {0.996, true, "100%"},
                          {0, false, "1%"},     {1, false, "99%"},     {0.5, false, "50%"}, {0.125, false, "13%"},
                          {0.994, false, "99%"}, {0, true, "0%"},      {1, true, "100%"}};
    for (const auto& c : cases) {
        FakeWorld w;
        w.screen.ShowCopy();
        UpdateStatusBar(w.run, c.fraction, c.exact);
        ASSERT_EQ(w.screen.bars.size(), 1u);
        EXPECT_EQ(w.screen.bars[0].text, c.text) << c.fraction << " " << c.exact;
        // The screen gets the fraction as it came in, even where the text was held back from an
        // end.
        EXPECT_EQ(w.screen.bars[0].fraction, c.fraction);
    }
}

TEST(ArrangeStatusBar, CentresTheTextAndCoversTheFraction) {
    // The text size is rounded first, 405.4 to 405 and 194.6 to 195, and the halves below come
    // from those whole numbers.
    StatusBarLayout half = ArrangeStatusBar(5592, 384, 405.4, 194.6, 0.5);
    EXPECT_EQ(half.textWidth, 405);
    EXPECT_EQ(half.textHeight, 195);
    EXPECT_EQ(half.textX, 2594);  // 2796 - 202.5, rounded to even
    EXPECT_EQ(half.textY, 94);    // 192 - 97.5
    EXPECT_EQ(half.filledWidth, 2796);
    // 5592 * 0.004 is 22.368, which shows that the filled width is not rounded.
    EXPECT_NEAR(ArrangeStatusBar(5592, 384, 300, 195, 0.004).filledWidth, 22.368, 1e-9);
    EXPECT_EQ(ArrangeStatusBar(5592, 384, 300, 195, 0).filledWidth, 0);
}

// A source directory on a drive of the given type, the file wanted missing at first.
struct Prompting : FakeWorld {
    explicit Prompting(const std::string& sourceDir, int16_t driveType = 2) {
        StartedUp();
        run.g.SourceDir = sourceDir;
        run.state.CurrentDisk = 1;
        system.driveTypes[sourceDir.substr(0, 2) + "\\"] = driveType;
    }
};

const char kDisk2[] = "Please insert the disk labeled:\n'Disk 2' into drive A:";

TEST(PromptForDisk, AsksForTheDiskUntilTheFileIsThere) {
    Prompting w("A:\\");
    // The user puts the disk in only after the second box.
    w.dialogue.onShow = [&](const Shown&) {
        if (w.dialogue.shown.size() == 2) w.files.files.insert("A:\\PART2.DAT");
    };
    PromptForDisk(w.run, 2, "PART2.DAT");
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{kDisk2, 49, "Setup Message"}, {kDisk2, 49, "Setup Message"}}));
    EXPECT_EQ(w.dialogue.beeps, 2);
    EXPECT_EQ(w.run.state.CurrentDisk, 2);
    EXPECT_EQ(w.run.state.SourceDriveType, 2);
    EXPECT_TRUE(w.toolkit.CallsOf("LogError").empty()) << "the prompt is not logged";
}

TEST(PromptForDisk, CancelAsksToLeave) {
    Prompting w("A:\\");
    // The answers alternate between the disk prompt and the question about leaving. The first No
    // sends the loop back to the same disk prompt; the final Yes ends the run.
    w.dialogue.answers = {kAnswerCancel, kAnswerNo, kAnswerCancel, kAnswerYes};
    auto ended = w.Ends([&] { PromptForDisk(w.run, 2, "PART2.DAT"); });
    EXPECT_EQ(ended, kExitUserLeft);
    const Shown leave{"Are you sure you want to Exit?", 292, "Tamsel Writer Setup"};
    // Only the first four boxes are compared, so further ones after the confirmed exit would not
    // fail the test.
    ASSERT_GE(w.dialogue.shown.size(), 4u);
    EXPECT_EQ(std::vector<Shown>(w.dialogue.shown.begin(), w.dialogue.shown.begin() + 4),
              (std::vector<Shown>{{kDisk2, 49, "Setup Message"}, leave, {kDisk2, 49, "Setup Message"}, leave}));
}

TEST(PromptForDisk, WhatEachKindOfSourceIsAskedFor) {
    struct Case {
        std::string sourceDir;
        int16_t driveType;
        std::string message;  // "" for no prompt at all
    };
    const Case cases[] = {
        {"C:\\SETUP\\", 3, ""},  // a fixed disk: the copy engine's own check asks
        {"D:\\", 5, "Please insert the disk labeled:\n'Disk 3' into drive D:"},
        {"E:\\", 1, "Please insert the disk labeled:\n'Disk 3' into drive E:"},
        {"N:\\APPS\\", 4, "Please check the connection to drive N:"},
        {"\\\\SERVER\\SHARE\\APP\\", 1, "Please check the connection to drive \\\\SERVER\\SHARE\\APP\\"},
    };
    for (const auto& c : cases) {
        Prompting w(c.sourceDir, c.driveType);
        w.dialogue.answers = {kAnswerCancel, kAnswerYes};
        auto ended = w.Ends([&] { PromptForDisk(w.run, 3, "X.DAT"); });
        if (c.message.empty()) {
            EXPECT_EQ(ended, std::nullopt);
            EXPECT_TRUE(w.dialogue.shown.empty());
            EXPECT_EQ(w.run.state.CurrentDisk, 3);
        } else {
            ASSERT_FALSE(w.dialogue.shown.empty()) << c.sourceDir;
            EXPECT_EQ(w.dialogue.shown[0], (Shown{c.message, 49, "Setup Message"})) << c.sourceDir;
        }
    }
}

TEST(PromptForDisk, ANetworkSourceIsNamedWholeAtEveryPrompt) {
    Prompting w("\\\\SERVER\\SHARE\\");
    w.dialogue.onShow = [&](const Shown&) { w.files.files.insert("\\\\SERVER\\SHARE\\" + std::to_string(w.dialogue.shown.size()) + ".DAT"); };
    PromptForDisk(w.run, 2, "1.DAT");
    PromptForDisk(w.run, 3, "2.DAT");
    ASSERT_EQ(w.dialogue.shown.size(), 2u);
    for (const auto& shown : w.dialogue.shown)
        EXPECT_EQ(shown.text, "Please check the connection to drive \\\\SERVER\\SHARE\\");
    EXPECT_EQ(w.run.state.SourceDriveType, 4);
}

TEST(PromptForDisk, AFileAlreadyThereNeedsNoPrompt) {
    Prompting w("A:\\");
    w.files.files = {"A:\\PART2.DAT"};
    PromptForDisk(w.run, 2, "PART2.DAT");
    EXPECT_TRUE(w.dialogue.shown.empty());
    EXPECT_EQ(w.dialogue.beeps, 0);
    EXPECT_EQ(w.run.state.CurrentDisk, 2);
}

}  // namespace
}  // namespace rigwell
