/*
 * Compares the built-in table with the expected texts in both size and content, then probes
 * numbers that must yield nothing.
 */
#include "resources/text_table.h"

#include "rigwell_texts_expected.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(TextTable, HoldsEveryTextExactlyAndNothingElse) {
    BuiltInTexts texts;
    // Equal sizes rule out an extra entry, which the loop below would not notice.
    EXPECT_EQ(BuiltInTexts::All().size(), testing::kExpectedTexts.size());
    for (const auto& [number, text] : testing::kExpectedTexts) {
        auto got = texts.Text(number);
        ASSERT_TRUE(got) << number;
        EXPECT_EQ(*got, text) << number;
    }
    for (int16_t missing : {0, 2, 99, 102, 408, 409, 410, 464, 473, 513, 700, 719, 913, 2015, 2108, 2209})
        EXPECT_FALSE(texts.Text(missing)) << missing;
}

}  // namespace
}  // namespace rigwell
