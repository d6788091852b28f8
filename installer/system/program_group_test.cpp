#include "system/program_group.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;
using Lines = std::vector<std::string>;

struct Groups : FakeWorld {
    // Only ntWithShell differs between the two shells; the platform is 1 in both, so this flag
    // alone decides the route.
    explicit Groups(bool newShell = true) {
        StartedUp();
        toolkit.platform = 1;
        toolkit.ntWithShell = newShell ? 1 : 0;
    }
};

TEST(ShellFolder, MadeAndLoggedAndTheCurrentGroupForTheLinks) {
    Groups w;
    CreateProgramGroup(w.run, "Tamsel \"Pro\" Software", "TAMSEL.GRP");
    CreateProgramIcon(w.run, "C:\\Program Files\\Tamsel\\TAMSEL.EXE", "", "Tamsel \"Writer\"");
    // The folder is logged as it is made; the caption as the caller gave it.
    EXPECT_EQ(w.toolkit.Actions(), (Lines{"NewAction(ShellFolder|\"Tamsel 'Pro' Software\")", "CommitAction()",
                                          "NewAction(ShellLink|\"Tamsel 'Pro' Software\", \"Tamsel \"Writer\"\")",
                                          "CommitAction()"}));
    EXPECT_EQ(w.toolkit.CallsOf("fCreateShellFolder"), Lines{"fCreateShellFolder(Tamsel 'Pro' Software)"});
    EXPECT_EQ(w.toolkit.CallsOf("fCreateShellLink"),
              Lines{"fCreateShellLink(Tamsel 'Pro' Software|Tamsel 'Writer'|C:\\Program Files\\Tamsel\\TAMSEL.EXE|)"});
    EXPECT_EQ(w.run.group.CurrentGroupName, "Tamsel 'Pro' Software");
    EXPECT_TRUE(w.dde.calls.empty());
}

TEST(ShellFolder, AnEmptyNameMakesAndLogsNothing) {
    Groups w;
    w.run.group.CurrentGroupName = "Earlier";
    CreateShellFolder(w.run, "");
    EXPECT_EQ(w.run.group.CurrentGroupName, "");
    EXPECT_TRUE(w.toolkit.calls.empty());
}

TEST(ShellFolder, RetriesInItsOneActionUntilMadeOrTheUserLeaves) {
    const Shown failed{"An error occurred trying to create the program group 'Tamsel Software'", 53,
                       "Tamsel Writer Setup"};
    const Shown confirm{"Are you sure you want to Exit?", 292, "Tamsel Writer Setup"};
    Groups w;
    w.toolkit.results["fCreateShellFolder"] = 0;
    // Retry, then Cancel declined with No, then made.
    w.dialogue.answers = {kAnswerRetry, kAnswerCancel, kAnswerNo};
    w.dialogue.onShow = [&](const Shown& shown) {
        if (shown.text == confirm.text) w.toolkit.results.erase("fCreateShellFolder");
    };
    EXPECT_EQ(w.Ends([&] { CreateShellFolder(w.run, "Tamsel Software"); }), std::nullopt);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{failed, failed, confirm}));
    EXPECT_EQ(w.toolkit.CallsOf("fCreateShellFolder").size(), 3u);
    EXPECT_EQ(w.toolkit.Actions(), (Lines{"NewAction(ShellFolder|\"Tamsel Software\")", "CommitAction()"}));
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (Lines{"Retry", "Cancel", "No"}));

    Groups leaving;
    leaving.toolkit.results["fCreateShellFolder"] = 0;
    leaving.dialogue.answers = {kAnswerCancel, kAnswerYes};
    EXPECT_EQ(leaving.Ends([&] { CreateShellFolder(leaving.run, "Tamsel Software"); }), kExitUserLeft);
    EXPECT_EQ(leaving.toolkit.LoggedAnswers(), (Lines{"Cancel", "Yes", "OK"}));
}

struct LinkCase {
    const char* name;
    std::deque<int16_t> answers;  // to text 466, and to the confirmation of Abort
    int attempts;                 // calls of fCreateShellLink
    Lines actions;
    Lines logged;  // the answers in the log
};

