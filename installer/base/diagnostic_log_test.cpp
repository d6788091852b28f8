#include "base/diagnostic_log.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

struct Records : DiagnosticLog {
    std::vector<std::string> lines;
    void Write(const std::string& record) override { lines.push_back(record); }
};

TEST(OneLine, KeepsEveryRecordOnItsLineWhateverTheTextHolds) {
    const struct {
        std::string text, line;
    } cases[] = {
        {"C:\\APP\\A.DLL\n\nThe destination file is write protected.",
         "C:\\\\APP\\\\A.DLL\\n\\nThe destination file is write protected."},
        {"forged\r\n2027-01-01 00:00:00.000 Rigwell exit code 6", "forged\\r\\n2027-01-01 00:00:00.000 Rigwell exit code 6"},
        {std::string("a\tb\x01\x1b\x7f") + "\xe9", "a\\tb\\x01\\x1B\\x7F\xe9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OneLine(c.text), c.line);
}

TEST(LoggedDialogue, WritesTheBoxBeforeItIsShownAndThenTheAnswer) {
    testing::FakeDialogue shown;
    Records log;
    LoggedDialogue dialogue(shown, log);
    shown.answers = {kAnswerRetry};
    shown.onShow = [&](const auto&) { EXPECT_EQ(log.lines.size() % 2, 1u); };
    EXPECT_EQ(dialogue.Message("A.DLL\n\nIn use.", kIconExclamation + kStyleAbortRetryIgnore + kDefaultButton2,
                               "Tamsel Writer Setup"),
              kAnswerRetry);
    shown.answers = {0};
    dialogue.Message("Done.", kStyleOk, "");
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "box \"Tamsel Writer Setup\" [exclamation; Abort Retry Ignore]: A.DLL\\n\\nIn use.",
                             "answer Retry (by the user)",
                             "box \"\" [no icon; OK]: Done.",
                             "answer none (no box could be shown)",
                         }));
}

}  // namespace
}  // namespace rigwell
