// Sending through the real windows: the refusals, the prompts, the job files the board's
// runner gets, the body's lines, attachments, and a runner that cannot be started.
#include "mail_scenario.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

namespace postvane::e2e_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using Sending = MailScenario;

TEST_F(Sending, RefusalsComeInOrderAndOnlyTheFirstMissingItemIsReported) {
    struct Case {
        const char* name;
        bool subject, body;
        const char* loginName;
        const char* password;
        bool wcPath;
        int command;  // a menu item or a toolbar button
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"subject", false, false, nullptr, "SECRET", true, cmd::mnu_SingleUser, "You did not enter a Subject.",
         "No Subject"},
        {"body", true, false, nullptr, "SECRET", true, ctl::kSEC, "You did not enter a Message.", "No message"},
        {"login name", true, true, nullptr, nullptr, true, cmd::mnu_List, "You have not saved a Default Login Name.",
         "No Default Login Name"},
        {"password", true, true, "Sysop", nullptr, false, ctl::kSU, "You have not saved a Default Login Password.",
         "No Default Login Password"},
        {"board folder", true, true, "Sysop", "SECRET", false, cmd::mnu_SecPro,
         "You have not saved a Path to Wildcat!5.", "No Wc5 Path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loginName) Store("Settings", "Default Login Name", c.loginName);
        if (c.password) Store("Settings", "Default Login Password", c.password);
        if (c.wcPath) Store("Settings", "WcPath", board.string());
        Start();
        ASSERT_TRUE(WaitMain());
        Write(c.subject ? "Subject" : "", c.body ? "Body" : "");
        if (c.command == ctl::kSU || c.command == ctl::kSEC) {
            e2e::Activate(main);
            POINT button = e2e::CenterOf(Element(c.command));
            e2e::MouseDown(button);
            e2e::MouseUp(button);
        } else {
            e2e::Command(main, c.command);
        }
        ExpectBox(c.text, c.title, e2e::Icon::Exclamation);
        EXPECT_TRUE(e2e::NoMessageBox(main));
        EXPECT_FALSE(e2e::FindTopWindow("Browse for List of Users", app.Id()));
        EXPECT_TRUE(e2e::Visible(main));
        EXPECT_FALSE(JobFilesLeft());
        EXPECT_FALSE(RunnerStarted());
        app.Kill();
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Postvane");
    }
}

TEST_F(Sending, ASingleUserTypedInLowerCaseGoesToTheRunnerInUpperCase) {
    // The runner takes a moment, so the hidden window can be seen.
    e2e::WriteFile(board / "WcRun.control", "wait=1500\n");
    ASSERT_TRUE(StartReady());
    Write("Board closed Sunday", "The board is down for repairs on Sunday.");
    e2e::Command(main, cmd::mnu_SingleUser);

    HWND prompt = WaitPrompt("Send Message to a Single User");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(e2e::Text(e2e::ControlById(prompt, prompt::kText)), "Enter a Users First and Last Name");
    EXPECT_EQ(e2e::Text(e2e::ControlById(prompt, prompt::kField)), "");
    EXPECT_EQ(e2e::Text(e2e::ControlById(prompt, IDOK)), "OK");
    EXPECT_EQ(e2e::Text(e2e::ControlById(prompt, IDCANCEL)), "Cancel");
    EXPECT_EQ(GetDlgCtrlID(e2e::Focused(prompt)), prompt::kField);
    EXPECT_FALSE(e2e::Enabled(main));  // modal over the window
    e2e::Type(e2e::ControlById(prompt, prompt::kField), "john do\xE9");  // an accented letter of the code page
    Shot("postvane-prompt-single-user");
    e2e::Click(e2e::ControlById(prompt, IDOK));

    // Hidden while the runner runs; the report comes before the window is back.
    EXPECT_TRUE(e2e::WaitFor([&] { return !e2e::Visible(main); }));
    auto report = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text, "Finished Sending Message");
    EXPECT_EQ(report->caption, "Finished");
    EXPECT_EQ(report->icon, e2e::Icon::Information);
    EXPECT_FALSE(report->topmost);
    EXPECT_FALSE(e2e::Visible(main));
    Shot("postvane-finished");
    report->Press("OK");
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Visible(main); }));

    Received got = Runner(1);
    EXPECT_EQ(got.commandLine, RunnerCommandLine());
    // Started maximized and active, as the system was asked to start it.
    EXPECT_EQ(got.startedAs, "flags " + std::to_string(STARTF_USESHOWWINDOW) + " show " +
                                 std::to_string(SW_SHOWMAXIMIZED));
    const std::vector<std::string> job = {"JOHN DO\xC9",
                                          "",
                                          "",
                                          "Board closed Sunday",
                                          jobs.string() + "\\Temp.msg",
                                          "1",
                                          "Sysop",
                                          "SECRET",
                                          "",
                                          "",
                                          "False",
                                          "False",
                                          "0"};
    EXPECT_EQ(CrLfLines(got.job), job);
    EXPECT_TRUE(got.job.ends_with("\r\n0\r\n"));
    EXPECT_EQ(got.message, "The board is down for repairs on Sunday.\r\n");
    // The job files stay in the user's folder until the program ends.
    EXPECT_EQ(e2e::ReadFile(jobs / "Temp.cfg"), got.job);
    EXPECT_EQ(e2e::ReadFile(jobs / "Temp.msg"), got.message);
    // The message is kept for another send.
    EXPECT_EQ(e2e::Text(Element(TextBox(1))), "Board closed Sunday");
}

