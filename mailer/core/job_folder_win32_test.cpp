// The job files' folder with real folders, files and the real mutex the sends take turns with.
#include "core/job_folder_win32.h"

#include "base/run_error.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace postvane {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Scratch(const char* name) {
    fs::path root = fs::temp_directory_path() / (std::string(name) + " " + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

TEST(UserJobFolder, IsPostvaneInTheUsersLocalApplicationData) {
    // The system's own name for the folder, as it gives it to every program of the user.
    char local[MAX_PATH] = {};
    ASSERT_TRUE(GetEnvironmentVariableA("LOCALAPPDATA", local, MAX_PATH));
    EXPECT_EQ(UserJobFolder().Path(), std::string(local) + "\\Postvane");
}

TEST(UserJobFolder, WritingMakesTheFolderAndAFailureSaysWhereAndWhy) {
    fs::path root = Scratch("postvane job folder");
    UserJobFolder folder((root / "Postvane").string());
    folder.Write("Temp.msg", "line\r\n");
    EXPECT_EQ(Slurp(root / "Postvane" / "Temp.msg"), "line\r\n");

    UserJobFolder lost((root / "gone" / "Postvane").string());
    try {
        lost.Write("Temp.msg", "line\r\n");
        FAIL() << "wrote into a folder whose parent is missing";
    } catch (const RunError& failure) {
        std::string text = failure.what();
        EXPECT_EQ(text.rfind("cannot create " + (root / "gone" / "Postvane").string() + ": ", 0), 0u) << text;
        EXPECT_GT(text.size(), text.find(": ") + 2) << text;  // the system's reason follows
    }
    fs::remove_all(root);
}

// In one test: the turn is one mutex for every process and thread of the user, and a test of
// its own running beside this one would take it too.
TEST(UserJobFolder, SendsTakeTurnsAndClosingLeavesTheFilesOfASendThatIsRunning) {
    fs::path root = Scratch("postvane job turns");
    const std::string path = root.string();
    UserJobFolder mine(path);
    mine.Write("Temp.cfg", "job");
    mine.Write("Temp.msg", "message");

    HANDLE claimed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> released = false;
    std::thread other([&] {
        UserJobFolder theirs(path);
        theirs.Claim();
        SetEvent(claimed);
        WaitForSingleObject(finish, 10000);
        released = true;
        theirs.Release();
    });
    ASSERT_EQ(WaitForSingleObject(claimed, 10000), WAIT_OBJECT_0);
    mine.DeleteJobFiles();
    EXPECT_TRUE(fs::exists(root / "Temp.cfg"));
    EXPECT_TRUE(fs::exists(root / "Temp.msg"));

    SetEvent(finish);
    mine.Claim();  // returns only once the other send has let go
    EXPECT_TRUE(released);
    // Holding the turn itself, a send's own ending deletes them.
    mine.DeleteJobFiles();
    EXPECT_FALSE(fs::exists(root / "Temp.cfg"));
    EXPECT_FALSE(fs::exists(root / "Temp.msg"));
    mine.Release();
    other.join();

    mine.Write("Temp.cfg", "job");
    mine.DeleteJobFiles();
    EXPECT_FALSE(fs::exists(root / "Temp.cfg"));
    CloseHandle(claimed);
    CloseHandle(finish);
    fs::remove_all(root);
}

}  // namespace
}  // namespace postvane
