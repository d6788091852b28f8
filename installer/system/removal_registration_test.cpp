#include "system/removal_registration.h"

#include "base/messages.h"
#include "rigwell_fakes.h"
#include "system/registry.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;
using Lines = std::vector<std::string>;

const std::string kDest = "C:\\Program Files\\Tamsel\\";
const std::string kStageLog = "C:\\WINDOWS\\TEMP\\RWSETUP.LOG";
const std::string kRemover = "C:\\WINDOWS\\RWUNINST.EXE";
const std::string kUninstall = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kAppTitle = "Tamsel Writer Setup";

struct Removal : FakeWorld {
    explicit Removal(bool newShell = true) {
        StartedUp();
        toolkit.ntWithShell = newShell ? 1 : 0;
        Globals& g = run.g;
        g.DestinationDir = kDest;
        g.RemovalLogFile = kStageLog;
        g.RemovalProgram = kRemover;
        files.files.insert(kStageLog);
        files.writableDirs.insert(kDest);
    }
    // Writes each record into the log that logging is enabled on, one line a call, as the
    // library does.
    void Logging() {
        files.contents[kStageLog] = "BEGIN\r\n";
        toolkit.onCall = [this](const std::string& call) {
            if (call.rfind("EnableLogging(", 0) == 0) logging = call.substr(14, call.size() - 15);
            if (logging.empty() || call.rfind("f", 0) == 0 || call.rfind("Get", 0) == 0) return;
            files.contents[logging] += call + "\r\n";
            if (logging == kStageLog) lastOfTheFirstLog = call;
        };
    }
    std::string logging = kStageLog;
    std::string lastOfTheFirstLog;
    std::string Value(const std::string& entry, const std::string& name) {
        const auto& data = registry.keys[kUninstall + "\\" + entry][name].data;
        return data.substr(0, data.find('\0'));
    }
};

