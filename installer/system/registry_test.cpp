#include "system/registry.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

#include <optional>

namespace rigwell {
namespace {

using testing::FakeRegistry;
using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

// The whole box is compared: text, icon and title. 48 is the value of kIconExclamation, and the
// title must match the AppTitle set in the fixture below.
const Shown kRegistryFailed{"An error occurred trying to update the Windows registration database.", 48,
                            "Tamsel Writer Setup"};

struct Registry : FakeWorld {
    Registry() { run.g.AppTitle = "Tamsel Writer Setup"; }
    // Keeps just the begin, commit and abort calls, in order, so a test can compare the pairing of
    // actions without the error lines logged between them. The rfind at position 0 is a "starts
    // with" test.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& c : toolkit.calls)
            if (c.rfind("NewAction(", 0) == 0 || c == "CommitAction()" || c == "AbortAction()") out.push_back(c);
        return out;
    }
};

// One call of CreateRegKey and its outcome. In a failing case `path` is not looked at, since no
// handle comes back to ask about.
struct CreateCase {
    RegKey parent;
    std::string keyPath;
    std::string subkey;
    bool created;
    std::string path;                  // the new handle's recorded path
    std::vector<std::string> actions;  // logged
};

// The log shows key path and subkey as two quoted parts, while the recorded path joins them. The
// row with an empty subkey expects a created key and an empty action list.
TEST(CreateRegKey, LogsOnlyASubkeyAndRemembersThePath) {
    const std::string cv = kCurrentVersionKey;
    const std::string hklmCv = "HKEY_LOCAL_MACHINE\\" + cv;
    const CreateCase cases[] = {
        {kHkeyLocalMachine, cv, "\\App Paths\\X.EXE", true, hklmCv + "\\App Paths\\X.EXE",
         {"NewAction(RegKey|\"" + hklmCv + "\", \"App Paths\\X.EXE\")", "CommitAction()"}},
        {kHkeyLocalMachine, cv, "", true, hklmCv, {}},
        {kHkeyCurrentUser, "Software\\Tamsel", "Writer", true, "HKEY_CURRENT_USER\\Software\\Tamsel\\Writer",
         {"NewAction(RegKey|\"HKEY_CURRENT_USER\\Software\\Tamsel\", \"Writer\")", "CommitAction()"}},
        // An unknown parent has no name: the logged path begins with "\".
        {0x4242, "Software", "Sub", false, "", {"NewAction(RegKey|\"\\Software\", \"Sub\")", "AbortAction()"}},
    };
    for (const auto& c : cases) {
        Registry w;
        RegKey key = 0;
        EXPECT_EQ(CreateRegKey(w.run, c.parent, c.keyPath, c.subkey, key), c.created) << c.subkey;
        EXPECT_EQ(w.Actions(), c.actions) << c.subkey;
        if (c.created) {
            EXPECT_EQ(KeyPathOf(w.run, key), c.path);
            // The recorded path is also looked up among the fake's keys, which shows that the name
            // kept for the log is that of the key really created.
            EXPECT_TRUE(w.registry.keys.count(c.path));
            EXPECT_TRUE(w.dialogue.shown.empty());
        } else {
            EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{kRegistryFailed});
        }
    }
}

TEST(CreateRegKey, WithoutAKeyPathDoesNothing) {
    Registry w;
    RegKey key = 0;
    // The empty key path is refused before an action is begun or the system asked, hence the three
    // empty lists below.
    EXPECT_FALSE(CreateRegKey(w.run, kHkeyLocalMachine, "", "Sub", key));
    EXPECT_TRUE(w.toolkit.calls.empty());
    EXPECT_TRUE(w.registry.calls.empty());
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(CreateRegKey, AFailureIsReportedLoggedAndItsActionAborted) {
    Registry w;
    w.registry.failing = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked\\Sub"};
    RegKey key = 0;
    EXPECT_FALSE(CreateRegKey(w.run, kHkeyLocalMachine, "SOFTWARE\\Locked", "Sub", key));
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{kRegistryFailed});
    // The box's answer is an error line inside the action, which is then dropped.
    EXPECT_EQ(w.toolkit.calls,
              (std::vector<std::string>{"NewAction(RegKey|\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked\", \"Sub\")",
                                        "AddActionNote(The key is new)",
                                        "LogError(ERROR:|DURING THIS ACTION:|" + kRegistryFailed.text +
                                            "\n(User Responded with 'OK'))",
                                        "AbortAction()"}));
    EXPECT_FALSE(w.toolkit.actionOpen);
}

