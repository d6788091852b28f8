#include "files/copy_engine.h"

#include "files/copy_progress.h"
#include "files/setup_list.h"
#include "base/messages.h"
#include "base/undo_notes.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rigwell {
namespace {

using testing::FakeRegistry;
using testing::FakeVersions;
using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;
using Install = FakeVersions::Install;

const char kTitle[] = "Tamsel Writer Setup";
const std::string kSharedDlls = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr int16_t kAsk = 306;  // Abort, Retry, Ignore; exclamation; Retry the default

// The package on the disk in drive A:, installed into C:\APP\ on Windows NT; drive C: has
// 4096-byte allocation units and the temporary directory.
struct Package : FakeWorld {
    int lines = 0;
    // What the disk-space pass learned, and what the copy pass made.
    DiskSpace space;
    CopiedFiles copied;
    Package() {
        StartedUp();
        Globals& g = run.g;
        g.SourceDir = "A:\\";
        run.state.CurrentDisk = 1;
        g.DestinationDir = "C:\\APP\\";
        g.AppExeName = "TAMSEL.EXE";
        space.TempDir = "C:\\TEMP\\";
        space.Letters = "C";
        space.Drives = {{1000000000, 0, 4096}};
        system.driveTypes["A:\\"] = 2;
        files.directories = {"A:\\"};
        files.existingDirs.insert({"C:\\APP\\", "C:\\TEMP\\"});
        files.writableDirs = {"C:\\APP\\", "C:\\TEMP\\"};
    }
    // A file line, and its source file on the disk when `source` holds something.
    void Line(const std::string& line) { profile.keys[{run.g.SetupListFile, "Files", "File" + std::to_string(++lines)}] = line; }
    void Source(const std::string& name, const std::string& bytes = "data") {
        files.files.insert("A:\\" + name);
        files.contents["A:\\" + name] = bytes;
    }
    void OnDisk(const std::string& path, const std::string& bytes = "old") {
        files.files.insert(path);
        files.contents[path] = bytes;
    }
    std::optional<int16_t> Pass() { return Ends([&] { copied = CopyFileSection(run, "Files", space); }); }
    CopyPlan Plan() { return PlanCopy(ReadFileLines(run, "Files"), space); }
    // The calls that make the removal log's records.
    // What undoing each change needs has tests of its own (ChangesOfTheCopyPass).
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (const auto& c : toolkit.calls)
            for (const char* routine : {"NewAction(", "CommitAction(", "AbortAction(", "AddActionNote(", "LogNote("})
                if (c.rfind(routine, 0) == 0 && !IsUndoNote(c)) out.push_back(c);
        return out;
    }
    // The notes of what undoing the changes needs, as far as they are written.
    std::vector<std::string> UndoNotes() const {
        std::vector<std::string> out;
        for (const auto& c : toolkit.calls)
            if (IsUndoNote(c)) out.push_back(c.substr(14, c.size() - 15));
        return out;
    }
    static bool IsUndoNote(const std::string& call) {
        const std::string note = "AddActionNote(";
        return call.rfind(note, 0) == 0 && ParseUndoNote(call.substr(note.size(), call.size() - note.size() - 1));
    }
    std::string SharedCount(const std::string& path) {
        auto& values = registry.keys[kSharedDlls];
        auto it = values.find(path);
        if (it == values.end()) return "none";
        uint32_t n = 0;
        std::memcpy(&n, it->second.data.data(), 4);
        return std::to_string(n);
    }
    std::vector<std::string> BarTexts() const {
        std::vector<std::string> out;
        for (const auto& bar : screen.bars) out.push_back(bar.text);
        return out;
    }
};

// Fills the first two of the four version parts and leaves the rest zero, so Version(2, 0) stands
// for 2.0.0.0.
VersionInfo Version(int16_t major, int16_t minor) {
    VersionInfo v;
    SetParts(v, {major, minor, 0, 0});
    return v;
}

// Stores the structure byte for byte as a file's version data, so what the code under test reads
// back has the same layout as VersionInfo in memory.
std::vector<uint8_t> Resource(const VersionInfo& v) {
    std::vector<uint8_t> bytes(sizeof v);
    std::memcpy(bytes.data(), &v, sizeof v);
    return bytes;
}

// The note tells the two successful endings apart: both commit the action and return true, but
// only this one means the file on disk was replaced or created.
const std::string kCopied = "AddActionNote(File was not found or was an older version -- new file copied)";
const std::string kUpToDate = "AddActionNote(File currently on disk was already up to date)";


