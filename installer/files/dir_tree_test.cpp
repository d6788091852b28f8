#include "files/dir_tree.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

// C:\WORK must exist because it is the directory that the walk goes back to, and changing to a
// missing one would fail.
struct Levels : FakeWorld {
    Levels() {
        StartedUp();
        files.existingDirs = {"C:\\", "C:\\WORK\\"};
    }
};

// C:\A exists and is passed over without a log entry. The other two levels each get their own pair
// of action and commit, the parent before its child.
TEST(MakeDirLevels, CreatesAndLogsEachMissingLevelInOrder) {
    Levels w;
    w.files.existingDirs.insert("C:\\A\\");
    EXPECT_TRUE(MakeDirLevels(w.run, "C:\\A\\B\\C\\"));
    EXPECT_EQ(w.files.made, (std::vector<std::string>{"C:\\A\\B", "C:\\A\\B\\C"}));
    EXPECT_EQ(w.toolkit.calls, (std::vector<std::string>{"NewAction(CreateDir|\"C:\\A\\B\")", "CommitAction()",
                                                         "NewAction(CreateDir|\"C:\\A\\B\\C\")", "CommitAction()"}));
    EXPECT_EQ(w.files.currentDirectory, "C:\\WORK");
    // All there: nothing made or logged.
    w.toolkit.calls.clear();
    // Without the closing backslash the last level is still visited; it now exists, so nothing is
    // logged.
    EXPECT_TRUE(MakeDirLevels(w.run, "C:\\A\\B\\C"));
    EXPECT_TRUE(w.toolkit.calls.empty());
}

// The walk stops at C:\RO, so SUB is neither tried nor logged. The error comes before the abort,
// and the current directory is restored in spite of the failure.
TEST(MakeDirLevels, StopsAtALevelThatCannotBeMade) {
    Levels w;
    w.files.unmakeable = {"C:\\RO\\"};
    EXPECT_FALSE(MakeDirLevels(w.run, "C:\\RO\\SUB"));
    EXPECT_EQ(w.toolkit.calls,
              (std::vector<std::string>{"NewAction(CreateDir|\"C:\\RO\")",
                                        "LogError(ERROR:|DURING THIS ACTION:|Could not create directory: C:\\RO)",
                                        "AbortAction()"}));
    EXPECT_TRUE(w.files.made.empty());
    EXPECT_EQ(w.files.currentDirectory, "C:\\WORK");
}

// The first level tried is APP, below the share, so no attempt is made to create the server or the
// share.
TEST(MakeDirLevels, ANetworkPathsServerAndShareAreNoLevels) {
    Levels w;
    w.files.existingDirs.insert("\\\\SERVER\\SHARE\\");
    EXPECT_TRUE(MakeDirLevels(w.run, "\\\\SERVER\\SHARE\\APP\\"));
    EXPECT_EQ(w.files.made, std::vector<std::string>{"\\\\SERVER\\SHARE\\APP"});
}

TEST(CreateDirTree, RetryIgnoreAndCancel) {
    const std::string asked = "Could not create directory:\nC:\\RO\\SUB";
    {
        Levels w;
        w.files.unmakeable = {"C:\\RO\\"};
        w.dialogue.answers = {kAnswerRetry, kAnswerIgnore};
        EXPECT_FALSE(CreateDirTree(w.run, "C:\\RO\\SUB"));
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{asked, 306, "Setup Message"}, {asked, 306, "Setup Message"}}));
        EXPECT_FALSE(w.toolkit.actionOpen);
        EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Retry", "Ignore"}));
    }
    {
        Levels w;
        w.files.unmakeable = {"C:\\RO\\"};
        int tries = 0;
        w.dialogue.onShow = [&](const Shown& box) {
            if (box.text == asked && ++tries == 2) w.files.unmakeable.clear();
        };
        // Cancel, declined at the question; then Retry works.
        w.dialogue.answers = {kAnswerCancel, kAnswerNo, kAnswerRetry};
        EXPECT_TRUE(CreateDirTree(w.run, "C:\\RO\\SUB", false));
        EXPECT_EQ(w.dialogue.shown[0].style, 53 + 256);
        EXPECT_EQ(w.dialogue.shown[1].style, 292);
        EXPECT_EQ(w.files.made, (std::vector<std::string>{"C:\\RO", "C:\\RO\\SUB"}));
        EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Cancel", "No", "Retry"}));
    }
    {
        Levels w;
        w.files.unmakeable = {"C:\\RO\\"};
        w.dialogue.answers = {kAnswerAbort, kAnswerYes};
        EXPECT_EQ(w.Ends([&] { CreateDirTree(w.run, "C:\\RO\\SUB"); }), kExitAbort);
        EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Abort", "Yes", "OK"}));
    }
}

}  // namespace
}  // namespace rigwell
