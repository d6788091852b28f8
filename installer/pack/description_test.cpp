#include "pack/description.h"

#include <gtest/gtest.h>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::pack {
namespace {

const char kGood[] =
    "; The sample\r\n"
    "[Setup]\r\n"
    "Title = Tamsel Writer\r\n"
    "Publisher = Tamsel Software, Inc.\r\n"
    "AppExe=WRITER.EXE\r\n"
    "DefaultDir=$(ProgramFiles)\\Tamsel Writer\r\n"
    "ForceUseDefDir=1\r\n"
    "DiskSize=1440K\r\n"
    "\r\n"
    "[files]\r\n"
    "WRITER.EXE = $(AppPath)\r\n"
    "help\\*.hlp = $(AppPath)Help, nosplit\r\n"
    "TOOLS.DLL = $(WinSysPath), system, register=$(DLLSELFREGISTER)\r\n"
    "COMMON.DLL = $(CommonFiles), Shared, register=$(dllselfregister)\r\n"
    "WRITER.REG = $(AppPath), register=WRITER.REG\r\n"
    "readme.txt = Docs, as=Read Me.txt\r\n"
    "MAIL.VBR = $(AppPath), register=$(REMOTE)\r\n"
    "[Remote]\r\n"
    "MAIL.VBR = , ncacn_ip_tcp , 2\r\n"
    "[Protocols]\r\n"
    "ncacn_ip_tcp = TCP/IP, the Internet's\r\n";

TEST(ParseDescription, ReadsEverySectionWithTheLinesOfItsRules) {
    Description d = ParseDescription(kGood, "writer.rwp");
    EXPECT_EQ(d.title, "Tamsel Writer");
    EXPECT_EQ(d.publisher, "Tamsel Software, Inc.");
    EXPECT_EQ(d.appExe, "WRITER.EXE");
    EXPECT_EQ(d.appExeLine, 5);
    EXPECT_EQ(d.defaultDir, "$(ProgramFiles)\\Tamsel Writer");
    EXPECT_TRUE(d.forceDefaultDir);
    EXPECT_EQ(d.diskSize, 1440 * 1024);
    EXPECT_EQ(d.diskUnit, 512);
    ASSERT_EQ(d.files.size(), 7u);
    EXPECT_EQ(d.files[0].line, 11);
    EXPECT_EQ(d.files[1].pattern, "help\\*.hlp");
    EXPECT_EQ(d.files[1].destDir, "$(AppPath)Help");
    EXPECT_TRUE(d.files[1].noSplit);
    // A system file's directory is the one that marks it so.
    EXPECT_EQ(d.files[2].destDir, "$(WinSysPathSysFile)");
    EXPECT_TRUE(d.files[2].system);
    EXPECT_EQ(d.files[2].registration, "$(DLLSELFREGISTER)");
    EXPECT_TRUE(d.files[3].shared);
    EXPECT_EQ(d.files[3].registration, "$(dllselfregister)");
    EXPECT_EQ(d.files[4].registration, "WRITER.REG");
    EXPECT_EQ(d.files[5].destDir, "Docs");
    EXPECT_EQ(d.files[5].as, "Read Me.txt");
    EXPECT_EQ(d.files[6].registration, "$(REMOTE)");
    ASSERT_EQ(d.remotes.size(), 1u);
    EXPECT_EQ(d.remotes[0].address, "");
    EXPECT_EQ(d.remotes[0].protocol, "ncacn_ip_tcp");
    EXPECT_EQ(d.remotes[0].level, 2);
    ASSERT_EQ(d.protocols.size(), 1u);
    EXPECT_EQ(d.protocols[0].friendlyName, "TCP/IP, the Internet's");
}

TEST(ParseDescription, AFaultNamesTheFileAndTheLine) {
    const std::string setup = "[Setup]\nTitle=T\n[Files]\nA.EXE=$(AppPath)\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"Title=T\n", "x.rwp(1): the line comes before any section"},
        {"[Setup]\nTitel=T\n", "x.rwp(2): RWPACK knows no key \"Titel\" in [Setup]; it knows Title, Publisher, "
                               "AppExe, DefaultDir, AppPath, ForceUseDefDir, DiskSize and DiskUnit"},
        {"[Setup]\nTitle=T\nTITLE=U\n", "x.rwp(3): the key Title comes twice"},
        {"[Setup]\nTitle=T\n[Program]\n", "x.rwp(3): RWPACK knows no section [Program]; it knows [Setup], [Files], "
                                          "[Remote] and [Protocols]"},
        {"[Setup]\nTitle=T\n[Files\n", "x.rwp(3): a section's name ends with \"]\""},
        {"[Setup]\nTitle\n", "x.rwp(2): a line of a section is \"key = value\""},
        {"[Setup]\nDiskSize=1.44M\n", "x.rwp(2): DiskSize is a number of bytes, with K or M after it for KiB or MiB"},
        {"[Setup]\nForceUseDefDir=yes\n", "x.rwp(2): ForceUseDefDir is 0 or 1"},
        {"[Setup]\nAppExe=A?.EXE\n", "x.rwp(2): AppExe \"A?.EXE\" cannot be a file name: it holds the character ?"},
        {"[Setup]\nDefaultDir=$(AppDir)\\X\n", "x.rwp(2): DefaultDir \"$(AppDir)\\X\" begins with $(AppDir), which is "
                                               "no macro Rigwell knows"},
        {"[Setup]\nDefaultDir=$(AppPath)X\n", "x.rwp(2): DefaultDir cannot begin with $(AppPath), which it sets"},
        {"[Setup]\nTitle=" + std::string(255, 't') + "\n", "x.rwp(2): Title is longer than the 254 characters Rigwell reads"},
        {setup + "B.DLL=\n", "x.rwp(5): the files of \"B.DLL\" have no destination directory"},
        {setup + "B.DLL=C:\\A|B\n", "x.rwp(5): the destination \"C:\\A|B\" holds the folder \"A|B\", which cannot be "
                                    "one: it holds the character |"},
        {setup + "B.DLL=\\\\server\\share\n", "x.rwp(5): the destination \"\\\\server\\share\" is a network path, "
                                              "which Rigwell does not install to"},
        {setup + "B.DLL=$(AppPath), private\n", "x.rwp(5): \"private\" is not a file option; the options are shared, "
                                                "system, nosplit, register=... and as=..."},
        {setup + "B.DLL=$(AppPath), system\n", "x.rwp(5): a system file goes into $(WinSysPath)"},
        {setup + "B.DLL=$(WinSysPath), system, shared\n", "x.rwp(5): a system file cannot be shared too"},
        {setup + "B.DLL=$(AppPath), register=$(SELFREG)\n", "x.rwp(5): register=$(SELFREG) is none of "
                                                            "$(DLLSELFREGISTER), $(EXESELFREGISTER), $(REMOTE) or a file name"},
        {setup + "*.DLL=$(AppPath), as=B.DLL\n", "x.rwp(5): as= gives one file another name; \"*.DLL\" can match several"},
        {setup + "B.DLL=$(AppPath), as=CON\n", "x.rwp(5): \"CON\" cannot be a file name on the target: it is the name "
                                               "of a device"},
        {setup + "[Remote]\nB.VBR=a,b\n", "x.rwp(6): a remote line is \"name = network address, protocol sequence, "
                                          "level\""},
        {setup + "[Remote]\nB.VBR=a,b,7\n", "x.rwp(6): the authentication level is one digit, 0 to 6"},
        {setup + "[Protocols]\nncacn_ip_tcp=\n", "x.rwp(6): the protocol ncacn_ip_tcp has no name to show"},
        {"[Files]\nA.EXE=$(AppPath)\n", "x.rwp: the description has no Title in [Setup]"},
        {"[Setup]\nTitle=T\n", "x.rwp: the description lists no files in [Files]"},
    };
    for (const auto& c : cases) {
        try {
            ParseDescription(c.text, "x.rwp");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PackError& e) {
            EXPECT_EQ(e.Text(), c.message) << c.text;
        }
    }
}

TEST(MatchesPattern, StarsAndQuestionMarksIgnoringCase) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Postvane.exe", "*.EXE", true},     {"Postvane.exe", "POSTVANE.EXE", true}, {"Postvane.exe", "*.ex", false},
        {"README", "*.*", true},             {"README", "*.", false},                {"a.b.c", "*.c", true},
        {"abc", "a?c", true},                {"ac", "a?c", false},                   {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},           {"", "*", true},                        {"x", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

}  // namespace
}  // namespace rigwell::pack
