// The registry routines against the real registry. Each test process works below a key of
// its own, named after its process id, and removes it again.
#include "system/registry.h"

#include "rigwell_fakes.h"
#include "system/system_registry_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using Shown = testing::FakeDialogue::Shown;

// Joins the real registry to fakes for the log, the boxes and the other services, so a test can
// check true system behaviour and still compare the logged actions exactly.
class RealRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        run.g.AppTitle = "Tamsel Writer Setup";
        base = "Software\\RigwellTest\\" + std::to_string(GetCurrentProcessId());
    }
    // Removes the key with everything below it, also after a failed assertion. The tests of one
    // process share the same base, so what one leaves behind would show up in the next one's
    // enumeration.
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str()); }

    // A value as the system has it: its type and bytes.
    std::pair<DWORD, std::string> Stored(const std::string& key, const std::string& name) const {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {0, ""};
        DWORD type = 0;
        char data[256] = {};
        // Goes in as the room available and comes back as the bytes stored, so the returned string
        // still has its terminating null. A value over 256 bytes would make the query fail.
        DWORD size = sizeof data;
        LONG result = RegQueryValueExA(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(opened);
        return result == ERROR_SUCCESS ? std::pair{type, std::string(data, size)} : std::pair<DWORD, std::string>{0, ""};
    }
    bool Exists(const std::string& key) const {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
        RegCloseKey(opened);
        return true;
    }
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& c : world.toolkit.calls)
            if (c.rfind("NewAction(", 0) == 0 || c == "CommitAction()" || c == "AbortAction()") out.push_back(c);
        return out;
    }

    // Members are initialized in the order declared, so `world` and `registry` must stand before
    // `run`, which is built from them. The world has a run of its own on the fake registry; the
    // tests here must use this one.
    testing::FakeWorld world;
    Win32Registry registry;
    rigwell::Run run{Services{world.dialogue, world.screen, world.files, world.processes, world.system, world.profile,
                     world.toolkit, world.texts, registry, world.dde, world.rpc, world.versions}};
    std::string base;
};

