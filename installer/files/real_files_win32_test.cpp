// The Win32 adapters against real files, directories and the profile reader.
#include "files/profile_win32.h"
#include "files/setup_list.h"
#include "files/disk_space.h"
#include "files/shared_files.h"
#include "files/dir_tree.h"
#include "base/drive_checks.h"
#include "base/paths.h"
#include "base/platform_win32.h"
#include "rigwell_fakes.h"
#include "system/setup_toolkit_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rigwell {
namespace {

namespace fs = std::filesystem;

// A world whose files, system and profile are the real ones.
class RealFiles : public ::testing::Test {
protected:
    // The directory bears the running test's name, so tests do not share files, and it is emptied
    // first because an interrupted run may have left some behind. The line breaks are set by hand
    // since the messages are joined with them.
    void SetUp() override {
        dir = fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        run.g.LF = "\n";
        run.g.LF2 = "\n\n";
    }
    // Windows does not remove a directory that is the current one of a process, so a test that
    // changes into this one must go back to its start before it ends.
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Binary mode keeps "\r\n" and the byte counts exactly as given. The stream is a temporary, so
    // the file is closed and complete when the statement ends.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    fs::path dir;
    testing::FakeWorld world;
    Win32Files files;
    Win32System system;
    Win32Profile profile;
    // Must stay the last member: members are built in the order of their declaration, and this one
    // is built from those above. Files, system and profile are real here, while the rest comes
    // from the fake world.
    rigwell::Run run{Services{world.dialogue, world.screen, files, world.processes, system, profile, world.toolkit,
                              world.texts, world.registry, world.dde, world.rpc, world.versions}};
};

// A backslash after a file's name does no harm, but a directory, a drive's root and a pattern are
// no files, even though "*.DLL" would match the file written here.
TEST_F(RealFiles, FileExistsForFilesOnly) {
    Write("A.DLL", "x");
    EXPECT_TRUE(FileExists(run, Path("A.DLL")));
    EXPECT_TRUE(FileExists(run, Path("A.DLL") + "\\"));
    EXPECT_FALSE(FileExists(run, Path("B.DLL")));
    EXPECT_FALSE(FileExists(run, dir.string()));
    EXPECT_FALSE(FileExists(run, dir.string() + "\\"));
    EXPECT_FALSE(FileExists(run, "C:\\"));
    EXPECT_FALSE(FileExists(run, Path("*.DLL")));
}

TEST_F(RealFiles, AFileHeldOpenIsThereByItsEntryAndIsNeverMadeAgain) {
    Write("HELD.DLL", std::string(5000, 'u'));
    // Held with write sharing only, and without sharing: neither can be opened for reading.
    for (DWORD share : {DWORD{FILE_SHARE_WRITE}, DWORD{0}}) {
        HANDLE held = CreateFileA(Path("HELD.DLL").c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(FileExists(run, Path("HELD.DLL"))) << share;
        EXPECT_TRUE(FileEntryExists(run, Path("HELD.DLL"))) << share;
        EXPECT_THROW(files.CreateNew(Path("HELD.DLL")), RunError) << share;
        CloseHandle(held);
        EXPECT_EQ(fs::file_size(dir / "HELD.DLL"), 5000u) << share;
    }
    EXPECT_TRUE(FileEntryExists(run, Path("HELD.DLL") + "\\"));
    EXPECT_FALSE(FileEntryExists(run, Path("NEW.DLL")));
    EXPECT_FALSE(FileEntryExists(run, dir.string()));
    EXPECT_FALSE(FileEntryExists(run, Path("*.DLL")));
    files.CreateNew(Path("NEW.DLL"));
    EXPECT_EQ(fs::file_size(dir / "NEW.DLL"), 0u);
}

TEST_F(RealFiles, DirHasEntriesForAnExistingDirectory) {
    EXPECT_TRUE(DirHasEntries(run, dir.string()));  // "." at least
    EXPECT_FALSE(DirHasEntries(run, Path("NEW")));
    // Opened, as a directory below a root is: a file does not pass for one.
    Write("A.DLL", "x");
    EXPECT_FALSE(DirHasEntries(run, Path("A.DLL")));
    EXPECT_FALSE(files.OpensAsDirectory(Path("A.DLL")));
    EXPECT_TRUE(files.OpensAsDirectory(dir.string() + "\\"));
    EXPECT_TRUE(DirHasEntries(run, dir.root_name().string()));  // listed
}

// The check tries the directory with a file of its own, which must be gone afterwards; for a
// missing directory it must fail without creating it.
TEST_F(RealFiles, CanWriteDirLeavesNoProbeBehind) {
    EXPECT_TRUE(CanWriteDir(run, dir.string()));
    EXPECT_FALSE(fs::exists(dir / "RWSPLIT.TMP"));
    EXPECT_FALSE(CanWriteDir(run, Path("MISSING")));
    EXPECT_FALSE(fs::exists(dir / "MISSING"));
}

// Two files open at once need different numbers, and a number is good for one Close only. Both
// files are closed before the delete, and deleting the same name again reports file not found.
TEST_F(RealFiles, NumberedFilesCloseAndDelete) {
    int16_t first = files.OpenForOutput(Path("ONE.TMP"));
    int16_t second = files.OpenForOutput(Path("TWO.TMP"));
    EXPECT_NE(first, second);
    files.Close(first);
    EXPECT_THROW(files.Close(first), RunError);
    files.Close(second);
    files.Delete(Path("ONE.TMP"));
    try {
        files.Delete(Path("ONE.TMP"));
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), kErrFileNotFound);
    }
    EXPECT_THROW(files.OpenForOutput(Path("NO\\SUCH\\DIR.TMP")), RunError);
}

