// Command numbers of the main window's menus and toolbar, and the numbers of its elements.
// Arrays of the window count from 0, so TextBox(3) is kTextBox + 3.
#pragma once

namespace postvane {

namespace cmd {
inline constexpr int mnu_New = 100;
inline constexpr int mnu_SingleUser = 101;
inline constexpr int mnu_SecPro = 102;
inline constexpr int mnu_List = 103;
inline constexpr int mnu_AttachFile = 104;
inline constexpr int mnu_Exit = 105;
inline constexpr int mnu_EditCmds = 200;   // + index 0..12
inline constexpr int mnu_InsertCmds = 220; // + index 0..2
inline constexpr int mnu_Run_Item = 300;   // + index 0..10
inline constexpr int mnu_Setup = 400;
inline constexpr int mnu_Pref = 401;
inline constexpr int mnu_Color = 410;      // + index 0..3
inline constexpr int mnu_Contents = 500;
inline constexpr int mnu_Tech = 501;
inline constexpr int mnu_About = 502;
}  // namespace cmd

namespace ctl {
inline constexpr int kTextBox = 1000;   // TextBox(0) conference, (1) subject, (3) body
inline constexpr int kChkBox = 1010;    // ChkBox(0) " Private", (1) " Return Receipt"
inline constexpr int kCmd = 1020;       // Cmd(0) "&Conference", (1) "&Attachment"
inline constexpr int kLabel = 1030;     // "Subject :"
inline constexpr int kAttachLabel = 1031;
inline constexpr int kStatusBar = 1032;
inline constexpr int kPicture1 = 1040;  // the toolbar strip
inline constexpr int kSU = 1041;
inline constexpr int kSEC = 1042;
inline constexpr int kLIST = 1043;
inline constexpr int kATT = 1044;
inline constexpr int kXbtn = 1045;
inline constexpr int kCat = 1050;       // the logo

constexpr int TextBox(int i) { return kTextBox + i; }
constexpr int ChkBox(int i) { return kChkBox + i; }
constexpr int Cmd(int i) { return kCmd + i; }
}  // namespace ctl

}  // namespace postvane
