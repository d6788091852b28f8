// Rigwell's loader against the real RWKIT32.DLL, which sits beside the tests.
#include "system/setup_toolkit_win32.h"

#include "base/run_error.h"
#include "system/program_group.h"
#include "driver.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rigwell {
namespace {

namespace fs = std::filesystem;

// Reads bytes unchanged, so line ends can be compared exactly; a missing file reads as empty.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The directory of the running test program, where the library and the test server are found
// whatever the current directory is.
fs::path HereDir() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

// Each test gets a library object of its own and a directory named after the test, so tests
// running side by side do not share a log. The log file itself is not created here; EnableLogging
// does that.
class Library : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        log = (dir / "RWUNINST.000").string();
    }
    void TearDown() override {
        // A failed assertion can leave logging on, so it is ended before the directory goes.
        library.DisableLogging();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string log;
    SetupToolkitLibrary library;
};

TEST_F(Library, WritesEachRecordAsItIsLogged) {
    ASSERT_EQ(library.EnableLogging(log), 0);
    EXPECT_EQ(ReadAll(log), "BEGIN\t" + log + "\r\n");
    EXPECT_EQ(library.NewAction("CreateDir", "\"C:\\Program Files\\Tamsel\""), 0);
    EXPECT_NE(library.fWithinAction(), 0);
    // On disk at once, so a run killed now leaves it readable.
    EXPECT_EQ(ReadAll(log), "BEGIN\t" + log + "\r\nACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"\r\n");
    // The note and the error below fall inside the open action, so their records repeat its key
    // and data after their own text.
    EXPECT_EQ(library.AddActionNote("copied\tfine"), 0);
    // Text is escaped to keep a record on one line with tabs as separators: "bad 100%\nline" is
    // written as "bad 100%25%0Aline", and the tab in the note above as %09.
    EXPECT_EQ(library.LogError("ERROR:", "DURING THIS ACTION:", "bad 100%\nline"), 0);
    EXPECT_EQ(library.CommitAction(), 0);
    EXPECT_EQ(library.fWithinAction(), 0);
    EXPECT_EQ(library.NewAction("RegValue", "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\X\", \"Path\""), 0);
    EXPECT_EQ(library.AbortAction(), 0);
    // The abort has closed the action, so this record carries neither the "during" text nor an
    // action, unlike the error above.
    EXPECT_EQ(library.LogWarning("WARNING:", "DURING THIS ACTION:", "odd"), 0);
    EXPECT_EQ(library.LogNote("plain\r\nnote"), 0);
    EXPECT_EQ(library.DisableLogging(), 0);
    EXPECT_EQ(ReadAll(log), "BEGIN\t" + log +
                                "\r\n"
                                "ACTION\tCreateDir\t\"C:\\Program Files\\Tamsel\"\r\n"
                                "ACTIONNOTE\tcopied%09fine\tCreateDir\t\"C:\\Program Files\\Tamsel\"\r\n"
                                "ERROR\tERROR:\tbad 100%25%0Aline\tDURING THIS ACTION:\tCreateDir\t\"C:\\Program "
                                "Files\\Tamsel\"\r\n"
                                "COMMIT\tCreateDir\t\"C:\\Program Files\\Tamsel\"\r\n"
                                "ACTION\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\X\", \"Path\"\r\n"
                                "ABORT\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\X\", \"Path\"\r\n"
                                "WARNING\tWARNING:\todd\r\n"
                                "NOTE\tplain%0D%0Anote\r\n"
                                "END\r\n");
}

// The log is held open while logging is enabled; enabled on another file, it lets go of the
// first (which can then go, as the installer deletes the first stage's log) and an open
// action goes on in the second.
TEST_F(Library, EnabledOnAnotherFileItLetsGoOfTheFirst) {
    const std::string second = (dir / "RWUNINST.LOG").string();
    ASSERT_EQ(library.EnableLogging(log), 0);
    ASSERT_EQ(library.NewAction("CreateDir", "\"C:\\A\""), 0);
    ASSERT_EQ(library.EnableLogging(second), 0);
    EXPECT_NE(library.fWithinAction(), 0);
    ASSERT_TRUE(DeleteFileA(log.c_str()));
    // Gone at once, not left waiting for a handle of the library to close.
    HANDLE again = CreateFileA(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
    EXPECT_EQ(library.CommitAction(), 0);
    EXPECT_EQ(library.DisableLogging(), 0);
    EXPECT_EQ(ReadAll(second), "BEGIN\t" + second + "\r\nCOMMIT\tCreateDir\t\"C:\\A\"\r\nEND\r\n");
    // Disabled, it holds no file: the log can be opened alone.
    HANDLE alone = CreateFileA(second.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(alone, INVALID_HANDLE_VALUE);
    if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
}

TEST_F(Library, WritesNothingWhileLoggingIsNotEnabled) {
    // With logging off, each routine returns 0, even a commit or abort without an action, which
    // gives 2 when logging is on.
    auto everyRoutine = [&] {
        EXPECT_EQ(library.NewAction("CreateDir", "\"C:\\A\""), 0);
        EXPECT_EQ(library.fWithinAction(), 0);
        EXPECT_EQ(library.AddActionNote("n"), 0);
        EXPECT_EQ(library.LogError("ERROR:", "DURING THIS ACTION:", "e"), 0);
        EXPECT_EQ(library.LogWarning("WARNING:", "DURING THIS ACTION:", "w"), 0);
        EXPECT_EQ(library.LogNote("n"), 0);
        EXPECT_EQ(library.CommitAction(), 0);
        EXPECT_EQ(library.AbortAction(), 0);
        EXPECT_EQ(library.DisableLogging(), 0);
    };
    // Run once before any log was opened and again after one was closed, since both states must be
    // silent.
    everyRoutine();
    ASSERT_EQ(library.EnableLogging(log), 0);
    ASSERT_EQ(library.DisableLogging(), 0);
    // Taken after the log is closed; any record written by the second round would make the file
    // differ.
    std::string written = ReadAll(log);
    everyRoutine();
    EXPECT_EQ(ReadAll(log), written);
}

TEST_F(Library, RefusesWhatTheActionRulesForbid) {
    EXPECT_EQ(library.EnableLogging(""), 4);
    // The directory "NO" does not exist, so the file cannot be created. That gives 3, while the
    // empty name above gives 4.
    EXPECT_EQ(library.EnableLogging((dir / "NO" / "SUCH.LOG").string()), 3);
    ASSERT_EQ(library.EnableLogging(log), 0);
    // 2 means that no action is open; commit, abort and note all need one.
    EXPECT_EQ(library.CommitAction(), 2);
    EXPECT_EQ(library.AbortAction(), 2);
    EXPECT_EQ(library.AddActionNote("n"), 2);
    EXPECT_EQ(library.NewAction("A", "1"), 0);
    // Actions do not nest: the second is refused with 1 and the first stays open, which is why the
    // commit below succeeds.
    EXPECT_EQ(library.NewAction("B", "2"), 1);
    EXPECT_EQ(library.CommitAction(), 0);
}

TEST(LibraryLoading, AMissingLibraryOrRoutineIsARunTimeErrorOfTheCaller) {
    SetupToolkitLibrary missing("NOSUCH32.DLL");
    try {
        missing.GetWinPlatform();
        // Reached only if the call returned instead of throwing.
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), ERROR_MOD_NOT_FOUND);
    }
    // This library loads but does not export EnableLogging, so the failure comes from the lookup
    // rather than the load.
    SetupToolkitLibrary wrong("rwkit32_test_server.dll");
    try {
        wrong.EnableLogging("x");
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), ERROR_PROC_NOT_FOUND);
    }
}

