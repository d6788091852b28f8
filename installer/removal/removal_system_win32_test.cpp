// The removal utility's Win32 side against real files, the registry, processes, the test
// server's DllUnregisterServer, and a log written by the real RWKIT32.DLL.
#include "removal/removal_system_win32.h"

#include "removal/log_reader.h"
#include "removal/undo_plan.h"
#include "system/setup_toolkit_win32.h"

#include <gtest/gtest.h>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rigwell::removal {
namespace {

namespace fs = std::filesystem;

// The directory of the test program itself, where the libraries used below are expected, whatever
// the current directory is.
fs::path HereDir() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

// Binary mode keeps the line ends as they are. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes the file at the end of the statement, so the test's own handle does
// not stand in the way of a deletion that follows.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Gives a test an empty directory named after it and a registry path with the process id in it, so
// that tests running side by side in separate processes do not disturb each other.
class RealMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // The comma and the space in the name make the tests work with paths that are awkward to
        // quote and to split.
        dir = fs::temp_directory_path() / ("Removal, " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Just the name is set here; a test that needs the key creates it with MakeKey.
        key = "HKEY_CURRENT_USER\\Software\\RigwellRemovalTest\\" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a file still held at the end does not
        // fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        // Only this process's key: the other tests of the fixture may be running beside it.
        RegDeleteTreeA(HKEY_CURRENT_USER, key.substr(std::string("HKEY_CURRENT_USER\\").size()).c_str());
    }
    // Expects a path below HKEY_CURRENT_USER, whose prefix is cut off by its length. Missing keys
    // on the way are created too: "Full\Sub" also makes "Full".
    void MakeKey(const std::string& path) {
        HKEY made;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.substr(std::string("HKEY_CURRENT_USER\\").size()).c_str(), 0,
                                  nullptr, 0, KEY_WRITE, nullptr, &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
    }
    fs::path dir;
    std::string key;
    Win32RemovalSystem system;
};

TEST_F(RealMachine, FilesAndDirectories) {
    const std::string file = (dir / "A File, 1.DLL").string();
    Write(file, "x");
    EXPECT_EQ(system.RemoveFile(file), Result{});
    EXPECT_EQ(system.RemoveFile(file).outcome, Outcome::Missing);
    // Here the directory is missing as well, which Windows reports with a different code than a
    // missing file; both have to give Missing.
    EXPECT_EQ(system.RemoveFile((dir / "None" / "X.DLL").string()).outcome, Outcome::Missing);

    // A read-only file of the installation goes too.
    Write(file, "x");
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(system.RemoveFile(file), Result{});

    // Held open by a program that lets nobody delete it.
    Write(file, "x");
    // The handle shares reading but not deletion, so DeleteFileA fails with a sharing violation
    // until it is closed.
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(system.RemoveFile(file).outcome, Outcome::InUse);
    CloseHandle(held);
    EXPECT_EQ(system.RemoveFile(file), Result{});

    const std::string sub = (dir / "Sub Dir").string();
    fs::create_directories(sub);
    Write(dir / "Sub Dir" / "keep.txt", "x");
    std::vector<std::string> names;
    EXPECT_EQ(system.ListDirectory(sub, names), Result{});
    EXPECT_EQ(names, std::vector<std::string>{"keep.txt"});
    // The directory and its file must survive the refusal; the file is removed separately below.
    EXPECT_EQ(system.RemoveEmptyDirectory(sub).outcome, Outcome::NotEmpty);
    fs::remove(dir / "Sub Dir" / "keep.txt");
    EXPECT_EQ(system.ListDirectory(sub, names), Result{});
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(system.RemoveEmptyDirectory(sub), Result{});
    EXPECT_EQ(system.RemoveEmptyDirectory(sub).outcome, Outcome::Missing);
    EXPECT_EQ(system.ListDirectory(sub, names).outcome, Outcome::Missing);

    std::string bytes, error;
    // The file was deleted above, so opening it fails and the text is filled in.
    EXPECT_FALSE(system.ReadFile(file, bytes, error));
    EXPECT_EQ(error, "File not found.");
    // The length is given because the text holds a zero byte, at which the literal would otherwise
    // end. The zero and the "\r\n" show that nothing is translated or cut short.
    Write(file, std::string("a\0b\r\n", 5));
    EXPECT_TRUE(system.ReadFile(file, bytes, error));
    EXPECT_EQ(bytes, std::string("a\0b\r\n", 5));

    EXPECT_FALSE(system.ProgramsFolder().empty());
    EXPECT_TRUE(fs::is_directory(system.ProgramsFolder()));
    char shortPath[MAX_PATH] = {};
    GetShortPathNameA(file.c_str(), shortPath, MAX_PATH);
    // Where the volume keeps no short names, GetShortPathNameA gives the long path and the
    // comparison still holds.
    EXPECT_EQ(system.LongPath(shortPath), file);
    EXPECT_EQ(system.LongPath("C:\\No Such\\File.DLL"), "C:\\No Such\\File.DLL");
}

