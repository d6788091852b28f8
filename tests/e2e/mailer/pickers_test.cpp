// The pickers' layouts and an unreadable drive, through the real windows.
#include "mail_scenario.h"

#include <windows.h>

#include <filesystem>
#include <vector>

namespace postvane::e2e_test {
namespace {

namespace fs = std::filesystem;

// A drive letter that names a folder which is not there: listed, but it cannot be read.
constexpr char kDeadDrive[] = "Q:";

// Both tests run the same course: open a picker, check its layout, choose the dead drive, answer
// the error box, then find the picker on drive C.
class Pickers : public MailScenario {
protected:
    void SetUp() override {
        MailScenario::SetUp();
        // A failed ASSERT in SetUp makes googletest skip the test body but still run TearDown, so
        // no test goes on without the drive.
        ASSERT_TRUE(DefineDosDeviceA(0, kDeadDrive, "C:\\postvane no such folder"));
    }
    void TearDown() override {
        // The definition belongs to the logon session and not to this process, so it has to be
        // taken away here or Q: would still be listed afterwards.
        DefineDosDeviceA(DDD_REMOVE_DEFINITION, kDeadDrive, nullptr);
        MailScenario::TearDown();
    }
    HWND OpenAttachmentPicker() {
        // The mouse calls take a point and no window, so the main window must come to the front
        // first.
        e2e::Activate(main);
        POINT att = e2e::CenterOf(Element(ctl::kATT));
        e2e::MouseDown(att);
        e2e::MouseUp(att);
        return WaitDialog("Browse Files", picker::kClassName);
    }
    // Chooses drive q: the way a person does with the keyboard: a click into the drive list
    // (which opens it), Esc to close it again, then the drive's letter.
    void ChooseDeadDrive(HWND picker) {
        HWND drives = e2e::ControlById(picker, picker::kDrvBox);
        POINT at = e2e::CenterOf(drives);
        e2e::MouseDown(at);
        e2e::MouseUp(at);
        e2e::Key(VK_ESCAPE);
        e2e::Key('Q');
    }
    void ExpectDeviceNotReady() {
        // An ASSERT inside a helper returns from the helper alone; the calling test goes on after
        // a missing box.
        auto box = e2e::WaitMessageBox(app.Id());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "Device Not Ready!");
        EXPECT_EQ(box->caption, "Drive Not Vaild");
        EXPECT_EQ(box->icon, e2e::Icon::Stop);
        Shot("postvane-device-not-ready");
        box->Press("OK");
    }
};

TEST_F(Pickers, TheFilePickerStandsAtItsPlacesAndAnUnreadableDriveFallsBackToC) {
    ASSERT_TRUE(StartReady());
    HWND picker = OpenAttachmentPicker();
    ASSERT_TRUE(picker);
    RECT client = e2e::ClientSize(picker);
    EXPECT_EQ(client.right, 433);
    EXPECT_EQ(client.bottom, 248);
    // The numbers are left, top, right and bottom in the picker's client area: OK runs from 349 to
    // 414, so it is 65 wide and ends within the client width of 433.
    ExpectPlaces(picker, {{picker::kDirBox, {17, 39, 214, 161}},
                          {picker::kLabel + 0, {229, 9, 413, 29}},
                          {picker::kFileListBox, {229, 39, 414, 134}},
                          {picker::kLabel + 1, {229, 141, 414, 161}},
                          {picker::kFrame, {17, 171, 338, 231}},
                          {picker::kTextBox, {36, 194, 321, 214}},
                          {IDOK, {349, 176, 414, 199}},
                          {IDCANCEL, {350, 207, 415, 230}}});
    EXPECT_EQ(e2e::ClientRectIn(e2e::ControlById(picker, picker::kDrvBox), picker).left, 17);
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, picker::kFrame)), " Selected File ");
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, IDCANCEL)), "&Cancel");
    HWND drives = e2e::ControlById(picker, picker::kDrvBox);
    // This start is a precondition: the picker has to stand on another drive than C, or the later
    // "c:" would prove nothing.
    ASSERT_EQ(e2e::Text(drives), "z:");

    ChooseDeadDrive(picker);
    ExpectDeviceNotReady();
    // The fallback comes after the box has been answered, so the text is polled.
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(drives) == "c:"; }));
    // The selected-file box shows the folder now open on drive C.
    std::string shown = e2e::Text(e2e::ControlById(picker, picker::kTextBox));
    EXPECT_TRUE(shown.starts_with("C:\\")) << shown;
    auto tree = e2e::ListItems(e2e::ControlById(picker, picker::kDirBox));
    ASSERT_FALSE(tree.empty());
    // The tree's root is in lower case, while the selected-file box shows the drive in upper case.
    EXPECT_EQ(tree.front(), "c:\\");
    e2e::Click(e2e::ControlById(picker, IDCANCEL));
    EXPECT_TRUE(e2e::WaitGone(picker));
}

