#include "files/target_names.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(TargetNameProblem, TellsWhichNamesCannotBeFilesOnTheTarget) {
    const struct {
        std::string name;
        bool fine;
    } cases[] = {
        {"Postvane.exe", true},
        {"Read Me First.txt", true},
        {"a,b.dat", true},          // a comma is quoted in the file line
        {"CONSOLE.DLL", true},      // only the device names themselves
        {"COM0.TXT", true},
        {"", false},
        {std::string(256, 'n'), false},
        {"a<b", false},
        {"a:b", false},
        {"dir\\name", false},
        {"what?", false},
        {std::string("tab\there"), false},
        {"trailing.", false},
        {"trailing ", false},
        {" leading", false},
        {"CON", false},
        {"nul.txt", false},
        {"Com1.log", false},
        {"LPT9", false},
        {"AUX .TXT", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetNameProblem(c.name).empty(), c.fine) << "\"" << c.name << "\"";
}

}  // namespace
}  // namespace rigwell