TEST(RegisterRemovalUtility, TheLogMovesToTheFirstFreeNameAndTheUtilityIsRegisteredOnIt) {
    struct Case {
        const char* name;
        Lines present;  // in the destination
        std::string log;
    };
    const Case cases[] = {
        {"none there", {}, "RWUNINST.LOG"},
        {".LOG and .000 there", {"RWUNINST.LOG", "RWUNINST.000"}, "RWUNINST.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Removal w;
        w.Logging();
        for (const auto& name : c.present) w.files.files.insert(kDest + name);
        RegisterRemovalUtility(w.run);
        const std::string log = kDest + c.log;
        EXPECT_EQ(w.toolkit.CallsOf("EnableLogging"), Lines{"EnableLogging(" + log + ")"});
        EXPECT_EQ(w.files.deleted, Lines{kStageLog});
        EXPECT_EQ(w.run.g.RemovalLogFile, log);
        EXPECT_EQ(w.Value("RWUNINST #1", "DisplayName"), "Tamsel Writer");
        EXPECT_EQ(w.Value("RWUNINST #1", "UninstallString"), kRemover + " -n \"" + log + "\" ");
        // Recorded in the first log before each is made: the copy, then the entry's key and values.
        const std::string entry = kUninstall + "\\RWUNINST #1";
        Lines recorded{"NewAction(PrivateFile|\"" + log + "\")", "CommitAction()",
                       "NewAction(RegKey|\"" + kUninstall + "\", \"RWUNINST #1\")", "CommitAction()"};
        for (const char* value : {"DisplayName", "UninstallString", "QuietUninstallString", "InstallLocation",
                                  "EstimatedSize", "NoModify", "NoRepair"})
            recorded.insert(recorded.end(), {"NewAction(RegValue|\"" + entry + "\", \"" + value + "\")", "CommitAction()"});
        EXPECT_EQ(w.toolkit.Actions(), recorded);
        // The copy holds the entry's records and not its own, and says the run is complete, as
        // the first log's last record does; logging goes on in the copy.
        const std::string copied = w.files.contents[log];
        EXPECT_EQ(copied.find("PrivateFile"), std::string::npos);
        EXPECT_NE(copied.find("NewAction(RegValue|\"" + entry + "\", \"UninstallString\")\r\nAddActionNote"), std::string::npos);
        EXPECT_EQ(copied.substr(copied.find("NOTE\t")), "NOTE\tThe installation is complete.\r\nEnableLogging(" + log +
                                                          ")\r\nLogNote(" + kWriteAheadNote + ")\r\n");
        EXPECT_EQ(w.lastOfTheFirstLog, "LogNote(The installation is complete.)");
        EXPECT_TRUE(w.registry.handles.empty());
        EXPECT_TRUE(w.dialogue.shown.empty());
    }
}

TEST(RegisterRemovalUtility, NoFreeNameOrAFailedCopyEndsTheRun) {
    const Shown failed{"An error occurred trying to copy '" + kStageLog + "' to the application directory", 48,
                       kAppTitle};
    Removal full;
    full.files.files.insert(kDest + "RWUNINST.LOG");
    for (int n = 0; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "RWUNINST.%03d", n);
        full.files.files.insert(kDest + name);
    }
    EXPECT_EQ(full.Ends([&] { RegisterRemovalUtility(full.run); }), kExitFailure);
    EXPECT_EQ(full.dialogue.shown.front(), failed);
    EXPECT_TRUE(full.toolkit.Actions().empty());

    // The copy cannot be made: its action is dropped, and nothing is registered.
    Removal uncopied;
    uncopied.files.openErrors.emplace(kDest + "RWUNINST.LOG", RunError(75, "Path/File access error"));
    EXPECT_EQ(uncopied.Ends([&] { RegisterRemovalUtility(uncopied.run); }), kExitFailure);
    EXPECT_EQ(uncopied.dialogue.shown.front(), failed);
    EXPECT_EQ(uncopied.toolkit.Actions(), (Lines{"NewAction(PrivateFile|\"" + kDest + "RWUNINST.LOG\")", "AbortAction()"}));
    EXPECT_FALSE(uncopied.registry.keys.count(kUninstall + "\\RWUNINST #1"));

    // Logging cannot move to the copy: the first log stays what the removal utility undoes,
    // and it records the copy and the entry.
    Removal unlogged;
    unlogged.toolkit.raising = {"EnableLogging"};
    EXPECT_EQ(unlogged.Ends([&] { RegisterRemovalUtility(unlogged.run); }), kExitFailure);
    EXPECT_EQ(unlogged.dialogue.shown.front(), failed);
    EXPECT_TRUE(unlogged.files.deleted.empty());
    EXPECT_EQ(unlogged.run.g.RemovalLogFile, kStageLog);
    // The copy's action, the entry's key and its seven values, each begun and committed.
    EXPECT_EQ(unlogged.toolkit.Actions().size(), 2u * (2 + 7));
}

TEST(RegisterUninstallEntry, TheFirstFreeSubkeyAndAFreeDisplayName) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> existing;  // subkey and its display name
        std::string entry;
        std::string displayName;
    };
    const std::string withDir = "Tamsel Writer (" + kDest + ")";
    // Subkeys and display names are numbered independently. In the last case no RWUNINST key
    // exists, so the entry is #1, while three taken display names push the title to #4. The third
    // case shows that letter case does not make a title free.
    const Case cases[] = {
        {"the first", {}, "RWUNINST #1", "Tamsel Writer"},
        {"two there", {{"RWUNINST #1", "Other"}, {"RWUNINST #2", "Another"}}, "RWUNINST #3", "Tamsel Writer"},
        {"the title taken", {{"RWUNINST #1", "TAMSEL WRITER"}}, "RWUNINST #2", withDir},
        {"with the directory taken too",
         {{"Product", "Tamsel Writer"}, {"RWUNINST #1", withDir}},
         "RWUNINST #2",
         withDir + " #3"},
        {"and numbered 3",
         {{"A", "Tamsel Writer"}, {"B", withDir}, {"C", withDir + " #3"}},
         "RWUNINST #1",
         withDir + " #4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Removal w;
        for (const auto& [key, name] : c.existing)
            w.registry.keys[kUninstall + "\\" + key]["DisplayName"] = testing::FakeRegistry::Text(name);
        EXPECT_TRUE(RegisterUninstallEntry(w.run, "C:\\Program Files\\Tamsel\\RWUNINST.EXE", kDest + "RWUNINST.LOG"));
        EXPECT_EQ(w.Value(c.entry, "DisplayName"), c.displayName);
        // This path has a blank, so the program is quoted as well, unlike in the tests that use
        // the utility in the Windows directory.
        EXPECT_EQ(w.Value(c.entry, "UninstallString"),
                  "\"C:\\Program Files\\Tamsel\\RWUNINST.EXE\" -n \"" + kDest + "RWUNINST.LOG\" ");
    }
}

