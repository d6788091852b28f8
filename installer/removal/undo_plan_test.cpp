#include "removal/undo_plan.h"

#include <gtest/gtest.h>

namespace rigwell::removal {

void PrintTo(const UndoStep& s, std::ostream* out) {
    *out << "{" << static_cast<int>(s.kind) << ", " << s.line << ", \"" << s.target << "\", \"" << s.name << "\"";
    if (s.wasThere) *out << ", was there";
    if (s.file) *out << ", file " << *s.file;
    if (s.old) *out << ", old " << s.old->type << ":" << s.old->data.size() << " bytes";
    *out << "}";
}
void PrintTo(const LogProblem& p, std::ostream* out) {
    *out << "{" << p.line << ", " << static_cast<int>(p.damage) << ", \"" << p.text << "\"}";
}

namespace {

using K = UndoKind;

// Spelled out instead of using kNoteAlreadyUpToDate, so a change to that constant makes these
// tests fail. The planner compares the whole note, and logs that carry the old wording would no
// longer match.
const char kUpToDate[] = "File currently on disk was already up to date";
// The planner gives this note no meaning of its own; it shows that a note other than the
// up-to-date one leaves a file marked as newly installed.
const char kCopied[] = "File was not found or was an older version -- new file copied";

LogReading Committed(std::vector<LoggedAction> actions) { return {std::move(actions), {}, {}}; }

// Leaves wasThere false and file unset. A test that expects either one sets it afterwards, because
// the comparison of steps covers every field.
UndoStep Step(K kind, size_t line, std::string target, std::string name = "") {
    UndoStep s;
    s.kind = kind;
    s.line = line;
    s.target = std::move(target);
    s.name = std::move(name);
    return s;
}

// One action and its expected outcome, of which there are three kinds: a step, a damage, or
// neither. Neither means that the action is understood but leaves its file alone, as with a system
// file.
struct ActionCase {
    const char* name;
    LoggedAction action;
    std::vector<UndoStep> steps;  // empty with a damage: passed over
    std::optional<Damage> damage = std::nullopt;
};

// Prints the case name in failure messages; without it GoogleTest would fall back to dumping the
// bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

class OneAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(OneAction, BecomesItsUndoStepOrIsPassedOver) {
    const ActionCase& c = GetParam();
    UndoPlan plan = PlanUndo(Committed({c.action}));
    // Compares the whole list, so a surplus step fails the test as well as a wrong one. For a
    // damaged action the expected list is empty.
    EXPECT_EQ(plan.steps, c.steps);
    if (c.damage) {
        // An assertion that ends the test, because the next line reads element 0.
        ASSERT_EQ(plan.passedOver.size(), 1u);
        // The expected text is built with Showable in the same way as the planner builds it, so
        // this checks which text is reported and not how Showable renders it.
        EXPECT_EQ(plan.passedOver[0], (LogProblem{c.action.line, *c.damage, Showable(c.action.key + " " + c.action.data)}));
    } else {
        EXPECT_TRUE(plan.passedOver.empty());
    }
}

UndoStep WasThere(UndoStep s) {
    s.wasThere = true;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OneAction,
    ::testing::Values(
        ActionCase{"PrivateFileCopied",
                   {4, "PrivateFile", "\"C:\\Program Files\\A, B\\My App.exe\"", {kCopied}},
                   {Step(K::RemoveFile, 4, "C:\\Program Files\\A, B\\My App.exe")}},
        ActionCase{"PrivateFileWithoutNote", {4, "PrivateFile", "\"C:\\A.EXE\"", {}}, {Step(K::RemoveFile, 4, "C:\\A.EXE")}},
        ActionCase{"PrivateFileAlreadyThereStays", {4, "PrivateFile", "\"C:\\A.EXE\"", {kUpToDate}}, {}},
        ActionCase{"SystemFileStays", {4, "SystemFile", "\"C:\\WINDOWS\\SYSTEM\\X.DLL\"", {kCopied}}, {}},
        ActionCase{"SharedFile", {4, "SharedFile", "\"C:\\Common\\S.DLL\"", {kCopied}}, {Step(K::SharedFile, 4, "C:\\Common\\S.DLL")}},
        ActionCase{"SharedFileAlreadyThere",
                   {4, "SharedFile", "\"C:\\Common\\S.DLL\"", {kUpToDate}},
                   {WasThere(Step(K::SharedFile, 4, "C:\\Common\\S.DLL"))}},
        ActionCase{"FileOnAShare", {4, "PrivateFile", "\"\\\\server\\apps\\A.EXE\"", {}}, {Step(K::RemoveFile, 4, "\\\\server\\apps\\A.EXE")}},
        ActionCase{"LibraryWithoutItsFileKeepsItsRegistration",
                   {4, "DllSelfRegister", "\"C:\\A\\S.DLL\"", {}},
                   {Step(K::UnregisterLibrary, 4, "C:\\A\\S.DLL")}},
        ActionCase{"Program", {4, "ExeSelfRegister", "\"C:\\A\\P.EXE\"", {}}, {Step(K::UnregisterProgram, 4, "C:\\A\\P.EXE")}},
        ActionCase{"RemoteRegistrationIsNotKnown", {4, "RemoteRegister", "\"C:\\A\\R.EXE\"", {}}, {}, Damage::NotUndoable},
        ActionCase{"ValueWithBlanksCommasAndQuotes",
                   {4, "RegValue", "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\A, B Inc\", \"Say \"hi\", then go\"", {}},
                   {Step(K::DeleteValue, 4, "HKEY_LOCAL_MACHINE\\SOFTWARE\\A, B Inc", "Say \"hi\", then go")}},
        ActionCase{"DefaultValue",
                   {4, "RegValue",
                    "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\POSTVANE.EXE\", \"\"",
                    {}},
                   {Step(K::DeleteValue, 4,
                         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\POSTVANE.EXE")}},
        ActionCase{"ValueOfARoot", {4, "RegValue", "\"HKEY_CURRENT_USER\", \"X\"", {}}, {Step(K::DeleteValue, 4, "HKEY_CURRENT_USER", "X")}},
        ActionCase{"Key",
                   {4, "RegKey",
                    "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\", \"App Paths\\POSTVANE.EXE\"", {}},
                   {Step(K::DeleteKey, 4,
                         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\POSTVANE.EXE")}},
        ActionCase{"LinkNamedAsTheLibraryNamesItsFile",
                   {4, "ShellLink", "\"Tamsel Tools\", \"Read \"me\": A/B\"", {}},
                   {Step(K::DeleteLink, 4, "Tamsel Tools", "Read 'me'_ A_B.lnk")}},
        ActionCase{"LinkOutsideAFolder", {4, "ShellLink", "\"\", \"Tamsel\"", {}}, {Step(K::DeleteLink, 4, "", "Tamsel.lnk")}},
        ActionCase{"LinkNamedDotDot", {4, "ShellLink", "\"G\", \"..\"", {}}, {Step(K::DeleteLink, 4, "G", "__.lnk")}},
        ActionCase{"LinkEndingInADot", {4, "ShellLink", "\"G. \", \"Tamsel Inc.\"", {}},
                   {Step(K::DeleteLink, 4, "G", "Tamsel Inc.lnk")}},
        ActionCase{"LinkWithoutACaption", {4, "ShellLink", "\"G\", \"\"", {}}, {}, Damage::BadData},
        ActionCase{"Folder", {4, "ShellFolder", "\"Tamsel, Tools\"", {}}, {Step(K::RemoveFolder, 4, "Tamsel, Tools")}},
        ActionCase{"FolderNamesStayInsideTheProgramsFolder", {4, "ShellFolder", "\"..\\..\\Windows\"", {}},
                   {Step(K::RemoveFolder, 4, ".._.._Windows")}},
        ActionCase{"Item", {4, "ProgManItem", "\"Tamsel\", \"Read Me\"", {}}, {Step(K::DeleteItem, 4, "Tamsel", "Read Me")}},
        ActionCase{"Group", {4, "ProgManGroup", "\"Tamsel\"", {}}, {Step(K::DeleteGroup, 4, "Tamsel")}},
        ActionCase{"Directory", {4, "CreateDir", "\"C:\\Program Files\\Tamsel\"", {}}, {Step(K::RemoveDir, 4, "C:\\Program Files\\Tamsel")}},
        ActionCase{"DirectoryWithBackslash", {4, "CreateDir", "\"C:\\Tamsel\\\"", {}}, {Step(K::RemoveDir, 4, "C:\\Tamsel")}},
        // Data that names nothing the key needs.
        ActionCase{"UnknownKey", {4, "Registry", "\"C:\\X\"", {}}, {}, Damage::UnknownKey},
        ActionCase{"KeyInOtherCase", {4, "privatefile", "\"C:\\X\"", {}}, {}, Damage::UnknownKey},
        ActionCase{"NoQuotes", {4, "PrivateFile", "C:\\X", {}}, {}, Damage::BadData},
        ActionCase{"QuoteInsideAPath", {4, "PrivateFile", "\"C:\\X\"Y\"", {}}, {}, Damage::BadData},
        ActionCase{"RelativePath", {4, "PrivateFile", "\"X\\Y.DLL\"", {}}, {}, Damage::BadData},
        ActionCase{"DriveRelativePath", {4, "PrivateFile", "\"C:X.DLL\"", {}}, {}, Damage::BadData},
        ActionCase{"StepUp", {4, "PrivateFile", "\"C:\\A\\..\\WINDOWS\\X.DLL\"", {}}, {}, Damage::BadData},
        ActionCase{"ForwardSlash", {4, "PrivateFile", "\"C:\\A/../X.DLL\"", {}}, {}, Damage::BadData},
        ActionCase{"EmptyLevel", {4, "PrivateFile", "\"C:\\A\\\\X.DLL\"", {}}, {}, Damage::BadData},
        ActionCase{"Wildcard", {4, "PrivateFile", "\"C:\\A\\*.DLL\"", {}}, {}, Damage::BadData},
        ActionCase{"StreamName", {4, "PrivateFile", "\"C:\\A\\X.DLL:s\"", {}}, {}, Damage::BadData},
        ActionCase{"ControlCharacter", {4, "PrivateFile", "\"C:\\A\nB\"", {}}, {}, Damage::BadData},
        ActionCase{"FileEndingInBackslash", {4, "PrivateFile", "\"C:\\A\\\"", {}}, {}, Damage::BadData},
        ActionCase{"DriveRoot", {4, "CreateDir", "\"C:\\\"", {}}, {}, Damage::BadData},
        ActionCase{"ShareAlone", {4, "CreateDir", "\"\\\\server\\apps\"", {}}, {}, Damage::BadData},
        ActionCase{"KeyWithoutRoot", {4, "RegValue", "\"\\SOFTWARE\\X\", \"V\"", {}}, {}, Damage::BadData},
        ActionCase{"KeyUnderAnUnknownRoot", {4, "RegKey", "\"HKEY_DYN_DATA\\X\", \"Y\"", {}}, {}, Damage::BadData},
        ActionCase{"KeyWithEmptySubkey", {4, "RegKey", "\"HKEY_CURRENT_USER\\X\", \"\"", {}}, {}, Damage::BadData},
        ActionCase{"KeyWithEmptyLevel", {4, "RegKey", "\"HKEY_CURRENT_USER\\X\", \"A\\\\B\"", {}}, {}, Damage::BadData},
        ActionCase{"OneFieldWhereTwoAreNeeded", {4, "RegValue", "\"HKEY_CURRENT_USER\\X\"", {}}, {}, Damage::BadData},
        ActionCase{"SecondFieldUnclosed", {4, "ShellLink", "\"G\", \"Caption", {}}, {}, Damage::BadData},
        ActionCase{"EmptyGroup", {4, "ProgManGroup", "\"\"", {}}, {}, Damage::BadData},
        ActionCase{"ItemOfNoGroup", {4, "ProgManItem", "\"\", \"Read Me\"", {}}, {}, Damage::BadData}),
    [](const auto& c) { return std::string(c.param.name); });

// An installation as the installer logs it: its directories, files, registrations, keys and
// values, and the folder and links of its group.
TEST(UndoPlanTest, UndoesTheLastActionFirstAndContainersAfterTheirContents) {
    UndoPlan plan = PlanUndo(Committed({
        {2, "CreateDir", "\"C:\\Apps\"", {}},
        {3, "CreateDir", "\"C:\\Apps\\Tamsel\"", {}},
        {4, "PrivateFile", "\"C:\\Apps\\Tamsel\\T.EXE\"", {kCopied}},
        {5, "SharedFile", "\"C:\\Common\\S.DLL\"", {kCopied}},
        {6, "SystemFile", "\"C:\\WINDOWS\\SYSTEM32\\X.DLL\"", {kCopied}},
        {7, "DllSelfRegister", "\"C:\\Common\\S.DLL\"", {}},
        {8, "DllSelfRegister", "\"C:\\WINDOWS\\SYSTEM32\\X.DLL\"", {}},
        {9, "ExeSelfRegister", "\"c:\\apps\\tamsel\\t.exe\"", {}},
        {10, "ShellFolder", "\"Tamsel\"", {}},
        {11, "ShellLink", "\"Tamsel\", \"Tamsel\"", {}},
        {12, "RegKey", "\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Tamsel\"", {}},
        {13, "RegValue", "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel\", \"\"", {}},
        {14, "CreateDir", "\"C:\\Apps\\Tamsel\\Data\"", {}},
    }));
    UndoStep library = Step(K::UnregisterLibrary, 7, "C:\\Common\\S.DLL");
    library.file = 6;
    // Its file link stays unset, because the system file action leaves an entry without a step for
    // that path.
    UndoStep system = Step(K::UnregisterLibrary, 8, "C:\\WINDOWS\\SYSTEM32\\X.DLL");
    UndoStep program = Step(K::UnregisterProgram, 9, "c:\\apps\\tamsel\\t.exe");
    program.file = 7;
    EXPECT_EQ(plan.steps, (std::vector<UndoStep>{
                              Step(K::DeleteValue, 13, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel"),
                              Step(K::DeleteKey, 12, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel"),
                              Step(K::DeleteLink, 11, "Tamsel", "Tamsel.lnk"),
                              program,
                              system,
                              library,
                              Step(K::SharedFile, 5, "C:\\Common\\S.DLL"),
                              Step(K::RemoveFile, 4, "C:\\Apps\\Tamsel\\T.EXE"),
                              Step(K::RemoveDir, 14, "C:\\Apps\\Tamsel\\Data"),
                              Step(K::RemoveFolder, 10, "Tamsel"),
                              Step(K::RemoveDir, 3, "C:\\Apps\\Tamsel"),
                              Step(K::RemoveDir, 2, "C:\\Apps"),
                          }));
    // The skipped system file is no problem either, so it must not be listed here.
    EXPECT_TRUE(plan.passedOver.empty());
}

TEST(UndoPlanTest, ARegistrationFollowsTheLatestActionOnItsFile) {
    // Installed, then found up to date by a second stretch: the file was there, and stays.
    UndoPlan kept = PlanUndo(Committed({
        {2, "PrivateFile", "\"C:\\A\\S.DLL\"", {kCopied}},
        {3, "PrivateFile", "\"C:\\A\\S.DLL\"", {kUpToDate}},
        {4, "DllSelfRegister", "\"C:\\A\\S.DLL\"", {}},
    }));
    ASSERT_EQ(kept.steps.size(), 2u);
    EXPECT_EQ(kept.steps[0].kind, K::UnregisterLibrary);
    EXPECT_FALSE(kept.steps[0].file);
    // Registered before its file was copied again: it points at the copy before it.
    UndoPlan twice = PlanUndo(Committed({
        {2, "PrivateFile", "\"C:\\A\\S.DLL\"", {kCopied}},
        {3, "DllSelfRegister", "\"C:\\A\\S.DLL\"", {}},
        {4, "SharedFile", "\"C:\\A\\S.DLL\"", {kCopied}},
    }));
    // Both file actions keep a step of their own although they name the same path; with the
    // registration that makes three.
    ASSERT_EQ(twice.steps.size(), 3u);
    EXPECT_EQ(twice.steps[1].kind, K::UnregisterLibrary);
    EXPECT_EQ(twice.steps[1].file, 2u);
    EXPECT_EQ(twice.steps[2].line, 2u);
}

TEST(UndoPlanTest, ListsTheReadersProblemsWithItsOwnInTheOrderOfTheLog) {
    // Supplies the two kinds of action that are passed over whatever their data says: a key that
    // the planner does not know and a remote registration.
    LogReading reading = Committed({{3, "Frob", "\"x\"", {}}, {9, "RemoteRegister", "\"C:\\R.EXE\"", {}}});
    reading.problems = {{2, Damage::UnknownTag, "X"}, {5, Damage::NotCompleted, "CreateDir \"C:\\Y\""}};
    UndoPlan plan = PlanUndo(reading);
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_EQ(plan.passedOver, (std::vector<LogProblem>{{2, Damage::UnknownTag, "X"},
                                                        {3, Damage::UnknownKey, "Frob \"x\""},
                                                        {5, Damage::NotCompleted, "CreateDir \"C:\\Y\""},
                                                        {9, Damage::NotUndoable, "RemoteRegister \"C:\\R.EXE\""}}));
}

// What a run recorded before its changes, undone from the list of installed programs or rolled
// back: each row one action as the log ended it.
struct ModeCase {
    const char* name;
    LoggedAction action;
    UndoMode mode;
    std::vector<UndoStep> steps;
    std::optional<Damage> damage = std::nullopt;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class BeforeTheChange : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BeforeTheChange, IsPutBackByARollbackAndTakenAwayByARemoval) {
    const ModeCase& c = GetParam();
    UndoPlan plan = PlanUndo(Committed({c.action}), c.mode);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_EQ(plan.passedOver.empty() ? std::nullopt : std::optional(plan.passedOver[0].damage), c.damage);
}

const std::string kFile = "C:\\Program Files\\Tamsel\\F0005.TXT";
const std::string kBackups = "C:\\Temp\\RWSETUP\\RUN1.BAK";
const std::string kBackup = kBackups + "\\1.BAK";
const std::string kSharedDll = "C:\\Common\\TESTSRV.DLL";
const std::string kAppPath = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\P.EXE";

std::string Note(UndoNote::Kind kind, std::string path = "", std::string second = "",
                 std::optional<StoredValue> value = std::nullopt) {
    return UndoNoteText({kind, std::move(path), std::move(second), std::move(value)});
}
std::string Quote(const std::string& text) { return "\"" + text + "\""; }
LoggedAction Begun(LoggedAction a, ActionEnd end = ActionEnd::Committed) {
    a.end = end;
    a.writeAhead = true;
    return a;
}
UndoStep Restore(size_t line, std::string key, std::string name, std::optional<StoredValue> old) {
    UndoStep s = Step(K::RestoreValue, line, std::move(key), std::move(name));
    s.old = std::move(old);
    return s;
}

using N = UndoNote::Kind;
const StoredValue kTwo{4, std::string("\2\0\0\0", 4)};

INSTANTIATE_TEST_SUITE_P(
    Notes, BeforeTheChange,
    ::testing::Values(
        ModeCase{"AReplacedFileComesBack",
                 Begun({4, "PrivateFile", Quote(kFile),
                        {Note(N::BackingUp, kFile, kBackup), Note(N::Kept, kFile, kBackup), kCopied}}),
                 UndoMode::Rollback,
                 {Step(K::RestoreFile, 4, kFile, kBackup), Step(K::RemoveDir, 4, kBackups)}},
        ModeCase{"AReplacedFileGoesWithTheProduct",
                 Begun({4, "PrivateFile", Quote(kFile), {Note(N::BackingUp, kFile, kBackup), Note(N::Kept, kFile, kBackup), kCopied}}),
                 UndoMode::Removal,
                 {Step(K::RemoveFile, 4, kFile), Step(K::DropRunFile, 4, kBackup), Step(K::RemoveDir, 4, kBackups)}},
        ModeCase{"ABackupCutShortIsDroppedAndTheFileWasNotTouched",
                 Begun({4, "PrivateFile", Quote(kFile), {Note(N::BackingUp, kFile, kBackup)}}, ActionEnd::Open),
                 UndoMode::Rollback,
                 {Step(K::DropRunFile, 4, kBackup), Step(K::RemoveDir, 4, kBackups)}},
        ModeCase{"ANewSystemFileGoesInARollback",
                 Begun({4, "SystemFile", Quote(kFile), {Note(N::NewFile, kFile), kCopied}}), UndoMode::Rollback,
                 {Step(K::RemoveFile, 4, kFile)}},
        ModeCase{"AnUnfinishedFileWithoutNotesWasNotTouched", Begun({4, "PrivateFile", Quote(kFile), {}}, ActionEnd::Open),
                 UndoMode::Removal, {}},
        ModeCase{"ASharedFilesCountGoesBackToWhatItWas",
                 Begun({4, "SharedFile", Quote(kSharedDll),
                        {Note(N::NewFile, kSharedDll), kCopied, Note(N::OldValue, kSharedDllsKey, kSharedDll, kTwo)}}),
                 UndoMode::Rollback,
                 {Step(K::RemoveFile, 4, kSharedDll), Restore(4, kSharedDllsKey, kSharedDll, kTwo)}},
        ModeCase{"ASharedFileFoundUpToDateKeepsItsFile",
                 Begun({4, "SharedFile", Quote(kSharedDll), {kUpToDate, Note(N::OldValue, kSharedDllsKey, kSharedDll)}}),
                 UndoMode::Rollback, {Restore(4, kSharedDllsKey, kSharedDll, std::nullopt)}},
        ModeCase{"ASharedFileIsCountedDownByARemoval",
                 Begun({4, "SharedFile", Quote(kSharedDll), {kCopied, Note(N::OldValue, kSharedDllsKey, kSharedDll)}}),
                 UndoMode::Removal, {Step(K::SharedFile, 4, kSharedDll)}},
        ModeCase{"AValueGetsItsOldData",
                 Begun({4, "RegValue", Quote(kAppPath) + ", \"\"", {Note(N::OldValue, kAppPath, "", StoredValue{1, "X"})}}),
                 UndoMode::Rollback, {Restore(4, kAppPath, "", StoredValue{1, "X"})}},
        ModeCase{"AValueGoesWithTheProduct",
                 Begun({4, "RegValue", Quote(kAppPath) + ", \"\"", {Note(N::OldValue, kAppPath, "", StoredValue{1, "X"})}}),
                 UndoMode::Removal, {Step(K::DeleteValue, 4, kAppPath)}},
        ModeCase{"AnUnfinishedValueIsPutBackEvenByARemoval",
                 Begun({4, "RegValue", Quote(kAppPath) + ", \"\"", {Note(N::OldValue, kAppPath, "")}}, ActionEnd::Open),
                 UndoMode::Removal, {Restore(4, kAppPath, "", std::nullopt)}},
        ModeCase{"AnAbortedValueIsPutBackByARollback",
                 Begun({4, "RegValue", Quote(kAppPath) + ", \"\"", {Note(N::OldValue, kAppPath, "")}}, ActionEnd::Aborted),
                 UndoMode::Rollback, {Restore(4, kAppPath, "", std::nullopt)}},
        ModeCase{"AnAbortedActionIsNothingToARemoval",
                 Begun({4, "RegValue", Quote(kAppPath) + ", \"\"", {Note(N::OldValue, kAppPath, "")}}, ActionEnd::Aborted),
                 UndoMode::Removal, {}},
        ModeCase{"TheOldValueOfAnotherValue",
                 Begun({4, "RegValue", Quote(kAppPath) + ", \"\"", {Note(N::OldValue, kAppPath, "Path")}}),
                 UndoMode::Rollback, {}, Damage::BadData},
        ModeCase{"AKeyThatWasThereStays",
                 Begun({4, "RegKey", "\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Tamsel\"", {Note(N::KeyExisted)}}),
                 UndoMode::Rollback, {}},
        ModeCase{"AnUnfinishedNewKeyGoes",
                 Begun({4, "RegKey", "\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Tamsel\"", {Note(N::NewKey)}}, ActionEnd::Open),
                 UndoMode::Removal, {Step(K::DeleteKey, 4, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel")}},
        ModeCase{"AFolderThatWasThereStays", Begun({4, "ShellFolder", "\"Tamsel\"", {Note(N::FolderExisted)}}),
                 UndoMode::Rollback, {}},
        ModeCase{"ALinkThatWasThereComesBack",
                 Begun({4, "ShellLink", "\"Tamsel\", \"T\"",
                        {Note(N::BackingUp, "C:\\P\\Tamsel\\T.lnk", kBackup), Note(N::Kept, "C:\\P\\Tamsel\\T.lnk", kBackup)}}),
                 UndoMode::Rollback,
                 {Step(K::RestoreFile, 4, "C:\\P\\Tamsel\\T.lnk", kBackup), Step(K::RemoveDir, 4, kBackups)}},
        ModeCase{"ANewLinkGoes", Begun({4, "ShellLink", "\"Tamsel\", \"T\"", {Note(N::NewFile, "C:\\P\\Tamsel\\T.lnk")}}, ActionEnd::Open),
                 UndoMode::Rollback, {Step(K::DeleteLink, 4, "Tamsel", "T.lnk")}},
        // Actions that need no notes: begun, they are undone as if committed; aborted, they did nothing.
        ModeCase{"AnUnfinishedDirectory", Begun({4, "CreateDir", "\"C:\\Tamsel\"", {}}, ActionEnd::Open),
                 UndoMode::Removal, {Step(K::RemoveDir, 4, "C:\\Tamsel")}},
        ModeCase{"AnAbortedDirectory", Begun({4, "CreateDir", "\"C:\\Tamsel\"", {}}, ActionEnd::Aborted),
                 UndoMode::Rollback, {}},
        ModeCase{"AnUnfinishedRegistration", Begun({4, "DllSelfRegister", Quote(kSharedDll), {}}, ActionEnd::Open),
                 UndoMode::Rollback, {Step(K::UnregisterLibrary, 4, kSharedDll)}},
        ModeCase{"TheInstallCallsCopiesAndTheAssemblyFileGo",
                 Begun({4, "PrivateFile", Quote(kFile),
                        {Note(N::TempFile, "C:\\TEMP\\RWSPLIT.TMP"), Note(N::NewFile, kFile),
                         UndoNoteText({N::InstallCall, "C:\\Program Files\\Tamsel\\", "", std::nullopt, {"VER0001.TMP"}})}},
                       ActionEnd::Open),
                 UndoMode::Removal,
                 {Step(K::RemoveFile, 4, kFile), Step(K::DropRunFile, 4, "C:\\TEMP\\RWSPLIT.TMP"),
                  [] {
                      UndoStep s = Step(K::DropTempCopies, 4, "C:\\Program Files\\Tamsel\\");
                      s.names = {"VER0001.TMP"};
                      return s;
                  }()}},
        ModeCase{"ANoteOfAnotherFile",
                 Begun({4, "PrivateFile", Quote(kFile), {Note(N::NewFile, "C:\\Other.TXT")}}), UndoMode::Rollback, {},
                 Damage::BadData},
        ModeCase{"ABackupWithoutAFullPath",
                 Begun({4, "PrivateFile", Quote(kFile), {Note(N::Kept, kFile, "1.BAK")}}), UndoMode::Rollback, {},
                 Damage::BadData}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(UndoPlanTest, TheFolderOfBackupsGoesOnceAfterEverythingElse) {
    UndoPlan plan = PlanUndo(Committed({
                                 Begun({2, "PrivateFile", "\"C:\\A\\1.TXT\"", {Note(N::Kept, "C:\\A\\1.TXT", kBackups + "\\1.BAK")}}),
                                 Begun({3, "CreateDir", "\"C:\\A\\B\"", {}}),
                                 Begun({4, "PrivateFile", "\"C:\\A\\2.TXT\"", {Note(N::Kept, "C:\\A\\2.TXT", kBackups + "\\2.BAK")}}),
                             }),
                             UndoMode::Rollback);
    EXPECT_EQ(plan.steps, (std::vector<UndoStep>{
                              Step(K::RestoreFile, 4, "C:\\A\\2.TXT", kBackups + "\\2.BAK"),
                              Step(K::RestoreFile, 2, "C:\\A\\1.TXT", kBackups + "\\1.BAK"),
                              Step(K::RemoveDir, 3, "C:\\A\\B"),
                              Step(K::RemoveDir, 2, kBackups),
                          }));
}

}  // namespace
}  // namespace rigwell::removal