// Section and key match in any letter case, and blanks around the value are dropped. An empty
// value, a missing key and a missing file all read as "", so a caller cannot tell them apart.
TEST_F(RealFiles, ReadSetupKeyThroughTheProfileReader) {
    Write("SETUP.LST", "[Setup]\r\nTitle=  Tamsel Writer  \r\nEmpty=\r\n[Files]\r\nFile1=1,,a,a,$(AppPath),,,1/1/95,10\r\n");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Setup", "Title"), "Tamsel Writer");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "setup", "TITLE"), "Tamsel Writer");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Setup", "Empty"), "");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Setup", "AppExe"), "");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Files", "File1"), "1,,a,a,$(AppPath),,,1/1/95,10");
    EXPECT_EQ(ReadSetupKey(run, Path("NONE.LST"), "Setup", "Title"), "");
    // A longer value is cut without an error: of 300 letters, 254 come back.
    Write("LONG.LST", "[Setup]\r\nTitle=" + std::string(300, 'T') + "\r\n");
    EXPECT_EQ(ReadSetupKey(run, Path("LONG.LST"), "Setup", "Title"), std::string(254, 'T'));
}

TEST_F(RealFiles, SystemDirectoriesAndShortPaths) {
    std::string windows = GetWindowsDir(run);
    std::string systemDir = GetSystemDir(run);
    // The length is asserted first because back() on an empty string is undefined.
    ASSERT_GE(windows.size(), 4u);
    EXPECT_EQ(windows.back(), '\\');
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // system directory lies below the Windows directory.
    EXPECT_EQ(systemDir.rfind(windows, 0), 0u) << systemDir;
    EXPECT_EQ(DriveTypeOf(run, 2), DRIVE_FIXED);
    Write("A LONG NAME.TXT", "x");
    std::string shortPath = ShortPathOf(run, Path("A LONG NAME.TXT"));
    // The whole path is searched, so the directories above the file must be in their short form
    // too.
    EXPECT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
    EXPECT_THROW(ShortPathOf(run, Path("NONE.TXT")), RunError);
}

TEST_F(RealFiles, AListingFailsOnlyWhereNothingCanBeListed) {
    Write("A.DLL", "x");
    files.List(dir.string() + "\\");
    files.List(Path("*.NONE"));  // nothing found is no error
    files.List("C:");
    // A missing directory, a drive and a network share with nothing behind them must all give the
    // same error number. The test needs a machine where Q: is not in use.
    for (const std::string& pattern : {Path("MISSING") + "\\*.*", std::string("Q:"), std::string("\\\\NONE\\SHARE\\")}) {
        try {
            files.List(pattern);
            ADD_FAILURE() << pattern;
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number(), ERROR_PATH_NOT_FOUND) << pattern;
        }
    }
    // A directory alone that is not there cannot be listed either.
    EXPECT_THROW(files.List(Path("MISSING") + "\\"), RunError);
    EXPECT_THROW(files.List("Q:\\APP\\"), RunError);
}

