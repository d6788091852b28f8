// The file and folder pickers: a drive list, a tree of the open folder with its parents and
// subfolders, and (in the file pickers) the open folder's files. The logic here tells a
// PickerView what to show and reads the disk through Disk; the windows are thin.
#pragma once

#include "base/dialogue.h"
#include "settings/settings_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace postvane {

// What the pickers read of drives and folders. Every path is a full path: nothing here changes
// the program's current folder, where the job files go.
class Disk {
public:
    virtual ~Disk() = default;
    virtual std::string CurrentFolder() = 0;
    virtual std::vector<std::string> Drives() = 0;  // "a:", "c:", ...
    // The folder's full path when it can be listed, or nothing.
    virtual std::optional<std::string> ListableFolder(const std::string& path) = 0;
    // The drive's ("d:") current folder when the drive can be read, or nothing.
    virtual std::optional<std::string> DriveFolder(const std::string& drive) = 0;
    virtual std::vector<std::string> Subfolders(const std::string& folder) = 0;  // names, in order
    virtual std::vector<std::string> Files(const std::string& folder, const std::string& pattern) = 0;
};

// One line of the folder tree: the open folder's parents from the root, the open folder, then
// its subfolders one level deeper.
struct TreeEntry {
    std::string name;
    std::string path;
    int depth = 0;
    bool open = false;  // the open folder or one of its parents
    bool operator==(const TreeEntry&) const = default;
};

std::vector<TreeEntry> FolderTree(const std::string& openFolder, const std::vector<std::string>& subfolders);

// The folder, a backslash unless it already ends with one, and the name.
std::string JoinPath(const std::string& folder, const std::string& name);

// What a picker window shows. Labels are numbered as the windows number them.
class PickerView {
public:
    virtual ~PickerView() = default;
    virtual void ShowDrives(const std::vector<std::string>& drives) = 0;
    virtual void ShowDrive(const std::string& drive) = 0;
    virtual void ShowTree(const std::vector<TreeEntry>& tree) = 0;
    virtual void ShowFiles(const std::vector<std::string>& files) = 0;
    virtual void ShowLabel(int index, const std::string& text) = 0;
    virtual void SetSelectedText(const std::string& text) = 0;
    virtual std::string SelectedText() = 0;
    virtual std::string SelectedFile() = 0;  // the file chosen in the list; empty when none
    virtual void Close() = 0;
};

// The drive list and the folder tree, shared by all four pickers.
class FolderBrowser {
public:
    FolderBrowser(Disk& disk, Dialogue& dialogue, PickerView& view) : disk_(disk), dialogue_(dialogue), view_(view) {}
    virtual ~FolderBrowser() = default;

    void ChangeDrive(const std::string& drive);
    void OpenTreeEntry(size_t index);
    // A click on a file of the list; only the file pickers have one.
    virtual void ClickFile(const std::string&) {}
    virtual void Accept() = 0;
    virtual void Cancel() = 0;
    const std::string& Folder() const { return folder_; }

protected:
    // Opens the folder, or the program's current folder when it cannot be listed.
    void Start(const std::string& folder);
    bool Open(const std::string& path);
    virtual void FolderShown() = 0;
    // After an unreadable drive the tree's open folder is shown again.
    virtual void ShowFolderAgain() = 0;

    Disk& disk_;
    Dialogue& dialogue_;
    PickerView& view_;

private:
    std::string folder_;
    std::vector<TreeEntry> tree_;
};

// The file pickers' part: the "*.*" file list with its count, and the selected-file box.
class FileBrowser : public FolderBrowser {
public:
    using FolderBrowser::FolderBrowser;
    void ClickFile(const std::string& name) override { view_.SetSelectedText(name); }

protected:
    void StartIn(const std::string& folder);
    void FolderShown() override;
    void ShowFolderAgain() override { view_.SetSelectedText(Folder()); }
};

// The message's attachment: its bare name and full path, both empty when there is none.
struct Attachment {
    std::string name;
    std::string path;
    bool operator==(const Attachment&) const = default;
};

inline constexpr size_t kShortNameLength = 12;

// BrowseFiles: chooses the attachment, starting in "Upload Folder".
class AttachmentPicker : public FileBrowser {
public:
    AttachmentPicker(Disk& disk, Dialogue& dialogue, PickerView& view, SettingsBackend& store,
                     MailerSettings& settings)
        : FileBrowser(disk, dialogue, view), store_(store), settings_(settings) {}
    void Start();
    void Accept() override;
    void Cancel() override;
    const Attachment& Result() const { return result_; }

private:
    SettingsBackend& store_;
    MailerSettings& settings_;
    Attachment result_;
};

// What the list-of-users picker leaves for the send; kept for the program's run.
struct UserListChoice {
    std::string path;  // empty until the first Send Now
    bool sentNow = false;
};

// BrowseFileList: chooses the list of users, starting where the last one was chosen.
class UserListPicker : public FileBrowser {
public:
    UserListPicker(Disk& disk, Dialogue& dialogue, PickerView& view, SettingsBackend& store, UserListChoice& choice)
        : FileBrowser(disk, dialogue, view), store_(store), choice_(choice) {}
    void Start();
    void Accept() override;
    void Cancel() override;

private:
    SettingsBackend& store_;
    UserListChoice& choice_;
};

// BrowseFolders and UploadFolder: the open folder is the result.
class FolderPicker : public FolderBrowser {
public:
    using FolderBrowser::FolderBrowser;
    void Start() { FolderBrowser::Start(disk_.CurrentFolder()); }
    void Accept() override;
    void Cancel() override { view_.Close(); }
    const std::optional<std::string>& Result() const { return result_; }

protected:
    void FolderShown() override { view_.ShowLabel(0, Folder()); }
    void ShowFolderAgain() override { view_.ShowLabel(0, Folder()); }

private:
    std::optional<std::string> result_;
};

}  // namespace postvane
