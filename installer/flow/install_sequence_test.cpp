#include "flow/install_sequence.h"

#include "base/diagnostic_log.h"
#include "base/switches.h"
#include "files/copy_progress.h"
#include "flow/attended_run.h"

#include "files/disk_space.h"
#include "ui/begin.h"
#include "ui/path_dialog.h"
#include "base/messages.h"
#include "base/run_error.h"
#include "ui/welcome.h"
#include "rigwell_fakes.h"
#include "system/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace rigwell {
namespace {

using testing::FakeDialogue;
using testing::FakeRegistry;
using testing::FakeWorld;
using Shown = FakeDialogue::Shown;

// The blank in this name is deliberate: the log has to be quoted on the command line, and an
// unquoted copy would be cut at "SETUP". The removal utility's path has no blank, so it can stand
// there with or without quotes.
const std::string kLog = "C:\\WINDOWS\\SETUP LOG.TXT";
const std::string kRemoval = "C:\\WINDOWS\\RWUNINST.EXE";
const std::string kList = "C:\\WINDOWS\\SETUP.LST";

// A machine prepared by the first stage: the log and the removal utility exist, SETUP.LST
// has a title and a default directory, and no files.
struct Prepared : FakeWorld {
    Prepared() {
        files.files = {kLog, kRemoval};
        files.writableDirs = {"C:\\WINDOWS\\SYSTEM32\\"};
        profile.keys[{kList, "Setup", "Title"}] = "Tamsel Writer";
        profile.keys[{kList, "Setup", "DefaultDir"}] = "$(ProgramFiles)\\Tamsel";
        registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["ProgramFilesDir"] =
            FakeRegistry::Text("C:\\Program Files");
        processes.commandLine = std::string("\"A:\\\" \"") + kLog + "\" " + kRemoval;
        system.environment = {{"TMP", "C:\\TEMP"}};
        toolkit.freeSpace = {{'C', 1000000}};
        // The package's disk in drive A:.
        system.driveTypes["A:\\"] = 2;
        files.directories.insert("A:\\");
        files.files.insert({"A:\\TAMSEL.EXE", "A:\\BIG.DAT", "A:\\A.DLL", "A:\\TAMSEL.HLP"});
    }
    // What the steps hand on, kept for the test to read after the run.
    rigwell::Install install{run, {}, {}};
    std::optional<int16_t> Install() { return Ends([&] { InstallSequence(install); }); }
};

// The three parts are text, style number and title. Both the text and the title carry the
// product's title, so these constants fit only runs that got as far as reading it from SETUP.LST;
// earlier endings show " Setup was not completed successfully." and need their own expectation.
const Shown kFailed{"Tamsel Writer Setup was not completed successfully.", 16, "Tamsel Writer Setup"};
const Shown kAnnounce{"Setup will now start the application removal utility to remove temporary installation files.",
                      64, "Tamsel Writer Setup"};
// The number after -e follows the way the run ended: 1 here for kExitFailure, 2 after an abort and
// 3 when the user left. The log is the one named on the command line, as these runs stop before it
// moves to the application directory.
const char kRemovalMode1[] = "C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 1 -f -w  1234";

struct CommandCase {
    std::string line;
    std::vector<Shown> dialogue;  // empty: accepted
};

TEST(ParseCommandLine, AcceptsExactlyThreeArgumentsAndTheSwitchesAfterThem) {
    const Shown invalid{"Invalid command-line parameters.  Unable to continue.", 48, ""};
    const Shown noLog{"Application removal logfile 'C:\\NO.LOG' not found.  Unable to continue.", 48, ""};
    const Shown noRemoval{"Application removal executable 'C:\\NO.EXE' not found.  Unable to continue.", 48, ""};
    const Shown failed{" Setup was not completed successfully.", 16, ""};
    const std::string log = std::string("\"") + kLog + "\"";
    const CommandCase cases[] = {
        {"A:\\ " + log + " " + kRemoval, {}},
        {"  \"C:\\My Source\"   " + log + "   \"" + kRemoval + "\"  ", {}},
        {"\"C:\\my-source\" " + log + " " + kRemoval, {}},
        {"A:\\ " + log, {invalid, failed}},
        {"", {invalid, failed}},
        {"C:\\my-source " + log + " " + kRemoval, {invalid, failed}},
        {"A:\\ " + log + " \"" + kRemoval, {invalid, failed}},
        {"A:\\ \"\" " + kRemoval, {invalid, failed}},
        {"A:\\ " + log + " " + kRemoval + " extra", {invalid, failed}},
        {"A:\\ " + log + " " + kRemoval + " /q", {invalid, failed}},
        // Switches may follow them.
        {"A:\\ " + log + " " + kRemoval + " /quiet \"/log=C:\\My Logs\\r.log\"", {}},
        {"A:\\ " + log + " " + kRemoval + "/passive /DIR=C:\\APP", {}},
        {"A:\\ " + log + " " + kRemoval + " /passive /quiet", {invalid, failed}},
        {"A:\\ " + log + " " + kRemoval + " /dir=", {invalid, failed}},
        {"A:\\ C:\\NO.LOG " + kRemoval, {noLog, failed}},
        {"A:\\ " + log + " C:\\NO.EXE", {noRemoval, failed}},
        {"A:\\ C:\\NO.LOG C:\\NO.EXE", {noLog, failed}},
    };
    for (const auto& c : cases) {
        Prepared w;
        w.run.g.RemovalProgram = "";
        std::string source, logFile;
        auto ended = w.Ends([&] { ParseCommandLine(w.run, c.line, source, logFile, w.run.g.RemovalProgram); });
        EXPECT_EQ(ended, c.dialogue.empty() ? std::nullopt : std::optional<int16_t>(kExitFailure)) << c.line;
        if (c.dialogue.size() > 0) {
            ASSERT_GE(w.dialogue.shown.size(), c.dialogue.size()) << c.line;
            EXPECT_EQ(std::vector<Shown>(w.dialogue.shown.begin(), w.dialogue.shown.begin() + c.dialogue.size()),
                      c.dialogue)
                << c.line;
        } else {
            EXPECT_TRUE(w.dialogue.shown.empty()) << c.line;
            EXPECT_EQ(logFile, kLog);
            EXPECT_EQ(w.run.g.RemovalProgram, kRemoval);
        }
    }
}

TEST(InstallSequence, InvalidParametersEndWithoutTheRemovalUtility) {
    Prepared w;
    // Only two arguments are given, so no removal utility is known when the run ends. That is why
    // neither its announcement nor a start is expected, unlike in the next test.
    w.processes.commandLine = "A:\\ \"" + kLog + "\"";
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"Invalid command-line parameters.  Unable to continue.", 48, ""},
                                                    {" Setup was not completed successfully.", 16, ""}}));
    EXPECT_TRUE(w.processes.started.empty());
    EXPECT_TRUE(w.screen.backdrops.empty());
}