TEST_F(RealFiles, ADriveAloneGoesBackToItsOwnCurrentDirectory) {
    std::string start = files.CurrentDirectory();
    ASSERT_EQ(start.substr(0, 2), "Z:") << "the tests start in the build folder";
    fs::create_directories(dir / "SUB");
    files.ChangeDirectory(dir.string());
    files.ChangeDirectory("Z:");
    EXPECT_EQ(files.CurrentDirectory(), start);
    files.ChangeDirectory("c:");
    EXPECT_EQ(files.CurrentDirectory(), dir.string());
    EXPECT_THROW(files.ChangeDirectory(Path("MISSING")), RunError);
    EXPECT_THROW(files.ChangeDirectory("Q:"), RunError);
    EXPECT_EQ(files.CurrentDirectory(), dir.string());
    // The last directory on a drive is the one it comes back to, however it was reached.
    files.ChangeDirectory(Path("SUB"));
    files.ChangeDirectory("Z:");
    files.ChangeDirectory("C:");
    EXPECT_EQ(files.CurrentDirectory(), Path("SUB"));
    files.ChangeDirectory(start);
}

TEST_F(RealFiles, TheParseOnlyOpenGivesAFullPathOrNothing) {
    std::string full;
    // The ".." is resolved in the text alone: no directory A has to exist for "C:\A\..\B" to
    // become "C:\B".
    ASSERT_TRUE(files.ParsePath("C:\\A\\..\\B", full));
    EXPECT_EQ(full, "C:\\B");
    // The blanks that end a path are dropped, as the unit tests' fake assumes.
    ASSERT_TRUE(files.ParsePath("C:\\APP\\Sub\\ ", full));
    EXPECT_EQ(full, "C:\\APP\\Sub\\");
    // A name of 200 letters cannot be parsed, a case that ValidateDirPath has to handle by other
    // means, as a later test shows.
    EXPECT_FALSE(files.ParsePath("C:\\" + std::string(200, 'L'), full));
}

TEST_F(RealFiles, AFilesTimeOfChangeIsReadInLocalTimeAndAMissingNameHasNone) {
    Write("DATED.DAT", "x");
    SYSTEMTIME local{1999, 12, 5, 31, 23, 58, 30, 0};
    FILETIME localTime{}, written{};
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime) && LocalFileTimeToFileTime(&localTime, &written));
    {
        HANDLE file = CreateFileA(Path("DATED.DAT").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
        CloseHandle(file);
    }
    EXPECT_EQ(files.ModifiedTime(Path("DATED.DAT")), (LocalTime{1999, 12, 31, 23, 58, 30}));
    EXPECT_EQ(files.ModifiedTime(Path("NONE.DAT")), std::nullopt);
    EXPECT_EQ(files.ModifiedTime(Path("NO\\NONE.DAT")), std::nullopt);
}

// MakeDirectory makes a single level: it fails when the directory is already there and also when
// its parent is missing. Making several levels is the work of MakeDirLevels.
TEST_F(RealFiles, LengthsAndNewDirectories) {
    Write("TEN.DAT", "0123456789");
    EXPECT_EQ(files.FileLength(Path("TEN.DAT")), 10);
    EXPECT_THROW(files.FileLength(Path("NONE.DAT")), RunError);
    files.MakeDirectory(Path("NEW"));
    EXPECT_TRUE(fs::is_directory(dir / "NEW"));
    EXPECT_THROW(files.MakeDirectory(Path("NEW")), RunError);
    EXPECT_THROW(files.MakeDirectory(Path("NO\\NEW")), RunError);
}

