#include "files/disk_space.h"

#include "base/messages.h"
#include "base/run_error.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

// The setup list under which Lines stores its entries; it also heads the message about an invalid
// line.
const std::string kList = "C:\\WINDOWS\\SETUP.LST";
const char kTitle[] = "Tamsel Writer Setup";

// Drives C: and D:, the temporary directory on C:, a destination on D:.
struct Space : FakeWorld {
    Space() {
        StartedUp();
        run.g.DestinationDir = "D:\\APP\\";
        files.readyDrives = {"C:", "D:"};
        files.existingDirs = {"C:\\", "C:\\WORK\\", "D:\\", "D:\\DATA\\"};
        files.driveDirectories = {{'D', "D:\\DATA\\"}};
        system.environment = {{"TMP", "c:\\temp"}};
        toolkit.freeSpace = {{'C', 1000000}, {'D', 500000}};
        toolkit.allocUnits = {{'C', 4096}, {'D', 512}};
    }
    // What the passes learn.
    DiskSpace space;
    void Lines(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            profile.keys[{kList, "Files", "File" + std::to_string(i + 1)}] = lines[i];
    }
    std::optional<int16_t> Pass() {
        return Ends([&] {
            InitDiskSpace(run, space);
            CalcDiskSpace(run, "Files", space);
        });
    }
    std::vector<int64_t> Required() const {
        std::vector<int64_t> out;
        for (const auto& d : space.Drives) out.push_back(d.RequiredBytes);
        return out;
    }
};

TEST(RoundToAllocUnit, UpToWholeUnitsOfTheDrive) {
    struct Case {
        int64_t size;
        int32_t unit;
        int64_t rounded;
    };
    const Case cases[] = {{1, 4096, 4096},  {4096, 4096, 4096}, {0, 4096, 0},        {4097, 4096, 8192},
                          {1, 1, 1},        {100, -1, 100},     {2147483000, 32768, 2147483648}};
    for (const auto& c : cases) {
        Space w;
        w.space.Letters = "CD";
        w.space.Drives = {{0, 0, 512}, {0, 0, c.unit}};
        EXPECT_EQ(RoundToAllocUnit(w.space, c.size, "d:\\app\\"), c.rounded) << c.size << " " << c.unit;
    }
    Space w;
    w.space.Letters = "C";
    w.space.Drives = {{0, 0, 0}};
    for (auto [drive, error] : {std::pair{"C", kErrDivisionByZero}, {"E", kErrSubscript}, {"", kErrSubscript}}) {
        try {
            RoundToAllocUnit(w.space, 10, drive);
            ADD_FAILURE() << drive;
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number(), error) << drive;
        }
    }
}