TEST(InstallSequence, AMissingLogCannotBeHandedToTheRemovalUtility) {
    Prepared w;
    // The command line itself is well formed here, so the removal utility is known and gets
    // announced. Starting it then fails on the missing log, which adds a last message and leaves
    // nothing started.
    w.files.files.erase(kLog);
    w.toolkit.longPaths[kLog] = "";  // the system finds no long form of a missing file
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{
                  {"Application removal logfile 'C:\\WINDOWS\\SETUP LOG.TXT' not found.  Unable to continue.", 48, ""},
                  {" Setup was not completed successfully.", 16, ""},
                  {kAnnounce.text, 64, ""},
                  {"File not found\n\nError attempting to run the application removal program to remove temporary "
                   "installation files.",
                   48, ""},
              }));
    EXPECT_TRUE(w.processes.started.empty());
}

TEST(InstallSequence, WithoutATitleEndsBeforeTheBackdrop) {
    // A title of blanks has to count as no title: both passes expect exactly the same dialogs.
    // Clearing all keys stands for a SETUP.LST that is not there.
    for (bool fileMissing : {false, true}) {
        Prepared w;
        if (fileMissing)
            w.profile.keys.clear();
        else
            w.profile.keys[{kList, "Setup", "Title"}] = "   ";
        EXPECT_EQ(w.Install(), kExitFailure);
        // The first box still has the general title "Setup Message". The later ones are titled "
        // Setup", the empty product title with its suffix, so kFailed and kAnnounce cannot be used
        // whole.
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{
                                        {"The SETUP.LST file is corrupt or could not be found.", 16, "Setup Message"},
                                        {" Setup was not completed successfully.", 16, " Setup"},
                                        {kAnnounce.text, 64, " Setup"},
                                    }));
        // The log and the removal utility are both in place by now, so this early failure still
        // hands over to the removal utility, although no screen has been shown.
        EXPECT_EQ(w.processes.started, std::vector<std::string>{kRemovalMode1});
        EXPECT_TRUE(w.screen.backdrops.empty());
        EXPECT_EQ(w.screen.welcomes, 0);
    }
}

const Shown kCompleted{"Tamsel Writer Setup was completed successfully.", 0, "Tamsel Writer Setup"};
// Ends in a backslash, so file names are appended to it directly.
const std::string kDest = "C:\\Program Files\\Tamsel\\";
const std::string kUninstall = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kCurrentVersion = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const std::string kAppPaths = kCurrentVersion + "\\App Paths";

// A package of a program, a library that registers itself and the help file.
struct Package : Prepared {
    Package() {
        profile.keys[{kList, "Setup", "AppExe"}] = "TAMSEL.EXE";
        profile.keys[{kList, "Setup", "AppPath"}] = "C:\\Tamsel\\Bin";
        profile.keys[{kList, "Files", "File1"}] = "1,,TAMSEL.EXE,TAMSEL.EXE,$(AppPath),,,1/1/95,5000";
        profile.keys[{kList, "Files", "File2"}] = "1,,A.DLL,A.DLL,$(AppPath),$(DLLSELFREGISTER),,1/1/95,100";
        profile.keys[{kList, "Files", "File3"}] = "1,,TAMSEL.HLP,Tamsel Writer.hlp,$(AppPath),,,1/1/95,100";
    }
    // The value as a text, without its closing NUL; "(none)" when it is not there.
    std::string Value(const std::string& key, const std::string& name) {
        auto k = registry.keys.find(key);
        if (k == registry.keys.end() || !k->second.count(name)) return "(none)";
        const std::string& data = k->second[name].data;
        return data.substr(0, data.find('\0'));
    }
    // The logged actions after the package's last file's.
    std::vector<std::string> ActionsAfterCopying() const {
        std::vector<std::string> actions = toolkit.Actions();
        auto last = std::find_if(actions.rbegin(), actions.rend(), [](const std::string& a) {
            return a.rfind("NewAction(PrivateFile", 0) == 0 && a.find("RWUNINST.") == std::string::npos;
        });
        return std::vector<std::string>(last.base() + 1, actions.end());
    }
};

