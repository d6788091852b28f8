#include "removal/removal.h"

#include "base/exit_codes.h"

#include "removal_fakes.h"
#include "removal/removal_texts.h"
#include "removal/undo_plan.h"

#include <gtest/gtest.h>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::removal {
namespace {

using testing::FakeDialogue;
using testing::FakeMachine;
using testing::FakeProgramManager;
using testing::FakeRemovalScreen;
using Strings = std::vector<std::string>;

// The note decides a shared file's fate once its count is used up. With this one the installation
// brought the file, so the user is asked about deleting it; with the next one the file was there
// before, so it stays and no question is put.
const char kCopied[] = "File was not found or was an older version -- new file copied";
const char kUpToDate[] = "File currently on disk was already up to date";
// The log lies inside the product's own directory. That directory can therefore be removed only
// after the log itself has been deleted, which the first test checks.
const std::string kLog = "C:\\Program Files\\Tamsel\\RWUNINST.LOG";
const std::string kStageLog = "C:\\WINDOWS\\TEMP\\RWSETUP.LOG";
const std::string kShared = kSharedDllsKey;
const std::string kEntries = kUninstallKey;

// A log of committed actions as the library writes it: key, data and the notes of each.
struct Logged {
    std::string key;
    std::string data;
    // The empty default lets actions without notes, such as CreateDir, be written with key and
    // data alone.
    std::vector<std::string> notes = {};
};
std::string LogOf(const std::vector<Logged>& actions, const std::string& tail = "END\r\n") {
    std::string log = "BEGIN\tC:\\WINDOWS\\TEMP\\RWSETUP.LOG\r\n";
    for (const Logged& a : actions) {
        log += "ACTION\t" + a.key + "\t" + a.data + "\r\n";
        // Notes go between ACTION and COMMIT and repeat the action's key and data after the note's
        // text.
        for (const std::string& n : a.notes) log += "ACTIONNOTE\t" + n + "\t" + a.key + "\t" + a.data + "\r\n";
        log += "COMMIT\t" + a.key + "\t" + a.data + "\r\n";
    }
    return log + tail;
}
// Nothing is escaped, so the text must not contain a quotation mark itself.
std::string Q(const std::string& text) { return "\"" + text + "\""; }
std::string Q2(const std::string& a, const std::string& b) { return Q(a) + ", " + Q(b); }

class Removal : public ::testing::Test {
protected:
    // The fakes are declared before the services that are built from them, since members are
    // constructed in the order of declaration. Tests change the fakes after that and read them
    // back after Run, so they must stay the same objects.
    FakeMachine machine;
    FakeProgramManager dde;
    FakeRemovalScreen screen;
    FakeDialogue dialogue;
    RemovalServices os{machine, dde, screen, dialogue};

