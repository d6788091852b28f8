/*
 * Checks the exact bytes of the two job files, from single displayed lines up to a whole job. Body
 * lines pass through MessageLine and MessageFileText, while the JobFileText tests start from one
 * sample job and change just the fields they look at. Line positions are compared along with
 * contents, since a value on the wrong line of Temp.cfg would be read as another field.
 */
#include "core/job_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postvane {
namespace {

// Breaks are removed here, not replaced by blanks as in a job field, so "a\rb\nc" shrinks from
// five characters to three. The 72 and 73 character cases stand on either side of the limit.
TEST(MessageLine, DropsLineBreaksAndKeepsAtMostSeventyTwoCharacters) {
    struct Case {
        std::string displayed;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Hello all", "Hello all"},
        {"  indented and trailing  ", "  indented and trailing  "},
        {"soft break\r\n", "soft break"},
        {"a\rb\nc", "abc"},
        {std::string(72, 'x'), std::string(72, 'x')},
        {std::string(73, 'y'), std::string(72, 'y')},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageLine(c.displayed), c.expected) << c.displayed;
}

// An empty line still gets its own CR LF, so a body of one empty line is two bytes long and not an
// empty file.
TEST(MessageFileText, EndsEveryLineWithCrLf) {
    EXPECT_EQ(MessageFileText({"First", "", "Last"}), "First\r\n\r\nLast\r\n");
    EXPECT_EQ(MessageFileText({""}), "\r\n");
}

// kind is left at its default, SingleUser. The recipient is already in upper case because
// JobFileText does not change case.
MailJob SampleJob() {
    return {.recipient = "JOHN DOE",
            .subject = "Board closed Sunday",
            .messageFile = "C:\\Mail\\Temp.msg",
            .loginName = "Sysop",
            .password = "SECRET",
            .attachmentName = "",
            .attachmentPath = "",
            .isPrivate = false,
            .returnReceipt = false,
            .conference = "0"};
}

TEST(JobFileText, HasThirteenLinesWithTheRecipientOnTheLineOfItsKind) {
    struct Case {
        RecipientKind kind;
        const char* firstThree;
    };
    const Case cases[] = {
        {RecipientKind::SingleUser, "JOHN DOE\r\n\r\n\r\n"},
        {RecipientKind::SecurityProfile, "\r\nJOHN DOE\r\n\r\n"},
        {RecipientKind::UserList, "\r\n\r\nJOHN DOE\r\n"},
    };
    const std::string rest =
        "Board closed Sunday\r\n"
        "C:\\Mail\\Temp.msg\r\n"
        "1\r\n"
        "Sysop\r\n"
        "SECRET\r\n"
        "\r\n"
        "\r\n"
        "False\r\n"
        "False\r\n"
        "0\r\n";
    for (const auto& c : cases) {
        MailJob job = SampleJob();
        job.kind = c.kind;
        EXPECT_EQ(JobFileText(job), c.firstThree + rest);
    }
}

TEST(JobFileText, CarriesAttachmentFlagsAndConferenceAsTheyAre) {
    MailJob job = SampleJob();
    job.attachmentName = "NEWS.ZIP";
    job.attachmentPath = "C:\\Up\\NEWS.ZIP";
    job.isPrivate = true;
    job.returnReceipt = false;
    job.conference = "";
    std::string text = JobFileText(job);
    EXPECT_NE(text.find("SECRET\r\nNEWS.ZIP\r\nC:\\Up\\NEWS.ZIP\r\nTrue\r\nFalse\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("False\r\n\r\n"));

    job.isPrivate = false;
    job.returnReceipt = true;
    // The blanks around the number must survive, as fields are not trimmed.
    job.conference = " 12 ";
    EXPECT_TRUE(JobFileText(job).ends_with("False\r\nTrue\r\n 12 \r\n"));
}

TEST(JobFileText, ALineBreakInAFieldBecomesABlankSoTheLinesStayInPlace) {
    // Every text field of the job, with a break in it as a pasted or edited value may hold one.
    std::string MailJob::*const fields[] = {&MailJob::recipient,      &MailJob::subject,        &MailJob::messageFile,
                                            &MailJob::loginName,      &MailJob::password,       &MailJob::attachmentName,
                                            &MailJob::attachmentPath, &MailJob::conference};
    for (auto field : fields) {
        SCOPED_TRACE(&field - fields);
        MailJob broken = SampleJob(), blanks = SampleJob();
        broken.*field = "a\r\nb\rc\nd";
        // Each break character becomes one blank, so the CR LF pair after "a" leaves two.
        blanks.*field = "a  b c d";
        EXPECT_EQ(JobFileText(broken), JobFileText(blanks));
    }
    // The probe that found it: a password and a name edited in the settings store.
    MailJob job = SampleJob();
    job.loginName = "Sys\nop";
    job.password = "SE\r\nCRET";
    std::string text = JobFileText(job);
    size_t lines = 0;
    // Stepping by 2 moves past the CR LF just found; without it the search would find the same one
    // forever.
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 13u);
    EXPECT_NE(text.find("\r\n1\r\nSys op\r\nSE  CRET\r\n\r\n"), std::string::npos);
}

}  // namespace
}  // namespace postvane