TEST_F(RealFiles, ValidateDirPathOnRealDrivesAndDirectories) {
    world.dialogue.answers = {kAnswerCancel};
    const std::string here = dir.string();
    // The third argument asks that the directory exist: with false, the missing NEW is accepted
    // without a message, and with true it is refused below. An accepted path comes back with one
    // closing backslash, which "c:\" already has.
    EXPECT_EQ(ValidateDirPath(run, here, true, true), here + "\\");
    EXPECT_EQ(ValidateDirPath(run, here + "\\NEW", false, true), here + "\\NEW\\");
    EXPECT_EQ(ValidateDirPath(run, "c:\\", true, true), "c:\\");
    EXPECT_TRUE(world.dialogue.shown.empty());

    EXPECT_EQ(ValidateDirPath(run, here + "\\NEW", true, true), "");
    ASSERT_EQ(world.dialogue.shown.size(), 1u);
    // Only the start of the message is compared, so the wording after the directory's name may
    // change freely.
    EXPECT_EQ(world.dialogue.shown[0].text.rfind("The directory doesn't exist!\n\nThe specified directory:\n\n" +
                                                    here + "\\NEW\n\n", 0),
              0u);

    // A drive with nothing behind it: Retry or Cancel, with the system's own text first.
    world.dialogue.shown.clear();
    EXPECT_EQ(ValidateDirPath(run, "Q:\\APP", false, false), "");
    ASSERT_EQ(world.dialogue.shown.size(), 1u);
    EXPECT_EQ(world.dialogue.shown[0].style, 53);
    EXPECT_NE(world.dialogue.shown[0].text.find("\n\nCannot read drive Q:\\APP\n\n"), std::string::npos);
    // Were the system's text missing, the message would begin with the two line breaks that
    // separate it from the rest.
    EXPECT_NE(world.dialogue.shown[0].text.substr(0, 2), "\n\n") << "the error's text comes first";
}

// The two names add 122 characters to the temporary path, too many to parse. The existing
// directory is still accepted and is left as the current one, hence the way back at the end; the
// missing name of 130 letters is refused although existence was not asked for.
TEST_F(RealFiles, APathTooLongToParseIsTakenWhenItIsADirectory) {
    std::string start = files.CurrentDirectory();
    fs::path deep = dir / std::string(60, 'D') / std::string(60, 'E');
    fs::create_directories(deep);
    EXPECT_EQ(ValidateDirPath(run, deep.string(), true, true), deep.string() + "\\");
    EXPECT_EQ(files.CurrentDirectory(), deep.string());
    EXPECT_EQ(ValidateDirPath(run, (dir / std::string(130, 'X')).string(), false, true), "");
    files.ChangeDirectory(start);
}

TEST_F(RealFiles, MakeDirLevelsMakesEachMissingLevelOnce) {
    std::string start = files.CurrentDirectory();
    fs::create_directories(dir / "A");
    EXPECT_TRUE(MakeDirLevels(run, Path("A\\B\\C")));
    EXPECT_TRUE(fs::is_directory(dir / "A" / "B" / "C"));
    // A is already there, so only B and then C are logged, from the top down, and each of the two
    // actions is committed. The current directory is the same as before.
    EXPECT_EQ(world.toolkit.CallsOf("NewAction"),
              (std::vector<std::string>{"NewAction(CreateDir|\"" + Path("A\\B") + "\")",
                                        "NewAction(CreateDir|\"" + Path("A\\B\\C") + "\")"}));
    EXPECT_EQ(world.toolkit.CallsOf("CommitAction").size(), 2u);
    EXPECT_EQ(files.CurrentDirectory(), start);
    Write("FILE", "x");
    // FILE is no directory, so nothing can be made below it; the action begun for that level is
    // aborted, not committed.
    EXPECT_FALSE(MakeDirLevels(run, Path("FILE\\SUB")));
    EXPECT_EQ(world.toolkit.CallsOf("AbortAction").size(), 1u);
}

