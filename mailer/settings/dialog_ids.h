// Window classes and element numbers of the Setup and Preferences dialogs and of the pickers.
// In each, Cmd(0) (accept or save) is IDOK and Cmd(1) (cancel) is IDCANCEL, so Enter and Esc
// press them.
#pragma once

namespace postvane {

namespace setup_scr {
inline constexpr char kClassName[] = "PostvaneSetupScr";
inline constexpr int kSetupTextBox = 100;  // + 0 login name, 1 password, 2 board folder
inline constexpr int kSetupLabel = 110;    // + 0..2
inline constexpr int kFrame = 120;         // + 0 " Logon ", 1 " Folders "
inline constexpr int kCmd2 = 132;          // "..."
}  // namespace setup_scr

namespace pref_scr {
inline constexpr char kClassName[] = "PostvanePrefScr";
inline constexpr int kTextBox0 = 200;
inline constexpr int kChkBox = 210;
inline constexpr int kFrame = 220;  // + 0 " Default Upload Folder ", 1 " Run Menu "
inline constexpr int kCmd2 = 232;   // "... "
}  // namespace pref_scr

namespace picker {
inline constexpr char kClassName[] = "PostvanePicker";
inline constexpr int kDrvBox = 300;
inline constexpr int kDirBox = 301;
inline constexpr int kFileListBox = 302;
inline constexpr int kLabel = 310;  // + 0, 1
inline constexpr int kFrame = 320;
inline constexpr int kTextBox = 330;
// No element: the command of Enter on a folder of the tree, which opens it.
inline constexpr int kOpenFolder = 340;
}  // namespace picker

}  // namespace postvane
