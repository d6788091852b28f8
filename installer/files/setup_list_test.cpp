#include "files/setup_list.h"

#include "base/messages.h"
#include "base/run_error.h"
#include "rigwell_fakes.h"
#include "system/registry.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeRegistry;
using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

const std::string kList = "C:\\WINDOWS\\SETUP.LST";

// A machine with the installer's directories settled and a files section to fill.
struct Listed : FakeWorld {
    Listed() {
        StartedUp();
        run.g.DestinationDir = "C:\\APP\\";
        registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["ProgramFilesDir"] =
            FakeRegistry::Text("C:\\Program Files");
    }
    void Lines(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            profile.keys[{kList, "Files", "File" + std::to_string(i + 1)}] = lines[i];
    }
    // Parses line n: "valid", "end", "invalid" (with its message and exit code 5), "last line
    // invalid" (the message names line n - 1) or "error N".
    std::string Parse(int n, FileLineInfo& info) {
        try {
            auto ended = Ends([&] { valid = ParseFileLine(run, "Files", n, info, pass); });
            if (ended && *ended == kExitFailure && RefusedLine(n)) return "invalid";
            if (ended && *ended == kExitFailure && n > 1 && RefusedLine(n - 1)) return "last line invalid";
            if (ended) return "ended " + std::to_string(*ended);
            return valid ? "valid" : "end";
        } catch (const RunError& e) {
            return "error " + std::to_string(e.Number());
        }
    }
    bool RefusedLine(int n) {
        std::string value = profile.keys[{kList, "Files", "File" + std::to_string(n)}];
        const Shown refused{kList + "\n\nInvalid line in setup information file!\n\nSection:  Files\n" + value, 16,
                            "Tamsel Writer Setup"};
        return std::find(dialogue.shown.begin(), dialogue.shown.end(), refused) != dialogue.shown.end();
    }
    bool valid = false;
    LinePass pass;
};

struct LineCase {
    std::string line;
    std::string outcome;
};

TEST(ParseFileLine, EveryKindOfInvalidLineIsRefusedWithItsMessage) {
    const LineCase cases[] = {
        {"1,,SETUP.EXE,SETUP.EXE,$(AppPath),,,1/1/95,1024,1.2.3.4", "valid"},
        {"0,,A,A,$(AppPath),,,1/1/95,1", "invalid"},            // disk 0
        {"ab,,A,A,$(AppPath),,,1/1/95,1", "invalid"},           // letters read as 0
        {"-1,,A,A,$(AppPath),,,1/1/95,1", "invalid"},
        {"1, ,A,A,$(AppPath),,,1/1/95,1", "valid"},             // a blank marks a split piece
        {"1,A,A,$(AppPath),,,1/1/95,1", "invalid"},             // a field short: "1/1/95" is no shared mark
        {"1,SETUP.EXE", "invalid"},                             // no second comma
        {"1,,,A,$(AppPath),,,1/1/95,1", "invalid"},             // no source name
        {"1,,  ,A,$(AppPath),,,1/1/95,1", "invalid"},
        {"1,,\\\\SERVER\\A,A,$(AppPath),,,1/1/95,1", "invalid"},
        {"1,,A,//B,$(AppPath),,,1/1/95,1", "invalid"},
        {"1,,\"A\" x,A,$(AppPath),,,1/1/95,1", "invalid"},      // text after the closing quote
        {"1,,\"A,A,$(AppPath),,,1/1/95,1", "invalid"},          // unclosed
        {"1,,A,\"\",$(AppPath),,,1/1/95,1", "invalid"},
        {"1,,A,B", "invalid"},                                  // a piece with no split open
        {"1,,A,B,", "invalid"},                                 // no comma after the directory
        {"1,,A,B,$(AppPath)", "invalid"},
        {"1,,A,B,$(AppPath),", "invalid"},                      // nor after the registration
        {"1,,A,B,$(AppPath),,", "invalid"},
        {"1,,A,B,$(AppPath),,,1/1/95", "invalid"},              // nor after the date
        {"1,,A,B,$(WinSysPathSysFile),,$(Shared),1/1/95,1", "invalid"},
        {"1,,A,B,$(WinPath),,$(shared),1/1/95,1", "valid"},
        {"1,,A,B,$(WinPath),, $(Shared),1/1/95,1", "invalid"},
        {"1,,A,B,$(WinPath),,yes,1/1/95,1", "invalid"},
        {"1,,A,B,$(AppPath),,,13/1/95,1", "invalid"},
        {"1,,A,B,$(AppPath),,,,1", "invalid"},
        {"1,,A,B,$(AppPath),,,1/1/95,-1", "invalid"},
        {"1,,A,B,Q:\\APP,,,1/1/95,1", "invalid"},               // a drive that is not ready
        {"1,,A,B,\\\\SERVER\\SHARE\\APP,,,1/1/95,1", "invalid"}, // a network path
        {"1,,A,B,C:,,,1/1/95,1", "invalid"},                    // no directory after all
        // Run-time errors, for the disk-space pass to report.
        {"SETUP.EXE", "error 5"},
        {"99999,,A,B,$(AppPath),,,1/1/95,1", "error 6"},
        {"1,,A,B,$(AppPath),,,1/1/95,3000000000", "error 6"},
        {"1,,A,B,$(AppPath),,,1995-07-04,1", "error 13"},
        {"1,,A,B,$(AppPath),,,Jan 5 1995,1", "error 13"},
        // The list ends at an empty value.
        {"    ", "end"},
    };
    for (const auto& c : cases) {
        Listed w;
        // With the share marked ready, the network row can only be refused for being a network
        // path and not for a drive that is not ready.
        w.files.readyDrives.insert("\\\\SERVER\\SHARE");
        w.Lines({c.line});
        FileLineInfo info;
        EXPECT_EQ(w.Parse(1, info), c.outcome) << c.line;
    }
}