TEST_F(Sending, CancellingTheSingleUserPromptSaysSo) {
    ASSERT_TRUE(StartReady());
    Write("Subject", "Body");
    e2e::Command(main, cmd::mnu_SingleUser);
    HWND prompt = WaitPrompt("Send Message to a Single User");
    ASSERT_TRUE(prompt);
    e2e::Click(e2e::ControlById(prompt, IDCANCEL));
    ExpectBox("You did not enter a Users name to send message to.", "No User Name", e2e::Icon::Exclamation);
    ASSERT_TRUE(e2e::Settle(main));
    EXPECT_FALSE(JobFilesLeft());
    EXPECT_FALSE(RunnerStarted());
}

TEST_F(Sending, ASecurityProfileGoesOnTheSecondLineWithTheFlagsAndAnEmptiedConference) {
    ASSERT_TRUE(StartReady());
    Write("Meeting", "All sysops meet on Friday.");
    e2e::Click(Element(ChkBox(0)));
    e2e::Click(Element(ChkBox(1)));
    e2e::SetText(Element(TextBox(0)), "");
    // The clicks are handled by another process, so the state is awaited; a command sent too early
    // could find the boxes still clear.
    ASSERT_TRUE(e2e::WaitFor([&] { return SendMessageA(Element(ChkBox(1)), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    e2e::Command(main, cmd::mnu_SecPro);

    HWND prompt = WaitPrompt("Send Message to a Security Profile");
    ASSERT_TRUE(prompt);
    std::string text = e2e::Text(e2e::ControlById(prompt, prompt::kText));
    // Only the start and the end are compared, which leaves open what stands between the "\r" and
    // the "\n".
    EXPECT_TRUE(text.starts_with("Enter a Security Profile to Send\r")) << text;
    EXPECT_TRUE(text.ends_with("\na copy of this Message to.")) << text;
    Shot("postvane-prompt-security-profile");
    ASSERT_TRUE(Answer("Send Message to a Security Profile", "Sysops"));
    ExpectBox("Finished Sending Message", "Finished", e2e::Icon::Information);

    auto job = JobLines(1);
    // ASSERT stops the test here if the job is short, before the indexing below could run past its
    // end.
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[0], "");
    // Typed as "Sysops": the profile is put in upper case, as a user's name is.
    EXPECT_EQ(job[1], "SYSOPS");
    EXPECT_EQ(job[2], "");
    EXPECT_EQ(job[10], "True");
    EXPECT_EQ(job[11], "True");
    // An emptied conference is passed on empty; the untouched box gives "0".
    EXPECT_EQ(job[12], "");
}

TEST_F(Sending, EachFlagBoxGoesToItsOwnLineOfTheJob) {
    struct Case {
        bool isPrivate, receipt;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    ASSERT_TRUE(StartReady());
    Write("Flags", "Body");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.isPrivate ? "Private" : "-") + " " + (c.receipt ? "Return Receipt" : "-"));
        SetChecked(ChkBox(0), c.isPrivate);
        SetChecked(ChkBox(1), c.receipt);
        ASSERT_TRUE(SendToUser("John Doe"));
        const std::vector<std::string> job = {"JOHN DOE",  "",
                                              "",          "Flags",
                                              jobs.string() + "\\Temp.msg",
                                              "1",         "Sysop",
                                              "SECRET",    "",
                                              "",          c.isPrivate ? "True" : "False",
                                              c.receipt ? "True" : "False",
                                              "0"};
        EXPECT_EQ(JobLines(++n), job);
    }
}

TEST_F(Sending, TheJobFilesGoToTheUsersOwnFolderAndNeverIntoTheWorkingFolder) {
    // Started as its shortcut starts it, in the installation folder; and in a folder that takes
    // no new file from anyone, the superuser the tests may run as included (the host's /proc).
    struct Case {
        const char* name;
        fs::path folder;
    };
    const fs::path installed = work / "Program Files" / "Postvane";
    fs::create_directories(installed);
    fs::copy_file(kPostvane, installed / "Postvane.exe");
    const Case cases[] = {{"installation folder", installed}, {"folder that refuses new files", "Z:\\proc"}};
    const std::string path = (installed / "Postvane.exe").string();
    const std::string program = "\"" + path + "\"";
    StoreLogon();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app = e2e::Process::Start(program, c.folder);
        ASSERT_TRUE(WaitMain());
        Write("Subject", "Body");
        ASSERT_TRUE(SendToUser("John Doe"));
        EXPECT_EQ(JobLines(++n).at(4), jobs.string() + "\\Temp.msg");
        EXPECT_EQ(Runner(n).message, "Body\r\n");
        EXPECT_TRUE(fs::exists(jobs / "Temp.cfg"));
        e2e::Command(main, cmd::mnu_Exit);
        EXPECT_EQ(app.WaitExit(), 0u);
        EXPECT_FALSE(JobFilesLeft());
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(installed)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Postvane.exe"});
}

TEST_F(Sending, TheJobFilesFolderIsTheOneTheSystemNamesForTheUser) {
    // Another user's profile, as the system would name it to a program of that user.
    constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const fs::path other = work / "Other User" / "AppData" / "Local";
    fs::create_directories(other);
    char was[MAX_PATH] = {};
    DWORD size = sizeof was;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, kShellFolders, "Local AppData", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                           nullptr, was, &size),
              ERROR_SUCCESS);
    auto point = [&](const std::string& folder) {
        RegSetKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Local AppData", REG_EXPAND_SZ, folder.c_str(),
                        static_cast<DWORD>(folder.size() + 1));
    };
    point(other.string());
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] { point(was); }};

    ASSERT_TRUE(StartReady());
    Write("Subject", "Body");
    ASSERT_TRUE(SendToUser("John Doe"));
    const fs::path theirs = other / "Postvane";  // made by the send
    EXPECT_EQ(JobLines(1).at(4), theirs.string() + "\\Temp.msg");
    EXPECT_EQ(Runner(1).commandLine,
              board.string() + "\\WcRun.exe -r \"Postvane\" \"" + theirs.string() + "\\Temp.cfg\"");
    EXPECT_TRUE(fs::exists(theirs / "Temp.cfg"));
    EXPECT_FALSE(fs::exists(jobs));
    e2e::Command(main, cmd::mnu_Exit);
    EXPECT_EQ(app.WaitExit(), 0u);
    EXPECT_FALSE(fs::exists(theirs / "Temp.cfg"));
}

