#include "setup/stage_command.h"

#include <gtest/gtest.h>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::stage {
namespace {

TEST(ParseStageCommand, TakesThePackageFolderAndHandsSwitchesOn) {
    const struct {
        std::string line, package, passOn, fault;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"A:\\", "A:\\", "", ""},
        {"\"C:\\My Package\"", "C:\\My Package", "", ""},
        {"C:\\PKG /quiet /dir=\"C:\\Program Files\\App\"", "C:\\PKG", "/quiet /dir=\"C:\\Program Files\\App\"", ""},
        {"/passive", "", "/passive", ""},
        {"/log=C:\\a.log \"C:\\PKG\" /quiet", "C:\\PKG", "/log=C:\\a.log /quiet", ""},
        {"-dir", "-dir", "", ""},  // a folder may begin with "-"
        {"\"/odd\"", "/odd", "", ""},
        {"C:\\ONE C:\\TWO", "C:\\ONE", "", "it names more than one package folder (C:\\ONE and C:\\TWO)"},
        {"\"C:\\PKG", "", "", "a double quote is not closed"},
        {"\"\"", "", "", "an argument is empty"},
    };
    for (const auto& c : cases) {
        StageCommand got = ParseStageCommand(c.line);
        EXPECT_EQ(got.fault, c.fault) << c.line;
        if (!c.fault.empty()) continue;
        EXPECT_EQ(got.package, c.package) << c.line;
        EXPECT_EQ(got.passOn, c.passOn) << c.line;
    }
}

}  // namespace
}  // namespace rigwell::stage
