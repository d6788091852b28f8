#include "base/backups.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Lines = std::vector<std::string>;

TEST(BackupFolderOf, TheLogsPathWithoutItsExtensionThenBak) {
    EXPECT_EQ(BackupFolderOf("C:\\TEMP\\RWSETUP\\RUN1.LOG"), "C:\\TEMP\\RWSETUP\\RUN1.BAK\\");
    EXPECT_EQ(BackupFolderOf("C:\\Kit 1.0\\SETUPLOG"), "C:\\Kit 1.0\\SETUPLOG.BAK\\");
    EXPECT_EQ(BackupFolderOf("C:\\A.B\\L.X.LOG"), "C:\\A.B\\L.X.BAK\\");
}

struct Kept : FakeWorld {
    Kept() {
        StartedUp();
        run.g.RemovalLogFile = "C:\\TEMP\\RUN1.LOG";
        files.existingDirs.insert("C:\\TEMP\\");
        files.writableDirs.insert("C:\\TEMP\\");
        toolkit.actionOpen = true;
    }
    void OnDisk(const std::string& path, const std::string& bytes) {
        files.files.insert(path);
        files.contents[path] = bytes;
    }
};

TEST(RecordFileBeforeChange, ANewFileIsNotedAndAFileThereIsCopiedBetweenItsTwoNotes) {
    Kept w;
    w.OnDisk("C:\\APP\\F.TXT", "the user's");
    w.OnDisk("C:\\APP\\G.TXT", "another");
    EXPECT_TRUE(RecordFileBeforeChange(w.run, "C:\\APP\\NEW.TXT"));
    EXPECT_TRUE(RecordFileBeforeChange(w.run, "C:\\APP\\F.TXT"));
    EXPECT_TRUE(RecordFileBeforeChange(w.run, "C:\\APP\\G.TXT"));
    EXPECT_EQ(w.toolkit.CallsOf("AddActionNote"),
              (Lines{"AddActionNote(New file \"C:\\APP\\NEW.TXT\")",
                     "AddActionNote(Backing up \"C:\\APP\\F.TXT\" as \"C:\\TEMP\\RUN1.BAK\\1.BAK\")",
                     "AddActionNote(Kept \"C:\\APP\\F.TXT\" as \"C:\\TEMP\\RUN1.BAK\\1.BAK\")",
                     "AddActionNote(Backing up \"C:\\APP\\G.TXT\" as \"C:\\TEMP\\RUN1.BAK\\2.BAK\")",
                     "AddActionNote(Kept \"C:\\APP\\G.TXT\" as \"C:\\TEMP\\RUN1.BAK\\2.BAK\")"}));
    EXPECT_EQ(w.files.made, Lines{"C:\\TEMP\\RUN1.BAK"});
    EXPECT_EQ(w.files.contents["C:\\TEMP\\RUN1.BAK\\1.BAK"], "the user's");
    EXPECT_EQ(w.files.contents["C:\\APP\\F.TXT"], "the user's");
}

TEST(RecordFileBeforeChange, ACopyThatFailsIsNoBackup) {
    Kept w;
    w.OnDisk("C:\\APP\\F.TXT", "x");
    w.files.uncopyable = {"C:\\TEMP\\RUN1.BAK\\1.BAK"};
    EXPECT_FALSE(RecordFileBeforeChange(w.run, "C:\\APP\\F.TXT"));
    EXPECT_EQ(w.toolkit.CallsOf("AddActionNote"),
              Lines{"AddActionNote(Backing up \"C:\\APP\\F.TXT\" as \"C:\\TEMP\\RUN1.BAK\\1.BAK\")"});
    EXPECT_TRUE(w.run.backups.made.empty());
}

TEST(DropBackups, DeletesEveryCopyReadOnlyOrNotAndTheirFolder) {
    Kept w;
    w.OnDisk("C:\\APP\\F.TXT", "x");
    w.OnDisk("C:\\APP\\R.TXT", "y");
    w.files.readOnly = {"C:\\APP\\R.TXT"};
    RecordFileBeforeChange(w.run, "C:\\APP\\F.TXT");
    RecordFileBeforeChange(w.run, "C:\\APP\\R.TXT");
    DropBackups(w.run);
    EXPECT_EQ(w.files.deleted, (Lines{"C:\\TEMP\\RUN1.BAK\\1.BAK", "C:\\TEMP\\RUN1.BAK\\2.BAK"}));
    EXPECT_EQ(w.files.removedDirs, Lines{"C:\\TEMP\\RUN1.BAK"});
    EXPECT_TRUE(w.files.files.count("C:\\APP\\R.TXT"));
    EXPECT_TRUE(w.run.backups.made.empty());
}

}  // namespace
}  // namespace rigwell