TEST_F(Sending, AListOfUsersIsChosenInThePickerAndRemembered) {
    fs::create_directories(work / "Lists");
    e2e::WriteFile(work / "Lists" / "Users.lst", "John Doe\r\n");
    e2e::WriteFile(work / "Lists" / "Other.lst", "Jane Roe\r\n");
    ASSERT_TRUE(StartReady());
    Write("News", "Read the news.");
    e2e::Command(main, cmd::mnu_List);

    HWND picker = WaitDialog("Browse for List of Users", picker::kClassName);
    ASSERT_TRUE(picker);
    HWND tree = e2e::ControlById(picker, picker::kDirBox);
    // It opens in the current folder, the files listed and counted.
    ASSERT_FALSE(e2e::ListItems(tree).empty());
    EXPECT_EQ(e2e::ListItems(tree).back(), "Lists");
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, picker::kLabel + 0)), " File Types : *.*");
    e2e::ClickListItem(tree, e2e::ListIndexOf(tree, "Lists"), true);
    HWND files = e2e::ControlById(picker, picker::kFileListBox);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::ListItems(files) == std::vector<std::string>{"Other.lst", "Users.lst"}; }));
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, picker::kLabel + 1)), " Available Files : 2");
    e2e::ClickListItem(files, e2e::ListIndexOf(files, "Users.lst"));
    HWND selected = e2e::ControlById(picker, picker::kTextBox);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(selected) == "Users.lst"; }));
    Shot("postvane-browse-file-list");
    e2e::Click(e2e::ControlById(picker, IDOK));
    ASSERT_TRUE(e2e::WaitGone(picker));
    ExpectBox("Finished Sending Message", "Finished", e2e::Icon::Information);

    auto job = JobLines(1);
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[0], "");
    EXPECT_EQ(job[1], "");
    EXPECT_EQ(job[2], (work / "Lists" / "Users.lst").string());
    // The job files are in the user's folder, wherever the picker went.
    EXPECT_EQ(job[4], jobs.string() + "\\Temp.msg");
    EXPECT_TRUE(fs::exists(jobs / "Temp.cfg"));
    EXPECT_EQ(Stored("Settings", "UserList"), "Users.lst");
    EXPECT_EQ(Stored("Settings", "UserListFolder"), (work / "Lists").string());

    // Next time it opens where the list was chosen, with its name in the box.
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Enabled(main); }));
    e2e::Command(main, cmd::mnu_List);
    picker = WaitDialog("Browse for List of Users", picker::kClassName);
    ASSERT_TRUE(picker);
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, picker::kTextBox)), "Users.lst");
    auto folders = e2e::ListItems(e2e::ControlById(picker, picker::kDirBox));
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.back(), "Lists");
    e2e::Click(e2e::ControlById(picker, IDCANCEL));
    ASSERT_TRUE(e2e::WaitGone(picker));
    EXPECT_TRUE(e2e::NoMessageBox(main));
}