TEST_F(Pickers, TheFolderPickerStandsAtItsPlacesAndShowsDriveCsFolderAfterAnUnreadableDrive) {
    ASSERT_TRUE(StartReady());
    e2e::Command(main, cmd::mnu_Pref);
    HWND prefs = WaitDialog("Preferences...", pref_scr::kClassName);
    ASSERT_TRUE(prefs);
    e2e::Click(e2e::ControlById(prefs, pref_scr::kCmd2));
    HWND picker = WaitDialog("Upload Folder", picker::kClassName);
    ASSERT_TRUE(picker);
    RECT client = e2e::ClientSize(picker);
    EXPECT_EQ(client.right, 364);
    EXPECT_EQ(client.bottom, 242);
    // Label 1 is here the short caption at the top left, and label 0 the wide line under the tree
    // that shows the open folder.
    ExpectPlaces(picker, {{picker::kLabel + 1, {30, 13, 81, 29}},
                          {picker::kDirBox, {18, 40, 347, 162}},
                          {picker::kLabel + 0, {17, 173, 349, 193}},
                          {IDOK, {203, 207, 268, 230}},
                          {IDCANCEL, {284, 206, 349, 229}}});
    EXPECT_EQ(e2e::ClientRectIn(e2e::ControlById(picker, picker::kDrvBox), picker).left, 94);
    // It opens away from drive C, where the unreadable drive is to lead.
    HWND open = e2e::ControlById(picker, picker::kLabel + 0);
    ASSERT_FALSE(e2e::Text(open).starts_with("C:\\")) << e2e::Text(open);
    ASSERT_EQ(e2e::Text(e2e::ControlById(picker, picker::kDrvBox)), "z:");

    ChooseDeadDrive(picker);
    ExpectDeviceNotReady();
    // googletest evaluates the streamed text only on failure, so it tells what the label held
    // after the wait ran out.
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(open).starts_with("C:\\"); })) << e2e::Text(open);
    // Read once, without polling: the drive list must have changed by the time the label shows
    // drive C.
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, picker::kDrvBox)), "c:");
    e2e::Click(e2e::ControlById(picker, IDOK));
    ASSERT_TRUE(e2e::WaitGone(picker));
    // OK hands the folder to the Preferences box; Cancel below then closes that dialog without
    // saving it.
    EXPECT_TRUE(e2e::Text(e2e::ControlById(prefs, pref_scr::kTextBox0)).starts_with("C:\\"));
    e2e::Click(e2e::ControlById(prefs, IDCANCEL));
    EXPECT_TRUE(e2e::WaitGone(prefs));
}

// The keyboard in the folder tree, pressed for real: Enter on a folder opens it, as a double
// click does, and the picker stays; Enter anywhere else is Ok's, as ever.
TEST_F(Pickers, EnterOnAFolderOfTheTreeOpensItAndElsewhereIsOk) {
    fs::create_directories(work / "Alpha");
    ASSERT_TRUE(StartReady());
    e2e::Command(main, cmd::mnu_Pref);
    HWND prefs = WaitDialog("Preferences...", pref_scr::kClassName);
    ASSERT_TRUE(prefs);
    e2e::Click(e2e::ControlById(prefs, pref_scr::kCmd2));
    HWND picker = WaitDialog("Upload Folder", picker::kClassName);
    ASSERT_TRUE(picker);
    HWND open = e2e::ControlById(picker, picker::kLabel + 0);
    ASSERT_EQ(e2e::Text(open), work.string());
    ASSERT_TRUE(e2e::Activate(picker));
    ASSERT_EQ(e2e::Focused(picker), e2e::ControlById(picker, picker::kDirBox));

    // The tree lists the open folder's subfolders after it: Down highlights "Alpha".
    e2e::Key(VK_DOWN);
    e2e::Key(VK_RETURN);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(open) == (work / "Alpha").string(); })) << e2e::Text(open);
    // Up, then Enter, opens the parent folder instead of accepting it.
    e2e::Key(VK_UP);
    e2e::Key(VK_RETURN);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(open) == work.string(); })) << e2e::Text(open);
    ASSERT_TRUE(e2e::Settle(picker));
    ASSERT_TRUE(e2e::Visible(picker));

    // From the drive list, Enter is Ok: the open folder goes into the Preferences.
    e2e::Key(VK_TAB, VK_SHIFT);
    ASSERT_EQ(e2e::Focused(picker), e2e::ControlById(picker, picker::kDrvBox));
    e2e::Key(VK_RETURN);
    ASSERT_TRUE(e2e::WaitGone(picker));
    EXPECT_EQ(e2e::Text(e2e::ControlById(prefs, pref_scr::kTextBox0)), work.string());
    e2e::Click(e2e::ControlById(prefs, IDCANCEL));
    EXPECT_TRUE(e2e::WaitGone(prefs));
}

// The same tree in the attachment picker: Enter opens the folder and lists its files, and
// Enter in the file list attaches the file chosen there.
TEST_F(Pickers, EnterInTheAttachmentPickersTreeOpensTheFolderAndInItsFilesAttaches) {
    fs::create_directories(work / "Alpha");
    e2e::WriteFile(work / "Alpha" / "NOTE.TXT", "x");
    ASSERT_TRUE(StartReady());
    HWND picker = OpenAttachmentPicker();
    ASSERT_TRUE(picker);
    HWND files = e2e::ControlById(picker, picker::kFileListBox);
    ASSERT_TRUE(e2e::Activate(picker));
    ASSERT_EQ(e2e::Focused(picker), files);
    e2e::Key(VK_TAB, VK_SHIFT);
    ASSERT_EQ(e2e::Focused(picker), e2e::ControlById(picker, picker::kDirBox));
    e2e::Key(VK_DOWN);
    e2e::Key(VK_RETURN);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::ListItems(files) == std::vector<std::string>{"NOTE.TXT"}; }));
    ASSERT_TRUE(e2e::Visible(picker));

    e2e::ClickListItem(files, 0);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(picker, picker::kTextBox)) == "NOTE.TXT"; }));
    e2e::Key(VK_RETURN);
    ASSERT_TRUE(e2e::WaitGone(picker));
    const std::string attached = (work / "Alpha" / "NOTE.TXT").string();
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(Element(ctl::kAttachLabel)) == attached; }));
}

}  // namespace
}  // namespace postvane::e2e_test
