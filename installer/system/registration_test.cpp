#include "system/registration.h"

#include "base/messages.h"
#include "rigwell_fakes.h"
#include "system/registry.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;
using Lines = std::vector<std::string>;

const std::string kDll = "C:\\APP\\TAMSEL.DLL";
const std::string kAppTitle = "Tamsel Writer Setup";

struct Registering : FakeWorld {
    Registering() { StartedUp(); }
    // The copy pass's list.
    std::vector<RegEntry> list;
    void Add(const std::string& file, const std::string& registration) {
        list.push_back({file, registration, "", "", 0});
    }
    // The logged actions with the error lines inside them.
    Lines Logged() const {
        Lines out;
        for (const auto& c : toolkit.calls)
            if (c.rfind("NewAction(", 0) == 0 || c == "CommitAction()" || c == "AbortAction()" ||
                (c.rfind("LogError(", 0) == 0 && c.find("User Responded") == std::string::npos))
                out.push_back(c);
        return out;
    }
};

// An error line logged inside an action, as the fake notes it; the two fixed parts stand around
// the message.
std::string ErrorLine(const std::string& message) { return "LogError(ERROR:|DURING THIS ACTION:|" + message + ")"; }

TEST(RegisterInstalledFiles, AnEmptyListDoesNothing) {
    Registering w;
    RegisterInstalledFiles(w.run, w.list);
    EXPECT_TRUE(w.toolkit.calls.empty());
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(RegisterInstalledFiles, EachResultOfTheLibraryHasItsLoggedText) {
    const std::pair<int32_t, std::string> results[] = {
        {1, "Unexpected error while registering file '" + kDll + "'"},
        {2, "Could not initialize OLE in order to register file '" + kDll + "'"},
        {3, "LoadLibrary() failed while registering file '" + kDll + "'"},
        {4, "No entrypoint for DllRegisterServer() was found in '" + kDll + "'"},
        {5, "DllRegisterServer() in the file '" + kDll + "' returned failure"},
        {-1, "Unexpected error while registering file '" + kDll + "'"},  // the call raised an error
    };
    for (const auto& [result, text] : results) {
        SCOPED_TRACE(result);
        Registering w;
        w.Add(kDll, "$(DLLSELFREGISTER)");
        if (result < 0)
            w.toolkit.raising = {"DLLSelfRegister"};
        else
            w.toolkit.results["DLLSelfRegister"] = result;
        w.dialogue.answers = {kAnswerIgnore};
        RegisterInstalledFiles(w.run, w.list);
        EXPECT_EQ(w.Logged(), (Lines{"NewAction(DllSelfRegister|\"" + kDll + "\")", ErrorLine(text), "AbortAction()"}));
        EXPECT_EQ(w.dialogue.shown,
                  (std::vector<Shown>{{"An error occurred while registering the file '" + kDll + "'", 50, kAppTitle}}));
        EXPECT_TRUE(w.list.empty());
    }
}

TEST(RegisterInstalledFiles, RetryAndADeclinedAbortStayInTheDllsAction) {
    Registering w;
    w.Add(kDll, "$(dllselfregister)");
    w.toolkit.results["DLLSelfRegister"] = 5;
    // Abort, declined in the confirmation; Retry, which then registers.
    w.dialogue.answers = {kAnswerAbort, kAnswerNo, kAnswerRetry};
    w.dialogue.onShow = [&](const Shown&) {
        if (w.dialogue.shown.size() == 3) w.toolkit.results.erase("DLLSelfRegister");
    };
    RegisterInstalledFiles(w.run, w.list);
    const Shown ask{"An error occurred while registering the file '" + kDll + "'", 50, kAppTitle};
    ASSERT_EQ(w.dialogue.shown.size(), 3u);
    EXPECT_EQ(w.dialogue.shown[0], ask);
    EXPECT_EQ(w.dialogue.shown[2], ask);
    EXPECT_EQ(w.toolkit.CallsOf("DLLSelfRegister").size(), 2u);
    EXPECT_EQ(w.toolkit.Actions(), (Lines{"NewAction(DllSelfRegister|\"" + kDll + "\")", "CommitAction()"}));
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (Lines{"Abort", "No", "Retry"}));

    Registering leaving;
    leaving.Add(kDll, "$(DLLSELFREGISTER)");
    leaving.toolkit.results["DLLSelfRegister"] = 3;
    leaving.dialogue.answers = {kAnswerAbort, kAnswerYes};
    EXPECT_EQ(leaving.Ends([&] { RegisterInstalledFiles(leaving.run, leaving.list); }), kExitAbort);
    EXPECT_EQ(leaving.toolkit.LoggedAnswers(), (Lines{"Abort", "Yes", "OK"}));
}