TEST(CopyFileSection, InstallsEachFileInItsOwnLoggedAction) {
    Package w;
    w.screen.ShowCopy();
    w.Line("1,,TAMSEL.EX_,tamsel.exe,$(AppPath),,,1/1/95,5000");
    w.Line("1,,SHARED.DLL,SHARED.DLL,C:\\COMMON,$(DLLSELFREGISTER),$(Shared),1/1/95,4096");
    w.Line("1,,README.TXT,README.TXT,Docs,,,1/1/95,1");
    w.Line("1,,SYS.DLL,SYS.DLL,$(WinSysPathSysFile),,,1/1/95,0");
    for (const char* name : {"TAMSEL.EX_", "SHARED.DLL", "README.TXT", "SYS.DLL"}) w.Source(name);
    w.files.existingDirs.insert({"C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM32\\"});
    w.files.writableDirs.insert("C:\\WINDOWS\\SYSTEM32\\");

    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.versions.installs,
              (std::vector<Install>{{0, "TAMSEL.EX_", "tamsel.exe", "A:\\", "C:\\APP\\"},
                                    {0, "SHARED.DLL", "SHARED.DLL", "A:\\", "C:\\COMMON\\"},
                                    {0, "README.TXT", "README.TXT", "A:\\", "C:\\APP\\Docs\\"},
                                    {0, "SYS.DLL", "SYS.DLL", "A:\\", "C:\\WINDOWS\\SYSTEM32\\"}}));
    EXPECT_EQ(w.Log(), (std::vector<std::string>{
                           "NewAction(PrivateFile|\"C:\\APP\\tamsel.exe\")", kCopied, "CommitAction()",
                           "NewAction(CreateDir|\"C:\\COMMON\")", "CommitAction()",
                           "NewAction(SharedFile|\"C:\\COMMON\\SHARED.DLL\")", kCopied, "CommitAction()",
                           "NewAction(CreateDir|\"C:\\APP\\Docs\")", "CommitAction()",
                           "NewAction(PrivateFile|\"C:\\APP\\Docs\\README.TXT\")", kCopied, "CommitAction()",
                           "NewAction(SystemFile|\"C:\\WINDOWS\\SYSTEM32\\SYS.DLL\")", kCopied, "CommitAction()"}));
    EXPECT_EQ(w.files.contents["C:\\APP\\tamsel.exe"], "data");
    EXPECT_EQ(w.SharedCount("C:\\COMMON\\SHARED.DLL"), "1");
    ASSERT_EQ(w.copied.RegistrationList.size(), 1u);
    EXPECT_EQ(w.copied.RegistrationList[0].FilePath, "C:\\COMMON\\SHARED.DLL");
    EXPECT_EQ(w.copied.RegistrationList[0].Registration, "$(DLLSELFREGISTER)");
    EXPECT_EQ(w.copied.Installed.AppDir, "C:\\APP\\");  // "AppExe" in other letters
    EXPECT_EQ(w.screen.copyFiles, (std::vector<std::string>{"C:\\APP\\tamsel.exe", "C:\\COMMON\\SHARED.DLL",
                                                            "C:\\APP\\Docs\\README.TXT", "C:\\WINDOWS\\SYSTEM32\\SYS.DLL"}));
    EXPECT_EQ(w.BarTexts(), (std::vector<std::string>{"50%", "75%", "99%", "99%"}));
    EXPECT_EQ(w.Plan().TotalBytes, 16384);
    EXPECT_EQ(w.screen.bars.back().fraction, 1.0) << "every file's rounded size counted once";
    EXPECT_EQ(w.screen.events, 4);
    EXPECT_TRUE(w.dialogue.shown.empty());
    EXPECT_FALSE(w.toolkit.actionOpen);
}

TEST(CopyFileSection, AFileUpToDateIsKeptYetCountedAndRegistered) {
    Package w;
    w.Line("1,,SHARED.DLL,SHARED.DLL,$(AppPath),$(DLLSELFREGISTER),$(Shared),1/1/95,10,1.0");
    w.Source("SHARED.DLL");
    w.OnDisk("C:\\APP\\SHARED.DLL");
    w.versions.resources["C:\\APP\\SHARED.DLL"] = Resource(Version(2, 0));
    w.run.state.ReplaceWarned = true;
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_TRUE(w.versions.installs.empty());
    EXPECT_EQ(w.Log(),
              (std::vector<std::string>{"NewAction(SharedFile|\"C:\\APP\\SHARED.DLL\")", kUpToDate, "CommitAction()"}));
    EXPECT_EQ(w.SharedCount("C:\\APP\\SHARED.DLL"), "2") << "the copy on disk counts for one earlier installation";
    ASSERT_EQ(w.copied.RegistrationList.size(), 1u);
    EXPECT_EQ(w.files.contents["C:\\APP\\SHARED.DLL"], "old");
}

TEST(CopyFileSection, EachFileEndsWithANamedOutcome) {
    Package w;
    w.screen.ShowCopy();
    w.run.state.ReplaceWarned = true;
    w.Line("1,,NEW.DLL,NEW.DLL,$(AppPath),,,1/1/95,10");
    w.Line("1,,KEPT.DLL,KEPT.DLL,$(AppPath),,,1/1/95,10,1.0");  // version 2.0 on disk
    w.Line("1,,KEPT.DLL,KEPT.DLL,Other,,,1/1/95,8192");         // right after its namesake, which stays
    w.Line("1,,NEWER.DLL,NEWER.DLL,$(AppPath),,,1/1/95,10");    // the install call keeps the one on disk
    w.Line("1,,NEWER.DLL,NEWER.DLL,More,,,1/1/95,10");          // so its namesake is installed
    w.Line("1,,GONE.DLL,GONE.DLL,$(AppPath),,,1/1/95,10");      // the disk lacks it: Ignore
    for (const char* name : {"NEW.DLL", "KEPT.DLL", "NEWER.DLL"}) w.Source(name);
    w.OnDisk("C:\\APP\\KEPT.DLL");
    w.versions.resources["C:\\APP\\KEPT.DLL"] = Resource(Version(2, 0));
    w.versions.results = {0, kVifSrcOld, 0};
    w.dialogue.answers = {kAnswerIgnore};
    EXPECT_EQ(w.Pass(), std::nullopt);
    std::vector<std::pair<std::string, FileOutcome>> outcomes;
    for (const FileResult& r : w.copied.Results) outcomes.emplace_back(r.Path, r.Outcome);
    EXPECT_EQ(outcomes, (std::vector<std::pair<std::string, FileOutcome>>{
                            {"C:\\APP\\NEW.DLL", FileOutcome::Installed},
                            {"C:\\APP\\KEPT.DLL", FileOutcome::UpToDate},
                            {"C:\\APP\\Other\\KEPT.DLL", FileOutcome::Skipped},
                            {"C:\\APP\\NEWER.DLL", FileOutcome::UpToDate},
                            {"C:\\APP\\More\\NEWER.DLL", FileOutcome::Installed},
                            {"C:\\APP\\GONE.DLL", FileOutcome::GivenUp}}));
    EXPECT_EQ(w.copied.Results[2].Cause, "passed over after C:\\APP\\KEPT.DLL");
    EXPECT_EQ(w.copied.Results[5].Cause, "Could not open the file named:\n\nA:\\GONE.DLL");
    EXPECT_EQ(w.versions.installs.size(), 3u);
    // A file passed over counts its own size on the bar, so the bar ends where it should.
    EXPECT_EQ(w.BarTexts(), (std::vector<std::string>{"14%", "29%", "57%", "71%", "86%", "99%"}));
    // What the installation takes: the four files installed or kept, a unit each.
    EXPECT_EQ(w.copied.InstalledBytes, 4 * 4096);
}