TEST(ParseFileLine, FillsTheRecordFromAValidLine) {
    Listed w;
    w.Lines({
        "1,,SETUP.EXE,SETUP.EXE,$(AppPath),,,1/2/95,1024,1.2.3.4",
        "3, ,  \"A,B.DLL\" ,  C D.DLL  ,$(WinSysPathSysFile),$(DLLSELFREGISTER) ,,12/31/99,0,4.5",
        "2,,X.HLP,Y.HLP,$(AppPath)Help,,$(Shared),7/4/1996,",
        "2,,X.HLP,Y.HLP,$(AppPath)\\Help,,,7/4/1996,7,",
        "2,,X.HLP,Y.HLP,Help,  reg file.reg ,,7/4/1996,7,40000.1",
        "2,,X.HLP,Y.HLP,$(Nothing)\\Sub,,,7/4/1996,7",
    });
    struct Expect {
        int16_t disk;
        bool split;
        std::string source, dest, dir, registration;
        bool shared, system;
        CalendarDate date;
        int32_t size;
        VersionParts version;
    };
    const Expect expected[] = {
        {1, false, "SETUP.EXE", "SETUP.EXE", "C:\\APP\\", "", false, false, {1995, 1, 2}, 1024, {1, 2, 3, 4}},
        {3, true, "A,B.DLL", "C D.DLL", "C:\\WINDOWS\\SYSTEM32\\", "$(DLLSELFREGISTER) ", false, true,
         {1999, 12, 31}, 0, {4, 5, 0, 0}},
        {2, false, "X.HLP", "Y.HLP", "C:\\APP\\Help\\", "", true, false, {1996, 7, 4}, 0, {kNoVersion, 5, 0, 0}},
        {2, false, "X.HLP", "Y.HLP", "C:\\APP\\Help\\", "", false, false, {1996, 7, 4}, 7, {0, 0, 0, 0}},
        {2, false, "X.HLP", "Y.HLP", "C:\\APP\\Help\\", "  reg file.reg ", false, false, {1996, 7, 4}, 7,
         {0, 0, 0, 0}},
        {2, false, "X.HLP", "Y.HLP", "C:\\APP\\$(Nothing)\\Sub\\", "", false, false, {1996, 7, 4}, 7,
         {kNoVersion, 0, 0, 0}},
    };
    FileLineInfo info;  // kept from line to line, as the passes keep it
    for (int n = 1; n <= 6; ++n) {
        // A split line must be closed by the next: the second line opens one that nothing closes.
        w.pass.SplitDestName.clear();
        ASSERT_EQ(w.Parse(n, info), "valid") << n;
        const Expect& e = expected[n - 1];
        EXPECT_EQ(info.DiskNumber, e.disk) << n;
        EXPECT_EQ(info.IsSplit, e.split) << n;
        EXPECT_EQ(info.SourceName, e.source) << n;
        EXPECT_EQ(info.DestName, e.dest) << n;
        EXPECT_EQ(info.DestDir, e.dir) << n;
        EXPECT_EQ(info.Registration, e.registration) << n;
        EXPECT_EQ(info.IsShared, e.shared) << n;
        EXPECT_EQ(info.IsSystemFile, e.system) << n;
        EXPECT_EQ(info.FileDate, e.date) << n;
        EXPECT_EQ(info.FileSize, e.size) << n;
        EXPECT_EQ(PartsOf(info.Version), e.version) << n;
    }
}