TEST_F(RealMachine, KeysAndValues) {
    MakeKey(key + "\\Empty");
    MakeKey(key + "\\Full\\Sub");
    EXPECT_EQ(system.SetNumber(key + "\\Full", "C:\\Common Files\\S.DLL", 2), Result{});
    // Written in other letters than it was stored: the registry ignores case in value names.
    auto value = system.QueryValue(key + "\\Full", "c:\\common files\\s.dll");
    ASSERT_TRUE(value);
    // The number 2 as its four bytes, lowest first.
    EXPECT_EQ(*value, (RemovalSystem::Value{REG_DWORD, std::string("\2\0\0\0", 4)}));
    EXPECT_FALSE(system.QueryValue(key + "\\Full", "Other"));
    EXPECT_EQ(system.Subkeys(key), (std::vector<std::string>{"Empty", "Full"}));

    // `withValues` covers values alone; the subkey "Sub" still stops the deletion.
    EXPECT_EQ(system.DeleteKey(key + "\\Full", true).outcome, Outcome::NotEmpty);
    EXPECT_EQ(system.DeleteKey(key + "\\Full\\Sub", false), Result{});
    // The subkey is gone, but the value set above remains, and this time values are not allowed to
    // go along.
    EXPECT_EQ(system.DeleteKey(key + "\\Full", false).outcome, Outcome::NotEmpty);
    EXPECT_EQ(system.DeleteValue(key + "\\Full", "C:\\Common Files\\S.DLL"), Result{});
    EXPECT_EQ(system.DeleteValue(key + "\\Full", "C:\\Common Files\\S.DLL").outcome, Outcome::Missing);
    EXPECT_EQ(system.DeleteKey(key + "\\Full", false), Result{});
    EXPECT_EQ(system.DeleteKey(key + "\\Full", false).outcome, Outcome::Missing);
    // Here the key itself is missing, which gives the same outcome as a missing value in an
    // existing key.
    EXPECT_EQ(system.DeleteValue(key + "\\Full", "X").outcome, Outcome::Missing);

    // An uninstall entry goes with its values.
    EXPECT_EQ(system.SetNumber(key + "\\Empty", "", 1), Result{});
    EXPECT_EQ(system.DeleteKey(key + "\\Empty", true), Result{});
    EXPECT_TRUE(system.Subkeys(key).empty());
}

