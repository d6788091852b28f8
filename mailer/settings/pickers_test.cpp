/*
 * Runs the pickers against an in-memory disk, view, dialogue and settings store, so no window or
 * real drive is needed. Each picker test builds its own fakes, fills the store or the disk first
 * where it matters, calls Start, then acts as the user would and reads what the view was told to
 * show. The settings have to be written before Start, because the pickers read them there.
 * FolderTree and JoinPath are checked directly, without any fake.
 */
#include "settings/pickers.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace postvane {
namespace {

using testing::FakeDialogue;
using testing::FakeSettingsBackend;
using Shown = FakeDialogue::Shown;

// Drives C: and Z:, with an empty floppy drive A:.
struct FakeDisk : Disk {
    struct Folder {
        std::vector<std::string> subfolders;
        std::vector<std::string> files;
    };
    // A folder can be listed only if it is a key here, spelled exactly so. The file names of
    // "Z:\Up" sit on either side of the attachment limit: "TWELVE12.TXT" has 12 characters,
    // "THIRTEEN.TXT1" has 13.
    std::map<std::string, Folder> folders = {
        {"C:\\", {{"Board", "Mail"}, {"AUTOEXEC.BAT"}}},
        {"C:\\Mail", {{"Lists"}, {"NOTES.TXT", "READ.ME"}}},
        {"C:\\Mail\\Lists", {{}, {"USERS.LST"}}},
        {"C:\\Board", {{}, {}}},
        {"Z:\\Up", {{}, {"NEWS.ZIP", "TWELVE12.TXT", "THIRTEEN.TXT1"}}},
    };
    // The folder a drive change leads to. Drive C's differs from CurrentFolder, so a test can tell
    // which of the two was opened; "a:" has no entry and so counts as unreadable.
    std::map<std::string, std::string> driveFolders = {{"c:", "C:\\Board"}, {"z:", "Z:\\Up"}};

    std::string CurrentFolder() override { return "C:\\Mail"; }
    std::vector<std::string> Drives() override { return {"a:", "c:", "z:"}; }
    std::optional<std::string> ListableFolder(const std::string& path) override {
        if (!folders.count(path)) return std::nullopt;
        return path;
    }
    std::optional<std::string> DriveFolder(const std::string& drive) override {
        auto it = driveFolders.find(drive);
        if (it == driveFolders.end()) return std::nullopt;
        return it->second;
    }
    // at() throws for an unknown folder, so a picker that asks for subfolders or files before
    // ListableFolder has agreed fails its test.
    std::vector<std::string> Subfolders(const std::string& folder) override { return folders.at(folder).subfolders; }
    std::vector<std::string> Files(const std::string& folder, const std::string& pattern) override {
        // Checked inside the fake, so every test that opens a folder in a file picker also covers
        // the pattern.
        EXPECT_EQ(pattern, "*.*");
        return folders.at(folder).files;
    }
};

struct FakeView : PickerView {
    std::vector<std::string> drives;
    std::string drive;
    std::vector<TreeEntry> tree;
    std::vector<std::string> files;
    std::map<int, std::string> labels;
    std::string selectedText;
    std::string selectedFile;
    bool closed = false;

