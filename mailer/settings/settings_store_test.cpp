/*
 * Checks how settings are written, read back and loaded, using a fake backend whose stored text
 * the tests can inspect. Values go in through WriteSetting, or straight into the fake's values map
 * when a test needs a form that WriteSetting would not produce. They come out through ReadSetting
 * and LoadSettings, so the stored form and the read form are checked apart. The password key gets
 * most of the attention, because it alone is sealed on the way in, and the last test covers the
 * Base64 helpers.
 */
#include "settings/settings_store.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

namespace postvane {
namespace {

using testing::FakeSettingsBackend;

TEST(LoadSettings, EmptyStoreGivesTheStartDefaults) {
    FakeSettingsBackend store;
    MailerSettings s;
    // The stale name shows that loading overwrites a field even when its key is absent.
    s.DefaultLoginName = "left over";
    LoadSettings(store, s);
    EXPECT_EQ(s.DefaultLoginName, "");
    EXPECT_EQ(s.DefaultLoginPassword, "");
    EXPECT_EQ(s.WcPath, "");
    EXPECT_EQ(s.UploadFolderPath, "");
    EXPECT_EQ(s.Colors, "0");
    EXPECT_EQ(s.ViewRunMenu, "False");
}

TEST(LoadSettings, ReadsEveryKeyFromItsSection) {
    FakeSettingsBackend store;
    WriteSetting(store, "Settings", "Default Login Name", "Sysop");
    WriteSetting(store, "Settings", "Default Login Password", "SECRET");
    WriteSetting(store, "Settings", "WcPath", "C:\\WC5");
    WriteSetting(store, "Preferences", "Upload Folder", "C:\\Up");
    WriteSetting(store, "Preferences", "Colors", "2");
    WriteSetting(store, "Preferences", "View Run Menu", "True");
    // The same key names in the other section are not these settings.
    WriteSetting(store, "Preferences", "WcPath", "wrong");
    MailerSettings s;
    LoadSettings(store, s);
    EXPECT_EQ(s.DefaultLoginName, "Sysop");
    EXPECT_EQ(s.DefaultLoginPassword, "SECRET");
    EXPECT_EQ(s.WcPath, "C:\\WC5");
    EXPECT_EQ(s.UploadFolderPath, "C:\\Up");
    EXPECT_EQ(s.Colors, "2");
    EXPECT_EQ(s.ViewRunMenu, "True");
}

// The default stands in only for a key that was never written. The last read passes "x" and still
// gets "", because an empty string was stored.
TEST(ReadSetting, AbsentKeyGivesTheReadersDefaultAndAnEmptyValueStaysEmpty) {
    FakeSettingsBackend store;
    EXPECT_EQ(ReadSetting(store, "Preferences", "View Run Menu", ""), "");
    EXPECT_EQ(ReadSetting(store, "Preferences", "View Run Menu", "False"), "False");
    WriteSetting(store, "Preferences", "Upload Folder", "");
    EXPECT_EQ(ReadSetting(store, "Preferences", "Upload Folder", "x"), "");
}

TEST(Password, IsStoredSealedAndReadBackPlain) {
    FakeSettingsBackend store;
    WriteSetting(store, "Settings", "Default Login Password", "HUNTER2");
    // Looks into the map directly, since ReadSetting would open the seal and hide the stored form.
    const std::string& stored = store.values[{"Settings", "Default Login Password"}];
    EXPECT_EQ(stored.find("HUNTER2"), std::string::npos);
    // A search with rfind from position 0 can match only at index 0, so this asks whether the text
    // starts with the marker.
    EXPECT_EQ(stored.rfind(kSealedMarker, 0), 0u);
    EXPECT_EQ(ReadSetting(store, "Settings", "Default Login Password", ""), "HUNTER2");
}

TEST(Password, APlainStoredValueIsTakenAsThePassword) {
    FakeSettingsBackend store;
    // The last two are near misses: one lacks the opening brace, the other has a space before it.
    // Neither starts with the marker, so the whole text is the password.
    for (const char* plain : {"PLAIN", "sealed}QUJD", " {sealed}QUJD"}) {
        store.values[{"Settings", "Default Login Password"}] = plain;
        EXPECT_EQ(ReadSetting(store, "Settings", "Default Login Password", ""), plain);
    }
}

TEST(Password, ASealedValueThatCannotBeOpenedIsNoPasswordAndStaysStored) {
    FakeSettingsBackend store;
    // Damaged Base64, bytes sealed elsewhere, and the marker alone.
    for (const char* sealed : {"{sealed}not base64!", "{sealed}QUJD", "{sealed}"}) {
        store.values[{"Settings", "Default Login Password"}] = sealed;
        // The key exists, so the caller's "default" does not apply even though the value cannot be
        // opened.
        EXPECT_EQ(ReadSetting(store, "Settings", "Default Login Password", "default"), "") << sealed;
        MailerSettings s;
        s.DefaultLoginPassword = "left over";
        LoadSettings(store, s);
        EXPECT_EQ(s.DefaultLoginPassword, "") << sealed;
        // Reading must not clear or rewrite what it could not open. The extra parentheses keep the
        // comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ((store.values[{"Settings", "Default Login Password"}]), sealed);
    }
}

TEST(Password, WithoutProtectionTheSecretIsNotStoredInTheClear) {
    FakeSettingsBackend store;
    store.protectionWorks = false;
    WriteSetting(store, "Settings", "Default Login Password", "HUNTER2");
    EXPECT_EQ((store.values[{"Settings", "Default Login Password"}]), "");
}

TEST(Password, OnlyThePasswordKeyIsSealed) {
    FakeSettingsBackend store;
    // The text is the one the password tests use, so only the key decides whether it is sealed.
    WriteSetting(store, "Settings", "Default Login Name", "HUNTER2");
    EXPECT_EQ((store.values[{"Settings", "Default Login Name"}]), "HUNTER2");
}

TEST(Base64, RoundTripsEveryByteAndRejectsBrokenText) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Three bytes fill four characters, two bytes need one "=" and one byte needs two. The last
    // case has the bits 000000 001111 111100 010000, which are 0, 15, 60 and 16, or "AP8Q". Its
    // length is given because the literal starts with a null.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                          {std::string("\0\xff\x10", 3), "AP8Q"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
    // In order: a length that is not a multiple of four, data after padding, padding in front, too
    // few bits for one byte, a character outside the alphabet, and padding before the last group.
    for (const char* broken : {"Zg=", "Zg=a", "=Zg=", "Z===", "Zm9v!A==", "Zg==Zg=="})
        EXPECT_FALSE(Base64Decode(broken)) << broken;
}

}  // namespace
}  // namespace postvane
