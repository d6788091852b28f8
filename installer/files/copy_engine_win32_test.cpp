// The copy engine with the real files, short names and the system's install call.
#include "files/copy_engine.h"
#include "files/shared_files.h"
#include "files/version_library_win32.h"
#include "files/versions.h"
#include "base/backups.h"
#include "base/drive_checks.h"
#include "base/messages.h"
#include "base/platform_win32.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using Shown = testing::FakeDialogue::Shown;

// Fixtures are found beside the running program, so the tests don't depend on the current
// directory.
fs::path OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

// A source and a destination folder with blanks in their names, the real files, system
// and version library; the rest faked.
class RealCopy : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("copy " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Source Disk");
        fs::create_directories(dir / "Dest Dir");
        world.StartedUp();
        run.g = world.run.g;
        source = (dir / "Source Disk").string() + "\\";
        dest = (dir / "Dest Dir").string() + "\\";
        world.toolkit.actionOpen = true;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir / "Dest Dir" / "LIB.DLL", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void Fixture(int version, const fs::path& as) {
        fs::copy_file(OwnFolder() / ("VERSIONED" + std::to_string(version) + ".dll"), as, fs::copy_options::overwrite_existing);
    }
    // What is in the destination folder besides the file itself.
    std::vector<std::string> Leftovers(const std::string& keep) {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir / "Dest Dir"))
            if (entry.path().filename() != keep) out.push_back(entry.path().filename().string());
        return out;
    }
    FileOutcome Copy(const std::string& sourceName, const std::string& destName) {
        world.toolkit.actionOpen = true;
        return CopyOneFile(run, source, dest, sourceName, destName, false).Outcome;
    }

    fs::path dir;
    std::string source, dest;
    testing::FakeWorld world;
    Win32Files files;
    Win32System system;
    Win32Versions versions;
    // Declared last because members are initialised in declaration order and this one is built
    // from the members above it.
    rigwell::Run run{Services{world.dialogue, world.screen, files, world.processes, system, world.profile,
                              world.toolkit, world.texts, world.registry, world.dde, world.rpc, versions}};
};

TEST_F(RealCopy, ReadsTheVersionResourceOfAProgramFile) {
    Fixture(2, dir / "Source Disk" / "LIB.DLL");
    Write(dir / "Source Disk" / "PLAIN.TXT", "no resource");
    VersionInfo v;
    EXPECT_TRUE(GetFileVersion(run, source + "LIB.DLL", v));
    EXPECT_EQ(PartsOf(v), (VersionParts{2, 5, 0, 3}));
    // This is the signature Windows defines for VS_FIXEDFILEINFO, so the fixed version block
    // itself was read.
    EXPECT_EQ(v.Signature, 0xFEEF04BDu);
    // A file without a version resource and a file that does not exist both give false, with no
    // error raised.
    VersionInfo untouched;
    EXPECT_FALSE(GetFileVersion(run, source + "PLAIN.TXT", untouched));
    EXPECT_FALSE(GetFileVersion(run, source + "MISSING.DLL", untouched));
}

TEST_F(RealCopy, ReadsTextLinesWhateverTheirEnds) {
    // The text mixes a CR LF pair, a lone CR and a lone LF. The pair counts as one end, two LFs in
    // a row give an empty line, and the last line is returned although nothing ends it.
    Write(dir / "Source Disk" / "SRV.VBR", "AppDescription=Server\r\nA\rB\n\nversion=1.2.3");
    int16_t number = files.OpenForInput(source + "SRV.VBR");
    std::vector<std::string> lines;
    for (std::string line; files.ReadLine(number, line);) lines.push_back(line);
    files.Close(number);
    EXPECT_EQ(lines, (std::vector<std::string>{"AppDescription=Server", "A", "B", "", "version=1.2.3"}));
    VersionInfo v;
    EXPECT_TRUE(ReadRemoteVersion(run, source + "SRV.VBR", v));
    // With three numbers in the text, the last goes to the fourth part and the third part stays 0:
    // "1.2.3" becomes 1, 2, 0, 3.
    EXPECT_EQ(PartsOf(v), (VersionParts{1, 2, 0, 3}));
}