TEST(InstallSequence, AWholeRunRegistersMakesTheIconsAndEndsInSuccess) {
    Package w;
    w.screen.applications = {"Program Manager"};
    w.screen.onBegin = [&] {
        EXPECT_EQ(w.run.g.DestinationDir, kDest);
        EXPECT_FALSE(w.run.g.ForceDefaultDir);
    };
    EXPECT_EQ(w.Install(), kExitSuccess);
    EXPECT_EQ(w.run.g.SourceDir, "A:\\");
    EXPECT_EQ(w.run.g.RemovalProgram, kRemoval);
    EXPECT_EQ(w.run.g.SetupListFile, kList);
    EXPECT_EQ(w.run.g.MessageTitle, "Setup Message");
    EXPECT_EQ(w.run.g.AppTitle, "Tamsel Writer Setup");
    EXPECT_EQ(w.run.g.AppExeName, "TAMSEL.EXE");
    EXPECT_EQ(w.screen.backdrops, std::vector<std::string>{"Tamsel Writer Setup"});
    EXPECT_EQ(w.screen.welcomes, 1);
    EXPECT_EQ(w.screen.begins, 1);
    EXPECT_EQ(w.screen.statuses,
              (std::vector<std::string>{"Setup is checking for necessary disk space...", "Setup is updating your system...",
                                        "Setup is creating program icons...", "Setup is creating program icons..."}));
    EXPECT_EQ(w.install.space.TotalBytes, 16384);
    EXPECT_EQ(w.install.space.TempDir, "C:\\TEMP\\");
    EXPECT_EQ(w.run.busyCount, 0);
    // Success: its message alone, and the removal utility is not started.
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{kCompleted});
    EXPECT_TRUE(w.processes.started.empty());
    EXPECT_EQ(w.screen.unloaded, (std::vector<Form>{Form::frmWelcome, Form::frmBegin, Form::frmMessage, Form::frmCopy,
                                                    Form::frmMessage, Form::frmRigwell}));
    EXPECT_EQ(w.screen.activated, std::vector<std::string>{"Program Manager"});

    // The copy dialog from 0 to 100 percent, the destination made, the files in it.
    EXPECT_EQ(w.screen.copies, 1);
    std::vector<std::string> bars;
    for (const auto& bar : w.screen.bars) bars.push_back(bar.text);
    EXPECT_EQ(bars, (std::vector<std::string>{"0%", "50%", "75%", "99%", "100%"}));
    EXPECT_EQ(w.files.made, (std::vector<std::string>{"C:\\Program Files", "C:\\Program Files\\Tamsel"}));
    EXPECT_TRUE(w.files.files.count(kDest + "TAMSEL.EXE"));
    EXPECT_EQ(w.install.copied.Installed.AppDir, kDest);
    EXPECT_EQ(w.run.state.CurrentDisk, 1);

    // After the files: the library registered, the group, the program's icon and the help
    // icon, the App Paths entry; each a committed action.
    std::vector<std::string> afterCopying{
        "NewAction(DllSelfRegister|\"" + kDest + "A.DLL\")", "CommitAction()",
        "NewAction(ShellFolder|\"Tamsel Software\")", "CommitAction()",
        "NewAction(ShellLink|\"Tamsel Software\", \"Tamsel Writer\")", "CommitAction()",
        "NewAction(ShellLink|\"Tamsel Software\", \"Tamsel Writer Help\")",
        "CommitAction()",
        "NewAction(RegKey|\"" + kCurrentVersion + "\", \"App Paths\\TAMSEL.EXE\")",
        "CommitAction()", "NewAction(RegValue|\"" + kAppPaths + "\\TAMSEL.EXE\", \"\")",
        "CommitAction()",
        "NewAction(RegValue|\"" + kAppPaths + "\\TAMSEL.EXE\", \"Path\")",
        "CommitAction()",
        // The log's copy and the uninstall entry, made last.
        "NewAction(PrivateFile|\"" + kDest + "RWUNINST.LOG\")", "CommitAction()",
        "NewAction(RegKey|\"" + kUninstall + "\", \"RWUNINST #1\")", "CommitAction()"
    };
    for (const char* value : {"DisplayName", "UninstallString", "QuietUninstallString", "DisplayIcon", "InstallLocation",
                              "EstimatedSize", "NoModify", "NoRepair"})
        afterCopying.insert(afterCopying.end(),
                            {"NewAction(RegValue|\"" + kUninstall + "\\RWUNINST #1\", \"" + value + "\")", "CommitAction()"});
    EXPECT_EQ(w.ActionsAfterCopying(), afterCopying);
    EXPECT_EQ(w.toolkit.CallsOf("fCreateShellLink"),
              (std::vector<std::string>{
                  "fCreateShellLink(Tamsel Software|Tamsel Writer|" + kDest + "TAMSEL.EXE|)",
                  "fCreateShellLink(Tamsel Software|Tamsel Writer Help|WINHELP.exe|" + kDest + "Tamsel Writer.hlp)"}));
    EXPECT_TRUE(w.run.group.GroupCreated);
    EXPECT_EQ(w.Value(kAppPaths + "\\TAMSEL.EXE", ""), kDest + "TAMSEL.EXE");
    EXPECT_EQ(w.Value(kAppPaths + "\\TAMSEL.EXE", "Path"), "C:\\Tamsel\\Bin");

    // The log goes on in the application directory; the removal utility is registered on it.
    const std::string log = kDest + "RWUNINST.LOG";
    EXPECT_EQ(w.toolkit.CallsOf("EnableLogging"), (std::vector<std::string>{"EnableLogging(" + kLog + ")",
                                                                            "EnableLogging(" + log + ")"}));
    EXPECT_EQ(w.run.g.RemovalLogFile, log);
    EXPECT_FALSE(w.files.files.count(kLog));
    EXPECT_EQ(w.Value(kUninstall + "\\RWUNINST #1", "DisplayName"), "Tamsel Writer");
    EXPECT_EQ(w.Value(kUninstall + "\\RWUNINST #1", "UninstallString"), kRemoval + " -n \"" + log + "\" ");
    EXPECT_EQ(w.toolkit.calls.back(), "DisableLogging()");
    EXPECT_TRUE(w.dde.calls.empty());
}

TEST(InstallSequence, OnTheOldShellTheIconsGoThroughProgramManager) {
    Package w;
    w.toolkit.ntWithShell = 0;
    // Without the new shell there is no Program Files folder.
    const std::string dest = "C:\\Tamsel\\";
    w.system.shortPaths = {{dest + "TAMSEL.EXE", "C:\\TAMSEL\\TAMSEL.EXE"},
                           {"C:\\WINDOWS\\WINHELP.exe", "C:\\WINDOWS\\WINHELP.EXE"}};
    w.files.files.insert("C:\\WINDOWS\\WINHELP.exe");
    EXPECT_EQ(w.Install(), kExitSuccess);
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{kCompleted});
    // The removal utility's icon comes last, in the same group; nothing goes into the registry.
    EXPECT_EQ(w.dde.Executed(),
              (std::vector<std::string>{
                  "[CreateGroup(Tamsel Software)]", "[ShowGroup(Tamsel Software, 1)]", "[ReplaceItem(Tamsel Writer)]",
                  "[AddItem(C:\\TAMSEL\\TAMSEL.EXE ,Tamsel Writer,,,)]", "[ReplaceItem(Tamsel Writer Help)]",
                  "[AddItem(C:\\WINDOWS\\WINHELP.EXE " + dest + "Tamsel Writer.hlp,Tamsel Writer Help,,,)]",
                  "[ReplaceItem(Remove Tamsel Writer)]",
                  "[AddItem(" + kRemoval + " -n \"" + dest + "RWUNINST.LOG\" ,Remove Tamsel Writer,,,)]"}));
    EXPECT_EQ(w.ActionsAfterCopying(),
              (std::vector<std::string>{"NewAction(DllSelfRegister|\"" + dest + "A.DLL\")", "CommitAction()",
                                        "NewAction(ProgManGroup|\"Tamsel Software\")", "CommitAction()",
                                        "NewAction(ProgManItem|\"Tamsel Software\", \"Tamsel Writer\")", "CommitAction()",
                                        "NewAction(ProgManItem|\"Tamsel Software\", \"Tamsel Writer Help\")",
                                        "CommitAction()", "NewAction(PrivateFile|\"" + dest + "RWUNINST.LOG\")",
                                        "CommitAction()",
                                        "NewAction(ProgManItem|\"Tamsel Software\", \"Remove Tamsel Writer\")",
                                        "CommitAction()"}));
    EXPECT_FALSE(w.registry.keys.count(kAppPaths + "\\TAMSEL.EXE"));
    EXPECT_FALSE(w.registry.keys.count(kUninstall + "\\RWUNINST #1"));
    EXPECT_TRUE(w.toolkit.CallsOf("fCreateShellLink").empty());
}

