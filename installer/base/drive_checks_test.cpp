#include "base/drive_checks.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

const char kTitle[] = "Tamsel Writer Setup";
const std::string kVerifyDrive =
    "Please verify the drive door is closed and that the disk is formatted and free of errors.";
const std::string kVerifyPath =
    "Please verify that this path is correct and that you have permission to access it.";

struct Checks : FakeWorld {
    Checks() {
        run.g.AppTitle = kTitle;
        files.listingErrors.emplace("A:", RunError(21, "The device is not ready."));
    }
};

TEST(IsDriveReady, ListsTheDriveOrShareAndAsksUntilReadyOrCancelled) {
    struct Case {
        std::string path;
        std::string listed;
        std::string message;  // "" when ready
    };
    const Case cases[] = {
        {"C:\\APPS\\NEW", "C:", ""},
        {"c:\\apps", "c:", ""},
        {"A:\\", "A:", "The device is not ready.\n\nCannot read drive A:\\\n\n" + kVerifyDrive},
        {"Q:\\DIR", "Q:", "Path not found\n\nCannot read drive Q:\\DIR\n\n" + kVerifyDrive},
        {"\\\\SERVER\\SHARE\\DIR\\SUB", "\\\\SERVER\\SHARE\\",
         "Path not found\n\nCannot read network path '\\\\SERVER\\SHARE\\DIR\\SUB'.\n\n" + kVerifyPath},
        {"//SERVER", "", "Bad file name or number\n\nCannot read network path '//SERVER'.\n\n" + kVerifyPath},
    };
    for (const auto& c : cases) {
        Checks w;
        w.dialogue.answers = {kAnswerCancel};
        EXPECT_EQ(IsDriveReady(w.run, c.path, "Change Directory"), c.message.empty()) << c.path;
        EXPECT_EQ(w.files.listed, c.listed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.listed});
        if (c.message.empty())
            EXPECT_TRUE(w.dialogue.shown.empty());
        else
            EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{c.message, 53, "Change Directory"}}));
        EXPECT_EQ(w.toolkit.LoggedAnswers(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Cancel"});
        EXPECT_EQ(w.run.busyCount, 0);
        EXPECT_EQ(w.screen.pointer, kPointerDefault);
    }
}

TEST(IsDriveReady, RetryTriesTheDriveAgainAndTheAnswersAreLogged) {
    Checks w;
    w.dialogue.answers = {kAnswerRetry, kAnswerRetry};
    int boxes = 0;
    w.dialogue.onShow = [&](const Shown&) {
        if (++boxes == 2) w.files.readyDrives.insert("A:");  // the disk is in now
    };
    EXPECT_TRUE(IsDriveReady(w.run, "A:\\SETUP", "Install From"));
    EXPECT_EQ(w.files.listed, (std::vector<std::string>{"A:", "A:", "A:"}));
    EXPECT_EQ(w.dialogue.shown.size(), 2u);
    ASSERT_EQ(w.toolkit.CallsOf("LogError").size(), 2u);
    EXPECT_NE(w.toolkit.CallsOf("LogError")[0].find("(User Responded with 'Retry')"), std::string::npos);
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Retry", "Retry"}));
}

TEST(IsDriveReady, ABoxThatCannotBeShownGivesUp) {
    Checks w;
    w.dialogue.answers = {0};
    EXPECT_FALSE(IsDriveReady(w.run, "A:\\", kTitle));
    EXPECT_EQ(w.dialogue.shown.size(), 1u);
}

struct ValidateCase {
    std::string path;
    bool checkExistence;
    std::string result;
    std::string prefix = "";  // of the message, when refused
};

