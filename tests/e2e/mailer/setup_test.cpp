// The Setup and Preferences dialogs through the real windows, with their folder pickers.
#include "mail_scenario.h"

#include <windows.h>

#include <chrono>
#include <vector>

namespace postvane::e2e_test {
namespace {

using namespace std::chrono_literals;

// Box 0 is the login name, 1 the password and 2 the board folder; their ids have to follow one
// another.
constexpr int SetupTextBox(int i) { return setup_scr::kSetupTextBox + i; }

// The helper serves both Setup and Preferences: the two folder pickers share one window class, so
// the caption tells which of them to wait for.
class Dialogs : public MailScenario {
protected:
    // Opens the folder picker with this "..." button and waits for it.
    HWND OpenFolderPicker(HWND dialog, int button, const char* caption) {
        e2e::Click(e2e::ControlById(dialog, button));
        return WaitDialog(caption, picker::kClassName);
    }
};

// Starts from the empty store that SetUp leaves. Two reminders come first, then Setup, which
// checks the name before the password, on Cancel as well as on Save, and does not close while
// either is missing.
TEST_F(Dialogs, TheFirstRunLeadsIntoSetupWhichStaysOpenUntilAllThreeAreFilled) {
    Start();
    for (int reminder = 0; reminder < 2; ++reminder) {
        auto box = e2e::WaitMessageBox(app.Id());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, "Remember");
        box->Press("OK");
    }
    HWND setup = WaitDialog("Postvane Setup", setup_scr::kClassName);
    ASSERT_TRUE(setup);
    // Start left `main` null, so the window is looked up here to see that it is disabled behind
    // Setup.
    main = e2e::FindTopWindow("Postvane", app.Id(), "PostvaneMainScr");
    EXPECT_FALSE(e2e::Enabled(main));
    RECT client = e2e::ClientSize(setup);
    EXPECT_EQ(client.right, 421);
    EXPECT_EQ(client.bottom, 229);
    ExpectPlaces(setup, {
                            {setup_scr::kFrame + 0, {17, 18, 403, 109}, " Logon "},
                            {setup_scr::kSetupLabel + 0, {29, 44, 149, 60}, "Default Login Name"},
                            {SetupTextBox(0), {154, 41, 380, 62}, ""},
                            {setup_scr::kSetupLabel + 1, {29, 72, 149, 88}, "Default Login Password"},
                            {SetupTextBox(1), {154, 69, 379, 90}, nullptr},
                            {setup_scr::kFrame + 1, {18, 125, 405, 180}, " Folders "},
                            {setup_scr::kSetupLabel + 2, {30, 148, 125, 164}, "Path to Wildcat!5"},
                            {SetupTextBox(2), {129, 145, 368, 166}, ""},
                            {setup_scr::kCmd2, {375, 144, 397, 166}, "..."},
                            {IDOK, {237, 194, 303, 217}, "&Save"},
                            {IDCANCEL, {315, 194, 381, 217}, "&Cancel"},
                        });
    HWND password = e2e::ControlById(setup, SetupTextBox(1));
    EXPECT_TRUE(GetWindowLongA(password, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(GetDlgCtrlID(e2e::Focused(setup)), SetupTextBox(0));

    e2e::Click(e2e::ControlById(setup, IDCANCEL));
    ExpectBox("You have not saved a Default Login Name.", "No Default Login Name", e2e::Icon::Exclamation);
    // Settle gives the dialog time to close if it were going to, so the check below means that it
    // stayed open.
    ASSERT_TRUE(e2e::Settle(setup));
    EXPECT_TRUE(e2e::Visible(setup));

    // The board folder through the picker: it opens in the current folder, and a folder that
    // is only highlighted is not the one it gives.
    HWND folders = OpenFolderPicker(setup, setup_scr::kCmd2, "Browse Folders");
    ASSERT_TRUE(folders);
    EXPECT_FALSE(e2e::Enabled(setup));
    HWND open = e2e::ControlById(folders, picker::kLabel + 0);
    EXPECT_EQ(e2e::Text(open), work.string());
    EXPECT_EQ(e2e::Text(e2e::ControlById(folders, picker::kLabel + 1)), "Look in");
    HWND tree = e2e::ControlById(folders, picker::kDirBox);
    e2e::ClickListItem(tree, e2e::ListIndexOf(tree, "board"));
    Shot("postvane-browse-folders");
    e2e::Click(e2e::ControlById(folders, IDOK));
    ASSERT_TRUE(e2e::WaitGone(folders));
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(setup, SetupTextBox(2))) == work.string(); }));

    folders = OpenFolderPicker(setup, setup_scr::kCmd2, "Browse Folders");
    ASSERT_TRUE(folders);
    tree = e2e::ControlById(folders, picker::kDirBox);
    // The added argument opens the folder, and the label moves from the work folder to the board
    // folder; OK then hands on what the label shows.
    e2e::ClickListItem(tree, e2e::ListIndexOf(tree, "board"), true);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(folders, picker::kLabel)) == board.string(); }));
    e2e::Click(e2e::ControlById(folders, IDOK));
    ASSERT_TRUE(e2e::WaitGone(folders));
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(setup, SetupTextBox(2))) == board.string(); }));

    // Only the folder is filled: Save reports the login name first.
    e2e::Click(e2e::ControlById(setup, IDOK));
    ExpectBox("You have not saved a Default Login Name.", "No Default Login Name", e2e::Icon::Exclamation);
    e2e::Type(e2e::ControlById(setup, SetupTextBox(0)), "Sysop");
    // With the name filled, Cancel gets past it and stops at the password.
    e2e::Click(e2e::ControlById(setup, IDCANCEL));
    ExpectBox("You have not saved a Default Login Password.", "No Default Login Password", e2e::Icon::Exclamation);
    e2e::Type(password, "secret");
    Shot("postvane-setup");
    // All three are filled before Cancel, so that nothing saved comes from Cancel.
    ASSERT_EQ(e2e::Text(e2e::ControlById(setup, SetupTextBox(0))), "Sysop");
    // The length stands in for the text: "secret" has 6 characters.
    ASSERT_EQ(SendMessageA(password, WM_GETTEXTLENGTH, 0, 0), 6);
    ASSERT_EQ(e2e::Text(e2e::ControlById(setup, SetupTextBox(2))), board.string());
    e2e::Click(e2e::ControlById(setup, IDCANCEL));
    ASSERT_TRUE(e2e::WaitGone(setup));

    // Cancelled, nothing was saved, and the window takes input.
    ASSERT_TRUE(WaitMain());
    // The focus comes to the subject box once Setup is gone.
    EXPECT_TRUE(e2e::WaitFor([&] { return FocusedId() == TextBox(1); }));
    // An unset optional means that the value does not exist at all, which says more than that it
    // is empty.
    EXPECT_FALSE(Stored("Settings", "Default Login Name"));
    EXPECT_FALSE(Stored("Settings", "Default Login Password"));
    EXPECT_FALSE(Stored("Settings", "WcPath"));
}