TEST_F(Sending, ACancelledListPickerEndsTheSendSilently) {
    ASSERT_TRUE(StartReady());
    Write("News", "Read the news.");
    e2e::Activate(main);
    POINT list = e2e::CenterOf(Element(ctl::kLIST));
    e2e::MouseDown(list);
    e2e::MouseUp(list);
    HWND picker = WaitDialog("Browse for List of Users", picker::kClassName);
    ASSERT_TRUE(picker);
    e2e::Click(e2e::ControlById(picker, IDCANCEL));
    ASSERT_TRUE(e2e::WaitGone(picker));
    EXPECT_TRUE(e2e::NoMessageBox(main));
    EXPECT_FALSE(JobFilesLeft());
    EXPECT_FALSE(RunnerStarted());
    EXPECT_TRUE(e2e::Visible(main));
}

// A long line is split into lines of at most 72 characters, and joined again they give the typed
// text, so the breaks neither drop nor add a blank.
TEST_F(Sending, TheMessageFileHoldsTheLinesTheBodyShows) {
    ASSERT_TRUE(StartReady());
    std::string paragraph;
    for (int i = 0; paragraph.size() < 150; ++i) paragraph += "word" + std::to_string(i) + " ";
    // The loop ends at 151 characters, after "word22 ": ten words of 6 and thirteen of 7, blanks
    // included. Cutting to 150 drops the final blank, so the text ends in a word.
    paragraph.resize(150);
    Write("Wrapped", paragraph);
    ASSERT_TRUE(SendToUser("John Doe"));
    auto lines = MessageLines(1);
    // 150 characters at 72 to a line need at least three lines.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), 72u) << line;
        joined += line;
    }
    EXPECT_EQ(joined, paragraph);

    // A body ending with a line break ends with an empty line.
    e2e::SetText(Element(TextBox(3)), "");
    e2e::Type(Element(TextBox(3)), "First\n\nThird\n");
    ASSERT_TRUE(SendToUser("John Doe"));
    // This is the second send of the test, hence 2. Each of the four body lines, "First", "",
    // "Third" and "", gets its own line break.
    EXPECT_EQ(Runner(2).message, "First\r\n\r\nThird\r\n\r\n");
}