TEST_F(RealFiles, DriveSpaceThroughTheLibraryOnTheDriveItself) {
    SetupToolkitLibrary library;
    rigwell::Run real{Services{world.dialogue, world.screen, files, world.processes, system, profile, library,
                               world.texts, world.registry, world.dde, world.rpc, world.versions}};
    real.g.AppTitle = "Tamsel Writer Setup";
    real.g.LF2 = "\n\n";
    std::string start = files.CurrentDirectory();
    auto available = [] {
        ULARGE_INTEGER bytes{}, total{}, free{};
        EXPECT_TRUE(GetDiskFreeSpaceExA("C:\\", &bytes, &total, &free));
        return static_cast<int64_t>(bytes.QuadPart);
    };
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &clusters));
    // Other programs write on the same disk meanwhile: the figure lies between two readings,
    // give or take what they write in the moment (a disk past 2 GB reads past 2 GB).
    constexpr int64_t kSlack = 256ll << 20;
    int64_t before = available();
    int64_t measured = DriveFreeSpace(real, "C");
    int64_t after = available();
    EXPECT_GE(measured, std::min(before, after) - kSlack);
    EXPECT_LE(measured, std::max(before, after) + kSlack);
    if (before > INT32_MAX + kSlack) {
        EXPECT_GT(measured, INT32_MAX);
    }
    EXPECT_EQ(DriveAllocUnit(real, "c:\\any\\path"), static_cast<int32_t>(sectors * bytes));
    EXPECT_EQ(files.CurrentDirectory(), start);
    EXPECT_EQ(DriveFreeSpace(real, "Q"), -1);
    ASSERT_EQ(world.dialogue.shown.size(), 1u);
    EXPECT_NE(world.dialogue.shown[0].text.find("\n\nError determining disk space free for drive Q:"), std::string::npos);
    EXPECT_EQ(files.CurrentDirectory(), start);
}

TEST_F(RealFiles, TheDiskSpacePassReadsTheRealFileLines) {
    SetupToolkitLibrary library;
    rigwell::Run real{Services{world.dialogue, world.screen, files, world.processes, system, profile, library,
                               world.texts, world.registry, world.dde, world.rpc, world.versions}};
    real.g.LF2 = "\n\n";
    real.g.SetupListFile = Path("SETUP.LST");
    real.g.DestinationDir = dir.string() + "\\";
    Write("OLD.DLL", std::string(5000, 'o'));
    Write("SETUP.LST", "[Files]\r\nFile1=1,,A.EXE,A.EXE,$(AppPath),,,1/1/95,1\r\n"
                       "File2=1,,OLD.DLL,OLD.DLL,$(AppPath),,,1/1/95,9000\r\n"
                       "File3=1,,B.DAT,B.DAT,Data,,,1/1/95,0,1.0\r\n");
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &clusters));
    const int64_t unit = static_cast<int64_t>(sectors) * bytes;
    auto rounded = [&](int64_t size) { return (size + unit - 1) / unit * unit; };
    DiskSpace space;
    InitDiskSpace(real, space);
    CalcDiskSpace(real, "Files", space);
    EXPECT_TRUE(world.dialogue.shown.empty());
    ASSERT_EQ(space.Letters, "C") << "the temporary files are on C: too";
    EXPECT_EQ(space.TotalBytes, rounded(1) + rounded(9000));
    EXPECT_EQ(space.Drives[0].RequiredBytes, rounded(1) + std::max<int64_t>(rounded(9000) - 5000, 0));
    EXPECT_EQ(space.Drives[0].AllocationUnit, unit);
}

// A quoted program name may hold blanks and ends at its closing quote, an unquoted one at the
// first blank. The blanks after it are dropped, while quotes within the arguments stay as they
// are.
TEST(ArgumentsOf, WhatFollowsTheProgramName) {
    EXPECT_EQ(ArgumentsOf("\"C:\\Program Files\\Rigwell.exe\" \"A:\\\" log x"), "\"A:\\\" log x");
    EXPECT_EQ(ArgumentsOf("Rigwell.exe   A B"), "A B");
    EXPECT_EQ(ArgumentsOf("Rigwell.exe"), "");
    EXPECT_EQ(ArgumentsOf("\"Rigwell.exe\""), "");
}

// The system's message texts usually end in a line break, which must be gone before the text is
// joined into a message.
TEST(SystemError, CarriesTheSystemsNumberAndText) {
    RunError e = SystemError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.Number(), 2);
    EXPECT_FALSE(std::string(e.what()).empty());
    EXPECT_NE(std::string(e.what()).back(), '\n');
}

}  // namespace
}  // namespace rigwell