TEST(DriveFreeSpace, ReadsOnThatDriveAndComesBack) {
    Space w;
    EXPECT_EQ(DriveFreeSpace(w.run, "D"), 500000);
    EXPECT_EQ(DriveAllocUnit(w.run, "d:\\app\\x"), 512);
    EXPECT_EQ(DriveFreeSpace(w.run, "C:"), 1000000);
    EXPECT_EQ(w.toolkit.calls, (std::vector<std::string>{"DISKSPACEFREE(D)", "AllocUnit(D)", "DISKSPACEFREE(C)"}));
    // Each reading makes two changes, to the drive and back to the full directory. The path
    // "d:\app\x" is cut to "d:" and keeps its case.
    EXPECT_EQ(w.files.changes, (std::vector<std::string>{"D:", "C:\\WORK", "d:", "C:\\WORK", "C:", "C:\\WORK"}));
    EXPECT_EQ(w.files.currentDirectory, "C:\\WORK");
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(DriveFreeSpace, PastTheLibrarysTwoGigabytesTheSystemSaysHowMuch) {
    constexpr int64_t k68GB = 68ll << 30;
    struct Case {
        const char* what;
        int32_t library;
        int64_t system;  // -1: it cannot be read
        int64_t free;
        bool asked;
    };
    const Case cases[] = {
        {"below the ceiling, the library's figure", 500000, k68GB, 500000, false},
        {"at the ceiling, the system's", INT32_MAX, k68GB, k68GB, true},
        {"the system cannot say: the ceiling", INT32_MAX, -1, INT32_MAX, true},
    };
    for (const auto& c : cases) {
        Space w;
        w.toolkit.freeSpace['D'] = c.library;
        w.system.freeBytes["D:\\"] = c.system;
        EXPECT_EQ(DriveFreeSpace(w.run, "d:\\app"), c.free) << c.what;
        EXPECT_EQ(w.system.freeBytesAsked, c.asked ? std::vector<std::string>{"d:\\"} : std::vector<std::string>{})
            << c.what;
        EXPECT_TRUE(w.dialogue.shown.empty()) << c.what;
    }
}

// Q: can't be entered, so the message begins with the error's text. E: can be entered but its
// reading is -1, so the message begins with the line breaks. Either way there is one message and
// the directory is restored.
TEST(DriveFreeSpace, AFailureIsReportedOnceAndReadsAsMinusOne) {
    struct Case {
        std::string drive;
        bool allocation;
        std::string message;
    };
    const Case cases[] = {
        {"Q", false, "Path not found\n\nError determining disk space free for drive Q:"},
        {"Q:\\", true, "Path not found\n\nError determining allocation unit for drive Q:"},
        {"E:", false, "\n\nError determining disk space free for drive E:"},  // the library's own -1
        {"E:", true, "\n\nError determining allocation unit for drive E:"},
    };
    for (const auto& c : cases) {
        Space w;
        // E: has to be ready and have a root directory, or the change to it would fail before the
        // reading is tried.
        w.files.readyDrives.insert("E:");
        w.files.existingDirs.insert("E:\\");
        w.toolkit.freeSpace['E'] = -1;
        w.toolkit.allocUnits['E'] = -1;
        EXPECT_EQ(c.allocation ? DriveAllocUnit(w.run, c.drive) : DriveFreeSpace(w.run, c.drive), -1);
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{c.message, 48, kTitle}})) << c.drive;
        EXPECT_EQ(w.files.currentDirectory, "C:\\WORK");
    }
}

TEST(InitDiskSpace, EntersTheTemporaryDrive) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string tempDir;
        std::string letters;
    };
    const Case cases[] = {
        {{{"TMP", "c:\\temp"}, {"TEMP", "d:\\other"}}, "C:\\TEMP\\", "C"},
        {{{"TEMP", "d:\\tmp\\"}}, "D:\\TMP\\", "D"},
        {{}, "", ""},
        {{{"TMP", "A:\\TMP"}}, "", ""},  // not ready: Cancel
    };
    for (const auto& c : cases) {
        Space w;
        w.system.environment = c.environment;
        w.dialogue.answers = {kAnswerCancel};
        w.space.Letters = "X";
        w.space.Drives = {{1, 2, 3}};
        w.space.TotalBytes = 99;
        InitDiskSpace(w.run, w.space);
        EXPECT_EQ(w.space.TempDir, c.tempDir);
        EXPECT_EQ(w.space.Letters, c.letters);
        EXPECT_EQ(w.space.Drives.size(), c.letters.size());
        EXPECT_EQ(w.space.TotalBytes, 0);
        if (c.letters == "C") {
            EXPECT_EQ(w.space.Drives[0].FreeBytes, 1000000);
            EXPECT_EQ(w.space.Drives[0].AllocationUnit, 4096);
        }
    }
    Space w;
    w.system.environment = {{"TMP", "A:\\TMP"}};
    w.dialogue.answers = {kAnswerCancel};
    InitDiskSpace(w.run, w.space);
    ASSERT_EQ(w.dialogue.shown.size(), 1u);
    EXPECT_EQ(w.dialogue.shown[0].title, "The drive specified by the 'TMP' or 'TEMP' environment variable is not ready.");
    EXPECT_EQ(w.dialogue.shown[0].style, 53);
}