TEST(InstallSequence, WithoutAnAppExeTheGroupIsMadeWithoutIcons) {
    Package w;
    w.profile.keys.erase({kList, "Setup", "AppExe"});
    EXPECT_EQ(w.Install(), kExitSuccess);
    EXPECT_EQ(w.install.copied.Installed.AppDir, "");
    EXPECT_EQ(w.toolkit.CallsOf("fCreateShellFolder"), std::vector<std::string>{"fCreateShellFolder(Tamsel Software)"});
    // Without the application's directory the help file's place is not known either.
    EXPECT_TRUE(w.toolkit.CallsOf("fCreateShellLink").empty());
    for (const auto& call : w.registry.calls) EXPECT_EQ(call.find("App Paths"), std::string::npos) << call;
    EXPECT_EQ(w.Value(kUninstall + "\\RWUNINST #1", "DisplayName"), "Tamsel Writer");
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{kCompleted});
}

TEST(InstallSequence, IconsAndTheAppPathsEntryOnlyForFilesThatAreThere) {
    const std::string program = "fCreateShellLink(Tamsel Software|Tamsel Writer|" + kDest + "TAMSEL.EXE|)";
    const std::string help = "fCreateShellLink(Tamsel Software|Tamsel Writer Help|WINHELP.exe|" + kDest + "Tamsel Writer.hlp)";
    struct Case {
        const char* what;
        bool programThere, helpInPackage;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"the program's source missing, ignored", false, true, {help}},
        {"no help file in the package", true, false, {program}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Package w;
        if (!c.programThere) {
            w.files.files.erase("A:\\TAMSEL.EXE");
            w.dialogue.answers = {kAnswerIgnore};
        }
        if (!c.helpInPackage) w.profile.keys.erase({kList, "Files", "File3"});
        EXPECT_EQ(w.Install(), kExitSuccess);
        EXPECT_EQ(w.install.copied.Installed.AppDir, kDest);
        EXPECT_EQ(w.toolkit.CallsOf("fCreateShellLink"), c.links);
        EXPECT_EQ(w.registry.keys.count(kAppPaths + "\\TAMSEL.EXE"), c.programThere ? 1u : 0u);
        // The run goes on to its end as before, and its final message names what is missing.
        EXPECT_EQ(w.Value(kUninstall + "\\RWUNINST #1", "DisplayName"), "Tamsel Writer");
        const Shown completed = c.programThere
                                    ? kCompleted
                                    : Shown{kCompleted.text + "\n\nThese files were not installed:\n" + kDest + "TAMSEL.EXE",
                                            48, kCompleted.title};
        EXPECT_EQ(w.dialogue.shown.back(), completed);
    }
}

TEST(GroupFileName, TheProgramsNameUpToItsFirstDotElseTheTitles) {
    struct Case {
        std::string appExe, title, fileName;
    };
    // The cut is at the first dot, so "tamsel.app.exe" gives "tamsel.GRP". The title counts only
    // when the program name is empty: "TAMSEL" has no dot and gives a bare "GRP", although the
    // title beside it has one.
    const Case cases[] = {
        {"POSTVANE.EXE", "Postvane", "POSTVANE.GRP"},
        {"tamsel.app.exe", "Tamsel.Writer", "tamsel.GRP"},
        {"", "Tamsel.Writer 2.0", "Tamsel.GRP"},
        {"", "Tamsel Writer", "GRP"},
        {"TAMSEL", "Tamsel.Writer", "GRP"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupFileName(c.appExe, c.title), c.fileName) << c.appExe << " " << c.title;
}

TEST(InstallSequence, TheRemoteToolsGetAGroupOfTheirOwnWithIconsNoActionRecords) {
    struct Case {
        const char* name;
        std::vector<std::string> tools;
        std::vector<std::string> links;  // before the application's
    };
    const std::string connection = "RemAuto Connection Manager|" + kDest + "RACMGR32.EXE|";
    const std::string automation = "Automation Manager|" + kDest + "AUTMGR32.EXE|";
    const Case cases[] = {
        {"both", {"AUTMGR32.EXE", "RACMGR32.EXE"}, {connection, automation}},
        {"automation", {"AUTMGR32.EXE"}, {automation}},
        {"connection", {"RACMGR32.EXE"}, {connection}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Package w;
        int n = 4;
        for (const auto& tool : c.tools) {
            w.files.files.insert("A:\\" + tool);
            w.profile.keys[{kList, "Files", "File" + std::to_string(n++)}] =
                "1,," + tool + "," + tool + ",$(AppPath),,,1/1/95,100";
        }
        EXPECT_EQ(w.Install(), kExitSuccess);
        EXPECT_EQ(w.toolkit.CallsOf("fCreateShellFolder"),
                  (std::vector<std::string>{"fCreateShellFolder(Remote Automation Management)",
                                            "fCreateShellFolder(Tamsel Software)"}));
        std::vector<std::string> links;
        for (const auto& link : c.links) links.push_back("fCreateShellLink(Remote Automation Management|" + link + ")");
        links.push_back("fCreateShellLink(Tamsel Software|Tamsel Writer|" + kDest + "TAMSEL.EXE|)");
        links.push_back("fCreateShellLink(Tamsel Software|Tamsel Writer Help|WINHELP.exe|" + kDest + "Tamsel Writer.hlp)");
        EXPECT_EQ(w.toolkit.CallsOf("fCreateShellLink"), links);
        // The tools' group is recorded; their icons are not.
        std::vector<std::string> actions = w.ActionsAfterCopying();
        ASSERT_GE(actions.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(actions.begin() + 2, actions.begin() + 6),
                  (std::vector<std::string>{"NewAction(ShellFolder|\"Remote Automation Management\")", "CommitAction()",
                                            "NewAction(ShellFolder|\"Tamsel Software\")", "CommitAction()"}));
    }
}

TEST(InstallSequence, AnActionLeftOpenAfterTheIconsEndsTheRun) {
    Package w;
    // The program is not there, so the help icon is the last thing made; it cannot be made,
    // and the library keeps its action open when it is given up.
    w.files.files.erase("A:\\TAMSEL.EXE");
    w.toolkit.results["fCreateShellLink"] = 0;
    w.toolkit.abortCloses = false;
    w.dialogue.answers = {kAnswerIgnore, kAnswerIgnore};
    EXPECT_EQ(w.Install(), kExitFailure);
    ASSERT_GE(w.dialogue.shown.size(), 1u);
    w.dialogue.shown.erase(w.dialogue.shown.begin());  // the program's missing source
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{
                  {"An error occurred trying to create a program icon for 'Tamsel Writer Help'", 50, "Tamsel Writer Setup"},
                  {"Setup error:  Missing 'CommitAction()' or 'AbortAction()'.", 48, "Tamsel Writer Setup"},
                  kFailed,
                  kAnnounce}));
    EXPECT_EQ(w.processes.started, std::vector<std::string>{kRemovalMode1});
    // The removal utility was not registered.
    EXPECT_TRUE(w.files.copies.empty());
    EXPECT_FALSE(w.registry.keys.count(kUninstall + "\\RWUNINST #1"));
}

