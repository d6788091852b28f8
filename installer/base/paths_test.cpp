#include "base/paths.h"

#include "base/run_error.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;

struct TextCase {
    std::string in;
    std::string out;
};

TEST(WithBackslash, EndsInExactlyOneBackslash) {
    const TextCase cases[] = {{"C:\\APPS", "C:\\APPS\\"},     {"C:\\APPS  ", "C:\\APPS\\"},
                              {"C:\\APPS\\ ", "C:\\APPS\\ "}, {"C:\\APPS\\", "C:\\APPS\\"},
                              {"", "\\"},                     {"  ", "\\"}};
    for (const auto& c : cases) {
        std::string text = c.in;
        WithBackslash(text);
        EXPECT_EQ(text, c.out) << '"' << c.in << '"';
    }
}

TEST(CutAtNull, KeepsTheTextBeforeTheFirstNul) {
    EXPECT_EQ(CutAtNull(std::string("C:\\WIN\0junk\0", 12)), "C:\\WIN");
    EXPECT_EQ(CutAtNull("whole"), "whole");
    EXPECT_EQ(CutAtNull(std::string("\0x", 2)), "");
}

TEST(IsUncPath, TwoLeadingSeparatorsInAnyMix) {
    for (const char* yes : {"\\\\server\\share", "//server", "\\/x", "/\\x", "\\", "/", ""})
        EXPECT_TRUE(IsUncPath(yes)) << yes;
    for (const char* no : {"C:\\", "\\x\\y", "/x", "server", "x\\\\"}) EXPECT_FALSE(IsUncPath(no)) << no;
}

TEST(UncShareOf, ServerAndShareOfANetworkPath) {
    EXPECT_EQ(UncShareOf("\\\\srv\\share\\dir\\file"), "\\\\srv\\share");
    EXPECT_EQ(UncShareOf("\\\\srv\\share"), "\\\\srv\\share");
    EXPECT_EQ(UncShareOf("//srv\\share/dir"), "//srv\\share/dir");
    EXPECT_EQ(UncShareOf("//srv/share"), std::nullopt);
    EXPECT_EQ(UncShareOf("C:\\dir\\file"), std::nullopt);
}

