// The real store: the registry of the test run's Wine prefix and the data-protection API.
#include "settings/settings_store_win32.h"

#include "base/run_error.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace postvane {
namespace {

// Each test process has a key of its own, so tests running side by side do not meet.
const std::string kRoot = "Software\\Postvane test " + std::to_string(GetCurrentProcessId());

// Gives each test an empty key tree and a store rooted at it. Tests write through the store and
// look at the result either through it or, past any unsealing, through RawValue.
class RegistryStore : public ::testing::Test {
protected:
    // Clears what an interrupted run with the same process id may have left. The result is
    // ignored, because a tree that does not exist is reported as an error too.
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRoot.c_str()); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kRoot.c_str()); }

    // Returns the registry text as stored, so a sealed password shows its sealed form. A failed
    // read, including a value too long for the buffer, gives "<absent>".
    static std::string RawValue(const char* section, const char* key) {
        char buffer[4096] = {};
        DWORD size = sizeof buffer;
        std::string path = kRoot + "\\" + section;
        if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
            return "<absent>";
        return buffer;
    }
    RegistrySettings store{kRoot};
};

TEST_F(RegistryStore, WritesTextValuesUnderTheSectionKey) {
    WriteSetting(store, "Preferences", "Upload Folder", "C:\\Up Load");
    WriteSetting(store, "Preferences", "Colors", "1");
    EXPECT_EQ(RawValue("Preferences", "Upload Folder"), "C:\\Up Load");
    EXPECT_EQ(ReadSetting(store, "Preferences", "Colors", "0"), "1");
    EXPECT_EQ(ReadSetting(store, "Preferences", "View Run Menu", "False"), "False");
    // An empty string is a real value: the read after it must give "" and not the default "0".
    WriteSetting(store, "Preferences", "Colors", "");
    EXPECT_EQ(ReadSetting(store, "Preferences", "Colors", "0"), "");
}

TEST_F(RegistryStore, PasswordIsSealedForTheUserAndNeverInTheClear) {
    WriteSetting(store, "Settings", "Default Login Password", "HUNTER2");
    // The raw text is needed here, since ReadSetting gives the plain password whether or not it
    // was sealed.
    std::string raw = RawValue("Settings", "Default Login Password");
    EXPECT_EQ(raw.rfind(kSealedMarker, 0), 0u) << raw;
    EXPECT_EQ(raw.find("HUNTER2"), std::string::npos);
    EXPECT_EQ(ReadSetting(store, "Settings", "Default Login Password", ""), "HUNTER2");
    MailerSettings s;
    LoadSettings(store, s);
    EXPECT_EQ(s.DefaultLoginPassword, "HUNTER2");
}

TEST_F(RegistryStore, PlainPasswordWrittenByHandIsReadAsItIs) {
    std::string path = kRoot + "\\Settings";
    // The 8 is a byte count: seven letters and the terminating null. Writing past the store leaves
    // the value without the seal marker.
    RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), "Default Login Password", REG_SZ, "OLDPASS", 8);
    EXPECT_EQ(ReadSetting(store, "Settings", "Default Login Password", ""), "OLDPASS");
}

TEST_F(RegistryStore, AWriteTheSystemRefusesRaisesTheSystemsReasonAndStoresNothing) {
    // The registry takes key names of at most 255 characters.
    const std::string tooLong(300, 'k');
    RegistrySettings refusing(kRoot + "\\" + tooLong);
    try {
        WriteSetting(refusing, "Settings", "WcPath", "C:\\WC5");
        FAIL() << "stored under a key name of 300 characters";
    } catch (const RunError& failure) {
        // The system's code with the system's own text for it.
        EXPECT_NE(failure.Number(), 0);
        EXPECT_NE(std::string(failure.what()), "");
        EXPECT_NE(std::string(failure.what()), "Error " + std::to_string(failure.Number()));
    }
    EXPECT_EQ(ReadSetting(refusing, "Settings", "WcPath", "<absent>"), "<absent>");
}

}  // namespace
}  // namespace postvane