TEST_F(Library, PlatformPathsSpaceAndMemory) {
    EXPECT_EQ(library.GetWinPlatform(), 1);
    EXPECT_NE(library.fNTWithShell(), 0);

    std::ofstream(dir / "A Long File Name.txt") << "x";
    char shortName[MAX_PATH] = {};
    // The short form is the input, so the long name can come back only if the library really
    // resolves it.
    GetShortPathNameA((dir / "A Long File Name.txt").string().c_str(), shortName, MAX_PATH);
    std::string buffer(300, '\0');
    ASSERT_NE(library.GetLongPathName(shortName, buffer, 300), 0);
    // The buffer keeps its 300 characters, so c_str() is used to cut the path at its null.
    EXPECT_EQ(fs::path(buffer.c_str()).filename().string(), "A Long File Name.txt");
    // Five characters cannot hold the path. That gives 0, as does the file that does not exist
    // below.
    EXPECT_EQ(library.GetLongPathName(shortName, buffer, 5), 0);
    EXPECT_EQ(library.GetLongPathName((dir / "none.txt").string(), buffer, 300), 0);

    EXPECT_GT(library.DISKSPACEFREE(), 0);
    EXPECT_GT(library.AllocUnit(), 0);

    // The sixth byte stays zero and ends the five copied ones, so they can be compared as a
    // string.
    char target[6] = {};
    EXPECT_EQ(library.lmemcpy(target, "bytes", 5), 5);
    EXPECT_STREQ(target, "bytes");
    EXPECT_EQ(library.lmemcpy(target, "x", 0), 0);
}