TEST(ParseFileLine, TheDirectoryFieldLosesItsTrailingBlanksBeforeItIsExpanded) {
    struct Case {
        std::string dir;
        std::string expanded;
    };
    const Case cases[] = {
        {"$(AppPath) ", "C:\\APP\\"},
        {"$(AppPath)\\Help   ", "C:\\APP\\Help\\"},
        {"Help ", "C:\\APP\\Help\\"},
        {"D:\\ ", "D:\\"},
        {"C:\\My App ", "C:\\My App\\"},  // a blank inside stays
    };
    for (const auto& c : cases) {
        Listed w;
        // Whatever the parse of the directory makes of the blanks that end it.
        w.files.parseKeepsEndBlanks = true;
        w.files.readyDrives.insert("D:");
        w.Lines({"1,,A.EXE,A.EXE," + c.dir + ",,,1/1/95,1"});
        FileLineInfo info;
        ASSERT_EQ(w.Parse(1, info), "valid") << c.dir;
        EXPECT_EQ(info.DestDir, c.expanded) << c.dir;
    }
}

TEST(ParseFileLine, SplitFilesAreAFullLineAndShortPiecesOfTheSameFile) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> outcomes;
    };
    const std::string first = "1,x,BIG.1,BIG.DLL,$(AppPath),,,1/1/95,5000";
    const Case cases[] = {
        {{first, "2,x,BIG.2,BIG.DLL", "3,,BIG.3,big.dll", "3,,NEXT.DLL,NEXT.DLL"}, {"valid", "valid", "valid", "invalid"}},
        {{first, "2,,BIG.2,OTHER.DLL"}, {"valid", "invalid"}},
        {{first, "2,x,BIG.2,OTHER.DLL"}, {"valid", "invalid"}},
        {{first, "2,,OTHER.DLL,OTHER.DLL,$(AppPath),,,1/1/95,1"}, {"valid", "invalid"}},
        {{first, "2,,BIG.2,BIG.DLL", "3,,NEXT.DLL,NEXT.DLL,$(AppPath),,,1/1/95,1"}, {"valid", "valid", "valid", "end"}},
        {{"1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,1", "2,,A.2,A.DLL"}, {"valid", "invalid"}},
        // A list may not end inside a split file: its last line is refused when the end is read.
        {{first}, {"valid", "last line invalid"}},
        {{first, "2,x,BIG.2,BIG.DLL"}, {"valid", "valid", "last line invalid"}},
        {{"1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,1", first}, {"valid", "valid", "last line invalid"}},
        {{first, "2,,BIG.2,BIG.DLL"}, {"valid", "valid", "end"}},
    };
    for (const auto& c : cases) {
        Listed w;
        w.Lines(c.lines);
        FileLineInfo info;
        std::vector<std::string> outcomes;
        // Goes one line past the list, because a split file left open is reported only when the
        // end is read.
        for (int n = 1; n <= static_cast<int>(c.lines.size()) + 1; ++n) {
            outcomes.push_back(w.Parse(n, info));
            if (outcomes.back() != "valid") break;
            if (n > 1 && c.lines[n - 1].size() < 20) {
                EXPECT_EQ(info.DestDir, "") << "a piece has no directory";
            }
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.lines.back();
    }
}