const Shown kNoDefault{"Setup was unable to determine a valid default destination directory.  You will need to "
                       "specify a destination directory.",
                       33, "Setup Message"};

TEST(InstallSequence, AnUnusableDefaultIsChosenInTheDirectoryDialog) {
    struct Case {
        std::string defaultDir;
        std::string chosen;
    };
    const Case cases[] = {{"C:\\WINDOWS\\WIN.INI", "C:\\TAMSEL\\"}, {"", "D:\\TAMSEL\\"}};
    for (const auto& c : cases) {
        Prepared w;
        w.files.files.insert("C:\\WINDOWS\\WIN.INI");
        w.files.readyDrives.insert("D:");
        w.files.existingDirs.insert("D:\\");
        w.profile.keys[{kList, "Setup", "DefaultDir"}] = c.defaultDir;
        std::vector<std::string> modes;
        int attempt = 0;
        w.screen.onPath = [&](PathChoice& choice) {
            modes.push_back(choice.SourceMode ? "S" : "D");
            // The first time the user cancels; the default is asked about again.
            if (++attempt == 1) {
                PathDialogCancel(w.run, choice, false);
                return;
            }
            choice.Directory = c.chosen;
            choice.Chosen = true;
            w.screen.Unload(Form::frmPath);
        };
        std::string begun;
        w.screen.onBegin = [&] { begun = w.run.g.DestinationDir; };
        EXPECT_EQ(w.Install(), kExitSuccess);
        EXPECT_EQ(modes, (std::vector<std::string>{"D", "D"})) << c.defaultDir;
        EXPECT_EQ(begun, c.chosen);
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kNoDefault, kNoDefault, kCompleted}));
        EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"OK", "OK"}));
    }
}

TEST(InstallSequence, ADefaultTooLongForTheInstallCallIsChosenInTheDirectoryDialog) {
    Prepared w;
    const std::string tooLong = "C:\\" + std::string(113, 'L') + "\\";  // 117 characters
    w.profile.keys[{kList, "Setup", "DefaultDir"}] = tooLong;
    std::vector<std::string> offered;
    w.screen.onPath = [&](PathChoice& choice) {
        offered.push_back(choice.Directory);
        choice.Directory = "C:\\TAMSEL\\";
        choice.Chosen = true;
        w.screen.Unload(Form::frmPath);
    };
    EXPECT_EQ(w.Install(), kExitSuccess);
    EXPECT_EQ(offered, std::vector<std::string>{tooLong});
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"The specified directory:\n\n" + tooLong +
                                       "\n\nis invalid, incomplete, or write protected.  Please type a full path with "
                                       "drive letter; for example 'C:\\APPS'.",
                                   48, "Invalid Directory Name"},
                                  kNoDefault, kCompleted}));
    EXPECT_EQ(w.screen.begins, 1);
}

TEST(InstallSequence, CancelWhenThereIsNoDefaultEndsTheRun) {
    Prepared w;
    w.profile.keys[{kList, "Setup", "DefaultDir"}] = "";
    w.dialogue.answers = {kAnswerCancel};
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kNoDefault, kFailed, kAnnounce}));
    EXPECT_EQ(w.screen.begins, 0);
    EXPECT_EQ(w.toolkit.CallsOf("LogError").size(), 2u) << "the answer and the end are logged";
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Cancel", "OK"}));
}

TEST(InstallSequence, ChangeDriveGoesBackToTheBeginDialog) {
    Prepared w;
    w.profile.keys[{kList, "Setup", "ForceUseDefDir"}] = "1";
    w.profile.keys[{kList, "Files", "File1"}] = "1,,BIG.DAT,BIG.DAT,$(AppPath),,,1/1/95,2000000";
    std::vector<std::string> destinations;
    w.screen.onBegin = [&] { destinations.push_back(w.run.g.DestinationDir); };
    int shown = 0;
    w.screen.onDiskSpace = [&](DiskSpaceChoice& choice) {
        if (++shown == 1)
            DiskSpaceChangeDrive(w.run, choice);
        else
            DiskSpaceInstall(w.run, choice);
    };
    EXPECT_EQ(w.Install(), kExitSuccess);
    EXPECT_TRUE(w.run.g.ForceDefaultDir);
    EXPECT_EQ(destinations, (std::vector<std::string>{"C:\\Program Files\\Tamsel\\", "C:\\Program Files\\Tamsel\\"}));
    EXPECT_EQ(w.screen.diskSpaces, 2);
    EXPECT_TRUE(w.run.state.SpaceWarningAccepted);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kCompleted}));
}

TEST(InstallSequence, ASplitFileAtTheEndOfTheListThroughChangeDrive) {
    const std::string big = "1,,BIG.DAT,BIG.DAT,$(AppPath),,,1/1/95,2000000";
    const std::string opens = "2,x,PART.1,PART.DAT,$(AppPath),,,1/1/95,100000";
    struct Case {
        std::vector<std::string> lines;
        int spaceDialogs;
        std::optional<int16_t> exit;
        std::vector<Shown> shown;
    };
    const Shown lastLineRefused{"C:\\WINDOWS\\SETUP.LST\n\nInvalid line in setup information file!\n\nSection:  Files\n" +
                                    opens,
                                16, "Tamsel Writer Setup"};
    const Case cases[] = {
        // Its last piece is missing: the first pass refuses the last line, before the space check.
        {{big, opens}, 0, kExitFailure, {lastLineRefused, kFailed, kAnnounce}},
        // Complete, it is counted alike by the pass before Change Drive and the one after it.
        {{big, opens, "3,,PART.2,PART.DAT"}, 2, kExitSuccess, {kCompleted}},
    };
    for (const auto& c : cases) {
        Prepared w;
        w.files.files.insert({"A:\\PART.1", "A:\\PART.2"});
        w.files.writableDirs.insert("C:\\TEMP\\");
        w.profile.keys[{kList, "Setup", "ForceUseDefDir"}] = "1";
        for (size_t i = 0; i < c.lines.size(); ++i)
            w.profile.keys[{kList, "Files", "File" + std::to_string(i + 1)}] = c.lines[i];
        std::vector<std::vector<int64_t>> required;
        std::vector<int64_t> totals;
        w.screen.onDiskSpace = [&](DiskSpaceChoice& choice) {
            required.emplace_back();
            for (const auto& d : w.install.space.Drives) required.back().push_back(d.RequiredBytes);
            totals.push_back(w.install.space.TotalBytes);
            if (required.size() == 1)
                DiskSpaceChangeDrive(w.run, choice);
            else
                DiskSpaceInstall(w.run, choice);
        };
        EXPECT_EQ(w.Install(), c.exit) << c.lines.size();
        EXPECT_EQ(w.screen.diskSpaces, c.spaceDialogs) << c.lines.size();
        EXPECT_EQ(w.dialogue.shown, c.shown) << c.lines.size();
        if (c.spaceDialogs == 2) {
            EXPECT_EQ(required[0], (std::vector<int64_t>{2002944 + 102400}));
            EXPECT_EQ(required[1], required[0]);
            EXPECT_EQ(totals, (std::vector<int64_t>{2002944 + 102400, 2002944 + 102400}));
        }
    }
}