// One file, tamsel.dll from A:\ into C:\APP\, through the install call's results in turn.
struct OneFile : Package {
    OneFile() {
        Source("TAMSEL.DLL");
        toolkit.actionOpen = true;
    }
    FileOutcome Copy() { return CopyOneFile(run, "A:\\", "C:\\APP\\", "TAMSEL.DLL", "tamsel.dll", false).Outcome; }
};

const std::string kPath = "C:\\APP\\tamsel.dll\n\n";
constexpr FileOutcome kInstalled = FileOutcome::Installed;
constexpr FileOutcome kUpToDateOutcome = FileOutcome::UpToDate;
constexpr FileOutcome kGivenUp = FileOutcome::GivenUp;
const std::string kNotInstalled = "  The file could not be installed.";
const std::string kIgnoreQuestion =
    "\n\nIf you ignore a copy error, the file will not be copied.  The application may not function properly as a "
    "result.  Do you want to ignore the error?";

TEST(CopyOneFile, EveryResultOfTheInstallCall) {
    struct Case {
        const char* what;
        std::deque<uint32_t> results;
        std::deque<int16_t> answers;
        FileOutcome outcome;
        std::vector<Shown> shown;
        std::vector<uint32_t> flags;  // of each call
        std::string note;             // "" when the action is aborted
    };
    const Case cases[] = {
        {"installed", {0}, {}, kInstalled, {}, {0}, kCopied},
        {"the file on disk is newer", {kVifTempFile | kVifMismatch | kVifSrcOld}, {}, kUpToDateOutcome, {}, {0}, kUpToDate},
        {"another language, forced", {kVifMismatch | kVifDiffLang, 0}, {}, kInstalled, {}, {0, 1}, kCopied},
        {"another type twice", {kVifDiffType, kVifDiffType}, {}, kGivenUp, {{kPath + kNotInstalled, 48, kTitle}}, {0, 1}, ""},
        {"write protected, Retry", {kVifWriteProt, 0}, {kAnswerRetry}, kInstalled,
         {{kPath + "The destination file is write protected.", kAsk, kTitle}}, {0, 0}, kCopied},
        {"sharing violation, Ignore", {kVifSharingViolation | kVifCannotDelete}, {kAnswerIgnore, kAnswerYes}, kGivenUp,
         {{kPath + "A sharing violation occurred while copying the file.", kAsk, kTitle},
          {kPath + "A sharing violation occurred while copying the file." + kIgnoreQuestion, 292, kTitle}}, {0}, ""},
        {"out of space", {kVifOutOfSpace, 0}, {kAnswerRetry}, kInstalled,
         {{kPath + "Out of space on destination drive C:", kAsk, kTitle}}, {0, 0}, kCopied},
        {"cannot read the source", {kVifCannotReadSrc}, {}, kGivenUp,
         {{kPath + "Cannot read source file." + kNotInstalled, 48, kTitle}}, {0}, ""},
        {"buffer too small", {kVifBuffTooSmall}, {}, kGivenUp, {{kPath + "Internal copy error." + kNotInstalled, 48, kTitle}}, {0}, ""},
        {"none of the bits", {kVifMismatch}, {}, kGivenUp, {{kPath + kNotInstalled, 48, kTitle}}, {0}, ""},
        {"none after an earlier error", {kVifFileInUse, 0x80000}, {kAnswerRetry}, kGivenUp,
         {{kPath + "The destination file in in-use.  Please ensure that all other applications are closed.", kAsk, kTitle},
          {kPath + "The destination file in in-use.  Please ensure that all other applications are closed." + kNotInstalled,
           48, kTitle}}, {0, 0}, ""},
    };
    for (const auto& c : cases) {
        OneFile w;
        w.versions.results = c.results;
        w.dialogue.answers = c.answers;
        EXPECT_EQ(w.Copy(), c.outcome) << c.what;
        EXPECT_EQ(w.dialogue.shown, c.shown) << c.what;
        std::vector<uint32_t> flags;
        for (const auto& call : w.versions.installs) flags.push_back(call.flags);
        EXPECT_EQ(flags, c.flags) << c.what;
        std::vector<std::string> ending = c.note.empty() ? std::vector<std::string>{"AbortAction()"}
                                                         : std::vector<std::string>{c.note, "CommitAction()"};
        EXPECT_EQ(w.Log(), ending) << c.what;
        // The empty file made before the call stays when the file is skipped.
        EXPECT_TRUE(w.files.files.count("C:\\APP\\tamsel.dll")) << c.what;
    }
}

TEST(CopyOneFile, TheTemporaryCopyIsDeletedFromTheDestinationDirectory) {
    OneFile w;
    w.versions.results = {kVifTempFile | kVifMismatch | kVifSrcOld};
    EXPECT_EQ(w.Copy(), kUpToDateOutcome);
    EXPECT_EQ(w.files.deleted, std::vector<std::string>{"C:\\APP\\VER3F2A.TMP"});
    EXPECT_TRUE(w.run.leftovers.TempCopy.empty());

    // Left by a call that ends the run: QuitSetup finds its full path.
    OneFile ending;
    ending.versions.results = {kVifTempFile | kVifWriteProt};
    ending.dialogue.answers = {kAnswerAbort, kAnswerYes};
    EXPECT_EQ(ending.Ends([&] { ending.Copy(); }), kExitAbort);
    EXPECT_EQ(ending.files.deleted, std::vector<std::string>{"C:\\APP\\VER3F2A.TMP"});
}

