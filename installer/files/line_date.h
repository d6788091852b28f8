// The date field of a file line: which texts are dates, and the month/day/year reading.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace rigwell {

struct CalendarDate {
    int16_t Year = 0;
    int16_t Month = 0;
    int16_t Day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// A calendar date written as month/day/year, month-day-year or month.day.year (or year-month-
// day with a four-digit year, with "-" or "."), or with an English month name and blanks
// ("Jan 5 1995", "5 January 95"); a year below 100 is in the 1900s. A time of day may follow
// after a blank. Blanks may surround it.
bool IsDateText(std::string_view text);

// Month, day and year read from around the first two "/" (a time of day after the year is
// not read): error 13 without two "/", 6 for a part too large, 5 for a date out of range.
// Out-of-range months and days carry over into the next year or month.
CalendarDate ParseLineDate(std::string_view text);

}  // namespace rigwell
