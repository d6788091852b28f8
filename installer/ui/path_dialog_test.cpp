#include "ui/path_dialog.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

const char kTitle[] = "Tamsel Writer Setup";

// A started run with a source and a destination already set and frmPath loaded. Tests change their
// own copy, so none depends on another.
struct Chooser : FakeWorld {
    Chooser() {
        StartedUp();
        run.g.SourceDir = "C:\\KIT\\DISK1\\";
        run.g.DestinationDir = "C:\\APP\\";
        files.existingDirs = {"C:\\", "C:\\WORK\\", "C:\\APP\\", "C:\\KIT\\", "C:\\KIT\\DISK1\\", "C:\\KIT\\SUB\\",
                              "C:\\OLD\\"};
        files.directories = {"C:\\APP\\", "C:\\KIT\\SUB\\", "C:\\OLD\\"};
        files.readyDrives = {"C:", "S:"};  // S: is ready and holds nothing
        files.existingDirs.insert("S:\\");
        // Indexing creates the entry, which is what makes the form count as loaded. A count of 0
        // later therefore shows that the code under test unloaded it.
        screen.loaded[Form::frmPath];
    }
};

TEST(LoadPathTexts, SourceAndDestinationModes) {
    Chooser w;
    PathTexts source = LoadPathTexts(w.run, true);
    EXPECT_EQ(source.caption, "Install From");
    EXPECT_EQ(source.lblPrompt, "Please enter the drive or path containing the Tamsel Writer source files.");
    EXPECT_EQ(source.cmdCancel, "E&xit Setup");
    PathTexts dest = LoadPathTexts(w.run, false);
    EXPECT_EQ(dest.caption, "Change Directory");
    EXPECT_EQ(dest.lblPrompt, "Enter or select a destination directory.");
    EXPECT_EQ(dest.cmdCancel, "Cancel");
    EXPECT_EQ(dest.cmdOK, "OK");
    EXPECT_EQ(dest.lblPath, "&Path:");
    EXPECT_EQ(dest.lblDirs, "&Directories:");
    EXPECT_EQ(dest.lblDrives, "Dri&ves:");
}

// One press of OK. The boxes in dialogue must match exactly and in order, so an empty list proves
// that nothing was asked.
struct OkCase {
    std::string name;
    bool sourceMode;
    std::string typed;
    std::vector<int16_t> answers;
    std::vector<Shown> dialogue;
    std::string chosen;  // "" when the dialog stays
};

// A new directory of 116 characters with its backslash.
const std::string kLongest = "C:\\" + std::string(112, 'L');