// Before the copy pass changes a file, its action holds what undoing the change needs: when the
// empty file is made before the install call, and when the call is made, the notes are written.
TEST(ChangesOfTheCopyPass, AreRecordedBeforeTheyAreMade) {
    const std::string call = "Install call in \"C:\\APP\\\" besides \"VER0001.TMP\"";
    const std::string backup = "C:\\TEMP\\RUN1.BAK\\1.BAK";
    for (bool there : {false, true}) {
        SCOPED_TRACE(there ? "a file there" : "a new file");
        OneFile w;
        w.run.g.RemovalLogFile = "C:\\TEMP\\RUN1.LOG";
        w.OnDisk("C:\\APP\\VER0001.TMP", "another call's");
        if (there) w.OnDisk("C:\\APP\\tamsel.dll", "the user's");
        std::vector<std::string> atCreate, atCall;
        w.files.onCreate = [&](const std::string& path) {
            if (path == "C:\\APP\\tamsel.dll") atCreate = w.UndoNotes();
        };
        w.versions.onInstall = [&](const Install&) {
            atCall = w.UndoNotes();
            if (there) {
                EXPECT_EQ(w.files.contents[backup], "the user's");
            }
        };
        EXPECT_EQ(w.Copy(), kInstalled);
        const std::vector<std::string> expected =
            there ? std::vector<std::string>{"Backing up \"C:\\APP\\tamsel.dll\" as \"" + backup + "\"",
                                             "Kept \"C:\\APP\\tamsel.dll\" as \"" + backup + "\"", call}
                  : std::vector<std::string>{"New file \"C:\\APP\\tamsel.dll\"", call};
        EXPECT_EQ(atCall, expected);
        EXPECT_EQ(atCreate, there ? std::vector<std::string>{} : expected);
    }
}

TEST(ChangesOfTheCopyPass, AFileThatCannotBeKeptIsNotReplaced) {
    OneFile w;
    w.run.g.RemovalLogFile = "C:\\TEMP\\RUN1.LOG";
    w.OnDisk("C:\\APP\\tamsel.dll", "the user's");
    w.files.uncopyable = {"C:\\TEMP\\RUN1.BAK\\1.BAK"};
    EXPECT_EQ(w.Copy(), kGivenUp);
    EXPECT_TRUE(w.versions.installs.empty());
    EXPECT_EQ(w.files.contents["C:\\APP\\tamsel.dll"], "the user's");
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{kPath + "Could not write to the file named:\nC:\\TEMP\\RUN1.BAK\\1.BAK\n\n"
                                                             "Please verify that the destination drive has enough disk space." +
                                                             kNotInstalled,
                                                     48, kTitle}}));
    EXPECT_EQ(w.Log(), std::vector<std::string>{"AbortAction()"});
}

// A full drive: the install call leaves a partial copy it does not name, each time it is made.
TEST(ChangesOfTheCopyPass, AFailedCallTakesBackTheCopiesItLeftNamedOrNot) {
    OneFile w;
    w.OnDisk("C:\\APP\\VER0001.TMP", "another call's");
    w.versions.results = {kVifOutOfSpace, kVifOutOfSpace};
    w.versions.onInstall = [&](const Install&) { w.OnDisk("C:\\APP\\VER9E90.TMP", "part of it"); };
    w.dialogue.answers = {kAnswerRetry, kAnswerIgnore, kAnswerYes};
    EXPECT_EQ(w.Copy(), kGivenUp);
    EXPECT_EQ(w.files.deleted, (std::vector<std::string>{"C:\\APP\\VER9E90.TMP", "C:\\APP\\VER9E90.TMP"}));
    EXPECT_TRUE(w.files.files.count("C:\\APP\\VER0001.TMP"));
    // The user is told which file it was.
    EXPECT_EQ(w.dialogue.shown.front(), (Shown{kPath + "Out of space on destination drive C:", kAsk, kTitle}));
}