// A full round: what is typed in Setup is saved, and the next send has to carry the same logon.
// The name keeps its case, while the password goes from "new pass" to "NEW PASS".
TEST_F(Dialogs, SetupSavesThePasswordInUpperCaseAndTheJobCarriesIt) {
    ASSERT_TRUE(StartReady());
    e2e::Command(main, cmd::mnu_Setup);
    HWND setup = WaitDialog("Postvane Setup", setup_scr::kClassName);
    ASSERT_TRUE(setup);
    HWND name = e2e::ControlById(setup, SetupTextBox(0));
    EXPECT_EQ(e2e::Text(name), "Sysop");
    EXPECT_EQ(e2e::Text(e2e::ControlById(setup, SetupTextBox(2))), board.string());
    // Entering a box selects its text, so typing replaces it.
    EXPECT_TRUE(e2e::WaitFor([&] { return SendMessageA(name, EM_GETSEL, 0, 0) == MAKELONG(0, 5); }));
    e2e::Type(name, "Operator");
    EXPECT_EQ(e2e::Text(name), "Operator");
    // The Tab key goes to whichever window is in front, so Setup is brought there first.
    e2e::Activate(setup);
    e2e::Key(VK_TAB);
    // Typing waits for the focus to arrive, since entering the box is what selects the old
    // password for replacement.
    ASSERT_TRUE(e2e::WaitFor([&] { return GetDlgCtrlID(e2e::Focused(setup)) == SetupTextBox(1); }));
    e2e::Type(e2e::ControlById(setup, SetupTextBox(1)), "new pass");
    e2e::Click(e2e::ControlById(setup, IDOK));
    ASSERT_TRUE(e2e::WaitGone(setup));
    EXPECT_EQ(Stored("Settings", "Default Login Name"), "Operator");
    auto sealed = Stored("Settings", "Default Login Password");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->find("NEW PASS"), std::string::npos);  // never in the clear

    Write("Subject", "Body");
    ASSERT_TRUE(SendToUser("John Doe"));
    auto job = JobLines(1);
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[6], "Operator");
    // The stored value is sealed but the job holds the password itself, so the program has to open
    // the seal when it sends.
    EXPECT_EQ(job[7], "NEW PASS");
}