TEST(ParseFileLine, EachPassKeepsItsOwnSplitFile) {
    // One pass has read into a split file when another starts.
    Listed w;
    w.Lines({"1,x,BIG.1,BIG.DLL,$(AppPath),,,1/1/95,5000", "2,,BIG.2,BIG.DLL"});
    FileLineInfo info;
    LinePass earlier;
    EXPECT_TRUE(ParseFileLine(w.run, "Files", 1, info, earlier));
    EXPECT_EQ(earlier.SplitDestName, "BIG.DLL");
    EXPECT_EQ(w.Parse(2, info), "invalid") << "no split open in this pass";
    Listed again;
    again.Lines({"1,x,BIG.1,BIG.DLL,$(AppPath),,,1/1/95,5000", "2,,BIG.2,BIG.DLL"});
    EXPECT_TRUE(ParseFileLine(again.run, "Files", 1, info, earlier = {}));
    EXPECT_TRUE(ParseFileLine(again.run, "Files", 2, info, earlier));
    EXPECT_EQ(earlier.SplitDestName, "");
}

TEST(NextFileField, QuotedOrUpToTheCommaAndTrimmed) {
    struct Case {
        std::string line;
        size_t from;
        std::string field;
        size_t to;
        bool failed;
    };
    // `to` is the index of the comma that ends the field, or the length when there is none. In the
    // row read from 2, the quotes stand at 2 and 6, the comma at 4 belongs to the name, the blanks
    // at 7 and 8 are skipped and the field ends at 9.
    const Case cases[] = {
        {"A.DLL,B", 0, "A.DLL", 5, false},
        {"  A B  ,B", 0, "A B", 7, false},
        {"A.DLL", 0, "A.DLL", 5, false},
        {"x,\"A,B\"  ,C", 2, "A,B", 9, false},
        {"\" A \"", 0, "A", 5, false},
        {"\"A\" B,C", 0, "", 0, true},
        {"\"A,B", 0, "", 0, true},
        {"\"  \",B", 0, "", 0, true},
        {",B", 0, "", 0, false},
        {"A", 1, "", 1, true},
        {"A", 7, "", 1, true},  // past the end
    };
    for (const auto& c : cases) {
        size_t position = c.from;
        // Starting from the opposite of the row's flag shows that the function also clears it on
        // success.
        bool failed = !c.failed;
        std::string field = NextFileField(c.line, position, failed);
        EXPECT_EQ(field, c.field) << c.line;
        EXPECT_EQ(failed, c.failed || c.field.empty()) << c.line;
        if (!c.failed && !c.field.empty()) {
            EXPECT_EQ(position, c.to) << c.line;
        }
    }
}