// Each call knows which of the install call's copies were in its directory before it, though the
// pass lists a directory only when it first installs there or once the user has been asked
// something: the second file's call fails on a full drive and leaves a copy, which goes, while
// what the first file's call left there, or another program while the user was asked, stays.
TEST(ChangesOfTheCopyPass, EachCallKnowsTheCopiesItsDirectoryHeldBeforeIt) {
    struct Case {
        const char* name;
        const char* firstName;  // the first file's destination name
        std::deque<uint32_t> firstResults;
        std::function<void(Package&)> first;
        const char* stays;
    };
    const Case cases[] = {
        {"a copy the first call left and nobody could delete", "ONE.DLL", {kVifSrcOld | kVifTempFile},
         [](Package& w) {
             w.versions.tempName = "\\VER1111.TMP";
             w.files.readOnly.insert("C:\\APP\\VER1111.TMP");
         },
         "VER1111.TMP"},
        {"a file of such a name the first call installed", "VER0100.TMP", {0}, [](Package&) {}, "VER0100.TMP"},
        {"another program's copy made while the user was asked", "ONE.DLL", {kVifFileInUse, 0},
         [](Package& w) {
             w.dialogue.answers.push_front(kAnswerRetry);
             w.dialogue.onShow = [&w](const Shown&) {
                 if (w.dialogue.shown.size() == 1) w.OnDisk("C:\\APP\\VER7777.TMP", "another program's");
             };
         },
         "VER7777.TMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Package w;
        w.Line(std::string("1,,ONE.DLL,") + c.firstName + ",$(AppPath),,,1/1/95,10");
        w.Line("1,,TWO.DLL,TWO.DLL,$(AppPath),,,1/1/95,10");
        w.Source("ONE.DLL");
        w.Source("TWO.DLL");
        // The second file: out of space, ignored.
        w.versions.results = c.firstResults;
        w.versions.results.push_back(kVifOutOfSpace);
        w.dialogue.answers = {kAnswerIgnore, kAnswerYes};
        c.first(w);
        w.versions.onInstall = [&](const Install& call) {
            if (call.destName == "TWO.DLL") w.OnDisk("C:\\APP\\VER9E90.TMP", "part of it");
        };
        EXPECT_EQ(w.Pass(), std::nullopt);
        EXPECT_FALSE(w.files.files.count("C:\\APP\\VER9E90.TMP"));
        EXPECT_TRUE(w.files.files.count(std::string("C:\\APP\\") + c.stays));
        EXPECT_EQ(w.UndoNotes().back(), std::string("Install call in \"C:\\APP\\\" besides \"") + c.stays + "\"");
    }
}

TEST(CopyOneFile, IgnoreIsExplainedOnceARun) {
    OneFile w;
    // The first Ignore asks; No tries again; the next Ignore skips; so does the next file's.
    w.versions.results = {kVifFileInUse, kVifFileInUse, kVifFileInUse};
    w.dialogue.answers = {kAnswerIgnore, kAnswerNo, kAnswerIgnore, kAnswerIgnore};
    EXPECT_EQ(w.Copy(), kGivenUp);
    w.toolkit.actionOpen = true;
    EXPECT_EQ(w.Copy(), kGivenUp);
    const std::string inUse = kPath + "The destination file in in-use.  Please ensure that all other applications are closed.";
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{inUse, kAsk, kTitle},
                                                    {inUse + kIgnoreQuestion, 292, kTitle},
                                                    {inUse, kAsk, kTitle},
                                                    {inUse, kAsk, kTitle}}));
    EXPECT_EQ(w.versions.installs.size(), 3u);
    EXPECT_TRUE(w.run.state.IgnoreWarned);
}

// Abort answered with No goes back to the install call instead of skipping the file, hence two
// calls: one before the declined Abort and one before the confirmed one.
TEST(CopyOneFile, AbortEndsTheRunAndDeclinedTriesAgain) {
    OneFile w;
    w.versions.results = {kVifWriteProt, kVifWriteProt};
    w.dialogue.answers = {kAnswerAbort, kAnswerNo, kAnswerAbort, kAnswerYes};
    EXPECT_EQ(w.Ends([&] { w.Copy(); }), kExitAbort);
    EXPECT_EQ(w.versions.installs.size(), 2u);
}

TEST(CopyOneFile, AMissingSourceIsAskedForAndCanBeIgnored) {
    OneFile w;
    w.files.files.erase("A:\\TAMSEL.DLL");
    w.dialogue.answers = {kAnswerRetry, kAnswerIgnore};
    EXPECT_EQ(w.Copy(), kGivenUp);
    const Shown missing{"Could not open the file named:\n\nA:\\TAMSEL.DLL", kAsk, "Setup Message"};
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{missing, missing}));
    EXPECT_TRUE(w.versions.installs.empty());
    EXPECT_EQ(w.Log(), std::vector<std::string>{"AbortAction()"});
}

TEST(CopyOneFile, AFailingLibraryEndsTheRunAndTheRunKeepsWhy) {
    OneFile w;
    w.versions.missing = true;
    EXPECT_EQ(w.Ends([&] { w.Copy(); }), kExitFailure);
    ASSERT_TRUE(w.run.endingError);
    EXPECT_EQ(w.run.endingError->Number(), 126);
    EXPECT_EQ(w.run.endingError->Described(),
              "installing tamsel.dll into C:\\APP: The specified module could not be found.");
}

TEST(CopyOneFile, OnTheOldPlatformTheCallUsesShortNamesAndTheFileGetsItsLongNameBack) {
    Package w;
    w.toolkit.platform = 2;
    w.Source("READ ME.TXT");
    w.files.existingDirs.insert("C:\\Program Files\\App\\");
    w.files.writableDirs.insert("C:\\Program Files\\App\\");
    w.system.shortPaths = {{"A:\\", "A:\\"},
                           {"A:\\READ ME.TXT", "A:\\README~1.TXT"},
                           {"C:\\Program Files\\App\\", "C:\\PROGRA~1\\APP\\"},
                           {"C:\\Program Files\\App\\Read Me First.txt", "C:\\PROGRA~1\\APP\\README~1.TXT"}};
    w.toolkit.actionOpen = true;
    EXPECT_EQ(CopyOneFile(w.run, "A:\\", "C:\\Program Files\\App\\", "READ ME.TXT", "Read Me First.txt", false).Outcome,
              kInstalled);
    EXPECT_EQ(w.versions.installs,
              (std::vector<Install>{{0, "README~1.TXT", "README~1.TXT", "A:\\", "C:\\PROGRA~1\\APP\\"}}));
    EXPECT_EQ(w.files.renamed, (std::vector<std::pair<std::string, std::string>>{
                                   {"C:\\PROGRA~1\\APP\\README~1.TXT", "C:\\Program Files\\App\\Read Me First.txt"}}));

    // A name the system cannot shorten ends the run.
    w.system.shortPaths.erase("A:\\READ ME.TXT");
    w.toolkit.actionOpen = true;
    EXPECT_EQ(w.Ends([&] {
                  CopyOneFile(w.run, "A:\\", "C:\\Program Files\\App\\", "READ ME.TXT", "Read Me First.txt", false);
              }),
              kExitFailure);
    EXPECT_EQ(w.dialogue.shown[0], (Shown{"File not found\n\nAn unexpected setup error has occurred!", 48, kTitle}));
}