TEST_F(Library, ShellFolderAndLinkInTheProgramsFolder) {
    const fs::path programs = e2e::ProgramsFolder();
    fs::path group = programs / "Rigwell Test Group";
    // Clears what an interrupted run may have left, so that the folder found below was made by
    // this test.
    fs::remove_all(group);
    EXPECT_NE(library.fCreateShellFolder("Rigwell Test Group"), 0);
    EXPECT_TRUE(fs::is_directory(group));
    // A second product in the same group finds it there.
    EXPECT_NE(library.fCreateShellFolder("Rigwell Test Group"), 0);
    EXPECT_NE(library.fCreateShellLink("Rigwell Test Group", "Tamsel Help", "C:\\windows\\notepad.exe", "a.txt"), 0);
    EXPECT_TRUE(fs::exists(group / "Tamsel Help.lnk"));
    // An empty folder name or caption is refused with 0.
    EXPECT_EQ(library.fCreateShellFolder(""), 0);
    EXPECT_EQ(library.fCreateShellLink("Rigwell Test Group", "", "C:\\windows\\notepad.exe", ""), 0);
    // A file standing where the folder would go is not a folder.
    std::ofstream(programs / "Rigwell Test File") << "x";
    EXPECT_EQ(library.fCreateShellFolder("Rigwell Test File"), 0);
    fs::remove(programs / "Rigwell Test File");
    fs::remove_all(group);
}