TEST(FileNamePart, DropsEverythingUpToTheLastSeparator) {
    const TextCase cases[] = {{"C:\\DIR\\FILE.EXT", "FILE.EXT"}, {"C:NAME.EXT", "NAME.EXT"}, {"C:\\DIR\\", ""},
                              {"NAME", "NAME"},                  {"\\\\srv\\share\\a:b", "b"},  {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(FileNamePart(c.in), c.out) << c.in;
}

TEST(FileExtensionOf, TextAfterTheLastDotOfTheName) {
    const TextCase cases[] = {{"C:\\DIR\\FILE.DLL", "DLL"}, {"A.B\\C", ""},     {"A.B/C", ""}, {"NAME.", ""},
                              {"ARCHIVE.TAR.GZ", "GZ"},     {"NOEXT", ""},      {"", ""},      {".hidden", "hidden"}};
    for (const auto& c : cases) EXPECT_EQ(FileExtensionOf(c.in), c.out) << c.in;
}

TEST(ParentDirOf, DirectoryAboveThePath) {
    FakeWorld w;
    w.files.currentDirectory = "C:\\WORK";
    const TextCase cases[] = {{"C:\\DIR\\FILE.DLL", "C:\\DIR"}, {"C:\\DIR\\", "C:\\DIR"}, {"C:\\FILE", "C:"},
                              {"C:/DIR/FILE", "C:\\DIR"},       {"C:\\", "C:"},           {"NAME", "C:\\WORK"},
                              {"", "C:\\WORK"},                 {"DIR\\", "DIR"},         {"\\", ""}};
    for (const auto& c : cases) EXPECT_EQ(ParentDirOf(w.run, c.in), c.out) << c.in;
    w.files.currentDirectory = "D:\\";
    EXPECT_EQ(ParentDirOf(w.run, "NAME"), "D:");
}

struct TokenCase {
    std::string text;
    std::string token;
    bool failed;
    std::string rest;
};

TEST(NextCommandToken, TakesOneArgumentOffTheFront) {
    const TokenCase cases[] = {
        {"  C:\\SRC  C:\\LOG", "C:\\SRC", false, "C:\\LOG"},
        {"\"C:\\My Src\" \"C:\\a log\"", "C:\\My Src", false, "\"C:\\a log\""},
        {"\"C:\\my-src\" more text", "C:\\my-src", false, "more text"},
        {"\"  padded  \"x", "padded", false, "x"},
        {"C:\\my-src x", "C:\\my", false, "-src x"},
        {"-src x", "", true, "-src x"},
        {"/q", "", true, "/q"},
        {"C:\\a\"b\" c", "C:\\a", false, "\"b\" c"},
        {"\"unclosed C:\\x", "", true, "\"unclosed C:\\x"},
        {"\"\" next", "", true, " next"},
        {"\"   \"", "", true, ""},
        {"   ", "", true, ""},
        {"", "", true, ""},
        {"last", "last", false, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        bool failed = !c.failed;
        EXPECT_EQ(NextCommandToken(text, failed), c.token) << c.text;
        EXPECT_EQ(failed, c.failed) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(FileExists, OnlyFilesLessOneTrailingBackslash) {
    FakeWorld w;
    w.files.files = {"C:\\APP\\A.DLL"};
    EXPECT_TRUE(FileExists(w.run, "C:\\APP\\A.DLL"));
    EXPECT_TRUE(FileExists(w.run, "C:\\APP\\A.DLL\\"));
    EXPECT_FALSE(FileExists(w.run, "C:\\APP\\A.DLL\\\\"));
    EXPECT_FALSE(FileExists(w.run, "C:\\APP"));
    EXPECT_FALSE(FileExists(w.run, ""));
}

TEST(DirHasEntries, ListsTheDirectoryWithABackslashAdded) {
    FakeWorld w;
    w.files.directories = {"C:\\APP\\"};
    EXPECT_TRUE(DirHasEntries(w.run, "C:\\APP"));
    EXPECT_TRUE(DirHasEntries(w.run, "C:\\APP\\"));
    EXPECT_FALSE(DirHasEntries(w.run, "C:\\NEW"));
}

// Below a root a directory always lists ".", so it is opened, at a cost that does not grow
// with it; a root, and a path the system would shorten to one, is listed for its names.
TEST(DirHasEntries, OpensADirectoryBelowARootAndListsARoot) {
    struct Case {
        const char* dir;
        const char* opened;  // or nullptr
        const char* listed;  // or nullptr
        bool has;
    };
    const Case cases[] = {
        {"C:\\APP", "C:\\APP\\", nullptr, true},
        {"C:\\APP\\DISK1\\", "C:\\APP\\DISK1\\", nullptr, false},
        {"\\\\SERVER\\SHARE\\DISK1", "\\\\SERVER\\SHARE\\DISK1\\", nullptr, true},
        {"A:", nullptr, "A:\\*.*", true},
        {"B:\\", nullptr, "B:\\*.*", false},  // an empty disk
        {"\\\\SERVER\\SHARE", nullptr, "\\\\SERVER\\SHARE\\*.*", false},
        {"C:\\APP\\..", nullptr, "C:\\APP\\..\\*.*", false},
        {"C:\\APP\\.\\", nullptr, "C:\\APP\\.\\*.*", false},
        {"C:\\APP\\ \\", nullptr, "C:\\APP\\ \\*.*", false},
        {"C:/APP/", nullptr, "C:/APP/\\*.*", false},
        {"DISK1", nullptr, "DISK1\\*.*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        FakeWorld w;
        w.files.existingDirs = {"C:\\", "C:\\APP\\", "\\\\SERVER\\SHARE\\DISK1\\"};
        w.files.directories = {"A:\\"};
        EXPECT_EQ(DirHasEntries(w.run, c.dir), c.has);
        EXPECT_EQ(w.files.opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        EXPECT_EQ(w.files.listedNames, c.listed ? std::vector<std::string>{c.listed} : std::vector<std::string>{});
    }
}

TEST(LongAndShortPaths, ConvertOrRaiseFileNotFound) {
    FakeWorld w;
    w.toolkit.longPaths["C:\\PROGRA~1\\X"] = "C:\\Program Files\\X";
    w.toolkit.longPaths["C:\\GONE"] = "";
    w.system.shortPaths["C:\\Program Files"] = "C:\\PROGRA~1";
    EXPECT_EQ(LongPathOf(w.run, "C:\\PROGRA~1\\X"), "C:\\Program Files\\X");
    EXPECT_EQ(w.toolkit.CallsOf("GetLongPathName"), std::vector<std::string>{"GetLongPathName(C:\\PROGRA~1\\X|300)"});
    EXPECT_EQ(ShortPathOf(w.run, "C:\\Program Files"), "C:\\PROGRA~1");
    for (auto convert : {LongPathOf, ShortPathOf}) {
        try {
            convert(w.run, "C:\\GONE");
            ADD_FAILURE();
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number(), kErrFileNotFound);
        }
    }
}

TEST(SystemDirectories, CutAtTheNulWithABackslash) {
    FakeWorld w;
    EXPECT_EQ(GetWindowsDir(w.run), "C:\\WINDOWS\\");
    EXPECT_EQ(GetSystemDir(w.run), "C:\\WINDOWS\\SYSTEM32\\");
    w.system.windowsDir = "";
    w.system.systemDir = "";
    EXPECT_EQ(GetWindowsDir(w.run), "");
    EXPECT_EQ(GetSystemDir(w.run), "");
}

TEST(FirstFixedDriveRoot, FirstFixedDiskFromAToY) {
    FakeWorld w;
    EXPECT_EQ(FirstFixedDriveRoot(w.run), "C:\\");
    w.system.driveTypes = {{"Z:\\", 3}};
    EXPECT_EQ(FirstFixedDriveRoot(w.run), "C:\\");
    w.system.driveTypes = {{"A:\\", 2}, {"D:\\", 3}, {"E:\\", 3}, {"Z:\\", 3}};
    EXPECT_EQ(FirstFixedDriveRoot(w.run), "D:\\");
    EXPECT_EQ(DriveTypeOf(w.run, 0), 2);
}

TEST(Platform, BitsOfTheLibrarysPlatformMask) {
    struct Case {
        int32_t mask;
        int16_t ntWithShell;
        bool nt, win95, newShell;
    };
    const Case cases[] = {{1, 0, true, false, false}, {1, 1, true, false, true}, {2, 0, false, true, true},
                          {3, 0, true, true, true},   {0, 0, false, false, false}};
    for (const auto& c : cases) {
        FakeWorld w;
        w.toolkit.platform = c.mask;
        w.toolkit.ntWithShell = c.ntWithShell;
        EXPECT_EQ(IsWindowsNT(w.run), c.nt) << c.mask;
        EXPECT_EQ(IsWindows95(w.run), c.win95) << c.mask;
        EXPECT_EQ(HasNewShell(w.run), c.newShell) << c.mask << c.ntWithShell;
    }
}

TEST(SetBusyPointer, CountsNestedRequests) {
    FakeWorld w;
    SetBusyPointer(w.run, 0);
    EXPECT_EQ(w.run.busyCount, 0);
    EXPECT_EQ(w.screen.pointer, kPointerDefault);
    SetBusyPointer(w.run, 11);
    SetBusyPointer(w.run, 11);
    EXPECT_EQ(w.screen.pointer, kPointerHourglass);
    SetBusyPointer(w.run, 0);
    EXPECT_EQ(w.screen.pointer, kPointerHourglass);
    SetBusyPointer(w.run, 3);  // set at once, the count untouched
    EXPECT_EQ(w.screen.pointer, 3);
    EXPECT_EQ(w.run.busyCount, 1);
    SetBusyPointer(w.run, 0);
    EXPECT_EQ(w.screen.pointer, kPointerDefault);
    SetBusyPointer(w.run, 0);
    EXPECT_EQ(w.run.busyCount, 0);
    SetBusyPointer(w.run, 11);
    EXPECT_EQ(w.screen.pointer, kPointerHourglass);
}

TEST(CenterForm, CentredInTheUpperPartOfTheScreenUnderTheHourglass) {
    FakeWorld w;
    w.screen.width = 19200;
    w.screen.height = 15360;  // 85 percent: 13056
    w.screen.loaded[Form::frmWelcome] = {0, 0, 6301, 3601};
    CenterForm(w.run, Form::frmWelcome);
    EXPECT_EQ(w.screen.loaded[Form::frmWelcome].left, 9600 - 3150);
    EXPECT_EQ(w.screen.loaded[Form::frmWelcome].top, 6528 - 1800);
    EXPECT_EQ(w.screen.pointers, (std::vector<int16_t>{kPointerHourglass, kPointerDefault}));
    // Halves round to even before the division: 2.5 twips of width is 2, 3.5 is 4.
    w.screen.width = 1001;
    w.screen.height = 100;
    w.screen.loaded[Form::frmWelcome] = {0, 0, 2.5, 3.5};
    CenterForm(w.run, Form::frmWelcome);
    EXPECT_EQ(w.screen.loaded[Form::frmWelcome].left, 500 - 1);
    EXPECT_EQ(w.screen.loaded[Form::frmWelcome].top, 42 - 2);
}

}  // namespace
}  // namespace rigwell