TEST(RegisterInstalledFiles, ProgramsRegisterThemselvesWithTheirPathQuotedWhenNeeded) {
    Registering w;
    w.Add("C:\\APP\\TAMSEL.DLL", "$(EXESELFREGISTER)");  // not a program: passed over
    w.Add("C:\\APP\\PROG.EXE", "$(ExeSelfRegister)");
    w.Add("C:\\My App\\PROG.exe", "$(EXESELFREGISTER)");
    w.Add("C:\\A,B\\PROG.EXE", "$(EXESELFREGISTER)");
    RegisterInstalledFiles(w.run, w.list);
    EXPECT_EQ(w.toolkit.CallsOf("SyncShell"),
              (Lines{"SyncShell(C:\\APP\\PROG.EXE /REGSERVER|7)", "SyncShell(\"C:\\My App\\PROG.exe\" /REGSERVER|7)",
                     "SyncShell(\"C:\\A,B\\PROG.EXE\" /REGSERVER|7)"}));
    EXPECT_EQ(w.toolkit.Actions(),
              (Lines{"NewAction(ExeSelfRegister|\"C:\\APP\\PROG.EXE\")", "CommitAction()",
                     "NewAction(ExeSelfRegister|\"C:\\My App\\PROG.exe\")", "CommitAction()",
                     "NewAction(ExeSelfRegister|\"C:\\A,B\\PROG.EXE\")", "CommitAction()"}));
    EXPECT_EQ(w.screen.repainted, (std::vector<Form>(3, Form::frmRigwell)));

    // The result of the program is not looked at; an error on the way aborts its action.
    Registering failing;
    failing.Add("C:\\APP\\PROG.EXE", "$(EXESELFREGISTER)");
    failing.toolkit.raising = {"SyncShell"};
    RegisterInstalledFiles(failing.run, failing.list);
    EXPECT_EQ(failing.toolkit.Actions(), (Lines{"NewAction(ExeSelfRegister|\"C:\\APP\\PROG.EXE\")", "AbortAction()"}));
    EXPECT_TRUE(failing.dialogue.shown.empty());
}