TEST(ShellLink, AbortRetryAndIgnoreKeepOneAction) {
    const std::string open = "NewAction(ShellLink|\"Tamsel Software\", \"Tamsel Writer\")";
    const LinkCase cases[] = {
        {"retry, then made", {kAnswerRetry}, 2, {open, "CommitAction()"}, {"Retry"}},
        {"ignore", {kAnswerIgnore}, 1, {open, "AbortAction()"}, {"Ignore"}},
        {"abort declined, then ignore", {kAnswerAbort, kAnswerNo, kAnswerIgnore}, 2, {open, "AbortAction()"},
         {"Abort", "No", "Ignore"}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Groups w;
        w.run.group.CurrentGroupName = "Tamsel Software";
        w.toolkit.results["fCreateShellLink"] = 0;
        w.dialogue.answers = c.answers;
        if (c.answers.front() == kAnswerRetry)
            w.dialogue.onShow = [&](const Shown&) { w.toolkit.results.erase("fCreateShellLink"); };
        CreateProgramIcon(w.run, "C:\\APP\\TAMSEL.EXE", "", "Tamsel Writer");
        EXPECT_EQ(w.toolkit.CallsOf("fCreateShellLink").size(), static_cast<size_t>(c.attempts));
        EXPECT_EQ(w.toolkit.Actions(), c.actions);
        EXPECT_EQ(w.toolkit.LoggedAnswers(), c.logged);
        EXPECT_EQ(w.dialogue.shown.front(),
                  (Shown{"An error occurred trying to create a program icon for 'Tamsel Writer'", 50,
                         "Tamsel Writer Setup"}));
    }
    Groups leaving;
    leaving.toolkit.results["fCreateShellLink"] = 0;
    leaving.dialogue.answers = {kAnswerAbort, kAnswerYes};
    EXPECT_EQ(leaving.Ends([&] { CreateShellLink(leaving.run, "C:\\APP\\TAMSEL.EXE", "", "Tamsel Writer"); }),
              kExitAbort);
}

// What stood in the programs folder before is recorded in the action before the library is
// called: a folder that was there, a link of the same name kept as a copy, or a new link.
TEST(ShellFolderAndLink, RecordWhatWasThereBeforeTheLibraryMakesThem) {
    const std::string programs = "C:\\USERS\\U\\START MENU\\PROGRAMS";
    const std::string link = programs + "\\Tamsel Software\\Tamsel 'Writer'.lnk";
    const std::string backup = "C:\\TEMP\\RWSETUP\\RUN1.BAK\\1.BAK";
    for (bool there : {false, true}) {
        SCOPED_TRACE(there ? "there before" : "new");
        Groups w;
        w.run.g.RemovalLogFile = "C:\\TEMP\\RWSETUP\\RUN1.LOG";
        w.files.existingDirs.insert("C:\\TEMP\\RWSETUP\\");
        if (there) {
            w.files.directories.insert(programs + "\\Tamsel Software\\");
            w.files.files.insert(link);
            w.files.contents[link] = "another product's link";
        }
        CreateShellFolder(w.run, "Tamsel Software");
        CreateShellLink(w.run, "C:\\APP\\T.EXE", "", "Tamsel \"Writer\"");
        Lines before;  // the last record when the library is called
        for (size_t i = 1; i < w.toolkit.calls.size(); ++i)
            if (w.toolkit.calls[i].rfind("fCreateShell", 0) == 0) before.push_back(w.toolkit.calls[i - 1]);
        const std::string kept = "AddActionNote(Kept \"" + link + "\" as \"" + backup + "\")";
        EXPECT_EQ(before, (Lines{there ? "AddActionNote(The folder was there before)" : "AddActionNote(The folder is new)",
                                 there ? kept : "AddActionNote(New file \"" + link + "\")"}));
        if (there) {
            EXPECT_EQ(w.toolkit.CallsOf("AddActionNote")[1], "AddActionNote(Backing up \"" + link + "\" as \"" + backup + "\")");
            EXPECT_EQ(w.files.contents[backup], "another product's link");
            EXPECT_EQ(w.run.backups.made, Lines{backup});
        }
    }
}

TEST(ShellLink, WithoutTheLogFlagNothingIsLogged) {
    Groups w;
    w.run.group.CurrentGroupName = "Remote Automation Management";
    CreateProgramIcon(w.run, "C:\\APP\\AUTMGR32.EXE", "", "Automation Manager", false);
    EXPECT_TRUE(w.toolkit.Actions().empty());
    EXPECT_EQ(w.toolkit.CallsOf("fCreateShellLink").size(), 1u);
}

// The conversation of one group or item: the link opened, the commands, the link closed.
Lines Conversation(const Lines& commands) {
    // Follows SendPMCommand step by step for a topic accepted at the first try; with more tries,
    // further topic and event calls would come first.
    Lines calls = {"SetLinkTopic(PROGMAN|PROGMAN)", "OpenManualLink()"};
    // The count and the timeout below repeat kEventRounds and kCommandTimeout, which are private
    // to the implementation, so a change there must be made here as well.
    for (int i = 0; i < 10; ++i) calls.push_back("DoEvents()");
    calls.push_back("SetLinkTimeout(100)");
    for (const auto& command : commands) calls.push_back("LinkExecute(" + command + ")");
    calls.push_back("CloseLink()");
    // The topic is cleared after closing; the empty argument is recorded as nothing between the
    // parentheses.
    calls.push_back("SetLinkTopic()");
    return calls;
}

TEST(ProgramManager, GroupAndItemsThroughOneConversationEach) {
    Groups w(false);
    w.system.shortPaths["C:\\Program Files\\Tamsel\\TAMSEL.EXE"] = "C:\\PROGRA~1\\TAMSEL\\TAMSEL.EXE";
    CreateProgramGroup(w.run, "Tamsel Software", "TAMSEL.GRP");
    Lines group = w.dde.calls;
    w.dde.calls.clear();
    CreateProgramIcon(w.run, "C:\\Program Files\\Tamsel\\TAMSEL.EXE", "", "Tamsel Writer");
    EXPECT_EQ(group, Conversation({"[CreateGroup(Tamsel Software)]", "[ShowGroup(Tamsel Software, 1)]"}));
    // No arguments: the short path and one blank.
    EXPECT_EQ(w.dde.calls, Conversation({"[ReplaceItem(Tamsel Writer)]",
                                         "[AddItem(C:\\PROGRA~1\\TAMSEL\\TAMSEL.EXE ,Tamsel Writer,,,)]"}));
    EXPECT_EQ(w.toolkit.Actions(), (Lines{"NewAction(ProgManGroup|\"Tamsel Software\")", "CommitAction()",
                                          "NewAction(ProgManItem|\"Tamsel Software\", \"Tamsel Writer\")",
                                          "CommitAction()"}));
    EXPECT_EQ(w.run.group.CurrentGroupName, "Tamsel Software");
    EXPECT_EQ(w.screen.pointers, (std::vector<int16_t>{11, 0, 11, 0}));
    EXPECT_TRUE(w.toolkit.CallsOf("fCreateShellFolder").empty());
}

TEST(ProgramManager, WhateverFailsTheActionIsCommitted) {
    Groups silent(false);
    silent.dde.answering = false;
    silent.run.group.CurrentGroupName = "Tamsel Software";
    CreatePMItem(silent.run, "C:\\APP\\TAMSEL.EXE ", "Tamsel Writer");
    EXPECT_EQ(silent.dde.Executed().size(), 2u);
    EXPECT_EQ(silent.toolkit.Actions().back(), "CommitAction()");
    EXPECT_TRUE(silent.dialogue.shown.empty());

    // A first item of its caption: the replace is refused and forgotten, the item added.
    Groups fresh(false);
    fresh.dde.refused = {"[ReplaceItem(Tamsel Writer)]"};
    CreatePMItem(fresh.run, "C:\\APP\\TAMSEL.EXE ", "Tamsel Writer");
    EXPECT_EQ(fresh.dde.Executed().back(), "[AddItem(C:\\APP\\TAMSEL.EXE ,Tamsel Writer,,,)]");

    // A link left open keeps its topic: twenty tries, and the conversation goes on.
    Groups stale(false);
    stale.dde.open = true;
    CreatePMGroup(stale.run, "Tamsel Software", "TAMSEL.GRP", false);
    EXPECT_EQ(stale.dde.Count("SetLinkTopic(PROGMAN|PROGMAN)"), 20u);
    EXPECT_EQ(stale.dde.Executed(), (Lines{"[CreateGroup(Tamsel Software)]", "[ShowGroup(Tamsel Software, 1)]"}));
    EXPECT_TRUE(stale.toolkit.Actions().empty());
}

TEST(ProgramManager, ArgumentsThatWouldEndACommandAreQuoted) {
    // An opening parenthesis alone needs no quotes; a closing one, a comma or a closing bracket
    // does. The last case holds double quotes but no delimiter, so it must pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Tamsel Software", "Tamsel Software"},
        {"Tamsel (Beta", "Tamsel (Beta"},
        {"Tamsel (Beta)", "\"Tamsel (Beta)\""},
        {"Tamsel, Inc", "\"Tamsel, Inc\""},
        {"X)][ExitProgman(0)][X", "\"X)][ExitProgman(0)][X\""},
        // Inside the quotes a double quote would end the argument.
        {"Say \"hi\")][ExitProgman(0)", "\"Say 'hi')][ExitProgman(0)\""},
        {"Say \"hi\"", "Say \"hi\""},
    };
    for (auto [text, sent] : cases) EXPECT_EQ(PMArgument(text), sent) << text;

    Groups w(false);
    CreatePMGroup(w.run, "Tamsel (Beta)", "TAMSEL.GRP");
    // The comma in the path puts the whole command line in quotes, including the blank at its end,
    // so it is not taken as two arguments.
    CreatePMItem(w.run, "C:\\A,B\\TAMSEL.EXE ", "Tamsel, Writer");
    EXPECT_EQ(w.dde.Executed(), (Lines{"[CreateGroup(\"Tamsel (Beta)\")]", "[ShowGroup(\"Tamsel (Beta)\", 1)]",
                                       "[ReplaceItem(\"Tamsel, Writer\")]",
                                       "[AddItem(\"C:\\A,B\\TAMSEL.EXE \",\"Tamsel, Writer\",,,)]"}));
    // The log keeps the plain names.
    EXPECT_EQ(w.toolkit.Actions(), (Lines{"NewAction(ProgManGroup|\"Tamsel (Beta)\")", "CommitAction()",
                                          "NewAction(ProgManItem|\"Tamsel (Beta)\", \"Tamsel, Writer\")",
                                          "CommitAction()"}));
}