TEST(RegisterUninstallEntry, AHalfMadeEntryIsDeleted) {
    Removal w;
    w.registry.readOnly = {kUninstall + "\\RWUNINST #1"};
    EXPECT_EQ(w.Ends([&] { RegisterRemovalUtility(w.run); }), kExitFailure);
    EXPECT_FALSE(w.registry.keys.count(kUninstall + "\\RWUNINST #1"));
    EXPECT_TRUE(w.registry.handles.empty());
    const Shown registry{"An error occurred trying to update the Windows registration database.", 48, kAppTitle};
    const Shown removal{"Error registering the application removal executable with Windows", 48, kAppTitle};
    ASSERT_GE(w.dialogue.shown.size(), 2u);
    EXPECT_EQ(w.dialogue.shown[0], registry);
    EXPECT_EQ(w.dialogue.shown[1], removal);
    // The first stage's log stays what the removal utility is started on, and it records the
    // key, which the run deleted already.
    EXPECT_EQ(w.run.g.RemovalLogFile, kStageLog);
    EXPECT_EQ(w.toolkit.CallsOf("NewAction")[1], "NewAction(RegKey|\"" + kUninstall + "\", \"RWUNINST #1\")");
}

TEST(RegisterUninstallEntry, OnTheOldShellARemoveIconInTheApplicationsGroup) {
    Removal w(false);
    w.run.group.GroupCreated = true;
    w.run.group.CurrentGroupName = "Tamsel Software";
    EXPECT_TRUE(RegisterUninstallEntry(w.run, kRemover, kDest + "RWUNINST.LOG"));
    const std::string command = kRemover + " -n \"" + kDest + "RWUNINST.LOG\" ";
    EXPECT_EQ(w.dde.Executed(),
              (Lines{"[ReplaceItem(Remove Tamsel Writer)]", "[AddItem(" + command + ",Remove Tamsel Writer,,,)]"}));
    EXPECT_EQ(w.toolkit.Actions(),
              (Lines{"NewAction(ProgManItem|\"Tamsel Software\", \"Remove Tamsel Writer\")", "CommitAction()"}));
    EXPECT_TRUE(w.registry.calls.empty());

    Removal ungrouped(false);
    EXPECT_EQ(ungrouped.Ends([&] { RegisterUninstallEntry(ungrouped.run, kRemover, kDest + "RWUNINST.LOG"); }),
              kExitFailure);
    EXPECT_EQ(ungrouped.dialogue.shown.front(),
              (Shown{"Setup customization error:  An icon needs to be created for " + kRemover +
                         ", but no folder or Program Manager group was created for this purpose.",
                     48, kAppTitle}));
}

TEST(RegisterUninstallEntry, ACommandLineThatCannotBeMadeIsAFailureOfEitherShell) {
    for (bool newShell : {true, false}) {
        Removal w(newShell);
        w.run.group.GroupCreated = true;
        w.toolkit.longPaths[kDest + "RWUNINST.LOG"] = "";
        EXPECT_EQ(w.Ends([&] { RegisterRemovalUtility(w.run); }), kExitFailure);
        EXPECT_EQ(w.dialogue.shown.front().text,
                  newShell ? "Error registering the application removal executable with Windows"
                           : "Error creating a Program Manager icon for the application removal utility");
    }
}

}  // namespace
}  // namespace rigwell
