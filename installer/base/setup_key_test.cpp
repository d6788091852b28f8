#include "base/setup_key.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(ReadSetupKey, TheValueWithoutTrailingBlanksOrEmpty) {
    testing::FakeWorld w;
    const std::string file = "C:\\WINDOWS\\SETUP.LST";
    auto& keys = w.profile.keys;
    keys[{file, "Setup", "Title"}] = "  Tamsel Writer   ";
    keys[{file, "Setup", "Blank"}] = "    ";
    keys[{file, "Setup", "Long"}] = std::string(300, 'L');
    keys[{file, "Setup", "Nul"}] = std::string("before\0after", 12);
    EXPECT_EQ(ReadSetupKey(w.run, file, "Setup", "Title"), "  Tamsel Writer");
    EXPECT_EQ(ReadSetupKey(w.run, file, "Setup", "Blank"), "");
    EXPECT_EQ(ReadSetupKey(w.run, file, "Setup", "Missing"), "");
    EXPECT_EQ(ReadSetupKey(w.run, file, "Setup", "Long"), std::string(254, 'L'));
    EXPECT_EQ(ReadSetupKey(w.run, file, "Setup", "Nul"), "before");
    EXPECT_EQ(ReadSetupKey(w.run, "C:\\OTHER.LST", "Setup", "Title"), "");
}

}  // namespace
}  // namespace rigwell