TEST(InstallSequence, AnInvalidFileLineEndsTheRunWithItsMessage) {
    Prepared w;
    w.profile.keys[{kList, "Files", "File1"}] = "1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,1";
    // The seventh field, empty in the valid line above, holds a word that is not accepted there.
    // The message has to quote this line and not the good one before it.
    w.profile.keys[{kList, "Files", "File2"}] = "1,,B.DLL,B.DLL,$(AppPath),,maybe,1/1/95,1";
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"C:\\WINDOWS\\SETUP.LST\n\nInvalid line in setup information file!\n\nSection:  "
                                   "Files\n1,,B.DLL,B.DLL,$(AppPath),,maybe,1/1/95,1",
                                   16, "Tamsel Writer Setup"},
                                  kFailed,
                                  kAnnounce}));
    // The list is checked before the space dialog, so a bad line stops the run before anything is
    // copied.
    EXPECT_EQ(w.screen.diskSpaces, 0);
}

TEST(InstallSequence, ExitFromTheWelcomeAsksAndEndsWhenTheUserAgrees) {
    Prepared w;
    const Shown confirm{"Are you sure you want to Exit?", 292, "Tamsel Writer Setup"};
    int presses = 0;
    w.screen.onWelcome = [&] {
        // The first call returns after No and is counted. The second never comes back, because Yes
        // ends the run from inside it, so presses stays at 1.
        WelcomeExit(w.run);  // No: the dialog stays
        ++presses;
        WelcomeExit(w.run);  // Yes
        ++presses;
    };
    w.dialogue.answers = {kAnswerNo, kAnswerYes};
    EXPECT_EQ(w.Install(), kExitUserLeft);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{confirm,
                                  confirm,
                                  {"Tamsel Writer Setup was interrupted before your new software was fully installed.\n\n"
                                   "You can run Tamsel Writer Setup in its entirety at a later time to complete the "
                                   "installation.",
                                   16, "Tamsel Writer Setup"},
                                  kAnnounce}));
    EXPECT_EQ(w.processes.started,
              std::vector<std::string>{"C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 3 -f -w  1234"});
    // The backdrop is taken down last, also when the run ends from inside another dialog.
    EXPECT_EQ(w.screen.unloaded, (std::vector<Form>{Form::frmWelcome, Form::frmRigwell}));
}

TEST(InstallSequence, AnUnwritableSystemDirectoryOutsideWindowsGivesWayToWindows) {
    struct Case {
        std::string systemDir;
        bool writable;
        std::string settled;
    };
    // A system directory inside the Windows directory is kept even when it cannot be written to,
    // and the comparison ignores case, as the second case shows. One outside it, as on a shared
    // installation, is kept only if it is writable; otherwise the Windows directory takes its
    // place.
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM32", false, "C:\\WINDOWS\\SYSTEM32\\"},
        {"c:\\windows\\system", false, "c:\\windows\\system\\"},
        {"\\\\SERVER\\WIN\\SYSTEM", true, "\\\\SERVER\\WIN\\SYSTEM\\"},
        {"\\\\SERVER\\WIN\\SYSTEM", false, "C:\\WINDOWS\\"},
    };
    for (const auto& c : cases) {
        Prepared w;
        w.system.systemDir = c.systemDir;
        w.files.writableDirs = {};
        if (c.writable) w.files.writableDirs = {c.systemDir + "\\"};
        // How the run ends is of no interest here; only the two directories settled at its start
        // are checked.
        w.Install();
        EXPECT_EQ(w.run.g.WindowsDir, "C:\\WINDOWS\\");
        EXPECT_EQ(w.run.g.SystemDir, c.settled) << c.systemDir;
    }
}

// The error's own text comes first, then a blank line and the fixed sentence, so an expectation
// for another error differs only in its first part.
const Shown kUnexpected{"Out of memory\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"};
const Shown kAbortQuestion{"Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                           "installed.\n\nQuit the setup of this product?",
                           292, "Setup Message"};
const Shown kInterrupted{"Tamsel Writer Setup was interrupted before your new software was fully installed.\n\nYou "
                         "can run Tamsel Writer Setup in its entirety at a later time to complete the installation.",
                         16, "Tamsel Writer Setup"};

TEST(InstallSequence, RetryRunsTheFailingStatementAgain) {
    Prepared w;
    int welcomes = 0;
    // Fails only on the first showing, so running the statement again succeeds. An error thrown
    // every time would use up the queued answers.
    w.screen.onWelcome = [&] {
        if (++welcomes == 1) throw RunError(7, "Out of memory");
    };
    w.dialogue.answers = {kAnswerRetry};
    EXPECT_EQ(w.Install(), kExitSuccess);
    // Two welcomes and one begin dialog show that Retry repeats the failing statement alone and
    // does not start the sequence over.
    EXPECT_EQ(w.screen.welcomes, 2);
    EXPECT_EQ(w.screen.begins, 1);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kUnexpected, kCompleted}));
    EXPECT_NE(w.toolkit.CallsOf("LogError")[0].find("(User Responded with 'Retry')"), std::string::npos);
}

TEST(InstallSequence, CancelAfterAnUnexpectedErrorAbortsUnlessDeclined) {
    Prepared w;
    int begins = 0;
    w.screen.onBegin = [&] {
        if (++begins <= 2) throw RunError(7, "Out of memory");
    };
    // Cancel, declined: the begin dialog comes again; Cancel, agreed: the run ends.
    w.dialogue.answers = {kAnswerCancel, kAnswerNo, kAnswerCancel, kAnswerYes};
    EXPECT_EQ(w.Install(), kExitAbort);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{kUnexpected, kAbortQuestion, kUnexpected, kAbortQuestion, kInterrupted, kAnnounce}));
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Cancel", "No", "Cancel", "Yes", "OK"}));
    EXPECT_EQ(w.processes.started,
              std::vector<std::string>{"C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 2 -f -w  1234"});
}