// "ANNOUNCE.TXT" has 12 characters, 8 + 1 + 3, and passes; "THIRTEEN.TXT1" has 13 and is refused.
// The refusal leaves the picker open, so the second choice is made in the same window.
TEST_F(Sending, AnAttachmentIsChosenInItsPickerAndANameOfThirteenIsRefused) {
    fs::create_directories(work / "Up");
    for (const char* name : {"ANNOUNCE.TXT", "THIRTEEN.TXT1"}) e2e::WriteFile(work / "Up" / name, "x");
    Store("Preferences", "Upload Folder", (work / "Up").string());
    ASSERT_TRUE(StartReady());
    Write("With file", "See the file.");

    e2e::Click(Element(ctl::kCmd + 1));  // "&Attachment"
    HWND picker = WaitDialog("Browse Files", picker::kClassName);
    ASSERT_TRUE(picker);
    HWND files = e2e::ControlById(picker, picker::kFileListBox);
    EXPECT_EQ(e2e::ListItems(files), (std::vector<std::string>{"ANNOUNCE.TXT", "THIRTEEN.TXT1"}));
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, picker::kLabel + 1)), " Available Files : 2");
    EXPECT_EQ(e2e::Text(e2e::ControlById(picker, IDOK)), "&Ok");
    e2e::ClickListItem(files, 1);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(picker, picker::kTextBox)) == "THIRTEEN.TXT1"; }));
    e2e::Click(e2e::ControlById(picker, IDOK));
    ExpectBox("You can only attach files with \"Short FileNames\"", "FileName Too Long", e2e::Icon::Information);
    ASSERT_TRUE(e2e::Settle(main));
    EXPECT_TRUE(e2e::Visible(picker));  // still open, nothing changed

    e2e::ClickListItem(files, 0);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(picker, picker::kTextBox)) == "ANNOUNCE.TXT"; }));
    Shot("postvane-browse-files");
    e2e::Click(e2e::ControlById(picker, IDOK));
    ASSERT_TRUE(e2e::WaitGone(picker));
    const std::string path = (work / "Up" / "ANNOUNCE.TXT").string();
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(Element(ctl::kAttachLabel)) == path; }));
    ASSERT_TRUE(SendToUser("John Doe"));
    auto job = JobLines(1);
    ASSERT_EQ(job.size(), 13u);
    // The name and the full path go on separate lines, 8 and 9 counting from 0.
    EXPECT_EQ(job[8], "ANNOUNCE.TXT");
    EXPECT_EQ(job[9], path);

    // Cancel in the picker removes the attachment; the next send has none.
    e2e::Command(main, cmd::mnu_AttachFile);
    picker = WaitDialog("Browse Files", picker::kClassName);
    ASSERT_TRUE(picker);
    e2e::Click(e2e::ControlById(picker, IDCANCEL));
    ASSERT_TRUE(e2e::WaitGone(picker));
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(Element(ctl::kAttachLabel)).empty(); }));
    ASSERT_TRUE(SendToUser("John Doe"));
    // The second job shows that the attachment is not carried over from the first.
    job = JobLines(2);
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[8], "");
    EXPECT_EQ(job[9], "");
}

TEST_F(Sending, ARunnerThatCannotBeStartedLeavesTheJobFilesAndReportsErrorMailing) {
    Store("Settings", "Default Login Name", "Sysop");
    Store("Settings", "Default Login Password", "SECRET");
    Store("Settings", "WcPath", (work / "no board here").string());
    Start();
    ASSERT_TRUE(WaitMain());
    Write("Subject", "Body");
    e2e::Command(main, cmd::mnu_SingleUser);
    ASSERT_TRUE(Answer("Send Message to a Single User", "John Doe"));
    auto report = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text, "Error running WcRun.exe or Postvane.wcx.\rMake sure setup is correct.");
    EXPECT_EQ(report->caption, "Error Mailing");
    EXPECT_EQ(report->icon, e2e::Icon::Stop);
    EXPECT_TRUE(report->topmost);
    EXPECT_FALSE(e2e::Visible(main));
    Shot("postvane-error-mailing");
    report->Press("OK");
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Visible(main); }));
    EXPECT_EQ(CrLfLines(e2e::ReadFile(jobs / "Temp.cfg")).size(), 13u);
    EXPECT_EQ(e2e::ReadFile(jobs / "Temp.msg"), "Body\r\n");
}