TEST(CalcDiskSpace, RoundedSizesByDriveLessWhatTheyReplace) {
    Space w;
    w.files.files = {"D:\\APP\\OLD.DLL", "D:\\APP\\SMALL.DLL"};
    w.files.lengths = {{"D:\\APP\\OLD.DLL", 10000}, {"D:\\APP\\SMALL.DLL", 100}};
    w.files.held = {"D:\\APP\\OLD.DLL"};  // another program holds it open: it is there all the same
    w.Lines({
        "1,,A.EXE,A.EXE,$(AppPath),,,1/1/95,1",         // 512 on D:
        "1,,OLD.DLL,OLD.DLL,$(AppPath),,,1/1/95,8192",  // replaces 10000: needs nothing
        "1,,SMALL.DLL,SMALL.DLL,$(AppPath),,,1/1/95,1000",
        "1,,SYS.DLL,SYS.DLL,$(WinSysPath),,,1/1/95,4097",  // 8192 on C:
        "1,,NONE.TXT,NONE.TXT,$(AppPath),,,1/1/95,0",
    });
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.space.Letters, "CD");
    EXPECT_EQ(w.Required(), (std::vector<int64_t>{8192, 512 + 0 + (1024 - 100)}));
    EXPECT_EQ(w.space.TotalBytes, 512 + 8192 + 1024 + 8192);
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(CalcDiskSpace, ASplitFileCountsOnceWithItsFirstLine) {
    Space w;
    w.space.LargestSplitSize = 700;  // kept from an earlier pass
    w.Lines({
        "1,x,BIG.1,BIG.DLL,$(AppPath),,,1/1/95,5000",
        "2,x,BIG.2,BIG.DLL",
        "3,,BIG.3,BIG.DLL",
        "3,,A.DLL,A.DLL,$(AppPath),,,1/1/95,10",
        "3,x,SPLIT.1,SPLIT.DLL,$(AppPath),,,1/1/95,600",
        "4,,SPLIT.2,SPLIT.DLL",
    });
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.Required(), (std::vector<int64_t>{0, 5120 + 512 + 1024}));
    EXPECT_EQ(w.space.LargestSplitSize, 5120);
    EXPECT_EQ(w.space.TotalBytes, 5120 + 512 + 1024);
}

TEST(CalcDiskSpace, StopsAtTheFirstMissingLine) {
    Space w;
    w.Lines({"1,,A,A,$(AppPath),,,1/1/95,1", "1,,B,B,$(AppPath),,,1/1/95,1"});
    w.profile.keys[{kList, "Files", "File4"}] = "1,,C,C,$(AppPath),,,1/1/95,1";
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.space.TotalBytes, 1024);
}

TEST(CalcDiskSpace, PackagesAbove2GBAddUpWithoutOverflow) {
    Space w;
    w.Lines({"1,,A,A,$(AppPath),,,1/1/95,2000000000", "2,,B,B,$(AppPath),,,1/1/95,2147483647",
             "3,,C,C,$(AppPath),,,1/1/95,2000000000"});
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.space.TotalBytes, 2000000000ll + 2147483648ll + 2000000000ll);
    EXPECT_EQ(w.Required()[1], w.space.TotalBytes);
}

TEST(CheckDiskSpace, APackagePast2GBFitsADriveWith68GBFree) {
    Space w;
    w.toolkit.freeSpace['D'] = INT32_MAX;
    w.system.freeBytes["D:\\"] = 68ll << 30;
    w.Lines({"1,,A,A,$(AppPath),,,1/1/95,2000000000", "2,,B,B,$(AppPath),,,1/1/95,2000000000"});
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.space.Drives[1].FreeBytes, 68ll << 30);
    EXPECT_TRUE(CheckDiskSpace(w.run, w.space));
    EXPECT_EQ(w.screen.diskSpaces, 0);
}