// The entries the library makes, and the installer's ShellEntryName that foretells them.
TEST_F(Library, FolderAndLinkNamesStayInTheirPlace) {
    const fs::path root = e2e::ProgramsFolder();
    struct Case {
        const char* folder;
        const char* made;
    };
    // Separators, colons, quotes and the other characters not allowed in names each become "_",
    // and trailing dots and spaces are dropped. A name made only of dots and spaces would vanish
    // that way, so each of its characters becomes "_" instead: " ." gives "__".
    const Case folders[] = {
        {"..\\Rigwell Escape", ".._Rigwell Escape"}, {"C:\\Rigwell Escape", "C__Rigwell Escape"},
        {"..", "__"},
        {".", "_"},
        {"Rigwell/Two\\Levels", "Rigwell_Two_Levels"},
        {"Rigwell \"Quoted\" <Group>?", "Rigwell _Quoted_ _Group__"},
        {"Rigwell Tail. . ", "Rigwell Tail"},
        {" .", "__"},
    };
    for (const Case& c : folders) {
        SCOPED_TRACE(c.folder);
        // The installer's forecast and the library's real folder are held to the same name, so a
        // change to either rule shows up here.
        EXPECT_EQ(ShellEntryName(c.folder), c.made);
        EXPECT_NE(library.fCreateShellFolder(c.folder), 0);
        EXPECT_TRUE(fs::is_directory(root / c.made));
        fs::remove_all(root / c.made);
    }
    struct LinkCase {
        const char* folder;
        const char* caption;
        fs::path made;
    };
    const fs::path group = root / "Rigwell Name Group";
    fs::create_directories(group);
    // The name made from "Rigwell Name Group\\..\\..": the backslashes turn into "_", giving
    // "Rigwell Name Group_.._..", and the last two dots are dropped.
    fs::create_directories(root / "Rigwell Name Group_.._");
    // A group of its own: the tests run side by side in one prefix.
    const LinkCase links[] = {
        {"Rigwell Name Group", "..\\..\\Escape", group / ".._.._Escape.lnk"},
        {"Rigwell Name Group", "..", group / "__.lnk"},
        {"Rigwell Name Group\\..\\..", "Escape", root / "Rigwell Name Group_.._" / "Escape.lnk"},
        {"Rigwell Name Group", "Tamsel Inc. ", group / "Tamsel Inc.lnk"},
        {"Rigwell Name Group", "Tamsel: \"Help\" | more", group / "Tamsel_ _Help_ _ more.lnk"},
    };
    for (const LinkCase& c : links) {
        SCOPED_TRACE(c.caption);
        // The extension is added after the caption has been treated, so "Tamsel Inc. " loses its
        // dot and space first and becomes "Tamsel Inc.lnk".
        EXPECT_EQ(root / ShellEntryName(c.folder) / (ShellEntryName(c.caption) + ".lnk"), c.made);
        EXPECT_NE(library.fCreateShellLink(c.folder, c.caption, "C:\\windows\\notepad.exe", ""), 0);
        EXPECT_TRUE(fs::exists(c.made));
    }
    // Had the dots been followed, both "..\\..\\Escape" inside the group and "Escape" in the
    // group's "\\..\\.." would have landed one level above the programs folder.
    EXPECT_FALSE(fs::exists(root.parent_path() / "Escape.lnk"));
    EXPECT_FALSE(fs::exists(root.parent_path().parent_path() / "Escape.lnk"));
    fs::remove_all(group);
    fs::remove_all(root / "Rigwell Name Group_.._");
}

TEST_F(Library, SelfRegistrationResults) {
    std::string server = (HereDir() / "rwkit32_test_server.dll").string();
    std::string mark = (dir / "mark.txt").string();
    // The test server runs inside this process, so it sees these variables: one names the file to
    // write when it registers, the other makes registration fail.
    SetEnvironmentVariableA("RWKIT32_TEST_MARK", mark.c_str());
    EXPECT_EQ(library.DLLSelfRegister(server), 0);
    EXPECT_EQ(ReadAll(mark), "registered");
    SetEnvironmentVariableA("RWKIT32_TEST_FAIL", "1");
    EXPECT_EQ(library.DLLSelfRegister(server), 5);
    // A null value deletes the variable, so that later tests in this process do not inherit it.
    SetEnvironmentVariableA("RWKIT32_TEST_FAIL", nullptr);
    SetEnvironmentVariableA("RWKIT32_TEST_MARK", nullptr);
    EXPECT_EQ(library.DLLSelfRegister((dir / "none.dll").string()), 3);
    // The file exists, unlike the one above, and the refusal has its own code: 4 rather than 3.
    EXPECT_EQ(library.DLLSelfRegister((HereDir() / "RWKIT32.dll").string()), 4);
}

TEST_F(Library, SyncShellReturnsOnceTheProgramHasEnded) {
    std::string done = (dir / "done.txt").string();
    // Success is -1 and a program that cannot be started gives 0. Reading the file straight
    // afterwards works only because the call waits for the program to end.
    EXPECT_EQ(library.SyncShell("cmd.exe /c echo finished> \"" + done + "\"", 0), -1);
    // Only the word is compared, leaving out the line end that echo adds.
    EXPECT_EQ(ReadAll(done).substr(0, 8), "finished");
    EXPECT_EQ(library.SyncShell((dir / "none.exe").string(), 7), 0);
}

}  // namespace
}  // namespace rigwell
