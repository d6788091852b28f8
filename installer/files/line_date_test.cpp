#include "files/line_date.h"

#include "base/run_error.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(IsDateText, CalendarDatesInTheirUsualForms) {
    const char* dates[] = {"1/1/95",       "12/31/1999",      " 2/29/96 ", "2/29/2000", "7-4-95",    "7.4.1995",
                           "1995-07-04",   "1995.7.4",        "1 / 5 / 95", "Jan 5 1995", "5 January 95",
                           "5-Jan-1995",   "JAN-5-95",        "1/1/95 10:30", "1/1/95 23:59:59", "1/1/95 1:05 pm",
                           "1/1/0",        "12/31/9999",      "1/1/100",    "4/30/95",    "1/1/95 0:00",
                           "1/1/95 12:00 AM", "1/1/95 12:59:59 PM"};
    for (const char* text : dates) EXPECT_TRUE(IsDateText(text)) << text;
    // Several refusals sit right beside an accepted text above: 2/29/1900 against 2/29/2000, and
    // 13:00 PM and 0:00 AM against 12:59:59 PM and 12:00 AM.
    const char* notDates[] = {"",          "1/1",        "13/1/95",    "2/30/95",   "2/29/1900", "0/1/95",
                              "1/0/95",    "1/32/95",    "1/1/95/1",   "1/1-95",    "1995/7/4",  "1/1/10000",
                              "1/1/95x",   "Janu 5 95",  "5 Jan",      "1/1/95 25:00", "1/1/95 10:60",
                              "1/1/95 13:00 PM", "1/1/95 ten", "a/b/c", "1/1/95,", "4/31/95",
                              "1/1/95 24:00", "1/1/95 0:00 AM", "1/1/95 10:30:60", "1/1/95 10:30 XM"};
    for (const char* text : notDates) EXPECT_FALSE(IsDateText(text)) << text;
}

TEST(ParseLineDate, MonthDayAndYearAroundTwoSlashes) {
    struct Case {
        const char* text;
        CalendarDate date;
    };
    // The texts put the month first, the expected values the year. Day 0 is the day before the
    // first, so "3/0/96" gives February 29, and month 0 of 1995 is December 1994.
    const Case cases[] = {
        {"1/2/95", {1995, 1, 2}},
        {"1/2/05", {1905, 1, 2}},      // two digits are the 1900s
        {"12/31/2004", {2004, 12, 31}},
        {"1/1/95 10:30", {1995, 1, 1}},  // the time is not read
        {" 3 / 4 / 1996 ", {1996, 3, 4}},
        {"13/1/95", {1996, 1, 1}},     // carried over as the system's date arithmetic does
        {"3/0/96", {1996, 2, 29}},
        {"0/1/95", {1994, 12, 1}},
        {"3/0/1900", {1900, 2, 28}},   // 1900 is no leap year
        {"2/29/1900", {1900, 3, 1}},
        {"1/2/99", {1999, 1, 2}},
        {"1/2/100", {100, 1, 2}},      // three digits are the year itself
        {"12/31/9999", {9999, 12, 31}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLineDate(c.text), c.date) << c.text;
}

TEST(ParseLineDate, ErrorsForOtherFormsAndHugeParts) {
    struct Case {
        const char* text;
        int error;
    };
    // 40000 does not fit an int16_t, which ends at 32767, so it overflows; 12000 fits and fails as
    // a year. "12/32/9999" fails only after carrying over into the year 10000.
    const Case cases[] = {{"1995-07-04", kErrTypeMismatch}, {"7/4", kErrTypeMismatch}, {"", kErrTypeMismatch},
                          {"1/1/99999", kErrOverflow},     {"40000/1/95", kErrOverflow},
                          {"1/1/12000", kErrInvalidArgument}, {"1/-30000/100", kErrInvalidArgument},
                          {"1/1/10000", kErrInvalidArgument}, {"12/32/9999", kErrInvalidArgument},
                          {"1/0/100", kErrInvalidArgument}};
    for (const auto& c : cases) {
        try {
            ParseLineDate(c.text);
            ADD_FAILURE() << c.text;
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number(), c.error) << c.text;
        }
    }
}

}  // namespace
}  // namespace rigwell