TEST(PathDialogOK, ClosesWithAnAcceptableDirectoryAndAsksForANewOne) {
    const Shown newDir{"The destination directory:\n\nC:\\NEW\\\n\ndoes not exist.  Do you want the directory to be "
                       "created?",
                       36, kTitle};
    const Shown inSource{"The specified directory:\nC:\\KIT\\NEW\\\nis in the Setup source files directory.  Please "
                         "type a different directory.",
                         48, kTitle};
    const Shown invalid{"The specified directory:\n\nC:\n\nis invalid, incomplete, or write protected.  Please type a "
                        "full path with drive letter; for example 'C:\\APPS'.",
                        48, "Invalid Directory Name"};
    const OkCase cases[] = {
        {"the same destination asks nothing", false, "c:\\app", {}, {}, "c:\\app\\"},
        {"an existing directory asks nothing", false, "C:\\OLD", {}, {}, "C:\\OLD\\"},
        {"the root of an empty drive asks nothing", false, "S:\\", {}, {}, "S:\\"},
        {"a new directory on that drive, No", false, "S:\\NEW", {kAnswerNo},
         {{"The destination directory:\n\nS:\\NEW\\\n\ndoes not exist.  Do you want the directory to be created?", 36,
           kTitle}},
         ""},
        {"a new directory, Yes", false, "C:\\NEW", {kAnswerYes}, {newDir}, "C:\\NEW\\"},
        {"a new directory, No", false, "C:\\NEW", {kAnswerNo}, {newDir}, ""},
        {"inside the source, new", false, "C:\\KIT\\NEW", {kAnswerYes},
         {{"The destination directory:\n\nC:\\KIT\\NEW\\\n\ndoes not exist.  Do you want the directory to be "
           "created?",
           36, kTitle},
          inSource},
         ""},
        {"inside the source, existing", false, "C:\\KIT\\SUB", {},
         {{"The specified directory:\nC:\\KIT\\SUB\\\nis in the Setup source files directory.  Please type a "
           "different directory.",
           48, kTitle}},
         ""},
        {"invalid", false, "C:", {}, {invalid}, ""},
        {"as long as the install call serves", false, kLongest, {kAnswerYes},
         {{"The destination directory:\n\n" + kLongest + "\\\n\ndoes not exist.  Do you want the directory to be "
           "created?",
           36, kTitle}},
         kLongest + "\\"},
        {"longer than the install call serves", false, kLongest + "X", {},
         {{"The specified directory:\n\n" + kLongest + "X\\\n\nis invalid, incomplete, or write protected.  Please "
           "type a full path with drive letter; for example 'C:\\APPS'.",
           48, "Invalid Directory Name"}},
         ""},
        {"the source mode asks nothing more", true, "C:\\KIT\\DISK1", {}, {}, "C:\\KIT\\DISK1\\"},
        {"the source must exist", true, "C:\\NEW", {},
         {{"The directory doesn't exist!\n\nThe specified directory:\n\nC:\\NEW\n\nis invalid, incomplete, or write "
           "protected.  Please type a full path with drive letter; for example 'C:\\APPS'.",
           48, "Invalid Directory Name"}},
         ""},
    };
    for (const auto& c : cases) {
        Chooser w;
        w.dialogue.answers = {c.answers.begin(), c.answers.end()};
        w.screen.pointer = kPointerHourglass;  // the boxes show the default pointer and put it back
        PathChoice choice{c.sourceMode, c.sourceMode ? w.run.g.SourceDir : w.run.g.DestinationDir};
        bool closed = PathDialogOK(w.run, choice, c.sourceMode, c.typed);
        EXPECT_EQ(closed, !c.chosen.empty()) << c.name;
        EXPECT_EQ(w.dialogue.shown, c.dialogue) << c.name;
        EXPECT_EQ(choice.Chosen, closed) << c.name;
        if (closed) {
            EXPECT_EQ(choice.Directory, c.chosen) << c.name;
        }
        EXPECT_EQ(w.screen.loaded.count(Form::frmPath), closed ? 0u : 1u) << c.name;
        EXPECT_EQ(w.run.busyCount, 0) << c.name;
    }
}

TEST(PathDialogCancel, EndsTheRunOnlyInTheSourceMode) {
    Chooser w;
    PathChoice choice{false, "C:\\APP\\", true};
    PathDialogCancel(w.run, choice, false);
    EXPECT_FALSE(choice.Chosen);
    EXPECT_EQ(w.screen.loaded.count(Form::frmPath), 0u);

    Chooser s;
    s.dialogue.answers = {kAnswerNo, kAnswerYes};
    PathChoice source{true, "C:\\KIT\\DISK1\\"};
    PathDialogCancel(s.run, source, true);  // declined: the dialog stays
    EXPECT_EQ(s.screen.loaded.count(Form::frmPath), 1u);
    EXPECT_EQ(s.Ends([&] { PathDialogCancel(s.run, source, true); }), kExitUserLeft);
    EXPECT_EQ(s.dialogue.shown[0], (Shown{"Are you sure you want to Exit?", 292, kTitle}));
}

TEST(ShowPathDialog, TheModeGoesInAndTheChoiceComesOut) {
    Chooser w;
    w.screen.onPath = [&](PathChoice& choice) {
        choice.Directory = "C:\\KIT\\DISK2\\";
        choice.Chosen = true;
    };
    EXPECT_TRUE(ShowPathDialog(w.run, "S"));
    ASSERT_EQ(w.screen.paths.size(), 1u);
    EXPECT_TRUE(w.screen.paths[0].SourceMode);
    EXPECT_EQ(w.screen.paths[0].Directory, "C:\\KIT\\DISK1\\") << "it opens on the source directory";
    EXPECT_EQ(w.run.g.SourceDir, "C:\\KIT\\DISK2\\");
    EXPECT_EQ(w.run.g.DestinationDir, "C:\\APP\\");
}

}  // namespace
}  // namespace rigwell