TEST_F(RealMachine, LibrariesAndPrograms) {
    const std::string server = (HereDir() / "rwkit32_test_server.dll").string();
    const fs::path mark = dir / "mark.txt";
    // UnregisterLibrary loads the server into this process, so variables set here are in the
    // server's environment too.
    SetEnvironmentVariableA("RWKIT32_TEST_MARK", mark.string().c_str());
    EXPECT_EQ(system.UnregisterLibrary(server), 0);
    EXPECT_EQ(ReadAll(mark), "unregistered");
    SetEnvironmentVariableA("RWKIT32_TEST_FAIL", "1");
    // The entry is found and called, but returns failure, which is told apart from a library
    // without the entry (4) and one that does not load (3).
    EXPECT_EQ(system.UnregisterLibrary(server), 5);
    // Cleared again so that later tests in the same process start without them.
    SetEnvironmentVariableA("RWKIT32_TEST_FAIL", nullptr);
    SetEnvironmentVariableA("RWKIT32_TEST_MARK", nullptr);
    // This library loads but does not export DllUnregisterServer.
    EXPECT_EQ(system.UnregisterLibrary((HereDir() / "RWKIT32.DLL").string()), 4);
    EXPECT_EQ(system.UnregisterLibrary((dir / "NONE.DLL").string()), 3);

    std::string error;
    EXPECT_EQ(system.RunAndWait("cmd.exe /c echo gone > \"" + (dir / "ran.txt").string() + "\"", 10000, error),
              RemovalSystem::Run::Ended);
    EXPECT_TRUE(fs::exists(dir / "ran.txt"));
    EXPECT_EQ(system.RunAndWait("\"" + (dir / "NONE.EXE").string() + "\" /UNREGSERVER", 10000, error),
              RemovalSystem::Run::NotStarted);
    EXPECT_EQ(error, "File not found.");
    // Three pings go out about a second apart, so the command runs for about two seconds, well
    // beyond the 100 ms allowed.
    EXPECT_EQ(system.RunAndWait("cmd.exe /c ping -n 3 127.0.0.1", 100, error), RemovalSystem::Run::StillRunning);

    // The test's own process is certainly running, so the wait uses up its 50 ms and gives false.
    EXPECT_FALSE(system.WaitForProcess(GetCurrentProcessId(), 50));
    EXPECT_TRUE(system.WaitForProcess(0xFFFFFFF0u, 50));
}

// What the library writes, the reader reads back to the byte.
TEST_F(RealMachine, ReadsALogWrittenByTheLibrary) {
    const std::string log = (dir / "RWUNINST.LOG").string();
    SetupToolkitLibrary library((HereDir() / "RWKIT32.DLL").string());
    ASSERT_EQ(library.EnableLogging(log), 0);
    library.NewAction("CreateDir", "\"C:\\Program Files\\A, B 100%\"");
    library.CommitAction();
    library.NewAction("PrivateFile", "\"C:\\Program Files\\A, B 100%\\T.EXE\"");
    library.AddActionNote("File currently on disk was already up to date");
    library.LogError("ERROR:", "DURING THIS ACTION:", "odd\nline\twith tab");
    library.CommitAction();
    library.NewAction("RegValue", "\"HKEY_CURRENT_USER\\Software\\T\", \"tab\there\"");
    library.AbortAction();
    library.NewAction("ShellLink", "\"Tamsel\", \"Read \"me\"\"");
    library.CommitAction();
    library.NewAction("SharedFile", "\"C:\\S.DLL\"");
    library.DisableLogging();

    LogReading reading = ReadInstallLog(ReadAll(log));
    ASSERT_EQ(reading.actions.size(), 3u);
    EXPECT_EQ(reading.actions[0], (LoggedAction{2, "CreateDir", "\"C:\\Program Files\\A, B 100%\"", {}}));
    EXPECT_EQ(reading.actions[1], (LoggedAction{4, "PrivateFile", "\"C:\\Program Files\\A, B 100%\\T.EXE\"",
                                                  {"File currently on disk was already up to date"}}));
    EXPECT_EQ(reading.actions[2].data, "\"Tamsel\", \"Read \"me\"\"");
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].damage, Damage::NotCompleted);
    UndoPlan plan = PlanUndo(reading);
    ASSERT_EQ(plan.steps.size(), 2u);
    EXPECT_EQ(plan.steps[0].name, "Read 'me'.lnk");
    EXPECT_EQ(plan.steps[1].target, "C:\\Program Files\\A, B 100%");
}

}  // namespace
}  // namespace rigwell::removal