// Platform 1 is Windows NT and 2 is Windows 95. On 95 the first line opens an action, logs why the
// file is left out and aborts it; the second, the same name in other letters, is passed over
// without an action of its own. On NT nothing is skipped, so both lines are installed.
TEST(CopyFileSection, CTL3D32IsForWindowsNTOnly) {
    for (int32_t platform : {1, 2}) {
        Package w;
        w.toolkit.platform = platform;
        w.Line("1,,CTL3D32.DLL,CTL3D32.DLL,$(AppPath),,,1/1/95,10");
        w.Line("1,,CTL3D32.DLL,ctl3d32.dll,Other,,,1/1/95,10");  // passed over after a skip
        w.Source("CTL3D32.DLL");
        w.system.shortPaths = {{"A:\\", "A:\\"}, {"A:\\CTL3D32.DLL", "A:\\CTL3D32.DLL"}};
        EXPECT_EQ(w.Pass(), std::nullopt);
        if (platform == 1) {
            EXPECT_EQ(w.versions.installs.size(), 2u);
            continue;
        }
        EXPECT_TRUE(w.versions.installs.empty());
        EXPECT_EQ(w.Log(), (std::vector<std::string>{
                               "NewAction(PrivateFile|\"C:\\APP\\CTL3D32.DLL\")",
                               "LogNote(The file 'CTL3D32.DLL' was not copied because it is intended for use under "
                               "Windows NT only.  It is not needed under Windows 95.)",
                               "AbortAction()"}));
    }
}

// Two boxes make a loop: No to cancelling leads to "are you sure", and No there returns to the
// first box. Only No followed by Yes goes on, and Yes to cancelling ends the run with
// kExitFailure. Two existing files are used so that a second warning would have a chance to
// appear.
TEST(CopyFileSection, TheReplaceWarningIsAskedOnceARun) {
    const Shown replace{"Setup is about to replace a pre-existing file(s).  This may cause loss of data for an existing "
                        "application.\n\nCancel setup?",
                        52, kTitle};
    const Shown sure{"Installing over an existing installation without first removing it may damage that installation "
                     "or cause future attempts to remove the installation to fail.\n\nAre you sure you want to continue?",
                     308, kTitle};
    struct Case {
        std::deque<int16_t> answers;
        std::vector<Shown> shown;
        std::optional<int16_t> ended;
    };
    const Case cases[] = {
        {{kAnswerNo, kAnswerYes}, {replace, sure}, std::nullopt},
        {{kAnswerNo, kAnswerNo, kAnswerNo, kAnswerYes}, {replace, sure, replace, sure}, std::nullopt},
        {{kAnswerYes},
         {replace,
          {"Please run setup again and select a new location for application files", 0, kTitle},
          {"Tamsel Writer Setup was not completed successfully.", 16, kTitle}},
         kExitFailure},
    };
    for (const auto& c : cases) {
        Package w;
        w.Line("1,,NEW.DLL,NEW.DLL,$(AppPath),,,1/1/95,10");  // nothing to replace: not asked
        w.Line("1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,10");
        w.Line("1,,B.DLL,B.DLL,$(AppPath),,,1/1/95,10");
        for (const char* name : {"NEW.DLL", "A.DLL", "B.DLL"}) w.Source(name);
        w.OnDisk("C:\\APP\\A.DLL");
        w.OnDisk("C:\\APP\\B.DLL");
        w.dialogue.answers = c.answers;
        EXPECT_EQ(w.Pass(), c.ended);
        // Stops the test when too few boxes were shown, since the range built on the next line
        // would otherwise run past the end of the list.
        ASSERT_GE(w.dialogue.shown.size(), c.shown.size());
        EXPECT_EQ(std::vector<Shown>(w.dialogue.shown.begin(), w.dialogue.shown.begin() + c.shown.size()), c.shown);
        if (!c.ended) {
            EXPECT_EQ(w.versions.installs.size(), 3u);
        }
    }
}

TEST(CopyFileSection, AFileAnotherProgramHoldsOpenIsThereAndKeepsWhatItHolds) {
    // The user's file of 5000 bytes, which another program holds open: it is asked about
    // before it is replaced, counts as there before, and is never emptied. Held so that it
    // cannot be read, it cannot be kept for a rollback either: the install call is made only
    // once the program lets go, and fails as the call would until then.
    const std::string users(5000, 'u');
    const std::string sharing = "C:\\APP\\DATA.DLL\n\nA sharing violation occurred while copying the file.";
    struct Case {
        const char* what;
        std::deque<int16_t> answers;  // after "go on" to the replace warning
        FileOutcome outcome;
        std::string contents;
        std::string count;
    };
    const Case cases[] = {
        {"ignored", {kAnswerIgnore, kAnswerYes}, kGivenUp, users, "none"},
        {"retried once the other program let go", {kAnswerRetry}, kInstalled, "data", "2"},
    };
    for (const auto& c : cases) {
        Package w;
        w.Line("1,,DATA.DLL,DATA.DLL,$(AppPath),,$(Shared),1/1/95,5000,1.0");
        w.Source("DATA.DLL");
        w.OnDisk("C:\\APP\\DATA.DLL", users);
        w.files.held = {"C:\\APP\\DATA.DLL"};
        w.dialogue.answers = {kAnswerNo, kAnswerYes};
        w.dialogue.answers.insert(w.dialogue.answers.end(), c.answers.begin(), c.answers.end());
        std::string contentsAtFirstBox;
        w.dialogue.onShow = [&](const Shown& box) {
            if (contentsAtFirstBox.empty()) contentsAtFirstBox = w.files.contents["C:\\APP\\DATA.DLL"];
            if (box.text == sharing && c.outcome == kInstalled) w.files.held.clear();
        };
        EXPECT_EQ(w.Pass(), std::nullopt) << c.what;
        EXPECT_EQ(contentsAtFirstBox, users) << c.what;
        ASSERT_GE(w.dialogue.shown.size(), 3u) << c.what;
        EXPECT_EQ(w.dialogue.shown[0].text.substr(0, 44), "Setup is about to replace a pre-existing fil") << c.what;
        EXPECT_EQ(w.dialogue.shown[2].text, sharing) << c.what;
        ASSERT_EQ(w.copied.Results.size(), 1u);
        EXPECT_EQ(w.copied.Results[0].Outcome, c.outcome) << c.what;
        EXPECT_EQ(w.files.contents["C:\\APP\\DATA.DLL"], c.contents) << c.what;
        EXPECT_EQ(w.SharedCount("C:\\APP\\DATA.DLL"), c.count) << c.what;
        EXPECT_EQ(w.versions.installs.size(), c.outcome == kInstalled ? 1u : 0u) << c.what;
    }
}

