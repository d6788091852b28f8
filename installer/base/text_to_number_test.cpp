#include "base/text_to_number.h"

#include "base/run_error.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

struct NumberCase {
    const char* text;
    double value;
};

TEST(TextToNumber, ReadsTheLeadingNumber) {
    const NumberCase cases[] = {
        {"", 0},          {"abc", 0},       {"42", 42},         {"   42", 42},      {"\t 7", 7},
        {"42abc", 42},    {"1,000", 1},     {"$5", 0},          {"-17", -17},      {"+5", 5},
        {"- 5", -5},      {"--5", 0},       {"+-5", 0},         {"1 2 3", 123},    {"1\t2", 12},
        {"3.25", 3.25},   {".5", 0.5},      {"5.", 5},          {"-.5", -0.5},     {"1.2.3", 1.2},
        {"1 . 5", 1.5},   {".", 0},         {"-", 0},           {"1E3", 1000},     {"1e3", 1000},
        {"2.5E-1", 0.25}, {"1 E + 2", 100}, {"1E", 1},          {"1E-", 1},        {"7E2x", 700},
        {"&H1F", 31},     {"&hff", 255},      {"&H 1 F", 31},    {"&HFFFF", 65535},
        {"&H", 0},        {"&HG", 0},       {"&O17", 15},       {"&o7", 7},        {"&O8", 0},
        {"  &O10", 8},    {"&X1", 0},       {"&", 0},           {"-&H10", 0},      {"1&H10", 1},
        {"1.7976931348623157E308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, AValueBeyondADoubleIsAnOverflow) {
    for (const char* text : {"1E400", "-1 E 999", "1E99999999999999999999", "1.8E308"}) {
        try {
            TextToNumber(text);
            ADD_FAILURE() << text;
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number(), kErrOverflow) << text;
        }
    }
    EXPECT_DOUBLE_EQ(TextToNumber("1E-400"), 0);
    EXPECT_DOUBLE_EQ(TextToNumber("0E99999999999"), 0);
}

struct RoundCase {
    double value;
    int32_t rounded;
};

TEST(IntegerFields, RoundHalvesToEven) {
    const RoundCase cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3},
                               {0.5, 0}, {-0.5, 0}, {32767.4, 32767}, {-32768.5, -32768}, {1.5, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt16(c.value), c.rounded) << c.value;
        EXPECT_EQ(ToInt32(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(ToInt32(2147483646.5), 2147483646);
    EXPECT_EQ(ToInt32(-2147483648.5), -2147483647 - 1);
}

TEST(IntegerFields, AValueOutsideTheFieldIsAnOverflow) {
    auto overflows = [](auto convert, double value) {
        try {
            convert(value);
        } catch (const RunError& e) {
            return e.Number() == kErrOverflow;
        }
        return false;
    };
    for (double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e300})
        EXPECT_TRUE(overflows(ToInt16, v)) << v;
    for (double v : {2147483647.5, -2147483649.0, 1e300})
        EXPECT_TRUE(overflows(ToInt32, v)) << v;
    EXPECT_EQ(ToInt32(32768.0), 32768);
}

}  // namespace
}  // namespace rigwell
