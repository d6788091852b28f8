#include "removal/log_reader.h"

#include <gtest/gtest.h>

namespace rigwell::removal {

void PrintTo(const LoggedAction& a, std::ostream* out) {
    *out << "{" << a.line << ", " << a.key << ", " << a.data;
    for (const std::string& n : a.notes) *out << ", note \"" << n << "\"";
    *out << ", end " << static_cast<int>(a.end) << (a.writeAhead ? ", write-ahead" : "") << "}";
}

namespace {

using D = Damage;

struct Case {
    const char* name;
    std::string log;
    std::vector<LoggedAction> actions;
    std::vector<std::pair<size_t, Damage>> problems;
};

// Records as the library writes them, each line ending in CR LF.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    // Each record gets its line end, the last one too, so a log built only with this is never
    // truncated. An empty string becomes an empty line, which the reader skips but still counts.
    for (const char* line : lines) out += std::string(line) + "\r\n";
    return out;
}

// The quotes belong to the data: the reader keeps them, so an expected action must have them as
// well.
const char kDir[] = "\"C:\\Program Files\\Tamsel\"";

LoggedAction Dir(size_t line, std::vector<std::string> notes = {}) { return {line, "CreateDir", kDir, notes}; }
// An action of a stretch that records each change before it is made.
LoggedAction Ahead(LoggedAction a, ActionEnd end) {
    a.end = end;
    a.writeAhead = true;
    return a;
}
const char kAheadNote[] = "NOTE\tEach change is recorded before it is made.";

// Prints the name alone, which keeps whole logs out of the test output. It stands beside Case in
// the unnamed namespace, where GoogleTest looks for it.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LogReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(LogReaderTest, ReadsTheActionsToUndoAndListsWhatItPassesOver) {
    const Case& c = GetParam();
    LogReading r = ReadInstallLog(c.log);
    EXPECT_EQ(r.actions, c.actions);
    std::vector<std::pair<size_t, Damage>> problems;
    for (const LogProblem& p : r.problems) problems.emplace_back(p.line, p.damage);
    EXPECT_EQ(problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LogReaderTest,
    ::testing::Values(
        Case{"OneStretch",
             Lines({"BEGIN\tC:\\WINDOWS\\RWUNINST.000", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ERROR\tERROR:\tSetup was not completed successfully.%0A(User Responded with 'OK')", "END"}),
             {Dir(2)},
             {}},
        Case{"AbortedActionsAreDropped",
             Lines({"BEGIN\tL", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ABORT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "END"}),
             {},
             {}},
        Case{"NotesOfTheOpenActionAreDecoded",
             Lines({"BEGIN\tL", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ACTIONNOTE\t100%25 done%0Aat last%09!\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "WARNING\tWARNING:\tlow%0Aspace\tDURING THIS ACTION:\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "END"}),
             {Dir(2, {"100% done\nat last\t!"})},
             {}},
        Case{"EscapesInKeyAndData",
             Lines({"BEGIN\tL", "ACTION\tRegValue\t\"HKEY_CURRENT_USER\\A%25B\", \"Tab%09Name\"",
                    "COMMIT\tRegValue\t\"HKEY_CURRENT_USER\\A%25B\", \"Tab%09Name\"", "END"}),
             {{2, "RegValue", "\"HKEY_CURRENT_USER\\A%B\", \"Tab\tName\"", {}}},
             {}},
        Case{"AnActionOpenAtTheEndOfItsStretch",
             Lines({"BEGIN\tL", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "END"}),
             {},
             {{2, D::NotCompleted}}},
        Case{"AnActionOpenAtTheEndOfTheFile",
             Lines({"BEGIN\tL", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\""}),
             {},
             {{2, D::NotCompleted}}},
        Case{"AnActionOpenWhenTheNextOneStarts",
             Lines({"BEGIN\tL", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "END"}),
             {Dir(3)},
             {{2, D::NotCompleted}}},
        Case{"StretchesWithAndWithoutEnd",
             // A log copied while open goes on in the copy: its first stretch has no END.
             Lines({"BEGIN\tA", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "BEGIN\tB", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "END", "", "BEGIN\tC", "END"}),
             {Dir(2), Dir(6)},
             {{4, D::NotCompleted}}},
        Case{"RecordsOutsideAStretch",
             Lines({"ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "BEGIN\tL", "END", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\""}),
             {},
             {{1, D::OutsideStretch}, {2, D::OutsideStretch}, {5, D::OutsideStretch}, {6, D::OutsideStretch}}},
        Case{"ATruncatedLastLine",
             Lines({"BEGIN\tL", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\""}) +
                 "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
             {},
             {{2, D::NotCompleted}, {3, D::TruncatedLine}}},
        Case{"ADamagedLineInsideAnActionKeepsItFromBeingUndone",
             Lines({"BEGIN\tL", "ACTION\tPrivateFile\t\"C:\\A.DLL\"", "ACTIONNOTE\tFile currently on disk%0\tPrivateFile",
                    "COMMIT\tPrivateFile\t\"C:\\A.DLL\"", "END"}),
             {},
             {{2, D::DamagedInside}, {3, D::BadEscape}}},
        Case{"BrokenEscapes",
             Lines({"BEGIN\tL", "NOTE\t%0a", "NOTE\t%G1", "NOTE\tends in %4", "NOTE\t%", "NOTE\t%25%7E fine", "END"}),
             {},
             {{2, D::BadEscape}, {3, D::BadEscape}, {4, D::BadEscape}, {5, D::BadEscape}}},
        Case{"ControlCharactersInALine",
             Lines({"BEGIN\tL", "NOTE\tone\ntwo", "NOTE\tcarriage\rreturn", "END"}),
             {},
             {{2, D::BadCharacter}, {3, D::BadCharacter}}},
        Case{"UnknownTagsAndWrongFieldCounts",
             Lines({"BEGIN\tL", "begin\tL", "FROB\tx", "COMMIT\tCreateDir", "END\tx", "NOTE", "ERROR\ta\tb\tc",
                    "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"\textra", "END"}),
             {},
             {{2, D::UnknownTag},
              {3, D::UnknownTag},
              {4, D::WrongFields},
              {5, D::WrongFields},
              {6, D::WrongFields},
              {7, D::WrongFields},
              {8, D::WrongFields}}},
        Case{"CommitsThatNameNoOpenAction",
             Lines({"BEGIN\tL", "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "COMMIT\tCreateDir\t\"C:\\Program Files\\Other\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "ACTIONNOTE\tn\tCreateDir\t\"C:\\X\"", "END"}),
             {},
             {{2, D::NoOpenAction}, {3, D::DamagedInside}, {4, D::OtherAction}, {6, D::NoOpenAction}}},
        Case{"LineFeedsWithoutCarriageReturnsEndNoLine",
             "BEGIN\tL\nACTION\tCreateDir\t\"C:\\X\"\nCOMMIT\tCreateDir\t\"C:\\X\"\nEND\n",
             {},
             {{1, D::TruncatedLine}}},
        Case{"Empty", "", {}, {}},
        // Where each change is recorded before it is made, a begun action is undone as far as it
        // got: open or aborted, with its notes.
        Case{"BegunActionsOfAWriteAheadStretch",
             Lines({"BEGIN\tL", kAheadNote, "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ACTIONNOTE\tThe key is new\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "ABORT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"",
                    "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\""}),
             {Ahead(Dir(3, {"The key is new"}), ActionEnd::Aborted), Ahead(Dir(6), ActionEnd::Committed),
              Ahead(Dir(8), ActionEnd::Open)},
             {}},
        Case{"TheNoteHoldsForItsStretchOnly",
             Lines({"BEGIN\tA", kAheadNote, "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "BEGIN\tB",
                    "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"", "END"}),
             {Ahead(Dir(3), ActionEnd::Open)},
             {{5, D::NotCompleted}}},
        Case{"ABegunActionWithADamagedLineIsNotUndone",
             Lines({"BEGIN\tL", kAheadNote, "ACTION\tPrivateFile\t\"C:\\A.DLL\"", "ACTIONNOTE\tNew file %0"}),
             {},
             {{3, D::DamagedInside}, {4, D::BadEscape}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(LogReaderTest, KnowsTheLinesOfEachActionsRecords) {
    LogReading r = ReadInstallLog(Lines({"BEGIN\tL", kAheadNote, "ACTION\tCreateDir\t\"C:\\X\"", "NOTE\tbetween",
                                         "ACTIONNOTE\tn\tCreateDir\t\"C:\\X\"",
                                         "ERROR\tERROR:\tm\tDURING THIS ACTION:\tCreateDir\t\"C:\\X\"",
                                         "COMMIT\tCreateDir\t\"C:\\X\"", "ACTION\tCreateDir\t\"C:\\Y\"", "END"}));
    EXPECT_EQ(r.recordLines, (std::map<size_t, std::vector<size_t>>{{3, {3, 5, 6, 7}}, {8, {8}}}));
}

TEST(LogReaderTest, AnInstallationLogIsEmptyOrBeginsAsOne) {
    for (const char* log : {"", "B", "BEGIN", "BEGIN\t", "BEGIN\tC:\\L\r\nEND\r\n"}) EXPECT_TRUE(IsInstallLog(log)) << log;
    for (const char* log : {"MZ\x90", " BEGIN\tL", "BEGINNING", "begin\tL", "[Setup]\r\n"}) EXPECT_FALSE(IsInstallLog(log)) << log;
}

TEST(LogReaderTest, ShowsALineWithoutItsControlCharactersAndShortened) {
    // The NOTE is added after Lines and has no line end, so it is a truncated line; FROB is an
    // unknown tag. These are the two problems expected.
    LogReading r = ReadInstallLog(Lines({"BEGIN\tL", "FROB\tone\ttwo", "END"}) + "NOTE\t" + std::string(300, 'x'));
    // Ends the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(r.problems.size(), 2u);
    // The tabs between the fields are shown as blanks.
    EXPECT_EQ(r.problems[0].text, "FROB one two");
    // The line has 305 characters: "NOTE", a tab and 300 times x. The first 100 are kept, which
    // are 5 and 95, and the dots follow them.
    EXPECT_EQ(r.problems[1].text, "NOTE " + std::string(95, 'x') + "...");
}

}  // namespace
}  // namespace rigwell::removal
