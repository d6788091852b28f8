// The four pickers as windows, modal over their owner, and the disk they read.
#pragma once

#include "settings/pickers.h"

#include <windows.h>

#include <optional>
#include <string>

namespace postvane {

// Drives and folders as the system has them; drives that cannot be read give no system prompt.
class Win32Disk : public Disk {
public:
    std::string CurrentFolder() override;
    std::vector<std::string> Drives() override;
    std::optional<std::string> ListableFolder(const std::string& path) override;
    std::optional<std::string> DriveFolder(const std::string& drive) override;
    std::vector<std::string> Subfolders(const std::string& folder) override;
    std::vector<std::string> Files(const std::string& folder, const std::string& pattern) override;
};

// Each returns nothing when its window could not be opened.
// BrowseFiles: what the attachment becomes (both parts empty: none).
std::optional<Attachment> BrowseFiles(HWND owner, SettingsBackend& store, MailerSettings& settings);
// BrowseFileList: updates `choice`; false when it could not be opened.
bool BrowseFileList(HWND owner, SettingsBackend& store, UserListChoice& choice);
// BrowseFolders and UploadFolder: the open folder after Ok, nothing after Cancel.
std::optional<std::string> BrowseFolders(HWND owner);
std::optional<std::string> UploadFolder(HWND owner);

}  // namespace postvane