    int Run(const std::string& arguments) { return RunRemoval(os, arguments); }
    // The uninstall entry "RWUNINST #n" that names a log.
    void Entry(int n, const std::string& displayName, const std::string& log) {
        std::string key = kEntries + "\\RWUNINST #" + std::to_string(n);
        machine.SetString(key, "DisplayName", displayName);
        machine.SetString(key, "UninstallString", "C:\\WINDOWS\\RWUNINST.EXE -n " + Q(log) + " ");
    }
    Strings Texts() const {
        Strings texts;
        for (const auto& box : dialogue.shown) texts.push_back(box.text);
        return texts;
    }
    FakeDialogue::Shown Last() const { return dialogue.shown.empty() ? FakeDialogue::Shown{} : dialogue.shown.back(); }
    // An installation into C:\Program Files\Tamsel with its log there, as the list of
    // installed programs knows it.
    void Installed(const std::vector<Logged>& actions, const std::string& tail = "END\r\n") {
        machine.AddDir("C:\\Program Files");
        machine.AddFile(kLog, LogOf(actions, tail));
        Entry(1, "Tamsel", kLog);
    }
    // The same with only shared files C:\Common\<name>.DLL, each counted once.
    void InstalledSharedFiles(std::initializer_list<const char*> names) {
        std::vector<Logged> actions;
        for (const char* name : names) {
            std::string path = "C:\\Common\\" + std::string(name) + ".DLL";
            machine.AddFile(path);
            machine.SetDword(kShared, path, 1);
            actions.push_back({"SharedFile", Q(path), {kCopied}});
        }
        Installed(actions);
    }
};

const std::string kRemoved = "'Tamsel' was removed: every change recorded in its installation log was taken back.";
const std::string kStays = "\n\nIt stays in the list of installed programs, and its log keeps what is still to undo, so that "
                           "the removal can be run again once these are dealt with:\n" + kLog;

// Actions are undone from the last to the first, but directories and the shell folder wait until
// the files and links are gone. Data was created after Tamsel and so goes before it.
TEST_F(Removal, FromTheListOfProgramsItAsksThenUndoesEverythingAndRemovesItsOwnRecords) {
    machine.AddFile("C:\\Program Files\\Tamsel\\T.EXE");
    machine.AddFile("C:\\Program Files\\Tamsel\\Data\\D.DAT");
    machine.SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel", "", "C:\\Program Files\\Tamsel\\T.EXE");
    machine.AddFile(machine.programs + "\\Tamsel\\Tamsel.lnk");
    // Entries of other products and logs, and one not of ours that names this log.
    Entry(2, "Other", "C:\\Other\\RWUNINST.LOG");
    // This key names the same log but is not called "RWUNINST #n", so it must be left alone.
    // Matching on the log's path alone would delete it.
    machine.SetString(kEntries + "\\Tamsel", "UninstallString", "C:\\X.EXE -n " + Q(kLog));
    Installed({
        {"CreateDir", Q("C:\\Program Files\\Tamsel")},
        {"PrivateFile", Q("C:\\Program Files\\Tamsel\\T.EXE"), {kCopied}},
        {"CreateDir", Q("C:\\Program Files\\Tamsel\\Data")},
        {"PrivateFile", Q("C:\\Program Files\\Tamsel\\Data\\D.DAT"), {kCopied}},
        {"RegKey", Q2("HKEY_LOCAL_MACHINE\\SOFTWARE", "Tamsel")},
        {"RegValue", Q2("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel", "")},
        {"ShellFolder", Q("Tamsel")},
        {"ShellLink", Q2("Tamsel", "Tamsel")},
    });
    // One answer is enough for two boxes, because the closing message asks nothing.
    dialogue.answers = {kAnswerYes};

    // The blanks around the arguments are deliberate: they must not spoil the parsing.
    EXPECT_EQ(Run(" -n " + Q(kLog) + " "), 0);
    EXPECT_EQ(dialogue.shown,
              (std::vector<FakeDialogue::Shown>{
                  {"Are you sure you want to remove 'Tamsel' and all of its components from your computer?",
                   kStyleYesNo + kIconQuestion, "Remove Tamsel"},
                  {kRemoved, kIconInformation, "Remove Tamsel"}}));
    EXPECT_EQ(screen.shown, Strings{"Remove Tamsel | Removing 'Tamsel' from your computer."});
    EXPECT_FALSE(screen.open);
    // The whole journal is compared, so an extra change fails as surely as a missing one. The
    // uninstall entry goes before the log it points to, and both go after the recorded changes.
    EXPECT_EQ(machine.journal,
              (Strings{
                  "delete " + machine.programs + "\\Tamsel\\Tamsel.lnk",
                  "delete value HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel []",
                  "delete key HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel",
                  "delete C:\\Program Files\\Tamsel\\Data\\D.DAT",
                  "delete C:\\Program Files\\Tamsel\\T.EXE",
                  "rmdir " + machine.programs + "\\Tamsel",
                  "rmdir C:\\Program Files\\Tamsel\\Data",
                  // The directory that holds the log goes once the log has gone.
                  "delete key " + kEntries + "\\RWUNINST #1",
                  "delete " + kLog,
                  "rmdir C:\\Program Files\\Tamsel",
              }));
    EXPECT_TRUE(machine.HasValue(kEntries + "\\RWUNINST #2", "DisplayName"));
    EXPECT_TRUE(machine.HasValue(kEntries + "\\Tamsel", "UninstallString"));
    EXPECT_TRUE(machine.HasDir("C:\\Program Files"));
}

TEST_F(Removal, NoToTheQuestionChangesNothing) {
    machine.AddFile("C:\\Program Files\\Tamsel\\T.EXE");
    Installed({{"PrivateFile", Q("C:\\Program Files\\Tamsel\\T.EXE"), {kCopied}}});
    dialogue.answers = {kAnswerNo};
    EXPECT_EQ(Run("-n " + Q(kLog)), kRemovalCancelled);
    EXPECT_EQ(dialogue.shown.size(), 1u);
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(screen.shown.empty());
}

TEST_F(Removal, WithoutAnUninstallEntryTheProductIsNamedByTheLogsFileName) {
    machine.AddFile("C:\\Apps\\L 1.TXT", LogOf({}));
    // An entry exists but names another log, so its display name must not be borrowed. The journal
    // below also shows that this entry is not deleted.
    Entry(1, "Tamsel", "C:\\Apps\\OTHER.LOG");
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n \"C:\\Apps\\L 1.TXT\""), 0);
    EXPECT_EQ(Texts(), (Strings{"Are you sure you want to remove 'L 1.TXT' and all of its components from your computer?",
                                "'L 1.TXT' was removed: every change recorded in its installation log was taken back."}));
    // The log has no actions, so the log is all there is to delete. C:\Apps stays because no
    // CreateDir records it.
    EXPECT_EQ(machine.journal, Strings{"delete C:\\Apps\\L 1.TXT"});
}

TEST_F(Removal, TheEntryIsFoundByTheLongFormOfTheLogsPath) {
    // The entry holds the short spelling while the command line uses the long one. Both map to the
    // same long path, and it is this form that has to be compared for the entry to be found and
    // later deleted.
    machine.longPaths["C:\\PROGRA~1\\TAMSEL\\RWUNINST.LOG"] = kLog;
    machine.longPaths[kLog] = kLog;
    machine.AddFile(kLog, LogOf({}));
    Entry(3, "Tamsel", "C:\\PROGRA~1\\TAMSEL\\RWUNINST.LOG");
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    EXPECT_EQ(dialogue.shown.front().title, "Remove Tamsel");
    EXPECT_FALSE(machine.keys.count(kEntries + "\\RWUNINST #3"));
}

// Shared files: each row a count before the removal and how the user answers, if asked.
struct SharedCase {
    const char* name;
    std::optional<removal::RemovalSystem::Value> count;
    bool wasThere;
    std::optional<SharedAnswer> answer;  // asked, with this answer
    bool fileStays;
    std::optional<uint32_t> countAfter;  // nothing: no value
    bool listed = false;
    bool failedRun = false;  // started after a failed installation
};

// Builds a registry DWORD, type 4, from the number's bytes in memory. The length is given because
// the bytes contain zeros: on a little-endian machine 2 becomes 2, 0, 0, 0, and a string made
// without a length would stop after the first byte.
removal::RemovalSystem::Value Number(uint32_t n) { return {4, std::string(reinterpret_cast<const char*>(&n), 4)}; }

// Adds a parameter to the existing fixture, so the rows use the same fakes and helpers as the
// other tests.
class SharedFiles : public Removal, public ::testing::WithParamInterface<SharedCase> {};

const std::string kSharedPath = "C:\\Program Files\\Common Files\\Tamsel\\S.DLL";

