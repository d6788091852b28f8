// The pickers' disk: real folders of the test run.
#include "settings/pickers_win32.h"

#include "base/files_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace postvane {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder tree that includes one hidden file and one hidden folder. The
// process id in the name keeps runs at the same time apart.
class RealDisk : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("pickers test " + std::to_string(GetCurrentProcessId()));
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(root_);
        for (const char* folder : {"Mail", "board", "Hidden folder"}) fs::create_directories(root_ / folder);
        for (const char* file : {"users.lst", "B.TXT", "a.txt", "hidden.txt"}) std::ofstream(root_ / file) << "x";
        SetFileAttributesA((root_ / "Hidden folder").string().c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesA((root_ / "hidden.txt").string().c_str(), FILE_ATTRIBUTE_HIDDEN);
        before_ = CurrentFolderPath();
    }
    void TearDown() override {
        EXPECT_EQ(CurrentFolderPath(), before_);  // nothing changed the program's current folder
        SetFileAttributesA((root_ / "Hidden folder").string().c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesA((root_ / "hidden.txt").string().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(root_);
    }
    std::string Root() const { return root_.string(); }

    fs::path root_;
    std::string before_;
    Win32Disk disk;
};

// The mixed case of the names proves the order: by bytes "B.TXT" would precede "a.txt", and "Mail"
// would precede "board". An empty folder gives an empty list, as "." and ".." are not files.
TEST_F(RealDisk, ListsVisibleFilesAndFoldersApartInNameOrder) {
    EXPECT_EQ(disk.Files(Root(), "*.*"), (std::vector<std::string>{"a.txt", "B.TXT", "users.lst"}));
    EXPECT_EQ(disk.Subfolders(Root()), (std::vector<std::string>{"board", "Mail"}));
    EXPECT_TRUE(disk.Files(Root() + "\\Mail", "*.*").empty());
}

// The trailing backslash goes and ".." is resolved, but a drive's root keeps its backslash. A file
// that exists is refused just like a missing folder.
TEST_F(RealDisk, OpensOnlyFoldersAndGivesTheirFullPath) {
    EXPECT_EQ(disk.ListableFolder(Root() + "\\Mail\\"), Root() + "\\Mail");
    EXPECT_EQ(disk.ListableFolder(Root() + "\\Mail\\..\\board"), Root() + "\\board");
    EXPECT_FALSE(disk.ListableFolder(Root() + "\\gone"));
    EXPECT_FALSE(disk.ListableFolder(Root() + "\\users.lst"));
    EXPECT_EQ(disk.ListableFolder("C:\\"), "C:\\");
}

TEST_F(RealDisk, ADriveThatIsNotThereCannotBeRead) {
    DWORD drives = GetLogicalDrives();
    EXPECT_TRUE(disk.DriveFolder("c:"));
    // Tries the first letter from d to y that the system does not list; d is bit 3 of the mask.
    // When all are taken, this part checks nothing.
    for (char letter = 'd'; letter <= 'y'; ++letter) {
        if (drives & (1u << (letter - 'a'))) continue;
        EXPECT_FALSE(disk.DriveFolder(std::string(1, letter) + ":")) << letter;
        break;
    }
    const auto listed = disk.Drives();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "c:"), listed.end());
}

}  // namespace
}  // namespace postvane