TEST_F(RealRegistry, CreatesKeysAndValuesWithTheirLoggedActions) {
    const std::string hkcuBase = "HKEY_CURRENT_USER\\" + base;
    RegKey key = 0;
    ASSERT_TRUE(CreateRegKey(run, kHkeyCurrentUser, base, "\\App Paths\\TAMSEL.EXE", key));
    EXPECT_TRUE(Exists(base + "\\App Paths\\TAMSEL.EXE"));
    EXPECT_EQ(KeyPathOf(run, key), hkcuBase + "\\App Paths\\TAMSEL.EXE");
    // An empty name means the key's default value, and the log shows it as an empty pair of
    // quotes.
    EXPECT_TRUE(SetRegValue(run, key, "", std::string("C:\\Program Files\\Tamsel\\TAMSEL.EXE")));
    EXPECT_TRUE(SetRegValue(run, key, "Path", std::string("C:\\Program Files\\Tamsel;")));
    EXPECT_TRUE(SetRegValue(run, key, "Count", int32_t{-3}));
    EXPECT_TRUE(SetRegValue(run, key, "Unlogged", std::string("x"), false));
    EXPECT_TRUE(CloseRegKey(run, key));

    const std::string appPaths = base + "\\App Paths\\TAMSEL.EXE";
    EXPECT_EQ(Stored(appPaths, ""), (std::pair<DWORD, std::string>{REG_SZ, std::string("C:\\Program Files\\Tamsel\\TAMSEL.EXE") + '\0'}));
    // -3 is 0xFFFFFFFD, stored low byte first.
    EXPECT_EQ(Stored(appPaths, "Count"), (std::pair<DWORD, std::string>{REG_DWORD, "\xFD\xFF\xFF\xFF"}));
    // "Unlogged" was written as well but must not appear; the other three values each have a begin
    // and a commit after those of the key.
    EXPECT_EQ(Actions(),
              (std::vector<std::string>{
                  "NewAction(RegKey|\"" + hkcuBase + "\", \"App Paths\\TAMSEL.EXE\")",
                  "CommitAction()",
                  "NewAction(RegValue|\"" + hkcuBase + "\\App Paths\\TAMSEL.EXE\", \"\")",
                  "CommitAction()",
                  "NewAction(RegValue|\"" + hkcuBase + "\\App Paths\\TAMSEL.EXE\", \"Path\")",
                  "CommitAction()",
                  "NewAction(RegValue|\"" + hkcuBase + "\\App Paths\\TAMSEL.EXE\", \"Count\")",
                  "CommitAction()",
              }));
    EXPECT_TRUE(world.dialogue.shown.empty());

    // Opened again, the key reads back; other types do not read as text.
    ASSERT_TRUE(OpenRegKey(run, kHkeyCurrentUser, appPaths, key));
    std::string value;
    EXPECT_TRUE(QueryRegValue(run, key, "Path", value));
    EXPECT_EQ(value, "C:\\Program Files\\Tamsel;");
    EXPECT_FALSE(QueryRegValue(run, key, "Count", value));
    EXPECT_FALSE(QueryRegValue(run, key, "Missing", value));
    // The handle goes back to the system's type because SetRegValue writes no expandable strings.
    // The 9 bytes are the eight characters of "%WINDIR%" and the null.
    HKEY raw = reinterpret_cast<HKEY>(static_cast<uintptr_t>(key));
    RegSetValueExA(raw, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%WINDIR%"), 9);
    EXPECT_FALSE(QueryRegValue(run, key, "Expand", value));
    EXPECT_TRUE(CloseRegKey(run, key));
    // The real system refuses a handle that is already closed, as the fake does.
    EXPECT_FALSE(CloseRegKey(run, key));
}

TEST_F(RealRegistry, AFailedChangeIsReportedAndItsActionAborted) {
    RegKey key = 0;
    ASSERT_TRUE(CreateRegKey(run, kHkeyCurrentUser, base, "", key));
    EXPECT_TRUE(Actions().empty()) << "no subkey, nothing logged";
    // `key` keeps the closed handle's number, which the calls below use to make the system refuse
    // them.
    CloseRegKey(run, key);
    world.toolkit.calls.clear();
    // A closed handle is refused by the system.
    EXPECT_FALSE(CreateRegKey(run, key, "Sub", "Part", key));
    EXPECT_FALSE(SetRegValue(run, key, "Name", std::string("x")));
    EXPECT_FALSE(SetRegValue(run, 0, "Number", int32_t{1}));
    const Shown failed{"An error occurred trying to update the Windows registration database.", 48,
                       "Tamsel Writer Setup"};
    EXPECT_EQ(world.dialogue.shown, (std::vector<Shown>{failed, failed, failed}));
    // The closed handle is still logged under its path because closing leaves the record in place.
    // Key 0 has none, hence the empty name in the last action.
    const std::string closed = "HKEY_CURRENT_USER\\" + base;
    EXPECT_EQ(Actions(), (std::vector<std::string>{"NewAction(RegKey|\"" + closed + "\\Sub\", \"Part\")",
                                                   "AbortAction()",
                                                   "NewAction(RegValue|\"" + closed + "\", \"Name\")",
                                                   "AbortAction()",
                                                   "NewAction(RegValue|\"\", \"Number\")",
                                                   "AbortAction()"}));
}

TEST_F(RealRegistry, EnumeratesChecksDisplayNamesAndDeletes) {
    RegKey uninstall = 0;
    ASSERT_TRUE(CreateRegKey(run, kHkeyCurrentUser, base, "", uninstall));
    EXPECT_TRUE(IsDisplayNameFree(run, uninstall, "Tamsel Writer"));
    for (const char* name : {"First", "Second"}) {
        RegKey sub = 0;
        // The name is passed as the key path with no subkey, so these keys are created below
        // `uninstall` without a log action.
        ASSERT_TRUE(CreateRegKey(run, uninstall, name, "", sub));
        SetRegValue(run, sub, "DisplayName", std::string(name[0] == 'F' ? "Other" : "TAMSEL WRITER"), false);
        CloseRegKey(run, sub);
    }
    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0; EnumRegKey(run, uninstall, i, name) == 0; ++i) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    // With two subkeys the valid indexes are 0 and 1, so 2 is the first past the end.
    EXPECT_EQ(EnumRegKey(run, uninstall, 2, name), kRegNoMoreItems);
    EXPECT_FALSE(IsDisplayNameFree(run, uninstall, "Tamsel Writer"));
    // Names are compared whole: "Tamsel" is only the beginning of a stored name and so is still
    // free.
    EXPECT_TRUE(IsDisplayNameFree(run, uninstall, "Tamsel"));
    EXPECT_TRUE(DeleteRegKey(run, uninstall, "Second"));
    EXPECT_FALSE(DeleteRegKey(run, uninstall, "Second"));
    // With "Second" gone, the remaining "Other" does not match, so the name is free again.
    EXPECT_TRUE(IsDisplayNameFree(run, uninstall, "Tamsel Writer"));
    CloseRegKey(run, uninstall);
}

// The shell kind comes from the fake toolkit, but the directory is read from the machine's own
// settings. The expected text therefore holds only where the common files are in this place on
// drive C.
TEST_F(RealRegistry, TheSharedProgramFilesDirectoryOfTheSystem) {
    EXPECT_EQ(GetCommonFilesDir(run), "C:\\Program Files\\Common Files\\");
}

}  // namespace
}  // namespace rigwell