// A stored password that cannot be opened is treated as missing: sending is refused, Setup shows
// an empty box and asks for a new one, and the job gets that new one. The unusable value stays in
// the store until Save replaces it.
TEST_F(Dialogs, APasswordSealedElsewhereIsAskedForAgainAndNeverSent) {
    // Sealed for another user or machine: it cannot be opened here.
    const std::string foreign = "{sealed}AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAAKk3x9Q==";
    Store("Settings", "Default Login Name", "Sysop");
    Store("Settings", "Default Login Password", foreign);
    Store("Settings", "WcPath", board.string());
    Start();
    ASSERT_TRUE(WaitMain());  // no first-run reminders: the name and the folder are there

    Write("Subject", "Body");
    e2e::Command(main, cmd::mnu_SingleUser);
    ExpectBox("You have not saved a Default Login Password.", "No Default Login Password", e2e::Icon::Exclamation);
    // Nothing signals that a window will not come, so the test allows half a second for the prompt
    // to appear.
    EXPECT_FALSE(e2e::WaitWindow("Send Message to a Single User", app.Id(), 500ms, prompt::kClassName));
    EXPECT_FALSE(RunnerStarted());

    // Setup shows no password and cannot be left without one; the stored value stays.
    e2e::Command(main, cmd::mnu_Setup);
    HWND setup = WaitDialog("Postvane Setup", setup_scr::kClassName);
    ASSERT_TRUE(setup);
    HWND password = e2e::ControlById(setup, SetupTextBox(1));
    EXPECT_EQ(e2e::Text(password), "");
    e2e::Click(e2e::ControlById(setup, IDCANCEL));
    ExpectBox("You have not saved a Default Login Password.", "No Default Login Password", e2e::Icon::Exclamation);
    // The refused Cancel must not have touched the store.
    EXPECT_EQ(Stored("Settings", "Default Login Password"), foreign);

    e2e::Type(password, "fresh");
    e2e::Click(e2e::ControlById(setup, IDOK));
    ASSERT_TRUE(e2e::WaitGone(setup));
    auto sealed = Stored("Settings", "Default Login Password");
    ASSERT_TRUE(sealed);
    // Save has to replace the old value; the job line below shows that the new one can be opened
    // again.
    EXPECT_NE(*sealed, foreign);
    ASSERT_TRUE(SendToUser("John Doe"));
    auto job = JobLines(1);
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[7], "FRESH");
}