TEST(SetRegValue, WritesTextAndNumbersAsTheSystemStoresThem) {
    Registry w;
    RegKey key = 0;
    // No subkey is given, so creating the key logs nothing and the action list at the end starts
    // with the first value.
    ASSERT_TRUE(CreateRegKey(w.run, kHkeyCurrentUser, "Software\\Tamsel", "", key));
    EXPECT_TRUE(SetRegValue(w.run, key, "Path", std::string("C:\\APP")));
    EXPECT_TRUE(SetRegValue(w.run, key, "Count", int32_t{-2}));
    EXPECT_TRUE(SetRegValue(w.run, key, "Quiet", std::string("x"), false));
    const auto& values = w.registry.keys["HKEY_CURRENT_USER\\Software\\Tamsel"];
    EXPECT_EQ(values.at("Path").type, kRegSz);
    // The explicit length keeps the null in the expected string: six characters of "C:\APP" and
    // the terminator make 7.
    EXPECT_EQ(values.at("Path").data, std::string("C:\\APP\0", 7));
    EXPECT_EQ(values.at("Count").type, kRegDword);
    // -2 as 32 bits is 0xFFFFFFFE; the lowest byte comes first.
    EXPECT_EQ(values.at("Count").data, "\xFE\xFF\xFF\xFF");
    EXPECT_EQ(w.Actions(), (std::vector<std::string>{
                               "NewAction(RegValue|\"HKEY_CURRENT_USER\\Software\\Tamsel\", \"Path\")",
                               "CommitAction()",
                               "NewAction(RegValue|\"HKEY_CURRENT_USER\\Software\\Tamsel\", \"Count\")",
                               "CommitAction()",
                           }));
}

// Before a logged key or value is written, its action notes what was there: the last record
// the library has when the registry is changed.
TEST(RegistryChanges, RecordWhatWasThereBeforeTheyAreMade) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Tamsel";
    struct Case {
        const char* name;
        bool keyThere;
        std::optional<FakeRegistry::Value> before;
        bool log;
        std::vector<std::string> lastRecords;  // at each change
    } cases[] = {
        {"NewKeyAndValue", false, std::nullopt, true,
         {"AddActionNote(The key is new)", "AddActionNote(Old value none of \"" + key + "\\Writer\", \"Mode\")"}},
        {"KeyAndValueThere", true, FakeRegistry::Text("old"), true,
         {"AddActionNote(The key was there before)",
          "AddActionNote(Old value 1:6F6C6400 of \"" + key + "\\Writer\", \"Mode\")"}},
        {"ANumberThere", true, FakeRegistry::Value{kRegDword, std::string("\x07\0\0\0", 4)}, true,
         {"AddActionNote(The key was there before)",
          "AddActionNote(Old value 4:07000000 of \"" + key + "\\Writer\", \"Mode\")"}},
        {"AValueNotLogged", true, FakeRegistry::Text("old"), false, {"AddActionNote(The key was there before)", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry w;
        if (c.keyThere) w.registry.keys[key + "\\Writer"];
        if (c.before) w.registry.keys[key + "\\Writer"]["Mode"] = *c.before;
        std::vector<std::string> seen;
        w.registry.onChange = [&](const std::string&) { seen.push_back(w.toolkit.calls.empty() ? "" : w.toolkit.calls.back()); };
        RegKey made = 0;
        ASSERT_TRUE(CreateRegKey(w.run, kHkeyCurrentUser, "Software\\Tamsel", "Writer", made));
        w.toolkit.calls.push_back("");  // what follows the key's action is the value's own
        ASSERT_TRUE(SetRegValue(w.run, made, "Mode", std::string("new"), c.log));
        EXPECT_EQ(seen, c.lastRecords);
    }
}

TEST(SetRegValue, KeyZeroAndFailures) {
    Registry w;
    // The text form returns at once for key 0; the number form fails in the system call.
    EXPECT_FALSE(SetRegValue(w.run, 0, "Path", std::string("x")));
    EXPECT_TRUE(w.dialogue.shown.empty());
    EXPECT_TRUE(w.toolkit.calls.empty());
    // With no check for key 0 in this form, the action is begun first. KeyPathOf finds neither a
    // root nor a record for 0, so the logged key is "".
    EXPECT_FALSE(SetRegValue(w.run, 0, "Count", int32_t{1}));
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{kRegistryFailed});
    EXPECT_EQ(w.Actions(), (std::vector<std::string>{"NewAction(RegValue|\"\", \"Count\")", "AbortAction()"}));

    // Unlogged, a failure is still reported.
    Registry q;
    EXPECT_FALSE(SetRegValue(q.run, 0, "Count", int32_t{1}, false));
    EXPECT_EQ(q.dialogue.shown, std::vector<Shown>{kRegistryFailed});
    EXPECT_TRUE(q.Actions().empty());
}