TEST_F(Sending, ABoardFolderWithABlankStartsTheRunnerInIt) {
    // Unquoted, "<work>\\Program Files\\Wildcat\\WcRun.exe" reads first as "<work>\\Program.exe":
    // a second stand-in runner waits there and would record the send beside itself.
    board = work / "Program Files" / "Wildcat";
    // The new board folder has to be in place before the start, because StoreLogon writes whatever
    // `board` holds at that time. Only the runner is copied into it.
    fs::create_directories(board);
    fs::copy_file(work / "board" / "WcRun.exe", board / "WcRun.exe");
    fs::copy_file(work / "board" / "WcRun.exe", work / "Program.exe");
    ASSERT_TRUE(StartReady());
    Write("Board closed Sunday", "The board is down for repairs on Sunday.");
    ASSERT_TRUE(SendToUser("John Doe"));
    EXPECT_FALSE(fs::exists(work / "received")) << "the program before the blank was started";
    ASSERT_TRUE(RunnerStarted());
    // The runner sees the command line as it always was.
    EXPECT_EQ(Runner(1).commandLine, RunnerCommandLine());
    EXPECT_EQ(JobLines(1).at(0), "JOHN DOE");
}

// The lines of the job have their meaning by position, so a line break inside a value would push
// the later lines down by one.
TEST_F(Sending, ALineBreakInAStoredLogonStaysOnItsLineOfTheJob) {
    StoreLogon();
    // These override two of the values StoreLogon has just written, so the order matters.
    Store("Settings", "Default Login Name", "Sys\nop");
    Store("Settings", "Default Login Password", "SE\r\nCRET");
    Start();
    ASSERT_TRUE(WaitMain());
    Write("Subject", "Body");
    ASSERT_TRUE(SendToUser("John Doe"));
    std::vector<std::string> job = JobLines(1);
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[6], "Sys op");
    // Each character of the break becomes one blank: "\r\n" gives two, the lone "\n" above gives
    // one.
    EXPECT_EQ(job[7], "SE  CRET");
    EXPECT_EQ(job[12], "0");
}

TEST_F(Sending, AJobFileThatCannotBeWrittenStillStartsTheRunnerAndReportsErrorMailing) {
    fs::create_directories(jobs / "Temp.msg");  // a folder where the message file should go
    ASSERT_TRUE(StartReady());
    Write("Subject", "Body");
    e2e::Command(main, cmd::mnu_SingleUser);
    ASSERT_TRUE(Answer("Send Message to a Single User", "John Doe"));
    ExpectBox("Error running WcRun.exe or Postvane.wcx.\rMake sure setup is correct.", "Error Mailing",
              e2e::Icon::Stop);
    EXPECT_TRUE(RunnerStarted());
    EXPECT_EQ(JobLines(1).size(), 13u);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Visible(main); }));
}