    void ShowDrives(const std::vector<std::string>& d) override { drives = d; }
    void ShowDrive(const std::string& d) override { drive = d; }
    void ShowTree(const std::vector<TreeEntry>& t) override { tree = t; }
    void ShowFiles(const std::vector<std::string>& f) override {
        files = f;
        // Filling the list again drops its selection, so a test must set selectedFile after Start
        // or any other call that opens a folder.
        selectedFile.clear();
    }
    void ShowLabel(int index, const std::string& text) override { labels[index] = text; }
    void SetSelectedText(const std::string& text) override { selectedText = text; }
    std::string SelectedText() override { return selectedText; }
    std::string SelectedFile() override { return selectedFile; }
    void Close() override { closed = true; }
};

TEST(FolderTree, ListsTheParentsTheOpenFolderAndItsSubfolders) {
    const std::vector<TreeEntry> mail = {
        {"c:\\", "C:\\", 0, true},
        {"Mail", "C:\\Mail", 1, true},
        {"Lists", "C:\\Mail\\Lists", 2, true},
        {"Old", "C:\\Mail\\Lists\\Old", 3, false},
        {"New", "C:\\Mail\\Lists\\New", 3, false},
    };
    // The two subfolders share depth 3, one below the open folder, and are the only entries not
    // marked open.
    EXPECT_EQ(FolderTree("C:\\Mail\\Lists", {"Old", "New"}), mail);
    const std::vector<TreeEntry> root = {{"c:\\", "C:\\", 0, true}, {"Board", "C:\\Board", 1, false}};
    EXPECT_EQ(FolderTree("C:\\", {"Board"}), root);
    // The server and share together form one root entry at depth 0; they are not split into
    // parents of their own.
    const std::vector<TreeEntry> share = {{"\\\\host\\share\\", "\\\\host\\share\\", 0, true},
                                          {"Mail", "\\\\host\\share\\Mail", 1, true}};
    EXPECT_EQ(FolderTree("\\\\host\\share\\Mail", {}), share);
}

TEST(JoinPath, PutsOneBackslashBetween) {
    EXPECT_EQ(JoinPath("C:\\Mail", "USERS.LST"), "C:\\Mail\\USERS.LST");
    // The root already ends with a backslash, so none is added.
    EXPECT_EQ(JoinPath("C:\\", "USERS.LST"), "C:\\USERS.LST");
}

struct AttachmentRig {
    FakeDisk disk;
    FakeDialogue dialogue;
    FakeView view;
    FakeSettingsBackend store;
    MailerSettings settings;
    // Declared last because it keeps references to the members above: they are built before it and
    // destroyed after it. A copied rig would have a picker still bound to the first one's fakes.
    AttachmentPicker picker{disk, dialogue, view, store, settings};
};

TEST(AttachmentPicker, OpensInTheUploadFolderWithItsFilesCounted) {
    AttachmentRig r;
    // Section and key are spelled out here and not taken from the constants, so a changed
    // constant, which would lose what users have stored, fails the test.
    WriteSetting(r.store, "Preferences", "Upload Folder", "Z:\\Up");
    r.picker.Start();
    EXPECT_EQ(r.settings.UploadFolderPath, "Z:\\Up");
    EXPECT_EQ(r.view.drives, (std::vector<std::string>{"a:", "c:", "z:"}));
    EXPECT_EQ(r.view.drive, "z:");
    EXPECT_EQ(r.view.tree.back().path, "Z:\\Up");
    EXPECT_EQ(r.view.files, (std::vector<std::string>{"NEWS.ZIP", "TWELVE12.TXT", "THIRTEEN.TXT1"}));
    EXPECT_EQ(r.view.labels[0], " File Types : *.*");
    EXPECT_EQ(r.view.labels[1], " Available Files : 3");
    EXPECT_EQ(r.view.selectedText, "");
}

TEST(AttachmentPicker, OpensInTheCurrentFolderWithoutOrWithAGoneUploadFolder) {
    // The two values reach the current folder by different ways: the empty one is never tried,
    // while "D:\Gone" is tried and refused by ListableFolder. Neither may show a message.
    for (const char* stored : {"", "D:\\Gone"}) {
        AttachmentRig r;
        WriteSetting(r.store, "Preferences", "Upload Folder", stored);
        r.picker.Start();
        EXPECT_EQ(r.picker.Folder(), "C:\\Mail") << stored;
        EXPECT_EQ(r.view.drive, "c:") << stored;
        EXPECT_EQ(r.view.labels[1], " Available Files : 2") << stored;
        EXPECT_TRUE(r.dialogue.shown.empty()) << stored;
    }
}

TEST(AttachmentPicker, OkTakesTheSelectedFileOfAtMostTwelveCharacters) {
    struct Case {
        const char* folder;
        const char* selected;
        bool closes;
        Attachment result;
    };
    // In order: a name of exactly 12 characters is taken; one of 13 is refused, with the window
    // open and the result still empty; a file in the root gets no second backslash; no selection
    // closes the window with an empty attachment.
    const Case cases[] = {
        {"Z:\\Up", "TWELVE12.TXT", true, {"TWELVE12.TXT", "Z:\\Up\\TWELVE12.TXT"}},
        {"Z:\\Up", "THIRTEEN.TXT1", false, {}},
        {"C:\\", "AUTOEXEC.BAT", true, {"AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"}},
        {"Z:\\Up", "", true, {}},
    };
    const Shown tooLong{"You can only attach files with \"Short FileNames\"", "FileName Too Long", 64};
    for (const auto& c : cases) {
        AttachmentRig r;
        WriteSetting(r.store, "Preferences", "Upload Folder", c.folder);
        r.picker.Start();
        r.view.selectedFile = c.selected;
        // Differs from every selected name, so a picker that read the box and not the list would
        // fail.
        r.view.selectedText = "typed text is not the result";
        r.picker.Accept();
        EXPECT_EQ(r.view.closed, c.closes) << c.selected;
        EXPECT_EQ(r.picker.Result(), c.result) << c.selected;
        EXPECT_EQ(r.dialogue.shown, c.closes ? std::vector<Shown>{} : std::vector<Shown>{tooLong}) << c.selected;
    }
}

TEST(AttachmentPicker, CancelClearsTheAttachment) {
    AttachmentRig r;
    r.picker.Start();
    r.view.selectedFile = "NOTES.TXT";
    r.picker.Cancel();
    EXPECT_TRUE(r.view.closed);
    EXPECT_EQ(r.picker.Result(), Attachment{});
}

TEST(AttachmentPicker, AClickedFileGoesIntoTheSelectedFileBox) {
    AttachmentRig r;
    r.picker.Start();
    r.picker.ClickFile("READ.ME");
    EXPECT_EQ(r.view.selectedText, "READ.ME");
}

struct UserListRig {
    FakeDisk disk;
    FakeDialogue dialogue;
    FakeView view;
    FakeSettingsBackend store;
    UserListChoice choice;
    UserListPicker picker{disk, dialogue, view, store, choice};
};

TEST(UserListPicker, ReopensWhereTheLastListWasChosen) {
    UserListRig r;
    // The folder and the bare name are stored apart: the first decides where the picker opens, the
    // second only fills the box.
    WriteSetting(r.store, "Settings", "UserListFolder", "C:\\Mail\\Lists");
    WriteSetting(r.store, "Settings", "UserList", "USERS.LST");
    r.picker.Start();
    EXPECT_EQ(r.picker.Folder(), "C:\\Mail\\Lists");
    EXPECT_EQ(r.view.selectedText, "USERS.LST");
    EXPECT_EQ(r.view.labels[1], " Available Files : 1");
}

TEST(UserListPicker, SendNowTakesTheBoxTextInTheOpenFolderAndRemembersIt) {
    UserListRig r;
    r.picker.Start();
    // The picker starts in "C:\Mail", so entry 0 is the root, 1 is "Mail" and 2 its only
    // subfolder.
    r.picker.OpenTreeEntry(2);  // Lists, below C:\Mail
    ASSERT_EQ(r.picker.Folder(), "C:\\Mail\\Lists");
    r.view.selectedText = "Nobody.lst";  // typed: it need not exist
    r.picker.Accept();
    EXPECT_TRUE(r.view.closed);
    EXPECT_TRUE(r.choice.sentNow);
    EXPECT_EQ(r.choice.path, "C:\\Mail\\Lists\\Nobody.lst");
    EXPECT_EQ(ReadSetting(r.store, "Settings", "UserList", ""), "Nobody.lst");
    EXPECT_EQ(ReadSetting(r.store, "Settings", "UserListFolder", ""), "C:\\Mail\\Lists");
}

TEST(UserListPicker, SendNowWithAnEmptyBoxStaysOpenAndCancelKeepsTheLastPath) {
    UserListRig r;
    // Stands for a path chosen earlier in the same run, which neither the refused Accept nor
    // Cancel may change.
    r.choice.path = "C:\\Old.lst";
    r.picker.Start();
    r.picker.Accept();
    EXPECT_FALSE(r.view.closed);
    EXPECT_EQ(r.dialogue.shown, (std::vector<Shown>{{"You have not selected a List of Users", "No File Selected", 64}}));
    // The empty name is refused before anything is written, so the remembered list and folder are
    // not overwritten with blanks.
    EXPECT_TRUE(r.store.values.empty());
    r.picker.Cancel();
    EXPECT_TRUE(r.view.closed);
    // The refused Accept had already set sentNow, so it is Cancel that has to clear it.
    EXPECT_FALSE(r.choice.sentNow);
    EXPECT_EQ(r.choice.path, "C:\\Old.lst");
}

TEST(FolderBrowser, ADriveChangeOpensTheDrivesCurrentFolder) {
    AttachmentRig r;
    r.picker.Start();
    // DriveFolder gives "Z:\Up" for "z:", and that folder is opened, not the drive's root.
    r.picker.ChangeDrive("z:");
    EXPECT_EQ(r.picker.Folder(), "Z:\\Up");
    EXPECT_EQ(r.view.drive, "z:");
    EXPECT_EQ(r.view.labels[1], " Available Files : 3");
    EXPECT_TRUE(r.dialogue.shown.empty());
}

TEST(FolderBrowser, AnUnreadableDriveFallsBackToDriveC) {
    const Shown notReady{"Device Not Ready!", "Drive Not Vaild", 16};
    AttachmentRig files;
    WriteSetting(files.store, "Preferences", "Upload Folder", "Z:\\Up");
    files.picker.Start();
    // The fallback opens drive C's own folder, "C:\Board", and not the program's current folder,
    // "C:\Mail".
    files.picker.ChangeDrive("a:");
    EXPECT_EQ(files.dialogue.shown, std::vector<Shown>{notReady});
    EXPECT_EQ(files.view.drive, "c:");
    EXPECT_EQ(files.picker.Folder(), "C:\\Board");
    EXPECT_EQ(files.view.selectedText, "C:\\Board");  // a file picker shows it in the selected-file box

    // The same failure in a folder picker, which has no selected-file box to write to.
    FakeDisk disk;
    FakeDialogue dialogue;
    FakeView view;
    FolderPicker folders(disk, dialogue, view);
    folders.Start();
    folders.ChangeDrive("a:");
    EXPECT_EQ(dialogue.shown, std::vector<Shown>{notReady});
    EXPECT_EQ(view.labels[0], "C:\\Board");  // a folder picker in its label
    EXPECT_EQ(view.selectedText, "");
}

TEST(FolderBrowser, WhenDriveCFailsTooTheOpenFolderStays) {
    AttachmentRig r;
    // With this entry gone the fallback to drive C finds no folder either, so Open is not called
    // again and the state from Start remains. The user still sees one message, not two.
    r.disk.driveFolders.erase("c:");
    WriteSetting(r.store, "Preferences", "Upload Folder", "Z:\\Up");
    r.picker.Start();
    r.picker.ChangeDrive("a:");
    EXPECT_EQ(r.dialogue.shown.size(), 1u);
    EXPECT_EQ(r.picker.Folder(), "Z:\\Up");
    EXPECT_EQ(r.view.drive, "z:");
}

TEST(FolderPicker, StartsInTheCurrentFolderAndOkGivesTheOpenFolder) {
    FakeDisk disk;
    FakeDialogue dialogue;
    FakeView view;
    FolderPicker picker(disk, dialogue, view);
    picker.Start();
    EXPECT_EQ(view.labels[0], "C:\\Mail");
    picker.OpenTreeEntry(0);  // the root, a parent
    EXPECT_EQ(view.labels[0], "C:\\");
    // Moving up rebuilds the tree: "Mail" was open at the start and is now a closed subfolder at
    // depth 1, beside "Board".
    const std::vector<TreeEntry> root = {
        {"c:\\", "C:\\", 0, true}, {"Board", "C:\\Board", 1, false}, {"Mail", "C:\\Mail", 1, false}};
    EXPECT_EQ(view.tree, root);
    picker.Accept();
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(picker.Result(), "C:\\");

    FakeView cancelled;
    FolderPicker other(disk, dialogue, cancelled);
    other.Start();
    other.Cancel();
    EXPECT_TRUE(cancelled.closed);
    // After Cancel the result holds no value at all, which a caller can tell from any chosen
    // folder.
    EXPECT_FALSE(other.Result());
}

}  // namespace
}  // namespace postvane