// The type decides: an expandable string is refused just like a number, even though its data is
// text. A false return must also leave the caller's string alone.
TEST(QueryRegValue, ReadsOnlyText) {
    Registry w;
    auto& values = w.registry.keys["HKEY_LOCAL_MACHINE\\SOFTWARE\\X"];
    values["Text"] = FakeRegistry::Text("C:\\DAO\\DAO3032.DLL");
    values["Empty"] = FakeRegistry::Text("");
    values["Number"] = {kRegDword, "\1\0\0\0"};
    values["Expand"] = {kRegExpandSz, std::string("%WINDIR%\0", 9)};
    // Stored without a terminating null. The reader goes by the reported size and cuts at a null
    // if there is one, so all three characters come back.
    values["Unended"] = {kRegSz, "abc"};
    RegKey key = 0;
    ASSERT_TRUE(OpenRegKey(w.run, kHkeyLocalMachine, "SOFTWARE\\X", key));
    std::string value = "before";
    EXPECT_TRUE(QueryRegValue(w.run, key, "Text", value));
    EXPECT_EQ(value, "C:\\DAO\\DAO3032.DLL");
    EXPECT_TRUE(QueryRegValue(w.run, key, "Empty", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(QueryRegValue(w.run, key, "Unended", value));
    EXPECT_EQ(value, "abc");
    // A marker value: the three refused reads below must not clear or replace it.
    value = "kept";
    EXPECT_FALSE(QueryRegValue(w.run, key, "Number", value));
    EXPECT_FALSE(QueryRegValue(w.run, key, "Expand", value));
    EXPECT_FALSE(QueryRegValue(w.run, key, "Missing", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(CloseRegKey(w.run, key));
    // The first close gave the handle up, so the second fails, and does so without a box.
    EXPECT_FALSE(CloseRegKey(w.run, key));
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(KeyPathOf, RootsRecordedHandlesAndTheLatestPathOfAHandle) {
    Registry w;
    EXPECT_EQ(KeyPathOf(w.run, kHkeyClassesRoot), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(KeyPathOf(w.run, kHkeyUsers), "HKEY_USERS");
    EXPECT_EQ(KeyPathOf(w.run, 0x77), "");
    EXPECT_EQ(FindOpenKey(w.run, 0x77), nullptr);
    RememberKeyPath(w.run, 0x77, "HKEY_USERS\\A");
    // The system may hand out a number again after a close, so a later path has to replace the
    // earlier one for the same handle.
    RememberKeyPath(w.run, 0x77, "HKEY_USERS\\B");
    EXPECT_EQ(KeyPathOf(w.run, 0x77), "HKEY_USERS\\B");
    // Closing leaves the record.
    w.registry.keys["HKEY_USERS\\C"];
    RegKey key = 0;
    ASSERT_TRUE(OpenRegKey(w.run, kHkeyUsers, "C", key));
    CloseRegKey(w.run, key);
    // A closed handle still has its name, which lets a failed change through it be logged with a
    // path.
    EXPECT_EQ(KeyPathOf(w.run, key), "HKEY_USERS\\C");
    EXPECT_FALSE(OpenRegKey(w.run, kHkeyUsers, "Missing", key));
}

TEST(IsDisplayNameFree, ComparesEveryOpenableSubkeysDisplayName) {
    Registry w;
    const std::string uninstall = "HKEY_LOCAL_MACHINE\\Uninstall";
    // Indexing the map is enough to create an empty key that can then be opened.
    w.registry.keys[uninstall];
    RegKey key = 0;
    ASSERT_TRUE(OpenRegKey(w.run, kHkeyLocalMachine, "Uninstall", key));
    EXPECT_TRUE(IsDisplayNameFree(w.run, key, "Tamsel Writer"));  // no subkeys

    // Four kinds of subkey: another name, a DisplayName that is a number, none at all, and one
    // that differs from the wanted name only in case. Only the last makes the name taken.
    w.registry.keys[uninstall + "\\A"]["DisplayName"] = FakeRegistry::Text("Other");
    w.registry.keys[uninstall + "\\B"]["DisplayName"] = {kRegDword, "\1\0\0\0"};
    w.registry.keys[uninstall + "\\C"];
    w.registry.keys[uninstall + "\\D"]["DisplayName"] = FakeRegistry::Text("TAMSEL writer");
    EXPECT_FALSE(IsDisplayNameFree(w.run, key, "Tamsel Writer"));
    // A subkey that cannot be opened is passed over.
    w.registry.failing = {uninstall + "\\D"};
    EXPECT_TRUE(IsDisplayNameFree(w.run, key, "Tamsel Writer"));
    // The one handle left is `key` itself. The skipped and the early-returning passes have closed
    // theirs as well.
    EXPECT_EQ(w.registry.handles.size(), 1u) << "every subkey opened is closed again";
}

TEST(EnumAndDeleteRegKey, NamesSubkeysAndDeletesWithoutLogging) {
    Registry w;
    w.registry.keys["HKEY_CURRENT_USER\\T"];
    w.registry.keys["HKEY_CURRENT_USER\\T\\One"];
    RegKey key = 0;
    ASSERT_TRUE(OpenRegKey(w.run, kHkeyCurrentUser, "T", key));
    std::string name;
    EXPECT_EQ(EnumRegKey(w.run, key, 0, name), 0);
    EXPECT_EQ(name, "One");
    // "One" sits at index 0, so index 1 is already past the end.
    EXPECT_EQ(EnumRegKey(w.run, key, 1, name), kRegNoMoreItems);
    EXPECT_TRUE(DeleteRegKey(w.run, key, "One"));
    EXPECT_FALSE(DeleteRegKey(w.run, key, "One"));
    EXPECT_TRUE(w.toolkit.calls.empty());
}

// What the fake toolkit reports about the system, and whether that counts as the new shell. In the
// rows used, platform 2 counts with the flag at 0, while platform 1 needs it at 1.
struct ShellCase {
    int32_t platform;
    int16_t ntWithShell;
    bool newShell;
};

TEST(GetCommonFilesDir, OnlyOnTheNewShellAndWithABackslash) {
    const ShellCase cases[] = {{1, 1, true}, {2, 0, true}, {1, 0, false}};
    for (const auto& c : cases) {
        Registry w;
        w.toolkit.platform = c.platform;
        w.toolkit.ntWithShell = c.ntWithShell;
        w.registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["CommonFilesDir"] =
            FakeRegistry::Text("C:\\Program Files\\Common Files");
        EXPECT_EQ(GetCommonFilesDir(w.run), c.newShell ? "C:\\Program Files\\Common Files\\" : "") << c.platform;
        // On the old shell the stored value is there but must not even be asked for.
        if (!c.newShell) {
            EXPECT_TRUE(w.registry.calls.empty());
        }
        EXPECT_TRUE(w.registry.handles.empty());
    }
    // Nothing is stored here, and the result stays empty instead of turning into a lone backslash.
    Registry missing;
    EXPECT_EQ(GetCommonFilesDir(missing.run), "");
}

TEST(GetDaoDir, ARecordedPathWinsAndIsNotRewritten) {
    Registry w;
    w.registry.keys["HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\DAO"]["Path"] =
        FakeRegistry::Text("C:\\X\\DAO\\DAO3032.DLL");
    EXPECT_EQ(GetDaoDir(w.run), "C:\\X\\DAO\\");
    // With a path on record the routine returns before it reaches the creating branch, so no write
    // may appear among the calls.
    for (const auto& call : w.registry.calls) EXPECT_EQ(call.find("SetValue"), std::string::npos) << call;
    EXPECT_TRUE(w.toolkit.CallsOf("NewAction").empty());
}

TEST(GetDaoDir, WithoutARecordRecordsThePlaceItChooses) {
    struct Case {
        int32_t platform;
        int16_t ntWithShell;
        bool commonFiles;
        std::string dir;
    };
    // The second row stores a common directory too, but the old shell ignores it. The third has
    // the new shell without that value and falls back to the same place under the Windows
    // directory.
    const Case cases[] = {
        {1, 1, true, "C:\\Program Files\\Common Files\\Microsoft Shared\\DAO\\"},
        {1, 0, true, "C:\\WINDOWS\\MSAPPS\\DAO\\"},
        // The new shell without a shared program-files directory records no relative path.
        {1, 1, false, "C:\\WINDOWS\\MSAPPS\\DAO\\"},
    };
    for (const auto& c : cases) {
        Registry w;
        // The trailing backslash is needed, because "MSAPPS\" is appended to this directory
        // directly.
        w.run.g.WindowsDir = "C:\\WINDOWS\\";
        w.toolkit.platform = c.platform;
        w.toolkit.ntWithShell = c.ntWithShell;
        if (c.commonFiles)
            w.registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["CommonFilesDir"] =
                FakeRegistry::Text("C:\\Program Files\\Common Files");
        EXPECT_EQ(GetDaoDir(w.run), c.dir);
        // The record holds the full file name with its terminating null, while the function
        // returns just the directory. A later call would cut the file name off again.
        EXPECT_EQ(w.registry.keys["HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\DAO"]["Path"].data,
                  c.dir + "DAO3032.DLL" + '\0');
        EXPECT_TRUE(w.toolkit.CallsOf("NewAction").empty()) << "not logged";
        EXPECT_TRUE(w.registry.handles.empty());
    }
}

}  // namespace
}  // namespace rigwell