// A part may have blanks around it or a &H prefix, so &H10 is 16, and an empty part is 0. A part
// outside -32768 to 32767 clears the parts before it too.
TEST(ParseVersionText, FourPartsAtTheDots) {
    struct Case {
        std::string text;
        VersionParts parts;
    };
    const Case cases[] = {
        {"7", {7, 0, 0, 0}},
        {"1.2", {1, 2, 0, 0}},
        {"1.2.3", {1, 2, 3, 0}},
        {"1.2.3.4", {1, 2, 3, 4}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {" 4 . 0 . 2 . 11 ", {4, 0, 2, 11}},
        {"", {0, 0, 0, 0}},
        {"1..3", {1, 0, 3, 0}},
        {"1.2.32768", {0, 0, 0, 0}},  // a part too large spoils them all
        {"1.2.3.1e999", {0, 0, 0, 0}},
        {"-1.2", {-1, 2, 0, 0}},
        {"1.2.3.4.99999", {1, 2, 3, 4}},  // past the fourth dot nothing is read
        {"&H10.2", {16, 2, 0, 0}},
        {"32767.-32768.32767.-32768", {32767, -32768, 32767, -32768}},  // the parts' limits
        {"-32769.2.3.4", {0, 0, 0, 0}},
        {"1.32768", {0, 0, 0, 0}},
        {"1.2.3.32768", {0, 0, 0, 0}},
        {"1.2.", {1, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        VersionInfo version;
        version.Signature = 0xFEEF04BD;
        ParseVersionText(c.text, version);
        EXPECT_EQ(PartsOf(version), c.parts) << c.text;
        EXPECT_EQ(version.Signature, 0xFEEF04BDu) << "only the file version is written";
    }
    VersionInfo version;
    // Each 32-bit half packs two signed parts, the first in the high word: -1 is FFFF and -2 is
    // FFFE, giving FFFFFFFE.
    ParseVersionText("-1.-2.3.4", version);
    EXPECT_EQ(version.FileVersionMS, 0xFFFFFFFEu);
    EXPECT_EQ(version.FileVersionLS, 0x00030004u);
}

// The inserted directory ends in a backslash, so one backslash after the macro is dropped and
// $(AppPath)\Sub equals $(AppPath)Sub. An unknown or unclosed macro counts as relative text, while
// a drive letter with its colon or a leading backslash leaves the text unchanged.
TEST(ExpandDestMacro, EachMacroItsDirectoryAndRelativeTextsBelowTheDestination) {
    struct Case {
        std::string text;
        std::string expanded;
    };
    const Case cases[] = {
        {"$(AppPath)", "C:\\APP\\"},
        {"$(AppPath)Sub", "C:\\APP\\Sub"},
        {"$(AppPath)\\Sub", "C:\\APP\\Sub"},
        {"$(apppath)\\\\Sub", "C:\\APP\\\\Sub"},  // one backslash only is dropped
        {"$(WinPath)", "C:\\WINDOWS\\"},
        {"$(WinSysPath)X", "C:\\WINDOWS\\SYSTEM32\\X"},
        {"$(WinSysPathSysFile)", "C:\\WINDOWS\\SYSTEM32\\"},
        {"$(ProgramFiles)\\Tamsel", "C:\\Program Files\\Tamsel"},
        {"$(CommonFiles)", "C:\\Program Files\\Common Files\\"},
        {"$(CommonFilesSys)", "C:\\Program Files\\Common Files\\System\\"},
        {"$(MSDAOPath)", "C:\\Program Files\\Common Files\\Microsoft Shared\\DAO\\"},
        {"$(Other)\\Sub", "C:\\APP\\$(Other)\\Sub"},
        {"$(AppPath", "C:\\APP\\$(AppPath"},
        {"Sub\\Dir", "C:\\APP\\Sub\\Dir"},
        {"", "C:\\APP\\"},
        {"D:\\DATA", "D:\\DATA"},
        {"D:DATA", "D:DATA"},
        {"\\DATA", "\\DATA"},
    };
    for (const auto& c : cases) {
        Listed w;
        w.registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["CommonFilesDir"] =
            FakeRegistry::Text("C:\\Program Files\\Common Files");
        EXPECT_EQ(ExpandDestMacro(w.run, c.text), c.expanded) << c.text;
        EXPECT_TRUE(w.registry.handles.empty()) << "keys are closed after use";
    }
}

TEST(ExpandDestMacro, FallBacksWithoutTheRegistryOrTheNewShell) {
    struct Case {
        bool newShell;
        std::string text;
        std::string expanded;
    };
    const Case cases[] = {
        {true, "$(ProgramFiles)", "D:\\"},  // the first fixed drive when the value is missing
        {false, "$(ProgramFiles)", "D:\\"},
        {true, "$(CommonFiles)", "C:\\WINDOWS\\"},
        {true, "$(CommonFilesSys)", "C:\\WINDOWS\\SYSTEM32\\"},
        {false, "$(MSDAOPath)", "C:\\WINDOWS\\MSAPPS\\DAO\\"},
    };
    for (const auto& c : cases) {
        Listed w;
        // Drops the ProgramFilesDir that Listed wrote, so the fallbacks have to answer. Both
        // drives below are fixed ones, and the first, D:\, is taken.
        w.registry.keys.clear();
        w.system.driveTypes = {{"D:\\", 3}, {"E:\\", 3}};
        w.toolkit.ntWithShell = c.newShell ? 1 : 0;
        EXPECT_EQ(ExpandDestMacro(w.run, c.text), c.expanded) << c.text;
    }
    // Without a destination the macro yields "?\" in place of a directory, while a relative text
    // gets nothing put before it.
    Listed empty;
    empty.run.g.DestinationDir = "";
    EXPECT_EQ(ExpandDestMacro(empty.run, "$(AppPath)Sub"), "?\\Sub");
    EXPECT_EQ(ExpandDestMacro(empty.run, "Sub"), "Sub");
}

}  // namespace
}  // namespace rigwell