TEST(RegisterInstalledFiles, RegistrationFilesAreMergedByRegeditWithoutAnAction) {
    struct Case {
        const char* name;
        std::string file;
        std::string shortPath;  // "" when there is none
        std::string command;
    };
    const Case cases[] = {
        {"by its short path", "C:\\Program Files\\Tamsel\\TAMSEL.REG", "C:\\PROGRA~1\\TAMSEL\\TAMSEL.REG",
         "REGEDIT /S C:\\PROGRA~1\\TAMSEL\\TAMSEL.REG"},
        // Without a short form the blank would split the path into two arguments.
        {"without a short path", "C:\\Program Files\\Tamsel\\TAMSEL.REG", "",
         "REGEDIT /S \"C:\\Program Files\\Tamsel\\TAMSEL.REG\""},
        {"without a blank", "C:\\APP\\TAMSEL.REG", "", "REGEDIT /S C:\\APP\\TAMSEL.REG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registering w;
        w.files.files.insert(c.file);
        if (!c.shortPath.empty()) w.system.shortPaths[c.file] = c.shortPath;
        w.Add("C:\\APP\\TAMSEL.DLL", c.file);
        RegisterInstalledFiles(w.run, w.list);
        EXPECT_EQ(w.toolkit.CallsOf("SyncShell"), Lines{"SyncShell(" + c.command + "|7)"});
        EXPECT_TRUE(w.toolkit.Actions().empty());
    }
    Registering missing;
    missing.Add("C:\\APP\\TAMSEL.DLL", "C:\\APP\\GONE.REG");
    EXPECT_EQ(missing.Ends([&] { RegisterInstalledFiles(missing.run, missing.list); }), kExitFailure);
    EXPECT_EQ(missing.dialogue.shown.front(),
              (Shown{"The file 'C:\\APP\\GONE.REG' could not be registered because it was not found.", 48, kAppTitle}));
    EXPECT_TRUE(missing.toolkit.CallsOf("SyncShell").empty());
}

TEST(RegisterInstalledFiles, EntriesInListOrderThenTheListIsEmpty) {
    Registering w;
    w.files.files.insert("C:\\APP\\A.REG");
    w.Add("C:\\APP\\A.DLL", "$(DLLSELFREGISTER)");
    w.Add("C:\\APP\\A.DLL", "C:\\APP\\A.REG");
    w.Add("C:\\APP\\B.EXE", "$(EXESELFREGISTER)");
    RegisterInstalledFiles(w.run, w.list);
    Lines order;
    for (const auto& c : w.toolkit.calls)
        if (c.rfind("DLLSelfRegister", 0) == 0 || c.rfind("SyncShell", 0) == 0) order.push_back(c);
    EXPECT_EQ(order, (Lines{"DLLSelfRegister(C:\\APP\\A.DLL)", "SyncShell(REGEDIT /S C:\\APP\\A.REG|7)",
                            "SyncShell(C:\\APP\\B.EXE /REGSERVER|7)"}));
    EXPECT_TRUE(w.list.empty());
}

const std::string kAppPaths = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TAMSEL.EXE";

TEST(RegisterAppPath, TheProgramsPathAndItsSearchPath) {
    Registering w;
    RegisterAppPath(w.run, "TAMSEL.EXE", "C:\\Program Files\\Tamsel", "C:\\Program Files\\Tamsel\\LIB");
    const auto& values = w.registry.keys[kAppPaths];
    // The data of a registry string includes its closing zero, so the expected value carries one
    // as well.
    EXPECT_EQ(values.at("").data, std::string("C:\\Program Files\\Tamsel\\TAMSEL.EXE") + '\0');
    EXPECT_EQ(values.at("Path").data, std::string("C:\\Program Files\\Tamsel\\LIB") + '\0');
    const std::string cv = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    // The key and each of its values have an action of their own, which makes three pairs.
    EXPECT_EQ(w.toolkit.Actions(), (Lines{"NewAction(RegKey|\"" + cv + "\", \"App Paths\\TAMSEL.EXE\")",
                                          "CommitAction()", "NewAction(RegValue|\"" + kAppPaths + "\", \"\")",
                                          "CommitAction()", "NewAction(RegValue|\"" + kAppPaths + "\", \"Path\")",
                                          "CommitAction()"}));
    // No key handle may be left open once the entry is written.
    EXPECT_TRUE(w.registry.handles.empty());

    Registering noSearch;
    RegisterAppPath(noSearch.run, "TAMSEL.EXE", "C:\\APP\\", "");
    // An empty search path leaves the value out altogether; it is not written as an empty string.
    // This directory already ends in a backslash and gets no second one.
    EXPECT_EQ(noSearch.registry.keys[kAppPaths].count("Path"), 0u);
    EXPECT_EQ(noSearch.registry.keys[kAppPaths].at("").data, std::string("C:\\APP\\TAMSEL.EXE") + '\0');
}

TEST(RegisterAppPath, NothingOnTheOldShell) {
    Registering w;
    w.toolkit.ntWithShell = 0;
    RegisterAppPath(w.run, "TAMSEL.EXE", "C:\\APP\\", "C:\\APP");
    // The shell is checked before anything else, so not even a key is opened.
    EXPECT_TRUE(w.registry.calls.empty());
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(RegisterAppPath, AFailureIsReportedTwiceAndTheRunGoesOn) {
    const Shown failed{"An error occurred trying to update the Windows registration database.", 48, kAppTitle};
    Registering values;
    // The key can still be opened here, but writing its values fails.
    values.registry.readOnly = {kAppPaths};
    RegisterAppPath(values.run, "TAMSEL.EXE", "C:\\APP\\", "C:\\APP");
    // Both values are tried although the first failed.
    EXPECT_EQ(values.registry.CallsOf("SetValue").size(), 2u);
    // One message for each of the two values that failed, and the closing one from RegisterAppPath
    // itself.
    EXPECT_EQ(values.dialogue.shown, (std::vector<Shown>{failed, failed, failed}));
    EXPECT_TRUE(values.registry.handles.empty());

    Registering key;
    // Now the key itself cannot be had: one message comes from that and one from RegisterAppPath,
    // and no value is tried.
    key.registry.failing = {kAppPaths};
    RegisterAppPath(key.run, "TAMSEL.EXE", "C:\\APP\\", "C:\\APP");
    EXPECT_EQ(key.dialogue.shown, (std::vector<Shown>{failed, failed}));
    EXPECT_TRUE(key.registry.CallsOf("SetValue").empty());
}

}  // namespace
}  // namespace rigwell