// BIG.DAT in three pieces, on disks 1, 2 and 3 of drive A:; each disk goes in when asked for.
struct ThreeDisks : Package {
    ThreeDisks() {
        Line("1,x,PART1,BIG.DAT,$(AppPath),,$(Shared),1/1/95,90000");
        Line("2,x,PART2,BIG.DAT");
        Line("3,,PART3,BIG.DAT");
        Line("3,,AFTER.DLL,AFTER.DLL,$(AppPath),,,1/1/95,10");
        Source("PART1", std::string(70000, '1'));
        dialogue.onShow = [this](const Shown& box) {
            for (char disk : {'2', '3'})
                if (box.text.find(std::string("'Disk ") + disk + "'") != std::string::npos) {
                    for (auto it = files.files.begin(); it != files.files.end();)
                        it = it->rfind("A:\\", 0) == 0 ? files.files.erase(it) : std::next(it);
                    Source(std::string("PART") + disk, std::string(disk == '2' ? 30000 : 5, disk));
                    if (disk == '3') Source("AFTER.DLL");
                }
        };
    }
};

TEST(CopyFileSection, ASplitFileOverThreeDisksIsAssembledAndInstalledOnce) {
    ThreeDisks w;
    w.screen.ShowCopy();
    std::string assembled;
    w.versions.onInstall = [&](const Install& call) {
        if (call.sourceName == "RWSPLIT.TMP") assembled = w.files.contents["C:\\TEMP\\RWSPLIT.TMP"];
    };
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"Please insert the disk labeled:\n'Disk 2' into drive A:", 49, "Setup Message"},
                                  {"Please insert the disk labeled:\n'Disk 3' into drive A:", 49, "Setup Message"}}));
    EXPECT_EQ(w.versions.installs, (std::vector<Install>{{0, "RWSPLIT.TMP", "BIG.DAT", "C:\\TEMP\\", "C:\\APP\\"},
                                                         {0, "AFTER.DLL", "AFTER.DLL", "A:\\", "C:\\APP\\"}}));
    EXPECT_TRUE(assembled == std::string(70000, '1') + std::string(30000, '2') + "33333") << assembled.size();
    EXPECT_EQ(w.files.contents["C:\\APP\\BIG.DAT"].size(), 100005u);
    EXPECT_FALSE(w.files.files.count("C:\\TEMP\\RWSPLIT.TMP"));
    EXPECT_TRUE(w.run.leftovers.SplitFile.empty());
    // One action for the whole file, with the first line's key; the count of a shared file.
    EXPECT_EQ(w.Log(), (std::vector<std::string>{"NewAction(SharedFile|\"C:\\APP\\BIG.DAT\")", kCopied, "CommitAction()",
                                                 "NewAction(PrivateFile|\"C:\\APP\\AFTER.DLL\")", kCopied,
                                                 "CommitAction()"}));
    EXPECT_EQ(w.SharedCount("C:\\APP\\BIG.DAT"), "1");
    // The assembly file is a temporary file of the run's, recorded before it is made.
    EXPECT_EQ(w.UndoNotes().front(), "Temporary file \"C:\\TEMP\\RWSPLIT.TMP\"");
    EXPECT_EQ(w.BarTexts(), (std::vector<std::string>{"96%", "99%"})) << "advanced once for the split file";
}

TEST(CopyFileSection, ASplitFileGivenUpLeavesNoPartOfItBehind) {
    ThreeDisks w;
    w.files.readErrors.insert({"A:\\PART2", RunError(71, "Disk not ready")});
    w.dialogue.answers = {kAnswerOk, kAnswerIgnore};
    EXPECT_EQ(w.Pass(), std::nullopt);
    // Disk 2, the failure, and disk 3 for the next file: the third piece is passed over.
    ASSERT_EQ(w.dialogue.shown.size(), 3u);
    EXPECT_EQ(w.dialogue.shown[1].text, "Disk not ready\n\nCould not read from the file named:\nA:\\PART2");
    for (const auto& [file, size] : w.files.reads) EXPECT_NE(file, "A:\\PART3");
    EXPECT_FALSE(w.files.files.count("C:\\TEMP\\RWSPLIT.TMP"));
    EXPECT_TRUE(w.run.leftovers.SplitFile.empty());
    EXPECT_TRUE(w.files.open.empty());
    EXPECT_EQ(w.versions.installs, (std::vector<Install>{{0, "AFTER.DLL", "AFTER.DLL", "A:\\", "C:\\APP\\"}}));
    ASSERT_GE(w.Log().size(), 2u);
    EXPECT_EQ(w.Log()[1], "AbortAction()");
}