// The first three are run-time errors, caught by CalcDiskSpace and shown with text 400 under its
// own title. The last two are lines refused as invalid, which are reported with the line itself
// and without text 400.
TEST(CalcDiskSpace, ErrorsEndTheRunWithTheirTextAndText400) {
    struct Case {
        std::string line;
        std::map<char, int32_t> units;
        Shown shown;
    };
    const std::string text400 = "\n\nAn error occurred while calculating required disk space.";
    // The unit of 0 on D: makes RoundToAllocUnit throw. A date without "/" is a type mismatch for
    // ParseLineDate, although IsDateText accepts 1995-1-1. The disk number 70000 doesn't fit in 16
    // bits.
    const Case cases[] = {
        {"1,,A,A,$(AppPath),,,1/1/95,1", {{'C', 4096}, {'D', 0}}, {"Division by zero" + text400, 16, "Setup Message"}},
        {"1,,A,A,$(AppPath),,,1995-1-1,1", {}, {"Type mismatch" + text400, 16, "Setup Message"}},
        {"70000,,A,A,$(AppPath),,,1/1/95,1", {}, {"Overflow" + text400, 16, "Setup Message"}},
        {"1,,A,A,$(AppPath),,,1/1/95", {}, {kList + "\n\nInvalid line in setup information file!\n\nSection:  Files\n"
                                                     "1,,A,A,$(AppPath),,,1/1/95",
                                            16, kTitle}},
        {"2,,A,A,$(AppPath),,,1/1/95,-5", {}, {kList + "\n\nInvalid line in setup information file!\n\nSection:  Files\n"
                                                       "2,,A,A,$(AppPath),,,1/1/95,-5",
                                              16, kTitle}},
    };
    for (const auto& c : cases) {
        Space w;
        if (!c.units.empty()) w.toolkit.allocUnits = c.units;
        w.Lines({c.line});
        EXPECT_EQ(w.Pass(), kExitFailure) << c.line;
        // The second message is the closing one on the way out, so an error must not be reported
        // twice before it.
        ASSERT_GE(w.dialogue.shown.size(), 2u) << c.line;
        EXPECT_EQ(w.dialogue.shown[0], c.shown);
        EXPECT_EQ(w.dialogue.shown[1].text, "Tamsel Writer Setup was not completed successfully.") << "nothing between";
    }
}

// A drive table as CalcDiskSpace might leave it, the user's answers, and what CheckDiskSpace
// should make of them. Each table row holds free bytes, required bytes and allocation unit.
struct CheckCase {
    std::string name;
    std::string tempDir;
    std::vector<DriveSpace> table;
    std::string letters;
    int64_t largestSplit;
    std::vector<int16_t> dialogResults;  // one per dialog shown
    bool result;
    int dialogs;
    std::string tempAfter;
    std::vector<int64_t> requiredAfter;
};

TEST(CheckDiskSpace, ChoosesTheTemporaryDriveAndAsksWhenADriveIsShort) {
    const CheckCase cases[] = {
        {"room on every drive, TMP set", "C:\\TEMP\\", {{1000, 0, 512}, {900, 800, 512}}, "CD", 100, {}, true, 0,
         "C:\\TEMP\\", {100, 800}},
        {"room, no TMP: the largest surplus", "", {{100, 0, 512}, {900, 200, 512}, {900, 200, 512}}, "CDE", 50, {}, true,
         0, "D:\\", {0, 250, 200}},
        {"two drives short: asked once", "", {{10, 20, 512}, {10, 30, 512}}, "CD", 0, {1}, true, 1, "", {20, 30}},
        {"change drive", "", {{10, 20, 512}, {10, 30, 512}}, "CD", 0, {2}, false, 1, "", {20, 30}},
        {"no surplus anywhere", "", {{0, 0, 512}, {-1, 0, 512}}, "CD", 0, {1}, true, 1, "", {0, 0}},
        {"the TMP drive short keeps TMP", "D:\\TMP\\", {{1000, 0, 512}, {10, 20, 512}}, "CD", 5, {1}, true, 1,
         "D:\\TMP\\", {0, 20}},
        {"the split file makes the candidate short", "", {{100, 50, 512}}, "C", 60, {1}, true, 1, "C:\\", {110}},
    };
    for (const auto& c : cases) {
        Space w;
        w.space.TempDir = c.tempDir;
        w.space.Drives = c.table;
        w.space.Letters = c.letters;
        w.space.LargestSplitSize = c.largestSplit;
        std::deque<int16_t> results(c.dialogResults.begin(), c.dialogResults.end());
        w.screen.onDiskSpace = [&](DiskSpaceChoice& choice) {
            if (results.front() == 1)
                DiskSpaceInstall(w.run, choice);
            else
                DiskSpaceChangeDrive(w.run, choice);
            results.pop_front();
        };
        EXPECT_EQ(CheckDiskSpace(w.run, w.space), c.result) << c.name;
        EXPECT_EQ(w.screen.diskSpaces, c.dialogs) << c.name;
        EXPECT_EQ(w.space.TempDir, c.tempAfter) << c.name;
        std::vector<int64_t> required;
        for (const auto& d : w.space.Drives) required.push_back(d.RequiredBytes);
        EXPECT_EQ(required, c.requiredAfter) << c.name;
    }
}