TEST_P(SharedFiles, ACountGoesDownAndAtZeroTheFileGoesIfTheUserAgrees) {
    const SharedCase& c = GetParam();
    machine.AddFile(kSharedPath);
    if (c.count) machine.keys[kShared][kSharedPath] = *c.count;
    Installed({{"SharedFile", Q(kSharedPath), {c.wasThere ? kUpToDate : kCopied}}});
    dialogue.answers = {kAnswerYes};
    if (c.answer) screen.answers = {*c.answer};

    const int code = c.listed                          ? kRemovalIncomplete
                     : c.answer == SharedAnswer::No ? kRemovalSharedKept
                                                    : kRemovalDone;
    EXPECT_EQ(Run("-n " + Q(kLog) + (c.failedRun ? " -e 3 -f" : "")), code);
    EXPECT_EQ(screen.asked, c.answer ? Strings{"Remove Shared File? | " + SharedFileText(kSharedPath)} : Strings{});
    EXPECT_EQ(machine.HasFile(kSharedPath), c.fileStays);
    EXPECT_EQ(machine.Dword(kShared, kSharedPath), c.countAfter);
    if (!c.countAfter && c.count && !c.listed) {
        EXPECT_FALSE(machine.HasValue(kShared, kSharedPath));
    }
    EXPECT_EQ(Last().text.find(kReasonCountMissing) != std::string::npos, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SharedFiles,
    ::testing::Values(SharedCase{"TwoGoesToOne", Number(2), false, std::nullopt, true, 1u},
                      SharedCase{"TwoOfAFileThatWasThere", Number(2), true, std::nullopt, true, 1u},
                      SharedCase{"OneAskedYes", Number(1), false, SharedAnswer::Yes, false, std::nullopt},
                      SharedCase{"OneAskedNo", Number(1), false, SharedAnswer::No, true, std::nullopt},
                      SharedCase{"OneOfAFileThatWasThere", Number(1), true, SharedAnswer::Yes, false, std::nullopt},
                      SharedCase{"OneAfterAFailedRun", Number(1), false, std::nullopt, false, std::nullopt, false, true},
                      SharedCase{"OneOfAFileThatWasThereAfterAFailedRun", Number(1), true, std::nullopt, true,
                                 std::nullopt, false, true},
                      SharedCase{"Text", removal::RemovalSystem::Value{1, std::string("3\0", 2)}, false, std::nullopt,
                                 true, 2u},
                      SharedCase{"FourBytes", removal::RemovalSystem::Value{3, std::string("\2\0\0\0", 4)}, false,
                                 std::nullopt, true, 1u},
                      SharedCase{"Missing", std::nullopt, false, std::nullopt, true, std::nullopt, true},
                      SharedCase{"Zero", Number(0), false, std::nullopt, true, 0u, true},
                      SharedCase{"LongText", removal::RemovalSystem::Value{1, std::string("12345678901\0", 12)}, false,
                                 std::nullopt, true, std::nullopt, true},
                      SharedCase{"OtherType", removal::RemovalSystem::Value{7, std::string("1\0\0", 3)}, false,
                                 std::nullopt, true, std::nullopt, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Removal, YesToAllAndNoToAllAnswerTheQuestionsAfterThem) {
    InstalledSharedFiles({"A", "B", "C", "D", "E"});
    dialogue.answers = {kAnswerYes};
    // Removed last first: E, D (Yes to All), then C, B and A without a question.
    screen.answers = {SharedAnswer::No, SharedAnswer::YesToAll};
    EXPECT_EQ(Run("-n " + Q(kLog)), kRemovalSharedKept);
    EXPECT_EQ(screen.asked.size(), 2u);
    EXPECT_TRUE(machine.HasFile("C:\\Common\\E.DLL"));
    for (const char* gone : {"D", "C", "B", "A"}) EXPECT_FALSE(machine.HasFile("C:\\Common\\" + std::string(gone) + ".DLL"));

    machine = FakeMachine();
    screen = FakeRemovalScreen();
    InstalledSharedFiles({"A", "B", "C"});
    dialogue.answers = {kAnswerYes};
    screen.answers = {SharedAnswer::Yes, SharedAnswer::NoToAll};
    EXPECT_EQ(Run("-n " + Q(kLog)), kRemovalSharedKept);
    EXPECT_EQ(screen.asked.size(), 2u);
    EXPECT_FALSE(machine.HasFile("C:\\Common\\C.DLL"));
    EXPECT_TRUE(machine.HasFile("C:\\Common\\B.DLL"));
    EXPECT_TRUE(machine.HasFile("C:\\Common\\A.DLL"));
    EXPECT_FALSE(machine.HasValue(kShared, "C:\\Common\\A.DLL"));
}

// Each action takes one off the count, so repeated actions must not be merged. The first undo
// leads from 2 to 1 without a question; the second uses up the count, asks once, and deletes the
// file before its value.
TEST_F(Removal, ASharedFileCountedTwiceInOneLogGoesWithItsSecondAction) {
    machine.AddFile("C:\\Common\\S.DLL");
    machine.SetDword(kShared, "C:\\Common\\S.DLL", 2);
    Installed({{"SharedFile", Q("C:\\Common\\S.DLL"), {kCopied}}, {"SharedFile", Q("C:\\Common\\S.DLL"), {kCopied}}});
    dialogue.answers = {kAnswerYes};
    screen.answers = {SharedAnswer::Yes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    EXPECT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(machine.journal[0], "set " + kShared + " [C:\\Common\\S.DLL] 1");
    EXPECT_EQ(machine.journal[1], "delete C:\\Common\\S.DLL");
    EXPECT_EQ(machine.journal[2], "delete value " + kShared + " [C:\\Common\\S.DLL]");
}

// The log has the short path but the count is stored under the long one. Looking it up by the
// logged spelling would find no count and list the file as a failure.
TEST_F(Removal, ASharedFileIsCountedUnderItsLongPath) {
    machine.AddFile("C:\\COMMON~1\\S.DLL");
    machine.longPaths["C:\\COMMON~1\\S.DLL"] = "C:\\Common Files\\S.DLL";
    machine.SetDword(kShared, "C:\\Common Files\\S.DLL", 3);
    Installed({{"SharedFile", Q("C:\\COMMON~1\\S.DLL"), {kCopied}}});
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    EXPECT_EQ(machine.Dword(kShared, "C:\\Common Files\\S.DLL"), 2u);
}

TEST_F(Removal, ARegistrationIsUndoneBeforeItsFileGoesAndOnlyThen) {
    for (const char* file : {"C:\\Common\\KEPT.DLL", "C:\\Common\\GONE.DLL", "C:\\App\\P.EXE", "C:\\App\\Q.EXE"})
        machine.AddFile(file);
    machine.SetDword(kShared, "C:\\Common\\KEPT.DLL", 2);
    machine.SetDword(kShared, "C:\\Common\\GONE.DLL", 1);
    machine.runResults["C:\\App\\Q.EXE /UNREGSERVER"] = RemovalSystem::Run::NotStarted;
    Installed({
        {"SharedFile", Q("C:\\Common\\KEPT.DLL"), {kCopied}},
        {"SharedFile", Q("C:\\Common\\GONE.DLL"), {kCopied}},
        {"PrivateFile", Q("C:\\App\\P.EXE"), {kCopied}},
        {"PrivateFile", Q("C:\\App\\Q.EXE"), {kCopied}},
        {"SystemFile", Q("C:\\WINDOWS\\SYSTEM32\\SYS.DLL"), {kCopied}},
        {"DllSelfRegister", Q("C:\\Common\\KEPT.DLL")},
        {"DllSelfRegister", Q("C:\\Common\\GONE.DLL")},
        {"ExeSelfRegister", Q("C:\\App\\P.EXE")},
        {"ExeSelfRegister", Q("C:\\App\\Q.EXE")},
        {"DllSelfRegister", Q("C:\\WINDOWS\\SYSTEM32\\SYS.DLL")},
    });
    dialogue.answers = {kAnswerYes};
    screen.answers = {SharedAnswer::Yes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    EXPECT_EQ(machine.journal, (Strings{
                                   "run C:\\App\\Q.EXE /UNREGSERVER (60000 ms)",
                                   "run C:\\App\\P.EXE /UNREGSERVER (60000 ms)",
                                   "unregister C:\\Common\\GONE.DLL",
                                   "delete C:\\App\\Q.EXE",
                                   "delete C:\\App\\P.EXE",
                                   "delete C:\\Common\\GONE.DLL",
                                   "delete value " + kShared + " [C:\\Common\\GONE.DLL]",
                                   "set " + kShared + " [C:\\Common\\KEPT.DLL] 1",
                                   "rewrite " + kLog,
                               }));
    EXPECT_EQ(Last().text, "'Tamsel' was removed, except for these:\nC:\\App\\Q.EXE: it could not be started with "
                           "/UNREGSERVER: File not found" + kStays);
}

TEST_F(Removal, AFailedUnregistrationIsListedAndTheFileStillGoes) {
    machine.AddFile("C:\\App\\S.DLL");
    machine.unregisterResults["C:\\App\\S.DLL"] = 4;
    Installed({{"PrivateFile", Q("C:\\App\\S.DLL"), {kCopied}}, {"DllSelfRegister", Q("C:\\App\\S.DLL")}});
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    EXPECT_FALSE(machine.HasFile("C:\\App\\S.DLL"));
    EXPECT_EQ(Last().text, "'Tamsel' was removed, except for these:\n"
                           "C:\\App\\S.DLL: its registration could not be undone: it has no DllUnregisterServer" + kStays);
    EXPECT_EQ(Last().style, kIconExclamation);
}

TEST_F(Removal, AFileInUseIsTriedOnceMoreAfterTheRestAndThenListed) {
    machine.AddFile("C:\\App\\BUSY.DLL");
    machine.AddFile("C:\\App\\FREED.DLL");
    machine.AddFile("C:\\App\\LOCKED.DLL");
    machine.AddFile("C:\\Common\\S.DLL");
    machine.SetDword(kShared, "C:\\Common\\S.DLL", 1);
    machine.inUse = {"C:\\App\\BUSY.DLL", "C:\\Common\\S.DLL"};
    machine.inUseOnce = {"C:\\App\\FREED.DLL"};
    machine.denied = {"C:\\App\\LOCKED.DLL"};
    Installed({
        {"CreateDir", Q("C:\\App")},
        {"PrivateFile", Q("C:\\App\\BUSY.DLL"), {kCopied}},
        {"PrivateFile", Q("C:\\App\\FREED.DLL"), {kCopied}},
        {"PrivateFile", Q("C:\\App\\LOCKED.DLL"), {kCopied}},
        {"SharedFile", Q("C:\\Common\\S.DLL"), {kCopied}},
        {"RegValue", Q2("HKEY_CURRENT_USER\\Software\\Tamsel", "Last")},
    });
    machine.SetString("HKEY_CURRENT_USER\\Software\\Tamsel", "Last", "x");
    dialogue.answers = {kAnswerYes};
    screen.answers = {SharedAnswer::Yes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    EXPECT_EQ(machine.journal, (Strings{
                                   "delete value HKEY_CURRENT_USER\\Software\\Tamsel [Last]",
                                   // A shared file that stays, unused.
                                   "set " + kShared + " [C:\\Common\\S.DLL] 0",
                                   "delete C:\\App\\FREED.DLL",
                                   "rewrite " + kLog,
                               }));
    EXPECT_EQ(Last().text, "'Tamsel' was removed, except for these:\n"
                           "C:\\App\\LOCKED.DLL: access to it was denied\n"
                           "C:\\Common\\S.DLL: it is in use by another program\n"
                           "C:\\App\\BUSY.DLL: it is in use by another program\n\n"
                           "These stay because they are not empty:\n"
                           "C:\\App" + kStays);
}

// The progress window is repainted at most every 50 ms, whatever the number of steps, and
// shows where each phase ended: the undo, the retry of files in use, the end.
struct ProgressCase {
    const char* name;
    uint32_t fileMs;          // the time each file takes to delete
    const char* inUseOnce;    // a file deleted on its retry only, or none
    std::vector<std::string> painted;
};

class Repaints : public Removal, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Repaints, AtMostEvery50msAndAtTheEndOfEachPhase) {
    const ProgressCase& c = GetParam();
    std::vector<Logged> actions = {{"CreateDir", Q("C:\\App")}};
    for (int n = 1; n <= 6; ++n) {
        std::string path = "C:\\App\\F" + std::to_string(n) + ".DAT";
        machine.AddFile(path);
        actions.push_back({"PrivateFile", Q(path), {kCopied}});
    }
    Installed(actions);
    if (c.inUseOnce) machine.inUseOnce = {c.inUseOnce};
    machine.fileMs = c.fileMs;
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    EXPECT_EQ(screen.painted, c.painted);
    EXPECT_FALSE(machine.HasDir("C:\\App"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Repaints,
    ::testing::Values(
        ProgressCase{"TakingNoTimeTheFirstAndTheLast", 0, nullptr, {"0/7 C:\\App\\F6.DAT", "6/7 C:\\App", "7/7 "}},
        ProgressCase{"Every20msEachThird",
                     20,
                     nullptr,
                     {"0/7 C:\\App\\F6.DAT", "3/7 C:\\App\\F3.DAT", "6/7 C:\\App", "7/7 "}},
        ProgressCase{"Every60msEach",
                     60,
                     nullptr,
                     {"0/7 C:\\App\\F6.DAT", "1/7 C:\\App\\F5.DAT", "2/7 C:\\App\\F4.DAT", "3/7 C:\\App\\F3.DAT",
                      "4/7 C:\\App\\F2.DAT", "5/7 C:\\App\\F1.DAT", "6/7 C:\\App", "7/7 "}},
        ProgressCase{"AFileRetriedEndsAPhaseOfItsOwn",
                     0,
                     "C:\\App\\F3.DAT",
                     {"0/7 C:\\App\\F6.DAT", "6/7 C:\\App", "7/7 C:\\App\\F3.DAT", "7/7 "}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Removal, EachSharedFileQuestionIsAskedWithItsFileShownAboveIt) {
    InstalledSharedFiles({"A", "B"});
    dialogue.answers = {kAnswerYes};
    screen.answers = {SharedAnswer::Yes, SharedAnswer::Yes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    // No time passes between the two, and each is shown all the same.
    EXPECT_EQ(screen.showingWhenAsked, (Strings{"0/2 C:\\Common\\B.DLL", "0/2 C:\\Common\\A.DLL"}));
}

// Things the log does not know keep their container: a note in the directory, another link in the
// folder and a value in the key. These are named in the message but leave the exit code at 0 and
// the icon at information.
TEST_F(Removal, ADirectoryHoldingTheUsersFilesStaysWithoutCountingAsAFailure) {
    machine.AddFile("C:\\App\\A.EXE");
    machine.AddFile("C:\\App\\My Notes.txt");
    machine.AddFile(machine.programs + "\\Tamsel\\Other Product.lnk");
    machine.SetString("HKEY_CURRENT_USER\\Software\\Tamsel", "Window", "x");
    Installed({
        {"CreateDir", Q("C:\\App")},
        {"PrivateFile", Q("C:\\App\\A.EXE"), {kCopied}},
        {"ShellFolder", Q("Tamsel")},
        {"RegKey", Q2("HKEY_CURRENT_USER\\Software", "Tamsel")},
    });
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    // The key comes first because keys are handled along with the other actions, while folders and
    // directories wait for the end and then go last first.
    EXPECT_EQ(Last().text, kRemoved +
                               "\n\nThese stay because they are not empty:\nHKEY_CURRENT_USER\\Software\\Tamsel\n" +
                               machine.programs + "\\Tamsel\nC:\\App");
    EXPECT_EQ(Last().style, kIconInformation);
}

// With -f neither the removal nor the shared file at count zero raises a question, so no answers
// are queued. Waiting for the calling process comes before every change. Without an uninstall
// entry the titles fall back to the general one.
TEST_F(Removal, AfterAFailedInstallationItWaitsThenUndoesWithoutAQuestion) {
    machine.AddDir("C:\\WINDOWS\\TEMP");
    machine.AddFile("C:\\Program Files\\Tamsel\\T.EXE");
    machine.AddFile("C:\\Common\\S.DLL");
    machine.SetDword(kShared, "C:\\Common\\S.DLL", 1);
    machine.AddFile(kStageLog, LogOf({
                                   {"CreateDir", Q("C:\\Program Files\\Tamsel")},
                                   {"PrivateFile", Q("C:\\Program Files\\Tamsel\\T.EXE"), {kCopied}},
                                   {"SharedFile", Q("C:\\Common\\S.DLL"), {kCopied}},
                               }));
    // The two blanks after -w are accepted like one.
    EXPECT_EQ(Run("-n " + Q(kStageLog) + " -e 3 -f -w  4021"), 0);
    EXPECT_EQ(machine.journal, (Strings{
                                   "wait 4021 (120000 ms)",
                                   "delete C:\\Common\\S.DLL",
                                   "delete value " + kShared + " [C:\\Common\\S.DLL]",
                                   "delete C:\\Program Files\\Tamsel\\T.EXE",
                                   "rmdir C:\\Program Files\\Tamsel",
                                   "delete " + kStageLog,
                                   // The counts' key goes with its last count.
                                   "delete key " + kShared,
                               }));
    EXPECT_TRUE(screen.asked.empty());
    EXPECT_EQ(screen.shown, (Strings{"Application Removal | Waiting for Setup (process 4021) to end...",
                                     "Application Removal | Undoing the incomplete installation."}));
    EXPECT_EQ(dialogue.shown, (std::vector<FakeDialogue::Shown>{
                                  {"The incomplete installation was undone: every change recorded in its log was taken back.",
                                   kIconInformation, "Application Removal"}}));
}

// Here one failure keeps both the log and the uninstall entry, so that the removal can be
// repeated. An ordinary removal, as in the test of files in use, deletes both even when some files
// stay.
TEST_F(Removal, AfterAFailedInstallationTheLogStaysUnlessEverythingWasUndone) {
    machine.AddFile("C:\\App\\BUSY.DLL");
    machine.inUse = {"C:\\App\\BUSY.DLL"};
    machine.AddFile(kStageLog, LogOf({{"PrivateFile", Q("C:\\App\\BUSY.DLL"), {kCopied}}}));
    Entry(1, "Tamsel", kStageLog);
    EXPECT_EQ(Run("-n " + Q(kStageLog) + " -e 1 -f"), 1);
    EXPECT_TRUE(machine.HasFile(kStageLog));
    EXPECT_TRUE(machine.keys.count(kEntries + "\\RWUNINST #1"));
    EXPECT_EQ(Last().text, "The incomplete installation was undone, except for these:\n"
                           "C:\\App\\BUSY.DLL: it is in use by another program\n\n"
                           "The log stays, so that the removal can be run on it again:\n" + kStageLog);
}

TEST_F(Removal, TheWaitHasABoundAfterWhichNothingIsDone) {
    machine.AddFile(kStageLog, LogOf({{"PrivateFile", Q("C:\\App\\A.DLL"), {kCopied}}}));
    machine.AddFile("C:\\App\\A.DLL");
    machine.processEnds = false;
    EXPECT_EQ(Run("-n " + Q(kStageLog) + " -e 2 -f -w  77"), kRemovalRefused);
    EXPECT_EQ(machine.journal, Strings{"wait 77 (120000 ms)"});
    EXPECT_EQ(Texts(), Strings{"The program that started the removal (process 77) has not ended within two minutes."
                               "\n\nNothing was removed."});
    EXPECT_FALSE(screen.open);
}

TEST_F(Removal, AWrongCommandLineOrAnUnreadableLogChangesNothing) {
    machine.AddFile("C:\\App\\A.DLL");
    EXPECT_EQ(Run(" -n C:\\L.LOG -e 3 "), kRemovalRefused);
    EXPECT_EQ(Last(), (FakeDialogue::Shown{BadCommandLineText("-n C:\\L.LOG -e 3"), kIconExclamation, "Application Removal"}));
    EXPECT_EQ(Last().text, "The removal utility cannot run with this command line:\n\n-n C:\\L.LOG -e 3\n\n"
                           "It is started as:\nRWUNINST -n \"installation log\" [-e 1|2|3 -f] [-w process] [/quiet] "
                           "[/log=FILE]\n\n"
                           "Nothing was removed.");
    EXPECT_EQ(Run("-n C:\\NONE.LOG"), kRemovalRefused);
    EXPECT_EQ(Last().text, "The installation log\n\nC:\\NONE.LOG\n\ncannot be read: The system cannot find the file "
                           "specified.\n\nNothing was removed.");
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(machine.HasFile("C:\\App\\A.DLL"));
}

TEST_F(Removal, WhatTheLogDoesNotSayPlainlyIsListedAndTheRestUndone) {
    machine.AddFile("C:\\App\\A.DLL");
    machine.AddFile("C:\\App\\B.DLL");
    machine.AddFile("C:\\App\\R.EXE");
    Installed({{"PrivateFile", Q("C:\\App\\A.DLL"), {kCopied}},
               {"RemoteRegister", Q("C:\\App\\R.EXE")},
               {"PrivateFile", Q("C:\\WINDOWS\\..\\X.DLL"), {kCopied}}},
              "ACTION\tPrivateFile\t\"C:\\App\\B.DLL\"\r\nFROB\r\nCOMMIT\tPrivateFile\t\"C:\\App\\B.DLL\"\r\nEND");
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    EXPECT_FALSE(machine.HasFile("C:\\App\\A.DLL"));
    EXPECT_TRUE(machine.HasFile("C:\\App\\B.DLL"));
    EXPECT_EQ(Last().text,
              "'Tamsel' was removed, except for these:\n"
              "Line 5 of the log (a remote registration, which this program cannot undo): RemoteRegister \"C:\\App\\R.EXE\"\n"
              "Line 7 of the log (its data cannot be read, so it was left as it is): PrivateFile \"C:\\WINDOWS\\..\\X.DLL\"\n"
              "Line 10 of the log (the action's record holds a damaged line, so it was left as it is): "
              "PrivateFile \"C:\\App\\B.DLL\"\n"
              "Line 11 of the log (unknown record): FROB\n"
              "Line 13 of the log (the line is cut off): END" + kStays);
    // What is left to undo, and the lines that could not be read, as they were.
    EXPECT_EQ(machine.files[kLog], "BEGIN\tC:\\WINDOWS\\TEMP\\RWSETUP.LOG\r\n"
                                   "ACTION\tRemoteRegister\t\"C:\\App\\R.EXE\"\r\nCOMMIT\tRemoteRegister\t\"C:\\App\\R.EXE\"\r\n"
                                   "ACTION\tPrivateFile\t\"C:\\WINDOWS\\..\\X.DLL\"\r\n"
                                   "ACTIONNOTE\t" + std::string(kCopied) + "\tPrivateFile\t\"C:\\WINDOWS\\..\\X.DLL\"\r\n"
                                   "COMMIT\tPrivateFile\t\"C:\\WINDOWS\\..\\X.DLL\"\r\n"
                                   "ACTION\tPrivateFile\t\"C:\\App\\B.DLL\"\r\nFROB\r\nCOMMIT\tPrivateFile\t\"C:\\App\\B.DLL\"\r\nEND");
    EXPECT_TRUE(machine.keys.count(kEntries + "\\RWUNINST #1"));
}

TEST_F(Removal, ShellLinksWithoutAProgramsFolderAreListed) {
    // Without the folder the link's full path cannot be formed, so the link is reported as a
    // failure instead of being passed over.
    machine.programs.clear();
    Installed({{"ShellLink", Q2("Tamsel", "Tamsel")}});
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    EXPECT_NE(Last().text.find(kReasonNoProgramsFolder), std::string::npos);
}

TEST_F(Removal, ProgramManagerItemsAndGroupsGoThroughItsConversation) {
    dde.groups["Tamsel"] = {"Tamsel", "Remove Tamsel"};
    dde.groups["Shared"] = {"Tamsel", "Other"};
    Installed({{"ProgManGroup", Q("Tamsel")},
               {"ProgManItem", Q2("Tamsel", "Tamsel")},
               {"ProgManGroup", Q("Shared")},
               {"ProgManItem", Q2("Shared", "Tamsel")},
               {"ProgManItem", Q2("Tamsel", "Remove Tamsel")}});
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    EXPECT_EQ(dde.Executed(), (Strings{"[ShowGroup(Tamsel, 1)]", "[DeleteItem(Remove Tamsel)]", "[ShowGroup(Shared, 1)]",
                                     "[DeleteItem(Tamsel)]", "[ShowGroup(Tamsel, 1)]", "[DeleteItem(Tamsel)]",
                                     "[DeleteGroup(Tamsel)]"}));
    EXPECT_EQ(Last().text, kRemoved + "\n\nThese stay because they are not empty:\nProgram Manager group 'Shared'");
}

TEST_F(Removal, AFileThatIsNoInstallationLogIsRefusedAndLeftAsItIs) {
    machine.AddFile("C:\\Data\\NOTES.TXT", "Dear diary\r\n");
    Entry(1, "Tamsel", "C:\\Data\\NOTES.TXT");
    EXPECT_EQ(Run("-n \"C:\\Data\\NOTES.TXT\""), kRemovalRefused);
    EXPECT_EQ(Last(), (FakeDialogue::Shown{NotALogText("C:\\Data\\NOTES.TXT"), kIconExclamation, "Application Removal"}));
    EXPECT_EQ(Last().text, "The file\n\nC:\\Data\\NOTES.TXT\n\nis not an installation log: it does not begin as one.\n\n"
                           "Nothing was removed, and the file was left as it is.");
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_EQ(machine.files["C:\\Data\\NOTES.TXT"], "Dear diary\r\n");
    EXPECT_TRUE(machine.keys.count(kEntries + "\\RWUNINST #1"));
}

TEST_F(Removal, AFieldOfAnyLengthIsShortenedInEveryMessage) {
    const std::string path = "C:\\App\\" + std::string(100000, 'L') + ".DLL";
    machine.AddFile(path);
    machine.denied = {path};
    Installed({{"PrivateFile", Q(path), {kCopied}}});
    machine.SetString(kEntries + "\\RWUNINST #1", "DisplayName", std::string(100000, 'T'));
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    for (const auto& box : dialogue.shown) {
        EXPECT_LT(box.text.size(), 1500u);
        EXPECT_LT(box.title.size(), 120u);
    }
    EXPECT_NE(Last().text.find("\nC:\\App\\" + std::string(100, 'L') + "...: access to it was denied"), std::string::npos);
    // Each repaint is "done/total item".
    ASSERT_FALSE(screen.painted.empty());
    for (const std::string& paint : screen.painted) EXPECT_LE(paint.size() - paint.find(' ') - 1, kShownAtMost + 3);
}

TEST_F(Removal, WhatIsLeftIsRemovedOnASecondTryOnceItCanBe) {
    machine.AddFile("C:\\App\\BUSY.DLL");
    machine.AddFile("C:\\App\\FREE.DLL");
    machine.inUse = {"C:\\App\\BUSY.DLL"};
    Installed({{"CreateDir", Q("C:\\App")},
               {"PrivateFile", Q("C:\\App\\BUSY.DLL"), {kCopied}},
               {"PrivateFile", Q("C:\\App\\FREE.DLL"), {kCopied}}});
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 1);
    EXPECT_EQ(machine.files[kLog], LogOf({{"CreateDir", Q("C:\\App")}, {"PrivateFile", Q("C:\\App\\BUSY.DLL"), {kCopied}}}));

    machine.inUse.clear();
    machine.journal.clear();
    dialogue.answers = {kAnswerYes};
    EXPECT_EQ(Run("-n " + Q(kLog)), 0);
    EXPECT_EQ(machine.journal, (Strings{"delete C:\\App\\BUSY.DLL", "rmdir C:\\App", "delete key " + kEntries + "\\RWUNINST #1",
                                        "delete " + kLog}));
    EXPECT_EQ(Last().text, kRemoved);
}

TEST_F(Removal, ALogThatRecordsEachChangeAheadMustSayItsRunWasComplete) {
    const std::string ahead = "BEGIN\tC:\\WINDOWS\\TEMP\\RWSETUP.LOG\r\nNOTE\t" + std::string(kWriteAheadNote) + "\r\n";
    const std::string file = "ACTION\tPrivateFile\t\"C:\\App\\A.DLL\"\r\nCOMMIT\tPrivateFile\t\"C:\\App\\A.DLL\"\r\n";
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "cut off at the end of a line");
        machine = FakeMachine();
        dialogue = FakeDialogue();
        machine.AddFile("C:\\App\\A.DLL");
        machine.AddFile(kLog, ahead + file + (complete ? "NOTE\t" + std::string(kRunCompleteNote) + "\r\n" : ""));
        Entry(1, "Tamsel", kLog);
        dialogue.answers = {kAnswerYes};
        EXPECT_EQ(Run("-n " + Q(kLog)), complete ? 0 : 1);
        EXPECT_FALSE(machine.HasFile("C:\\App\\A.DLL"));
        EXPECT_EQ(machine.keys.count(kEntries + "\\RWUNINST #1"), complete ? 0u : 1u);
        if (!complete) {
            EXPECT_EQ(Last().text, "'Tamsel' was removed, except for these:\nThe log ends after line 4, before the "
                                   "installation was complete: what it recorded after that is not known" + kStays);
        }
    }
}

TEST_F(Removal, ARollbackPutsBackWhatItsLogKept) {
    const std::string file = "C:\\App\\F.TXT", backup = "C:\\TEMP\\RUN1.BAK\\1.BAK";
    const std::string count = "C:\\Common\\S.DLL";
    machine.AddFile(file, "the package's");
    machine.AddFile(backup, "the user's");
    machine.AddFile(count);
    machine.SetDword(kShared, count, 7);
    machine.SetString("HKEY_CURRENT_USER\\Software\\Tamsel", "Mode", "new");
    auto note = [](UndoNote::Kind kind, std::string path, std::string second = "", std::optional<StoredValue> v = {}) {
        return UndoNoteText({kind, std::move(path), std::move(second), std::move(v)});
    };
    machine.AddFile(kStageLog,
                    LogOf({{"PrivateFile", Q(file), {note(UndoNote::Kind::BackingUp, file, backup), note(UndoNote::Kind::Kept, file, backup), kCopied}},
                           {"SharedFile", Q(count), {kUpToDate, note(UndoNote::Kind::OldValue, kShared, count, StoredValue{1, std::string("6\0", 2)})}},
                           {"RegValue", Q2("HKEY_CURRENT_USER\\Software\\Tamsel", "Mode"),
                            {note(UndoNote::Kind::OldValue, "HKEY_CURRENT_USER\\Software\\Tamsel", "Mode")}}},
                          "")
                        .insert(std::string("BEGIN\tC:\\WINDOWS\\TEMP\\RWSETUP.LOG\r\n").size(), "NOTE\t" + std::string(kWriteAheadNote) + "\r\n"));
    EXPECT_EQ(Run("-n " + Q(kStageLog) + " -e 1 -f"), 0);
    EXPECT_EQ(machine.journal, (Strings{
                                   "delete value HKEY_CURRENT_USER\\Software\\Tamsel [Mode]",
                                   "set " + kShared + " [C:\\Common\\S.DLL] type 1",
                                   "restore C:\\App\\F.TXT from " + backup,
                                   "rmdir C:\\TEMP\\RUN1.BAK",
                                   "delete " + kStageLog,
                               }));
    EXPECT_EQ(machine.files[file], "the user's");
    EXPECT_EQ(machine.keys[kShared][count].data, std::string("6\0", 2));
    EXPECT_TRUE(machine.HasFile(count));
}

TEST_F(Removal, ARollbackTakesTheCountsKeyThatTheRunMadeBeforeItsCount) {
    machine.keys[kShared];  // made, and the run ended before the count was written
    const std::string action = "\tSharedFile\t" + Q("C:\\Common\\S.DLL");
    machine.AddFile(kStageLog, "BEGIN\tL\r\nNOTE\t" + std::string(kWriteAheadNote) + "\r\nACTION" + action + "\r\nACTIONNOTE\t" +
                                   UndoNoteText({UndoNote::Kind::OldValue, kShared, "C:\\Common\\S.DLL"}) + action + "\r\n");
    EXPECT_EQ(Run("-n " + Q(kStageLog) + " -e 1 -f"), 0);
    EXPECT_FALSE(machine.keys.count(kShared));
}

TEST_F(Removal, ARollbackTakesBackTheInstallCallsCopiesButThoseThereBefore) {
    const std::string dir = "C:\\Program Files\\Tamsel";
    machine.AddFile(dir + "\\T.EXE");
    machine.AddFile(dir + "\\VER9E90.TMP", "part of T.EXE");
    machine.AddFile(dir + "\\VER0001.TMP", "another's");
    machine.AddFile(dir + "\\VERSION.TXT");
    const std::string ahead = "BEGIN\tL\r\nNOTE\t" + std::string(kWriteAheadNote) + "\r\n";
    const std::string action = "\tPrivateFile\t" + Q(dir + "\\T.EXE");
    auto note = [&](const UndoNote& n) { return "ACTIONNOTE\t" + UndoNoteText(n) + action + "\r\n"; };
    machine.AddFile(kStageLog, ahead + "ACTION" + action + "\r\n" + note({UndoNote::Kind::NewFile, dir + "\\T.EXE"}) +
                                   note({UndoNote::Kind::InstallCall, dir + "\\", "", std::nullopt, {"VER0001.TMP"}}));
    EXPECT_EQ(Run("-n " + Q(kStageLog) + " -e 1 -f"), 0);
    EXPECT_FALSE(machine.HasFile(dir + "\\VER9E90.TMP"));
    EXPECT_FALSE(machine.HasFile(dir + "\\T.EXE"));
    EXPECT_TRUE(machine.HasFile(dir + "\\VER0001.TMP"));
    EXPECT_TRUE(machine.HasFile(dir + "\\VERSION.TXT"));
}

// Needs no fixture, because the text is made from the summary alone.
TEST(RemovalTexts, TheFinalMessageListsTwentyItemsAtMost) {
    Summary summary;
    summary.product = "Tamsel";
    // Of 23 failures the first 20 are printed and the remaining 3 are given as a number, which
    // keeps the message box from growing without limit. F21 must therefore not appear.
    for (int i = 1; i <= 23; ++i) summary.failures.push_back("F" + std::to_string(i));
    std::string text = SummaryText(summary);
    EXPECT_NE(text.find("\nF20\n... and 3 more."), std::string::npos);
    EXPECT_EQ(text.find("F21"), std::string::npos);
}

}  // namespace
}  // namespace rigwell::removal