// Three rounds with the same dialog: Save with the box checked, Cancel after undoing everything,
// Save with everything cleared. RunMenuOpens after each round shows that the menu bar follows
// without a restart.
TEST_F(Dialogs, PreferencesShowAndHideTheRunMenuAtOnce) {
    ASSERT_TRUE(StartReady());
    // An empty store means no Run menu, which gives the later checks a known start.
    EXPECT_FALSE(RunMenuOpens());
    e2e::Command(main, cmd::mnu_Pref);
    HWND prefs = WaitDialog("Preferences...", pref_scr::kClassName);
    ASSERT_TRUE(prefs);
    RECT client = e2e::ClientSize(prefs);
    EXPECT_EQ(client.right, 393);
    EXPECT_EQ(client.bottom, 188);
    ExpectPlaces(prefs, {
                            {pref_scr::kFrame + 0, {11, 10, 381, 63}, " Default Upload Folder "},
                            {pref_scr::kTextBox0, {24, 31, 350, 52}, ""},
                            {pref_scr::kCmd2, {354, 30, 376, 52}, "... "},
                            {pref_scr::kFrame + 1, {12, 79, 382, 132}, " Run Menu "},
                            {pref_scr::kChkBox, {131, 100, 340, 116}, " Add the Run Menu to Menu Bar"},
                            {IDOK, {241, 150, 303, 173}, "&Save"},
                            {IDCANCEL, {314, 150, 376, 173}, "&Cancel"},
                        });
    HWND check = e2e::ControlById(prefs, pref_scr::kChkBox);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    HWND folders = OpenFolderPicker(prefs, pref_scr::kCmd2, "Upload Folder");
    ASSERT_TRUE(folders);
    // No upload folder is set yet, so the picker opens in the current folder.
    EXPECT_EQ(e2e::Text(e2e::ControlById(folders, picker::kLabel)), work.string());
    Shot("postvane-upload-folder");
    e2e::Click(e2e::ControlById(folders, IDOK));
    ASSERT_TRUE(e2e::WaitGone(folders));
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(prefs, pref_scr::kTextBox0)) == work.string(); }));
    e2e::Click(check);
    // The click is handled by another process, so the mark is awaited before Save is pressed.
    ASSERT_TRUE(e2e::WaitFor([&] { return SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Shot("postvane-preferences");
    e2e::Click(e2e::ControlById(prefs, IDOK));
    ASSERT_TRUE(e2e::WaitGone(prefs));
    EXPECT_TRUE(RunMenuOpens());
    // The check box is stored as the word "True" or "False".
    EXPECT_EQ(Stored("Preferences", "View Run Menu"), "True");
    EXPECT_EQ(Stored("Preferences", "Upload Folder"), work.string());

    // Cancel changes nothing.
    e2e::Command(main, cmd::mnu_Pref);
    prefs = WaitDialog("Preferences...", pref_scr::kClassName);
    ASSERT_TRUE(prefs);
    // Each opening makes a new window, so the handles of the dialog and its controls have to be
    // fetched again.
    check = e2e::ControlById(prefs, pref_scr::kChkBox);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    e2e::Click(check);
    e2e::SetText(e2e::ControlById(prefs, pref_scr::kTextBox0), "");
    // Both changes are seen in the dialog before Cancel, or an unchanged store would not show that
    // Cancel dropped them.
    ASSERT_TRUE(e2e::WaitFor([&] { return SendMessageA(check, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_EQ(e2e::Text(e2e::ControlById(prefs, pref_scr::kTextBox0)), "");
    e2e::Click(e2e::ControlById(prefs, IDCANCEL));
    ASSERT_TRUE(e2e::WaitGone(prefs));
    // The menu is still there, although the box was cleared before Cancel.
    EXPECT_TRUE(RunMenuOpens());
    EXPECT_EQ(Stored("Preferences", "Upload Folder"), work.string());

    // Cleared and saved, the menu goes at once; an empty folder is written as it is.
    e2e::Command(main, cmd::mnu_Pref);
    prefs = WaitDialog("Preferences...", pref_scr::kClassName);
    ASSERT_TRUE(prefs);
    e2e::Click(e2e::ControlById(prefs, pref_scr::kChkBox));
    e2e::SetText(e2e::ControlById(prefs, pref_scr::kTextBox0), "");
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return SendMessageA(e2e::ControlById(prefs, pref_scr::kChkBox), BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    e2e::Click(e2e::ControlById(prefs, IDOK));
    ASSERT_TRUE(e2e::WaitGone(prefs));
    EXPECT_FALSE(RunMenuOpens());
    EXPECT_EQ(Stored("Preferences", "View Run Menu"), "False");
    // Stored gives an empty string here and not nullopt: the value exists and is empty.
    EXPECT_EQ(Stored("Preferences", "Upload Folder"), "");
}

}  // namespace
}  // namespace postvane::e2e_test
