#include "settings/pickers.h"

#include "base/run_error.h"

#include <cctype>

namespace postvane {

namespace {

constexpr char kFallbackDrive[] = "c:";
constexpr char kPattern[] = "*.*";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a signed char holds for letters outside ASCII.
std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// "C:\" for "C:\..." and "\\server\share\" for a network path: the part no folder is above.
size_t RootLength(const std::string& path) {
    if (path.rfind("\\\\", 0) == 0) {
        // For "\\host\share\Mail" the backslashes found are at 6 and 12, so the root is the first
        // 13 characters; a path that ends before either one is all root.
        size_t server = path.find('\\', 2);
        if (server == std::string::npos) return path.size();
        size_t share = path.find('\\', server + 1);
        return share == std::string::npos ? path.size() : share + 1;
    }
    size_t slash = path.find('\\');
    return slash == std::string::npos ? path.size() : slash + 1;
}

std::string DriveOf(const std::string& folder) { return Lower(folder.substr(0, 2)); }

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

std::vector<TreeEntry> FolderTree(const std::string& openFolder, const std::vector<std::string>& subfolders) {
    std::vector<TreeEntry> tree;
    if (openFolder.empty()) return tree;
    size_t end = RootLength(openFolder);
    std::string root = openFolder.substr(0, end);
    tree.push_back({Lower(root), root, 0, true});
    while (end < openFolder.size()) {
        size_t next = openFolder.find('\\', end);
        if (next == std::string::npos) next = openFolder.size();
        // Skips the empty part that a doubled backslash would give. An entry's depth is the number
        // of entries before it: "C:\Mail\Lists" gives the root 0, "Mail" 1 and "Lists" 2.
        if (next > end)
            tree.push_back({openFolder.substr(end, next - end), openFolder.substr(0, next),
                            static_cast<int>(tree.size()), true});
        end = next + 1;
    }
    int depth = static_cast<int>(tree.size());
    for (const auto& name : subfolders) tree.push_back({name, JoinPath(openFolder, name), depth, false});
    return tree;
}

bool FolderBrowser::Open(const std::string& path) {
    auto folder = disk_.ListableFolder(path);
    if (!folder) return false;
    folder_ = *folder;
    // The path argument may be a string inside tree_, as OpenTreeEntry passes one, so it must not
    // be read once tree_ is replaced here.
    tree_ = FolderTree(folder_, disk_.Subfolders(folder_));
    view_.ShowDrive(DriveOf(folder_));
    view_.ShowTree(tree_);
    FolderShown();
    return true;
}

void FolderBrowser::Start(const std::string& folder) {
    view_.ShowDrives(disk_.Drives());
    // A stored folder that can no longer be listed is passed over without a message.
    if (folder.empty() || !Open(folder)) Open(disk_.CurrentFolder());
}

void FolderBrowser::OpenTreeEntry(size_t index) {
    if (index < tree_.size()) Open(tree_[index].path);
}

void FolderBrowser::ChangeDrive(const std::string& drive) {
    auto folder = disk_.DriveFolder(drive);
    if (folder && Open(*folder)) return;
    dialogue_.Message("Device Not Ready!", "Drive Not Vaild", kIconStop);
    // Back to drive C; should that fail too, the folder that was open stays, and so does its drive.
    auto c = Lower(drive) == kFallbackDrive ? std::nullopt : disk_.DriveFolder(kFallbackDrive);
    if (!c || !Open(*c)) view_.ShowDrive(DriveOf(Folder()));
    ShowFolderAgain();
}

void FileBrowser::StartIn(const std::string& folder) {
    FolderBrowser::Start(folder);
    view_.ShowLabel(0, std::string(" File Types : ") + kPattern);
}

void FileBrowser::FolderShown() {
    auto files = disk_.Files(Folder(), kPattern);
    view_.ShowFiles(files);
    view_.ShowLabel(1, " Available Files : " + std::to_string(files.size()));
}

void AttachmentPicker::Start() {
    settings_.UploadFolderPath = ReadSetting(store_, kPreferencesSection, kUploadFolderKey, "");
    StartIn(settings_.UploadFolderPath);
}

void AttachmentPicker::Accept() {
    std::string file = view_.SelectedFile();
    // Twelve characters hold a name of 8, a dot and 3. On a longer one the window stays open and
    // result_ keeps its earlier value.
    if (file.size() > kShortNameLength) {
        dialogue_.Message("You can only attach files with \"Short FileNames\"", "FileName Too Long", kIconInformation);
        return;
    }
    // Accepting with no file selected is allowed and means no attachment.
    result_ = file.empty() ? Attachment{} : Attachment{file, JoinPath(Folder(), file)};
    view_.Close();
}

void AttachmentPicker::Cancel() {
    result_ = {};
    view_.Close();
}

void UserListPicker::Start() {
    StartIn(ReadSetting(store_, kSettingsSection, kUserListFolderKey, ""));
    std::string list = ReadSetting(store_, kSettingsSection, kUserListKey, "");
    if (!list.empty()) view_.SetSelectedText(list);
}

void UserListPicker::Accept() {
    choice_.sentNow = true;
    std::string name = view_.SelectedText();
    if (name.empty()) {
        dialogue_.Message("You have not selected a List of Users", "No File Selected", kIconInformation);
        return;
    }
    choice_.path = JoinPath(Folder(), name);
    // The send goes on with the list either way; a store that refuses only makes the next
    // opening forget where it was.
    const Setting remembered[] = {{kSettingsSection, kUserListKey, name},
                                  {kSettingsSection, kUserListFolderKey, Folder()}};
    IgnoreErrors([&] { WriteSettings(store_, remembered); });
    view_.Close();
}

void UserListPicker::Cancel() {
    choice_.sentNow = false;
    view_.Close();
}

void FolderPicker::Accept() {
    result_ = Folder();
    view_.Close();
}

}  // namespace postvane