// The directory is made before the file's action is opened, so a failure leaves only the
// directory's NewAction. One Ignore covers both lines named A.DLL, even though the second has a
// directory that exists.
TEST(CopyFileSection, AFileWhoseDirectoryCannotBeMadeIsSkippedWithoutAnAction) {
    Package w;
    w.files.unmakeable = {"C:\\LOCKED\\"};
    w.Line("1,,A.DLL,A.DLL,C:\\LOCKED,,,1/1/95,10");
    w.Line("1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,10");  // the same name right after: passed over too
    w.Line("1,,B.DLL,B.DLL,$(AppPath),,,1/1/95,10");
    w.Source("A.DLL");
    w.Source("B.DLL");
    w.dialogue.answers = {kAnswerIgnore};
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"Could not create directory:\nC:\\LOCKED\\", kAsk, "Setup Message"}}));
    EXPECT_EQ(w.versions.installs, (std::vector<Install>{{0, "B.DLL", "B.DLL", "A:\\", "C:\\APP\\"}}));
    EXPECT_EQ(w.toolkit.CallsOf("NewAction"),
              (std::vector<std::string>{"NewAction(CreateDir|\"C:\\LOCKED\")", "NewAction(PrivateFile|\"C:\\APP\\B.DLL\")"}));
}

TEST(CopyFileSection, CollectsTheRegistrationsAndTheRemoteTools) {
    Package w;
    w.Line("1,,DATA.DLL,DATA.DLL,$(AppPath),DATA.REG,,1/1/95,10");
    w.Line("1,,TOOL.DLL,TOOL.DLL,$(AppPath),C:\\REG\\TOOL.REG,,1/1/95,10");
    w.Line("1,,SRV.VBR,SRV.VBR,$(AppPath),$(Remote),,1/1/95,10");
    w.Line("1,,AUTMGR32.EXE,autmgr32.exe,$(AppPath),$(EXESELFREGISTER),,1/1/95,10");
    w.profile.keys[{w.run.g.SetupListFile, "Files", "Remote3"}] = "server1,ncacn_ip_tcp,2";
    for (const char* name : {"DATA.DLL", "TOOL.DLL", "SRV.VBR", "AUTMGR32.EXE"}) w.Source(name);
    EXPECT_EQ(w.Pass(), std::nullopt);
    const auto& list = w.copied.RegistrationList;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].Registration, "C:\\APP\\DATA.REG");
    EXPECT_EQ(list[1].Registration, "C:\\REG\\TOOL.REG");
    EXPECT_EQ(list[2].Registration, "$(Remote)");
    EXPECT_EQ(list[2].NetworkAddress, "server1");
    EXPECT_EQ(list[2].ProtocolSequence, "ncacn_ip_tcp");
    EXPECT_EQ(list[2].AuthLevel, 2);
    EXPECT_EQ(list[3].FilePath, "C:\\APP\\autmgr32.exe");
    EXPECT_EQ(w.copied.Installed.AutomationManagerPath, "C:\\APP\\AUTMGR32.EXE");

    Package missing;
    missing.Line("1,,SRV.VBR,SRV.VBR,$(AppPath),$(REMOTE),,1/1/95,10");
    missing.Source("SRV.VBR");
    EXPECT_EQ(missing.Pass(), kExitFailure);
    EXPECT_EQ(missing.dialogue.shown[0],
              (Shown{"Error: 'SETUP.LST' contains no information on how to register the remote component 'SRV.VBR'.  "
                     "This information should have been found in a 'Remote1' key in SETUP.LST",
                     48, kTitle}));
}

TEST(CopyFileSection, TheBarIsRightPastTwoGigabytesAndNotDrawnForNoBytes) {
    Package w;
    w.screen.ShowCopy();
    w.Line("1,,A.DAT,A.DAT,$(AppPath),,,1/1/95,2000000000");
    w.Line("1,,B.DAT,B.DAT,$(AppPath),,,1/1/95,2000000000");
    w.Source("A.DAT");
    w.Source("B.DAT");
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.BarTexts(), (std::vector<std::string>{"50%", "99%"}));
    EXPECT_EQ(w.Plan().TotalBytes, 2 * 2000003072LL);
    EXPECT_EQ(w.screen.bars.back().fraction, 1.0);

    Package empty;
    empty.screen.ShowCopy();
    empty.Line("1,,A.DAT,A.DAT,$(AppPath),,,1/1/95,0");
    empty.Source("A.DAT");
    EXPECT_EQ(empty.Pass(), std::nullopt);
    EXPECT_TRUE(empty.screen.bars.empty());
    EXPECT_EQ(empty.versions.installs.size(), 1u);
}

TEST(CopyFileSection, TheCopyDialogsExitAsksAndTheCopyGoesOnWhenDeclined) {
    Package w;
    w.screen.ShowCopy();
    w.Line("1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,10");
    w.Line("1,,B.DLL,B.DLL,$(AppPath),,,1/1/95,10");
    w.Source("A.DLL");
    w.Source("B.DLL");
    // Exit is pressed while the pass is letting events through, so CopyExit runs inside the copy
    // loop. Limiting it to the first round keeps the question to one, matching the single queued
    // answer.
    w.screen.onEvents = [&] {
        if (w.screen.events == 1) CopyExit(w.run);
    };
    w.dialogue.answers = {kAnswerNo};
    EXPECT_EQ(w.Pass(), std::nullopt);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"Are you sure you want to Exit?", 292, kTitle}}));
    EXPECT_EQ(w.versions.installs.size(), 2u);

    Package leaving;
    leaving.screen.ShowCopy();
    leaving.Line("1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,10");
    leaving.Source("A.DLL");
    leaving.screen.onEvents = [&] { CopyExit(leaving.run); };
    leaving.dialogue.answers = {kAnswerYes};
    // A confirmed Exit ends the run from inside the event handler with its own exit code, and the
    // copy dialog is unloaded on the way out.
    EXPECT_EQ(leaving.Pass(), kExitUserLeft);
    EXPECT_EQ(leaving.screen.unloaded, std::vector<Form>{Form::frmCopy});
}

}  // namespace
}  // namespace rigwell
