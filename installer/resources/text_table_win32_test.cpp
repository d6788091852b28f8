// The string-table resource that the program carries reads exactly as the table must.
#include "resources/text_table_win32.h"

#include "rigwell_texts_expected.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(ResourceTexts, EveryTextOfTheResourceIsExact) {
    ResourceTexts texts(GetModuleHandleA(nullptr));
    for (const auto& [number, text] : testing::kExpectedTexts) {
        auto got = texts.Text(number);
        ASSERT_TRUE(got) << number;
        EXPECT_EQ(*got, text) << number;
    }
    for (int16_t missing : {0, 2, 102, 408, 464, 2015}) EXPECT_FALSE(texts.Text(missing)) << missing;
}

}  // namespace
}  // namespace rigwell