TEST(InstallSequence, AMissingLibraryCanStillBeLeft) {
    Prepared w;
    // From here on calls into the library fail with the same error, including those that write the
    // log. The handler has to survive a failure of its own logging, or the user could not get out
    // of the loop.
    w.toolkit.libraryMissing = true;
    // Retry, then Cancel declined (the answer cannot be logged, and No still counts), then agreed.
    w.dialogue.answers = {kAnswerRetry, kAnswerCancel, kAnswerNo, kAnswerCancel, kAnswerYes};
    EXPECT_EQ(w.Install(), kExitAbort);
    const std::string missing = "The specified module could not be found.";
    // The error is shown three times: answered with Retry, with Cancel taken back, and with Cancel
    // confirmed. The end is still announced, but starting the removal utility fails for the same
    // reason, which gives the last box and leaves nothing started.
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{missing + "\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"},
                                  {missing + "\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"},
                                  kAbortQuestion,
                                  {missing + "\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"},
                                  kAbortQuestion,
                                  kInterrupted,
                                  kAnnounce,
                                  {missing + "\n\nError attempting to run the application removal program to remove "
                                             "temporary installation files.",
                                   48, "Tamsel Writer Setup"}}));
    EXPECT_TRUE(w.processes.started.empty());
}

// The package installed with switches after its three arguments. What `w` shows and answers
// is what a user would see; the records are the diagnostic log's.
struct Records : DiagnosticLog {
    std::vector<std::string> lines;
    void Write(const std::string& record) override { lines.push_back(record); }
    bool Has(const std::string& record) const { return std::find(lines.begin(), lines.end(), record) != lines.end(); }
};

const std::string kDiagnostics = "C:\\LOGS\\SETUP.TXT";

struct SwitchedRun {
    SwitchedRun(Package& world, const std::string& switches)
        : w(world),
          ports(Switches(world, switches), world.dialogue, world.screen, log),
          run(Services{ports.dialogue(), ports.screen(), w.files, w.processes, w.system, w.profile, w.toolkit, w.texts,
                       w.registry, w.dde, w.rpc, w.versions}) {
        ports.Attach(run, kDiagnostics);
    }
    static RunSwitches Switches(Package& world, const std::string& switches) {
        world.processes.commandLine += " " + switches;
        return RigwellSwitches(world.processes.commandLine);
    }
    std::optional<int16_t> Install() { return w.Ends([&] { InstallSequence(run); }); }
    // The quiet removal that the run waited for, in the mode it ended with.
    static std::string QuietRemoval(int mode) {
        return kRemoval + " -n \"" + kLog + "\" -e " + std::to_string(mode) + " -f /log=\"" + kDiagnostics + "\" /quiet";
    }

    Package& w;
    Records log;
    AttendedPorts ports;
    Run run;
};

TEST(UnattendedRun, AQuietRunShowsNothingAsksNothingAndLogsEveryStepBoxAndFile) {
    Package w;
    SwitchedRun quiet(w, "/quiet");
    EXPECT_EQ(quiet.Install(), kExitSuccess);
    EXPECT_TRUE(w.files.files.count(kDest + "TAMSEL.EXE"));
    EXPECT_TRUE(w.dialogue.shown.empty());
    EXPECT_TRUE(w.screen.backdrops.empty());
    EXPECT_EQ(w.screen.welcomes + w.screen.begins + w.screen.copies + w.screen.diskSpaces, 0);
    EXPECT_TRUE(w.screen.statuses.empty());
    EXPECT_TRUE(w.screen.pointers.empty());

    // Every step of the sequence by its name, but the two for a default that cannot be used.
    std::vector<std::string> steps, expected;
    for (const std::string& line : quiet.log.lines)
        if (line.rfind("step ", 0) == 0) steps.push_back(line.substr(5));
    for (const SequenceStep& step : InstallSteps())
        if (step.name != "AskForDestination" && step.name != "ShowPathDialog") expected.emplace_back(step.name);
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(quiet.log.Has("window frmBegin: Install (unattended: the installation goes into C:\\\\Program "
                              "Files\\\\Tamsel\\\\)"));
    EXPECT_TRUE(quiet.log.Has("file C:\\\\Program Files\\\\Tamsel\\\\A.DLL: installed"));
    EXPECT_TRUE(quiet.log.Has("box \"Tamsel Writer Setup\" [no icon; OK]: Tamsel Writer Setup was completed successfully."));
    EXPECT_TRUE(quiet.log.Has("answer OK (unattended: the end is told by the exit code)"));
    EXPECT_EQ(quiet.log.lines.back(), "exit code 6 (installed)");
}

TEST(UnattendedRun, TheUninstallEntryTellsWhatTheListOfProgramsAndDeploymentToolsRead) {
    Package w;
    w.profile.keys[{kList, "Setup", "Publisher"}] = "Tamsel Software";
    VersionInfo version;
    version.FileVersionMS = 0x00010002;
    version.FileVersionLS = 0x00000007;
    std::vector<uint8_t> resource(sizeof version);
    std::memcpy(resource.data(), &version, sizeof version);
    w.versions.resources[kDest + "TAMSEL.EXE"] = resource;
    SwitchedRun quiet(w, "/quiet");
    EXPECT_EQ(quiet.Install(), kExitSuccess);
    const std::string entry = kUninstall + "\\RWUNINST #1", log = kDest + "RWUNINST.LOG";
    EXPECT_EQ(w.Value(entry, "UninstallString"), kRemoval + " -n \"" + log + "\" ");
    EXPECT_EQ(w.Value(entry, "QuietUninstallString"), kRemoval + " -n \"" + log + "\" /quiet");
    EXPECT_EQ(w.Value(entry, "Publisher"), "Tamsel Software");
    EXPECT_EQ(w.Value(entry, "DisplayVersion"), "1.2.0.7");
    EXPECT_EQ(w.Value(entry, "DisplayIcon"), kDest + "TAMSEL.EXE");
    EXPECT_EQ(w.Value(entry, "InstallLocation"), kDest);
    auto number = [&](const std::string& name) -> std::optional<uint32_t> {
        const FakeRegistry::Value& v = w.registry.keys[entry][name];
        if (v.type != kRegDword || v.data.size() != 4) return std::nullopt;
        uint32_t n = 0;
        std::memcpy(&n, v.data.data(), 4);
        return n;
    };
    // Three files of 5000, 100 and 100 bytes, in units of 4096.
    EXPECT_EQ(number("EstimatedSize"), 16u);
    EXPECT_EQ(number("NoModify"), 1u);
    EXPECT_EQ(number("NoRepair"), 1u);

    // Without a publisher or a program there is no such value.
    Package bare;
    bare.profile.keys.erase({kList, "Setup", "AppExe"});
    EXPECT_EQ(bare.Install(), kExitSuccess);
    for (const char* name : {"Publisher", "DisplayVersion", "DisplayIcon"}) EXPECT_EQ(bare.Value(entry, name), "(none)");
    EXPECT_EQ(bare.Value(entry, "InstallLocation"), kDest);
}

