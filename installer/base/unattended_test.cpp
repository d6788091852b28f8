#include "base/unattended.h"

#include "base/exit_codes.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(ProcessExitCode, InteractiveRunsKeepTheirCodesAndUnattendedOnesTellWhatEndedThem) {
    const struct {
        Presence presence;
        std::optional<int16_t> unattended;
        bool leftOut, undoIncomplete;
        int16_t code, exitCode;
    } cases[] = {
        {Presence::Interactive, std::nullopt, false, false, kExitSuccess, kExitSuccess},
        {Presence::Interactive, std::nullopt, true, false, kExitSuccess, kExitSuccess},
        {Presence::Quiet, std::nullopt, true, false, kExitSuccess, kExitFilesLeftOut},
        {Presence::Interactive, std::nullopt, false, true, kExitAbort, kExitAbort},
        {Presence::Interactive, std::nullopt, false, false, kExitFailure, kExitFailure},
        {Presence::Quiet, std::nullopt, false, false, kExitSuccess, kExitSuccess},
        {Presence::Quiet, kExitSourceMissing, false, false, kExitAbort, kExitSourceMissing},
        {Presence::Quiet, kExitSourceMissing, false, true, kExitAbort, kExitNotUndone},
        {Presence::Quiet, std::nullopt, false, false, kExitAbort, kExitFailure},
        {Presence::Passive, std::nullopt, false, false, kExitUserLeft, kExitUserLeft},
    };
    for (const auto& c : cases) {
        Attendance a;
        a.presence = c.presence;
        a.unattendedCode = c.unattended;
        EXPECT_EQ(ProcessExitCode(a, c.code, c.leftOut, c.undoIncomplete), c.exitCode) << c.code << " " << c.exitCode;
    }
}

TEST(AnswerUnattended, AMessageNoRuleKnowsGetsItsWayOutAndFailsTheRun) {
    const struct {
        int16_t style, answer;
    } cases[] = {
        {kStyleAbortRetryIgnore, kAnswerAbort}, {kStyleRetryCancel, kAnswerCancel}, {kStyleOkCancel, kAnswerCancel},
        {kStyleYesNo, kAnswerNo},               {kStyleOk, kAnswerOk},
    };
    for (const auto& c : cases) {
        testing::FakeWorld w;
        w.run.attendance.presence = Presence::Quiet;
        UnattendedDialogue::Decision d = AnswerUnattended(w.run, "The printer is out of paper.", c.style);
        EXPECT_EQ(d.answer, c.answer) << c.style;
        EXPECT_EQ(w.run.attendance.unattendedCode, kExitFailure);
        // A box with only OK lets the logic go on: the answer ends the run itself.
        EXPECT_EQ(static_cast<bool>(d.then), c.style == kStyleOk);
        if (d.then) {
            EXPECT_EQ(w.Ends(d.then), kExitFailure);
        }
    }
}

TEST(AnswerUnattended, TheFirstAnswerThatEndsTheRunGivesItsCode) {
    testing::FakeWorld w;
    w.StartedUp();
    w.run.attendance.presence = Presence::Quiet;
    const std::string missing = "Could not open the file named:\n\nA:\\A.DLL";
    EXPECT_EQ(AnswerUnattended(w.run, missing, kStyleAbortRetryIgnore + kIconExclamation).answer, kAnswerAbort);
    EXPECT_EQ(AnswerUnattended(w.run, "Are you sure you want to Exit?", kStyleYesNo).answer, kAnswerYes);
    EXPECT_EQ(w.run.attendance.unattendedCode, kExitSourceMissing);
    // The destination given by /dir= answers the question for one.
    w.run.attendance.dir = "C:\\APPS";
    const std::string noDefault = "Setup was unable to determine a valid default destination directory.  You will need "
                                  "to specify a destination directory.";
    EXPECT_EQ(AnswerUnattended(w.run, noDefault, kStyleOkCancel).answer, kAnswerOk);
}

}  // namespace
}  // namespace rigwell