TEST_F(RealCopy, AnOlderRemoteRegistrationFileLeavesTheNewerOneInPlace) {
    Write(dir / "Source Disk" / "SRV.VBR", "AppDescription=Server\r\nVersion=1.0\r\n");
    Write(dir / "Dest Dir" / "SRV.VBR", "AppDescription=Server\r\nVersion=3.0\r\n");
    FileLineInfo line;
    line.SourceName = line.DestName = "SRV.VBR";
    line.DestDir = dest;
    line.Registration = "$(REMOTE)";
    line.FileDate = {1996, 1, 1};
    SetParts(line.Version, {kNoVersion, 0, 0, 0});
    EXPECT_TRUE(IsUpToDate(run, source, line));
    Write(dir / "Source Disk" / "SRV.VBR", "Version=3.0.1\r\n");
    EXPECT_FALSE(IsUpToDate(run, source, line));
}

TEST_F(RealCopy, InstallsANewFileAndKeepsANewerOneWithoutLeavingATemporaryCopy) {
    Fixture(1, dir / "Source Disk" / "LIB1.DLL");
    Fixture(2, dir / "Source Disk" / "LIB2.DLL");
    run.g.RemovalLogFile = (dir / "RUN1.LOG").string();
    EXPECT_EQ(Copy("LIB2.DLL", "LIB.DLL"), FileOutcome::Installed);
    EXPECT_EQ(Read(dir / "Dest Dir" / "LIB.DLL"), Read(dir / "Source Disk" / "LIB2.DLL"));

    // The older one over it: the system keeps the file on disk and leaves its copy, which goes.
    // Before the call, the file there was kept, with its bytes, date and attributes.
    SetFileAttributesA((dest + "LIB.DLL").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const fs::file_time_type dated = fs::last_write_time(dir / "Dest Dir" / "LIB.DLL");
    EXPECT_EQ(Copy("LIB1.DLL", "LIB.DLL"), FileOutcome::UpToDate);
    EXPECT_EQ(Read(dir / "Dest Dir" / "LIB.DLL"), Read(dir / "Source Disk" / "LIB2.DLL"));
    EXPECT_TRUE(Leftovers("LIB.DLL").empty()) << Leftovers("LIB.DLL")[0];
    EXPECT_TRUE(run.leftovers.TempCopy.empty());
    const fs::path backup = dir / "RUN1.BAK" / "1.BAK";
    EXPECT_EQ(run.backups.made, std::vector<std::string>{backup.string()});
    EXPECT_EQ(Read(backup), Read(dir / "Source Disk" / "LIB2.DLL"));
    EXPECT_EQ(fs::last_write_time(backup), dated);
    EXPECT_EQ(GetFileAttributesA(backup.string().c_str()) & FILE_ATTRIBUTE_HIDDEN, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    std::vector<std::string> copyNotes;
    for (const std::string& note : world.toolkit.CallsOf("AddActionNote"))
        if (note.rfind("AddActionNote(File ", 0) == 0) copyNotes.push_back(note);
    EXPECT_EQ(copyNotes, (std::vector<std::string>{"AddActionNote(File was not found or was an older version -- new file copied)",
                                                   "AddActionNote(File currently on disk was already up to date)"}));
    EXPECT_TRUE(world.dialogue.shown.empty());
    DropBackups(run);
    EXPECT_FALSE(fs::exists(dir / "RUN1.BAK"));
}

TEST_F(RealCopy, TheInstallCallServesDestinationsUpToTheLongestAndNoLonger) {
    Write(dir / "Source Disk" / "LIB.DLL", "library");
    const std::string base = dest + "Deep\\";
    // Past the longest, the temporary copy's name fits only while the tick count prints short:
    // three more characters, and it never fits.
    for (size_t length : {kLongestDestination, kLongestDestination + 4}) {
        const std::string deep = base + std::string(length - base.size() - 1, 'd') + "\\";
        ASSERT_EQ(deep.size(), length);
        fs::create_directories(deep);
        world.dialogue.shown.clear();
        world.toolkit.actionOpen = true;
        FileOutcome outcome = CopyOneFile(run, source, deep, "LIB.DLL", "LIB.DLL", false).Outcome;
        if (length <= kLongestDestination) {
            EXPECT_EQ(outcome, FileOutcome::Installed) << length;
            EXPECT_EQ(Read(deep + "LIB.DLL"), "library");
            EXPECT_TRUE(world.dialogue.shown.empty());
        } else {
            EXPECT_EQ(outcome, FileOutcome::GivenUp) << length;
            EXPECT_EQ(world.dialogue.shown,
                      (std::vector<Shown>{{deep + "LIB.DLL\n\nCannot create temporary file.  The file could not be "
                                                  "installed.",
                                           48, "Tamsel Writer Setup"}}));
        }
    }
}

TEST_F(RealCopy, AFileHeldOpenIsASharingViolationAndRetryInstallsItOnceReleased) {
    Fixture(2, dir / "Source Disk" / "LIB.DLL");
    Write(dir / "Dest Dir" / "LIB.DLL", "old");
    HANDLE held = CreateFileA((dest + "LIB.DLL").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    world.dialogue.onShow = [&](const Shown&) { CloseHandle(held); };
    world.dialogue.answers = {kAnswerRetry};
    EXPECT_EQ(Copy("LIB.DLL", "LIB.DLL"), FileOutcome::Installed);
    EXPECT_EQ(world.dialogue.shown,
              (std::vector<Shown>{{dest + "LIB.DLL\n\nA sharing violation occurred while copying the file.", 306,
                                   "Tamsel Writer Setup"}}));
    EXPECT_EQ(Read(dir / "Dest Dir" / "LIB.DLL"), Read(dir / "Source Disk" / "LIB.DLL"));
    EXPECT_TRUE(Leftovers("LIB.DLL").empty());
}

TEST_F(RealCopy, AWriteProtectedFileIsAskedAboutAndCanBeIgnored) {
    Fixture(2, dir / "Source Disk" / "LIB.DLL");
    Write(dir / "Dest Dir" / "LIB.DLL", "old");
    fs::permissions(dir / "Dest Dir" / "LIB.DLL", fs::perms::owner_write, fs::perm_options::remove);
    world.dialogue.answers = {kAnswerIgnore, kAnswerYes};
    EXPECT_EQ(Copy("LIB.DLL", "LIB.DLL"), FileOutcome::GivenUp);
    ASSERT_EQ(world.dialogue.shown.size(), 2u);
    EXPECT_EQ(world.dialogue.shown[0].text, dest + "LIB.DLL\n\nThe destination file is write protected.");
    EXPECT_EQ(Read(dir / "Dest Dir" / "LIB.DLL"), "old");
    EXPECT_TRUE(Leftovers("LIB.DLL").empty());
}

TEST_F(RealCopy, OnTheOldPlatformAFileIsInstalledByItsShortNameAndKeepsItsLongOne) {
    world.toolkit.platform = 2;
    Write(dir / "Source Disk" / "Long Source Name.dat", "contents");
    EXPECT_EQ(Copy("Long Source Name.dat", "Long Destination Name.dat"), FileOutcome::Installed);
    EXPECT_EQ(Read(dir / "Dest Dir" / "Long Destination Name.dat"), "contents");
    EXPECT_TRUE(Leftovers("Long Destination Name.dat").empty()) << Leftovers("Long Destination Name.dat")[0];
    ASSERT_EQ(world.toolkit.CallsOf("CommitAction").size(), 1u);
}

TEST_F(RealCopy, SplitPiecesAreAssembledInTheTemporaryFile) {
    Write(dir / "Source Disk" / "PART1", std::string(70000, '1'));
    Write(dir / "Source Disk" / "PART2", std::string(30000, '2'));
    OwnedFile split = OpenSplitTempFile(run, SplitFilePath(source));
    ASSERT_TRUE(split);
    EXPECT_EQ(AppendSplitPiece(run, source + "PART1", split), kPieceAppended);
    EXPECT_EQ(AppendSplitPiece(run, source + "PART2", split), kPieceAppended);
    split.Close();
    std::string assembled = Read(dir / "Source Disk" / "RWSPLIT.TMP");
    EXPECT_TRUE(assembled == std::string(70000, '1') + std::string(30000, '2')) << assembled.size();
    EXPECT_TRUE(world.dialogue.shown.empty());
}

}  // namespace
}  // namespace rigwell