TEST(CheckDiskSpace, OnceAcceptedTheShortfallIsNotShownAgain) {
    Space w;
    w.space.Drives = {{10, 20, 512}};
    w.space.Letters = "C";
    w.screen.onDiskSpace = [&](DiskSpaceChoice& choice) { DiskSpaceInstall(w.run, choice); };
    EXPECT_TRUE(CheckDiskSpace(w.run, w.space));
    EXPECT_TRUE(CheckDiskSpace(w.run, w.space));
    EXPECT_EQ(w.screen.diskSpaces, 1);
    // The dialog lists the table it was given.
    EXPECT_EQ(w.screen.diskSpaceRows, (std::vector<std::vector<DiskSpaceRow>>{{{"C:", "0 K", "0 K", "0 K"}}}));
}

TEST(DiskSpaceExit, AsksAndLeavesTheDialogWhenDeclined) {
    Space w;
    w.space.Drives = {{10, 20, 512}};
    w.space.Letters = "C";
    w.dialogue.answers = {kAnswerNo, kAnswerYes};
    int exits = 0;
    w.screen.onDiskSpace = [&](DiskSpaceChoice&) {
        DiskSpaceExit(w.run);
        ++exits;
        DiskSpaceExit(w.run);
        ++exits;
    };
    EXPECT_EQ(w.Ends([&] { CheckDiskSpace(w.run, w.space); }), kExitUserLeft);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(w.dialogue.shown[0], (Shown{"Are you sure you want to Exit?", 292, kTitle}));
    EXPECT_EQ(w.screen.unloaded.front(), Form::frmDskSpace);
}

TEST(DiskSpaceRows, OneRowPerDriveInWholeKilobytes) {
    auto rows = DiskSpaceRows(
        {{2147483647, 0, 4096}, {10240, 3000000000ll, 512}, {-1, 512, -1}, {68ll << 30, 80ll << 30, 4096}}, "CDAE");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].drive, "C:");
    EXPECT_EQ(rows[0].required, "0 K");
    EXPECT_EQ(rows[0].available, "2097152 K");
    EXPECT_EQ(rows[0].needed, "0 K");
    EXPECT_EQ(rows[1].required, "2929688 K");
    EXPECT_EQ(rows[1].available, "10 K");
    EXPECT_EQ(rows[1].needed, "2929678 K");
    EXPECT_EQ(rows[2].available, "0 K");
    EXPECT_EQ(rows[2].needed, "1 K");  // 513 bytes, rounded
    EXPECT_EQ(rows[3].required, "83886080 K");
    EXPECT_EQ(rows[3].available, "71303168 K");
    EXPECT_EQ(rows[3].needed, "12582912 K");
}

TEST(ArrangeDiskSpace, RowsBelowEachOtherAndTheButtonsBelowThem) {
    // The rounded row height of 346 puts the second row at 1654 and gives 692 for both. The
    // buttons follow at 1224 + 692 + 420 = 2336, and the line lies half a button height above
    // them, at 2126.
    DiskSpaceLayout l = ArrangeDiskSpace(2, 1308, 216, 1224, 420, 5265);
    EXPECT_EQ(l.rowHeight, 346);
    EXPECT_EQ(l.rowTops, (std::vector<double>{1308, 1654}));
    EXPECT_EQ(l.spaceHeight, 692);
    EXPECT_EQ(l.buttonTop, 1224 + 692 + 420);
    EXPECT_EQ(l.formHeight, 2336 + 1050);
    EXPECT_EQ(l.lineX, 100);
    EXPECT_EQ(l.lineY, 2126);
    EXPECT_EQ(l.lineLength, 5065);
}

}  // namespace
}  // namespace rigwell
