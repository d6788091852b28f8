/*
 * Drives the dialog functions against a fake store and a fake dialogue, with no windows. Tests
 * compare three things: the returned bool, the messages shown, and the contents of the store
 * afterwards. RecordingBackend adds the order of writes, and the fake's `refused` map makes a
 * chosen key fail so that taking back earlier writes can be checked. Settings objects are checked
 * as well, since opening and saving Setup refresh them from the store.
 */
#include "settings/setup_dialog.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postvane {
namespace {

using testing::AsciiUpperCase;
using testing::FakeDialogue;
using testing::FakeSettingsBackend;
using Shown = FakeDialogue::Shown;

// Records the keys in the order they are written.
struct RecordingBackend : FakeSettingsBackend {
    std::vector<std::string> written;
    void Put(const std::string& section, const std::string& key, const std::string& value) override {
        // Notes the key before passing the write on, so an attempt is listed even if the base
        // class throws.
        written.push_back(section + "/" + key);
        FakeSettingsBackend::Put(section, key, value);
    }
};

// 48 is the number behind kIconExclamation, which CheckLogon passes with each of its three
// messages.
const Shown kNoName{"You have not saved a Default Login Name.", "No Default Login Name", 48};
const Shown kNoPassword{"You have not saved a Default Login Password.", "No Default Login Password", 48};
const Shown kNoPath{"You have not saved a Path to Wildcat!5.", "No Wc5 Path", 48};

TEST(SetupDialog, SaveAndCancelReportTheFirstEmptyFieldAndStayOpen) {
    struct Case {
        SetupFields fields;
        std::vector<Shown> shown;
    };
    // Covers each field as the first empty one, with later fields both empty and filled. The last
    // case shows that a space is enough to pass the check.
    const Case cases[] = {
        {{"", "", ""}, {kNoName}},
        {{"", "pw", "C:\\WC5"}, {kNoName}},
        {{"Sysop", "", ""}, {kNoPassword}},
        {{"Sysop", "pw", ""}, {kNoPath}},
        {{" ", " ", " "}, {}},
    };
    for (const auto& c : cases) {
        const std::string label = c.fields.loginName + "|" + c.fields.password + "|" + c.fields.wcPath;
        // An empty message list marks the fields as complete, so one column drives the checks on
        // result, messages and writes.
        bool complete = c.shown.empty();
        RecordingBackend store;
        MailerSettings settings;
        FakeDialogue saving;
        EXPECT_EQ(SaveSetup(c.fields, store, settings, saving, AsciiUpperCase), complete) << label;
        EXPECT_EQ(saving.shown, c.shown) << label;
        // A failed check must leave the store unwritten, and a passed one must have written
        // something.
        EXPECT_EQ(store.written.empty(), !complete) << label;

        // A dialogue of its own keeps the message from the save out of the comparison for the
        // cancel.
        FakeDialogue cancelling;
        EXPECT_EQ(CancelSetup(c.fields, cancelling), complete) << label;
        EXPECT_EQ(cancelling.shown, c.shown) << label;
    }
}

TEST(SetupDialog, SaveWritesTheThreeInOrderWithThePasswordInUpperCase) {
    RecordingBackend store;
    MailerSettings settings;
    FakeDialogue dialogue;
    // The mixed case and the trailing space in the path show that only the password is changed:
    // "C:\wc5 " is stored exactly as typed.
    EXPECT_TRUE(SaveSetup({"Sysop", "s3cret Word", "C:\\wc5 "}, store, settings, dialogue, AsciiUpperCase));
    const std::vector<std::string> order = {"Settings/Default Login Name", "Settings/Default Login Password",
                                            "Settings/WcPath"};
    // Equality also shows that no key was written twice and that no other key was touched.
    EXPECT_EQ(store.written, order);
    EXPECT_EQ(ReadSetting(store, "Settings", "Default Login Password", ""), "S3CRET WORD");
    EXPECT_NE(store.values.at({"Settings", "Default Login Password"}), "S3CRET WORD");  // sealed at rest
    // SaveSetup never copies the fields into the settings, so these values arrived through the
    // store and the reload.
    EXPECT_EQ(settings.DefaultLoginName, "Sysop");
    EXPECT_EQ(settings.DefaultLoginPassword, "S3CRET WORD");
    EXPECT_EQ(settings.WcPath, "C:\\wc5 ");
}

TEST(SetupDialog, EverySaveReloadsTheSettingsEvenARefusedOne) {
    FakeSettingsBackend store;
    WriteSetting(store, "Settings", "WcPath", "C:\\WC5");
    // Colors is not a Setup field, so finding it in the settings later proves a full reload.
    WriteSetting(store, "Preferences", "Colors", "2");
    MailerSettings settings;
    FakeDialogue dialogue;
    // The empty fields fail the check before a write is tried, so the stored path survives and is
    // what the reload brings in.
    EXPECT_FALSE(SaveSetup({"", "", ""}, store, settings, dialogue, AsciiUpperCase));
    EXPECT_EQ(settings.WcPath, "C:\\WC5");
    EXPECT_EQ(settings.Colors, "2");
}

TEST(SetupDialog, OpensWithTheStoredValuesAndRefreshesTheSettings) {
    FakeSettingsBackend store;
    WriteSetting(store, "Settings", "Default Login Name", "Sysop");
    WriteSetting(store, "Settings", "Default Login Password", "SECRET");
    MailerSettings settings;
    // The path was never written, so opening has to replace this with "" and not leave it.
    settings.WcPath = "old";
    SetupFields fields = OpenSetup(store, settings);
    EXPECT_EQ(fields.loginName, "Sysop");
    EXPECT_EQ(fields.password, "SECRET");
    EXPECT_EQ(fields.wcPath, "");
    EXPECT_EQ(settings.DefaultLoginPassword, "SECRET");
    EXPECT_EQ(settings.WcPath, "");
}

TEST(PreferencesDialog, TicksTheBoxOnlyForTrue) {
    struct Case {
        const char* stored;  // nullptr: never written
        bool ticked;
    };
    // Only the exact text "True" ticks the box; the last two cases are a difference in case and a
    // missing key.
    const Case cases[] = {{"True", true}, {"False", false}, {"true", false}, {nullptr, false}};
    for (const auto& c : cases) {
        FakeSettingsBackend store;
        // A null pointer skips the write, which leaves the key absent instead of empty.
        if (c.stored) WriteSetting(store, "Preferences", "View Run Menu", c.stored);
        WriteSetting(store, "Preferences", "Upload Folder", "C:\\Up");
        MailerSettings settings;
        PreferenceFields fields = OpenPreferences(store, settings);
        EXPECT_EQ(fields.runMenu, c.ticked) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(fields.uploadFolder, "C:\\Up");
        EXPECT_EQ(settings.UploadFolderPath, "C:\\Up");
    }
}

TEST(PreferencesDialog, SaveWritesBothEvenAnEmptyFolder) {
    for (bool shown : {true, false}) {
        RecordingBackend store;
        FakeDialogue dialogue;
        EXPECT_TRUE(SavePreferences({"", shown}, store, dialogue));
        // The menu choice is written before the folder, and each exactly once.
        const std::vector<std::string> order = {"Preferences/View Run Menu", "Preferences/Upload Folder"};
        EXPECT_EQ(store.written, order);
        EXPECT_EQ(ReadSetting(store, "Preferences", "View Run Menu", ""), shown ? "True" : "False");
        // The default "absent" tells a stored empty folder from one that was never written.
        EXPECT_EQ(ReadSetting(store, "Preferences", "Upload Folder", "absent"), "");
        EXPECT_TRUE(dialogue.shown.empty());
    }
}

// The text after the carriage return is the reason placed in the fake's `refused` map, and 16 is
// the number behind kIconStop.
const Shown kNotSaved{"The settings could not be saved.\rAccess is denied.", "Settings Not Saved", 16};

// A Save whose write the store refuses keeps the dialog open with the refusal reported, and
// takes back what it wrote before: the store, and the settings read from it, are as they were.
TEST(SetupDialog, AWriteTheStoreRefusesIsReportedAndTakesBackTheOthers) {
    // The refusal falls on the first, the second and the third write in turn, so there are zero,
    // one and two earlier writes to take back.
    for (const char* refused : {"Default Login Name", "Default Login Password", "WcPath"}) {
        FakeSettingsBackend store;
        // The login name was never written; the other two were.
        WriteSetting(store, "Settings", "Default Login Password", "OLD");
        WriteSetting(store, "Settings", "WcPath", "C:\\OLD");
        const auto before = store.values;
        // Set only after the old values are in, or the preparation itself would be refused.
        store.refused[refused] = "Access is denied.";
        MailerSettings settings;
        FakeDialogue dialogue;
        // All three fields are filled, so the check passes and the false result can come only from
        // the store.
        EXPECT_FALSE(SaveSetup({"Sysop", "new", "C:\\WC5"}, store, settings, dialogue, AsciiUpperCase)) << refused;
        EXPECT_EQ(dialogue.shown, std::vector<Shown>{kNotSaved}) << refused;
        // Compares the stored form, entry by entry. The login name had no entry before, so taking
        // its write back means removing it; an entry with empty text would differ.
        EXPECT_EQ(store.values, before) << refused;
        // The settings are reloaded after the earlier writes are taken back, so they show the old
        // values and not the new ones.
        EXPECT_EQ(settings.DefaultLoginName, "") << refused;
        EXPECT_EQ(settings.DefaultLoginPassword, "OLD") << refused;
        EXPECT_EQ(settings.WcPath, "C:\\OLD") << refused;
    }
}

TEST(PreferencesDialog, AWriteTheStoreRefusesIsReportedAndTakesBackTheOther) {
    for (const char* refused : {"View Run Menu", "Upload Folder"}) {
        FakeSettingsBackend store;
        // The menu key is left unwritten. When the folder is refused after it, the new menu entry
        // has to disappear again.
        WriteSetting(store, "Preferences", "Upload Folder", "C:\\Up");
        const auto before = store.values;
        store.refused[refused] = "Access is denied.";
        FakeDialogue dialogue;
        EXPECT_FALSE(SavePreferences({"C:\\New", true}, store, dialogue)) << refused;
        EXPECT_EQ(dialogue.shown, std::vector<Shown>{kNotSaved}) << refused;
        EXPECT_EQ(store.values, before) << refused;
    }
}

}  // namespace
}  // namespace postvane