TEST(ValidateDirPath, GivesAFullPathWithOneBackslashOrRefuses) {
    const ValidateCase cases[] = {
        {"C:\\APPS", false, "C:\\APPS\\"},
        {"C:\\APPS\\", false, "C:\\APPS\\"},
        {"c:\\apps\\new dir", false, "c:\\apps\\new dir\\"},
        {"C:\\A\\..\\B", false, "C:\\B\\"},      // as the system parses it
        {"C:\\", false, "C:\\"},                 // a root stays the root
        {"C:\\WORK", true, "C:\\WORK\\"},        // exists
        {"C:\\NEW", true, "", "The directory doesn't exist!\n\n"},
        {"C:", false, ""},
        {"APPS", false, ""},
        {"C:APPS", false, ""},
        {"C:\\WORK\\A.DLL", false, ""},          // a file is no directory
        {"Q:\\APPS", false, ""},                 // no such drive: Cancel
    };
    for (const auto& c : cases) {
        for (bool show : {false, true}) {
            Checks w;
            w.files.files = {"C:\\WORK\\A.DLL"};
            w.files.parsed["C:\\A\\..\\B"] = "C:\\B";
            w.dialogue.answers = {kAnswerCancel};
            EXPECT_EQ(ValidateDirPath(w.run, c.path, c.checkExistence, show), c.result) << c.path;
            std::vector<Shown> refusals;
            for (const auto& box : w.dialogue.shown)
                if (box.style == 48) refusals.push_back(box);
            if (c.result.empty() && show)
                EXPECT_EQ(refusals, (std::vector<Shown>{
                                        {c.prefix + "The specified directory:\n\n" + c.path +
                                             "\n\nis invalid, incomplete, or write protected.  Please type a full "
                                             "path with drive letter; for example 'C:\\APPS'.",
                                         48, "Invalid Directory Name"}}))
                    << c.path;
            else
                EXPECT_TRUE(refusals.empty()) << c.path;
        }
    }
}

TEST(ValidateDirPath, WhatTheSystemCannotParseMustBeACurrentDirectory) {
    Checks w;
    w.files.existingDirs.insert("C:\\LONG\\");
    w.files.parsed["C:\\LONG"] = "";
    w.files.parsed["C:\\NONE"] = "";
    EXPECT_EQ(ValidateDirPath(w.run, "C:\\LONG", true, true), "C:\\LONG\\");
    EXPECT_EQ(w.files.currentDirectory, "C:\\LONG");
    EXPECT_TRUE(w.files.listed.empty()) << "neither the drive nor the directory is listed then";
    EXPECT_EQ(ValidateDirPath(w.run, "C:\\NONE", false, false), "");
    EXPECT_EQ(w.files.changes, (std::vector<std::string>{"C:\\LONG", "C:\\NONE", "C:\\NONE\\"}));
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(DestinationFits, NoLongerThanTheInstallCallServes) {
    for (size_t length : {kLongestDestination - 1, kLongestDestination, kLongestDestination + 1}) {
        Checks w;
        const std::string dir = "C:\\" + std::string(length - 4, 'D') + "\\";
        EXPECT_EQ(DestinationFits(w.run, dir), length <= kLongestDestination) << length;
        std::vector<Shown> refused;
        if (length > kLongestDestination)
            refused = {{"The specified directory:\n\n" + dir +
                            "\n\nis invalid, incomplete, or write protected.  Please type a full path with drive "
                            "letter; for example 'C:\\APPS'.",
                        48, "Invalid Directory Name"}};
        EXPECT_EQ(w.dialogue.shown, refused) << length;
    }
}

TEST(DestOutsideSource, RefusesTheSourcesFirstLevelDirectory) {
    struct Case {
        std::string source;
        std::string directory;
        bool outside;
    };
    const Case cases[] = {
        {"C:\\SRC\\DISK1\\", "C:\\SRC\\APP\\", false},
        {"C:\\SRC\\DISK1\\", "c:\\src\\", false},
        {"C:\\SRC\\DISK1\\", "C:\\SRC", true},  // shorter than the source's first level
        {"C:\\SRC\\DISK1\\", "C:\\APP\\", true},
        {"C:\\SRC\\DISK1\\", "C:\\SRCX\\", true},
        {"C:\\SRC\\DISK1\\", "D:\\SRC\\APP\\", true},
        {"A:\\", "A:\\", false},
        {"A:\\", "A:\\APP\\", true},
        {"A:\\", "C:\\", true},
    };
    for (const auto& c : cases) {
        Checks w;
        w.run.g.SourceDir = c.source;
        EXPECT_EQ(DestOutsideSource(w.run, c.directory), c.outside) << c.source << " " << c.directory;
        if (c.outside)
            EXPECT_TRUE(w.dialogue.shown.empty());
        else
            EXPECT_EQ(w.dialogue.shown,
                      (std::vector<Shown>{{"The specified directory:\n" + c.directory +
                                               "\nis in the Setup source files directory.  Please type a different "
                                               "directory.",
                                           48, kTitle}}));
        EXPECT_TRUE(w.toolkit.calls.empty()) << "not logged";
    }
}

}  // namespace
}  // namespace rigwell