TEST_F(Sending, EachSendFromTheCommandLineGivesTheRunnerTheJobFilesOfTheSameSendMadeInTheWindow) {
    struct Case {
        int command;            // the send in the window
        const char* recipient;  // as typed into the prompt, or the list's name in the picker
        const char* switches;
        bool isPrivate, receipt;
        const char* conference;
        bool attach;
    };
    const Case cases[] = {
        {cmd::mnu_SingleUser, "John Doe", "/to=\"John Doe\" /private", true, false, "0", false},
        {cmd::mnu_SecPro, "Sysops", "/PROFILE=Sysops /receipt /conference=7", false, true, "7", false},
        {cmd::mnu_List, "Users.lst", "/list=Lists\\Users.lst /private /receipt /attach=Up\\NEWS.ZIP", true,
         true, "0", true},
    };
    fs::create_directories(work / "Lists");
    e2e::WriteFile(work / "Lists" / "Users.lst", "John Doe\r\n");
    fs::create_directories(work / "Up");
    e2e::WriteFile(work / "Up" / "NEWS.ZIP", "zip");
    Store("Preferences", "Upload Folder", (work / "Up").string());
    Store("Settings", "UserListFolder", (work / "Lists").string());
    e2e::WriteFile(work / "notice.txt", "The board is down on Sunday.\r\n\r\nThe Sysop\r\n");

    // Through the window, one send of each kind.
    ASSERT_TRUE(StartReady());
    Write("Board closed Sunday", "The board is down on Sunday.\n\nThe Sysop");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        SetChecked(ChkBox(0), c.isPrivate);
        SetChecked(ChkBox(1), c.receipt);
        e2e::SetText(Element(TextBox(0)), c.conference);
        if (c.attach) {
            e2e::Command(main, cmd::mnu_AttachFile);
            HWND picker = WaitDialog("Browse Files", picker::kClassName);
            ASSERT_TRUE(picker);
            e2e::ClickListItem(e2e::ControlById(picker, picker::kFileListBox), 0);
            e2e::Click(e2e::ControlById(picker, IDOK));
            ASSERT_TRUE(e2e::WaitGone(picker));
        }
        e2e::Command(main, c.command);
        if (c.command == cmd::mnu_List) {
            HWND picker = WaitDialog("Browse for List of Users", picker::kClassName);
            ASSERT_TRUE(picker);
            e2e::SetText(e2e::ControlById(picker, picker::kTextBox), c.recipient);
            e2e::Click(e2e::ControlById(picker, IDOK));
            ASSERT_TRUE(e2e::WaitGone(picker));
        } else {
            ASSERT_TRUE(Answer(c.command == cmd::mnu_SingleUser ? "Send Message to a Single User"
                                                                : "Send Message to a Security Profile",
                               c.recipient));
        }
        ExpectBox("Finished Sending Message", "Finished", e2e::Icon::Information);
        ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Visible(main); }));
        ++n;
    }
    e2e::Command(main, cmd::mnu_Exit);
    ASSERT_EQ(app.WaitExit(), 0u);

    // The same sends from the command line, with no window at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        Ended ended = RunPostvane("/send " + std::string(c.switches) +
                                  " \"/subject=Board closed Sunday\" /body=notice.txt");
        EXPECT_EQ(ended.code, std::optional<DWORD>(0)) << ended.err;
        EXPECT_EQ(ended.out, "Finished Sending Message\r\n");
        EXPECT_EQ(ended.err, "");
        ++n;
        Received window = Runner(n - static_cast<int>(std::size(cases)));
        Received line = Runner(n);
        EXPECT_EQ(line.job, window.job);
        EXPECT_EQ(line.message, window.message);
        EXPECT_EQ(line.commandLine, window.commandLine);
        EXPECT_EQ(line.startedAs, window.startedAs);
        EXPECT_EQ(CrLfLines(line.job).size(), 13u);
        EXPECT_FALSE(JobFilesLeft()) << "deleted when the send ends";
    }
    EXPECT_EQ(JobLines(4).at(0), "JOHN DOE");
    EXPECT_EQ(JobLines(6).at(2), (work / "Lists" / "Users.lst").string());
    EXPECT_EQ(JobLines(6).at(9), (work / "Up" / "NEWS.ZIP").string());
    EXPECT_FALSE(e2e::FindTopWindow("Postvane"));
}

TEST_F(Sending, FromTheCommandLineAFailedCheckOrABadSwitchSaysWhatAndSendsNothing) {
    struct Case {
        const char* switches;
        DWORD code;
        const char* err;
    };
    const Case cases[] = {
        {"/send /to=\"John Doe\" /body=notice.txt", 2, "You did not enter a Subject.\r\n"},
        {"/send /to=\"John Doe\" /subject=Hi /body=gone.txt",
         1, "The body file gone.txt does not exist.\r\nPostvane.exe /? lists the switches.\r\n"},
    };
    StoreLogon();
    e2e::WriteFile(work / "notice.txt", "Notice\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        Ended ended = RunPostvane(c.switches);
        EXPECT_EQ(ended.code, std::optional<DWORD>(c.code));
        EXPECT_EQ(ended.err, c.err);
        EXPECT_EQ(ended.out, "");
    }
    EXPECT_FALSE(RunnerStarted());
    EXPECT_FALSE(JobFilesLeft());
    EXPECT_FALSE(e2e::FindTopWindow("Postvane"));
}

}  // namespace
}  // namespace postvane::e2e_test
