// The Win32 adapters against real files, directories and the profile reader.
#include "files/profile_win32.h"
#include "files/setup_list.h"
#include "files/shared_files.h"
#include "flow/paths.h"
#include "flow/platform_win32.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rigwell {
namespace {

namespace fs = std::filesystem;

// A world whose files, system and profile are the real ones.
class RealFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works in a directory named after itself. Clearing it first matters because a
        // run that was stopped never reaches TearDown, and its leftovers would change the answers
        // here.
        dir = fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    fs::path dir;
    testing::FakeWorld world;
    Win32Files files;
    Win32System system;
    Win32Profile profile;
    // Services holds references, so the fakes and adapters are declared above this member: they
    // are built before it and destroyed after it. The files, the system and the profile are the
    // real adapters; the rest comes from the fake world.
    rigwell::Run run{Services{world.dialogue, world.screen, files, world.processes, system, profile, world.toolkit,
                              world.texts, world.registry}};
};

TEST_F(RealFiles, FileExistsForFilesOnly) {
    Write("A.DLL", "x");
    EXPECT_TRUE(FileExists(run, Path("A.DLL")));
    // A trailing backslash does not turn a file's name into a directory's, so the answer stays
    // true.
    EXPECT_TRUE(FileExists(run, Path("A.DLL") + "\\"));
    EXPECT_FALSE(FileExists(run, Path("B.DLL")));
    EXPECT_FALSE(FileExists(run, dir.string()));
    EXPECT_FALSE(FileExists(run, dir.string() + "\\"));
    EXPECT_FALSE(FileExists(run, "C:\\"));
    // A.DLL would match this pattern, so a true answer would mean that the name had been used as a
    // search and not as one file.
    EXPECT_FALSE(FileExists(run, Path("*.DLL")));
}

TEST_F(RealFiles, DirHasEntriesForAnExistingDirectory) {
    EXPECT_TRUE(DirHasEntries(run, dir.string()));  // "." at least
    EXPECT_FALSE(DirHasEntries(run, Path("NEW")));
}

TEST_F(RealFiles, CanWriteDirLeavesNoProbeBehind) {
    EXPECT_TRUE(CanWriteDir(run, dir.string()));
    EXPECT_FALSE(fs::exists(dir / "VB4STTMP.CCT"));
    EXPECT_FALSE(CanWriteDir(run, Path("MISSING")));
    // Asking about a missing directory must not create it.
    EXPECT_FALSE(fs::exists(dir / "MISSING"));
}

TEST_F(RealFiles, NumberedFilesCloseAndDelete) {
    int16_t first = files.OpenForOutput(Path("ONE.TMP"));
    int16_t second = files.OpenForOutput(Path("TWO.TMP"));
    // Both files are open at this moment, so they cannot share a number.
    EXPECT_NE(first, second);
    files.Close(first);
    // Close gives the number up, and closing it again is an error rather than a silent success.
    EXPECT_THROW(files.Close(first), RunError);
    files.Close(second);
    files.Delete(Path("ONE.TMP"));
    try {
        files.Delete(Path("ONE.TMP"));
        // Reached only when the second Delete does not throw. The try block is used because the
        // error's number has to be checked too.
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), kErrFileNotFound);
    }
    EXPECT_THROW(files.OpenForOutput(Path("NO\\SUCH\\DIR.TMP")), RunError);
}

TEST_F(RealFiles, ReadSetupKeyThroughTheProfileReader) {
    Write("SETUP.LST", "[Setup]\r\nTitle=  Tamsel Writer  \r\nEmpty=\r\n[Files]\r\nFile1=1,,a,a,$(AppPath),,,1/1/95,10\r\n");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Setup", "Title"), "Tamsel Writer");
    // Section and key names match whatever their case.
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "setup", "TITLE"), "Tamsel Writer");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Setup", "Empty"), "");
    // A missing key gives the same empty text as a key without a value, and so does a missing file
    // below.
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Setup", "AppExe"), "");
    EXPECT_EQ(ReadSetupKey(run, Path("SETUP.LST"), "Files", "File1"), "1,,a,a,$(AppPath),,,1/1/95,10");
    EXPECT_EQ(ReadSetupKey(run, Path("NONE.LST"), "Setup", "Title"), "");
    Write("LONG.LST", "[Setup]\r\nTitle=" + std::string(300, 'T') + "\r\n");
    // Of the 300 characters written, the first 254 come back; a longer value is cut without an
    // error.
    EXPECT_EQ(ReadSetupKey(run, Path("LONG.LST"), "Setup", "Title"), std::string(254, 'T'));
}

TEST_F(RealFiles, SystemDirectoriesAndShortPaths) {
    std::string windows = GetWindowsDir(run);
    std::string systemDir = GetSystemDir(run);
    // An assertion that ends the test, so that back() below is not called on an empty string.
    ASSERT_GE(windows.size(), 4u);
    EXPECT_EQ(windows.back(), '\\');
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // system directory lies below the Windows directory.
    EXPECT_EQ(systemDir.rfind(windows, 0), 0u) << systemDir;
    EXPECT_EQ(DriveTypeOf(run, 2), DRIVE_FIXED);
    Write("A LONG NAME.TXT", "x");
    std::string shortPath = ShortPathOf(run, Path("A LONG NAME.TXT"));
    // The whole path is searched, so blanks in the directories above the file must be gone as
    // well.
    EXPECT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
    EXPECT_THROW(ShortPathOf(run, Path("NONE.TXT")), RunError);
}

TEST(ArgumentsOf, WhatFollowsTheProgramName) {
    // The quoted program name holds a blank, so it ends at its closing quote and not at the first
    // blank. The quotes of the arguments themselves stay.
    EXPECT_EQ(ArgumentsOf("\"C:\\Program Files\\Rigwell.exe\" \"A:\\\" log x"), "\"A:\\\" log x");
    EXPECT_EQ(ArgumentsOf("Rigwell.exe   A B"), "A B");
    EXPECT_EQ(ArgumentsOf("Rigwell.exe"), "");
    EXPECT_EQ(ArgumentsOf("\"Rigwell.exe\""), "");
}

TEST(SystemError, CarriesTheSystemsNumberAndText) {
    RunError e = SystemError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.Number(), 2);
    EXPECT_FALSE(std::string(e.what()).empty());
    // Windows ends its message texts with a line break, which must not be left on the error's
    // text.
    EXPECT_NE(std::string(e.what()).back(), '\n');
}

}  // namespace
}  // namespace rigwell