TEST(UnattendedRun, EachFailureEndsWithItsCodeAndIsUndoneByAQuietRemovalWaitedFor) {
    struct Case {
        const char* name;
        std::function<void(Package&)> arrange;
        std::string switches;
        int16_t code;
        int mode;  // of the removal utility
        std::string record;
    };
    const Case cases[] = {
        {"a missing source", [](Package& w) { w.files.files.erase("A:\\A.DLL"); }, "/quiet", kExitSourceMissing, 2,
         "answer Abort (unattended: a missing source file or disk fails the run)"},
        {"a missing disk",
         [](Package& w) { w.profile.keys[{kList, "Files", "File3"}] = "2,,B.DAT,B.DAT,$(AppPath),,,1/1/95,100"; },
         "/quiet", kExitSourceMissing, 3, "answer Cancel (unattended: a missing source file or disk fails the run)"},
        {"too little space", [](Package& w) { w.toolkit.freeSpace = {{'C', 10}}; }, "/quiet", kExitNoSpace, 1,
         "unattended: there is not enough disk space; C: needs 16 K, has 0 K, lacks 16 K"},
        {"a copy error reported", [](Package& w) { w.versions.results = {kVifCannotCreate}; }, "/quiet",
         kExitCopyFailed, 1, "answer OK (unattended: a file that cannot be installed fails the run)"},
        {"a copy error asked", [](Package& w) { w.versions.results = {kVifWriteProt}; }, "/passive", kExitCopyFailed, 2,
         "answer Abort (unattended: a file that cannot be installed fails the run)"},
        {"a registration", [](Package& w) { w.toolkit.results["DLLSelfRegister"] = 5; }, "/quiet",
         kExitRegistrationFailed, 2, "answer Abort (unattended: a registration that fails fails the run)"},
        {"a remote component",
         [](Package& w) {
             w.files.files.insert("A:\\R.EXE");
             w.profile.keys[{kList, "Files", "File3"}] = "1,,R.EXE,R.EXE,$(AppPath),$(REMOTE),,1/1/95,100";
         },
         "/quiet", kExitRemoteDetailsMissing, 1,
         "answer OK (unattended: a remote component without its details fails the run)"},
        {"a relative /dir=", [](Package&) {}, "/quiet /dir=Tamsel", kExitRefused, 1,
         "unattended: /dir= names no destination that can be used"},
        {"/dir= in the source", [](Package&) {}, "/quiet /dir=A:\\Tamsel", kExitRefused, 1,
         "unattended: /dir= names no destination that can be used"},
        {"an unknown switch", [](Package&) {}, "/quiet /S", kExitRefused, 1, "switches refused: there is no switch /S"},
        {"an undo that stays incomplete",
         [](Package& w) {
             w.files.files.erase("A:\\A.DLL");
             w.processes.exitCodes = {kRemovalIncomplete};
         },
         "/quiet", kExitNotUndone, 2, "removal utility ended with 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Package w;
        c.arrange(w);
        SwitchedRun unattended(w, c.switches);
        EXPECT_EQ(unattended.Install(), c.code);
        EXPECT_TRUE(w.dialogue.shown.empty());
        EXPECT_EQ(w.screen.welcomes + w.screen.begins + w.screen.diskSpaces, 0);
        EXPECT_TRUE(w.processes.started.empty());
        EXPECT_EQ(w.processes.waitedFor, std::vector<std::string>{SwitchedRun::QuietRemoval(c.mode)});
        EXPECT_TRUE(unattended.log.Has(c.record));
        EXPECT_EQ(unattended.log.lines.back().rfind("exit code " + std::to_string(c.code) + " (", 0), 0u)
            << unattended.log.lines.back();
    }
}

TEST(UnattendedRun, WithDirTheDestinationIsTheOneItNamesMadeWhenItIsMissing) {
    Package w;
    SwitchedRun quiet(w, "/quiet \"/dir=C:\\Tamsel Apps\"");
    EXPECT_EQ(quiet.Install(), kExitSuccess);
    EXPECT_TRUE(w.files.files.count("C:\\Tamsel Apps\\TAMSEL.EXE"));
    EXPECT_TRUE(quiet.log.Has("answer Yes (unattended: the destination is made)"));
    EXPECT_EQ(w.Value(kUninstall + "\\RWUNINST #1", "InstallLocation"), "C:\\Tamsel Apps\\");

    // A package that allows only its own destination refuses another.
    Package forced;
    forced.profile.keys[{kList, "Setup", "ForceUseDefDir"}] = "1";
    SwitchedRun refused(forced, "/quiet /dir=C:\\Elsewhere");
    EXPECT_EQ(refused.Install(), kExitRefused);
    EXPECT_FALSE(forced.files.files.count("C:\\Elsewhere\\TAMSEL.EXE"));
}

TEST(UnattendedRun, APassiveRunShowsTheProgressWindowsAndItsCancelEndsTheRun) {
    Package w;
    SwitchedRun passive(w, "/passive");
    EXPECT_EQ(passive.Install(), kExitSuccess);
    EXPECT_EQ(w.screen.backdrops, std::vector<std::string>{"Tamsel Writer Setup"});
    EXPECT_EQ(w.screen.copies, 1);
    EXPECT_FALSE(w.screen.bars.empty());
    EXPECT_FALSE(w.screen.statuses.empty());
    EXPECT_EQ(w.screen.welcomes + w.screen.begins, 0);
    EXPECT_TRUE(w.dialogue.shown.empty());

    // The copy dialog's Cancel, pressed while the files are copied, is not asked about.
    Package cancelled;
    SwitchedRun left(cancelled, "/passive");
    cancelled.screen.onEvents = [&] { CopyExit(left.run); };
    EXPECT_EQ(left.Install(), kExitUserLeft);
    EXPECT_TRUE(cancelled.dialogue.shown.empty());
    EXPECT_EQ(cancelled.processes.waitedFor, std::vector<std::string>{SwitchedRun::QuietRemoval(3)});
}

TEST(InstallSequence, AnInteractiveRunWithAFileLeftOutEndsInSuccessWithItsCode) {
    Package w;
    w.files.files.erase("A:\\A.DLL");
    w.dialogue.answers = {kAnswerIgnore};
    EXPECT_EQ(w.Install(), kExitSuccess);
    EXPECT_EQ(w.dialogue.shown.back(),
              (Shown{"Tamsel Writer Setup was completed successfully.\n\nThese files were not installed:\n" + kDest +
                         "A.DLL",
                     kIconExclamation, "Tamsel Writer Setup"}));
    EXPECT_TRUE(w.processes.started.empty());
}

}  // namespace
}  // namespace rigwell