TEST(ProgramManager, TheHelpViewerByItsBareName) {
    // The blank in the help file's name is not a delimiter, so the command line is sent without
    // quotes.
    const std::string help = "C:\\APP\\Tamsel Writer.hlp";
    struct Case {
        const char* name;
        bool inWindows;
        std::string command;
    };
    for (const Case& c : {Case{"in the Windows directory", true, "C:\\WINDOWS\\WINHELP.EXE " + help},
                          Case{"nowhere", false, "WINHELP.exe " + help}}) {
        SCOPED_TRACE(c.name);
        Groups w(false);
        if (c.inWindows) {
            w.files.files.insert("C:\\WINDOWS\\WINHELP.exe");
            // The short form differs from the name asked for only in its capitals, which is enough
            // to show that the resolved path was sent and not the bare name.
            w.system.shortPaths["C:\\WINDOWS\\WINHELP.exe"] = "C:\\WINDOWS\\WINHELP.EXE";
        }
        CreateProgramIcon(w.run, "WINHELP.exe", help, "Tamsel Writer Help");
        EXPECT_EQ(w.dde.Executed().back(), "[AddItem(" + c.command + ",Tamsel Writer Help,,,)]");
    }
    // A program with a directory that has no short path is error 53 to the caller, before any action.
    Groups missing(false);
    try {
        CreateProgramIcon(missing.run, "C:\\APP\\GONE.EXE", "", "Gone");
        // Reached only if the call returns normally, which would mean that the missing path went
        // unnoticed.
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), kErrFileNotFound);
    }
    // The path is resolved before the conversation begins, so no action was opened that would have
    // to be closed.
    EXPECT_TRUE(missing.toolkit.Actions().empty());
}

TEST(ProgramManager, BroughtToTheFrontWhenThereIsOne) {
    Groups w;
    // With no application present, both titles fail and the call must return quietly.
    ActivateProgramManager(w.run);
    EXPECT_TRUE(w.screen.activated.empty());
    w.screen.applications = {"Program Manager"};
    ActivateProgramManager(w.run);
    // A single entry shows that a successful activation is not repeated with the second title.
    EXPECT_EQ(w.screen.activated, Lines{"Program Manager"});
}

}  // namespace
}  // namespace rigwell
