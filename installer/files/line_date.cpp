#include "files/line_date.h"

#include "base/run_error.h"
#include "base/text.h"
#include "base/text_to_number.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace rigwell {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it serves as the index into the table.
int DaysIn(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// 95 becomes 1995 and 0 becomes 1900, while 100 and above stay as written.
int FullYear(int year) { return year < 100 ? 1900 + year : year; }

bool ValidDay(int year, int month, int day) {
    year = FullYear(year);
    // The month is checked before DaysIn is called, which can't take one outside 1 to 12.
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(year, month);
}

// Reads a date text from left to right.
class Cursor {
public:
    // Only a view is kept, so the text must outlive the Cursor.
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end is neither blank, digit nor letter, which is what stops the reading
    // loops there.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    // Skips blanks; true when there were any.
    bool Blanks() {
        size_t start = pos_;
        while (Peek() == ' ') ++pos_;
        return pos_ > start;
    }
    bool Take(char ch) {
        // Without the test for the end, taking '\0' would succeed there and move past the text.
        if (AtEnd() || Peek() != ch) return false;
        ++pos_;
        return true;
    }
    // One to four digits; `digits` gets their count.
    std::optional<int> Number(int& digits) {
        int value = 0;
        digits = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            // A fifth digit fails the whole number, so the value stays at 9999 or below. The
            // position isn't set back; callers give up or reset it.
            if (++digits > 4) return std::nullopt;
            value = value * 10 + (Peek() - '0');
            ++pos_;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }
    std::optional<int> Number() {
        int digits = 0;
        return Number(digits);
    }
    // An English month name in full or as its first three letters: 1 to 12.
    std::optional<int> MonthName() {
        size_t start = pos_;
        while (std::isalpha(static_cast<unsigned char>(Peek()))) ++pos_;
        // The whole run of letters is compared, so "Mar" and "March" match but "Marc" doesn't. On
        // failure the position returns to the start of the word.
        std::string_view word = text_.substr(start, pos_ - start);
        static constexpr std::array<std::string_view, 12> kMonths = {
            "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
        for (size_t m = 0; m < kMonths.size(); ++m)
            if (EqualNoCase(word, kMonths[m]) || (word.size() == 3 && EqualNoCase(word, kMonths[m].substr(0, 3))))
                return static_cast<int>(m + 1);
        pos_ = start;
        return std::nullopt;
    }
    size_t Position() const { return pos_; }
    void Reset(size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Month, day, year as in 12/31/95, or year first as in 1995-12-31; 1995/12/31 is refused. The
// second separator must equal the first, so 1/2-95 fails.
bool NumericDate(Cursor& in) {
    int firstDigits = 0;
    auto first = in.Number(firstDigits);
    if (!first) return false;
    in.Blanks();
    char separator = in.Peek();
    if (separator != '/' && separator != '-' && separator != '.') return false;
    in.Take(separator);
    in.Blanks();
    auto second = in.Number();
    in.Blanks();
    if (!second || !in.Take(separator)) return false;
    in.Blanks();
    int thirdDigits = 0;
    auto third = in.Number(thirdDigits);
    if (!third) return false;
    // A year comes first only when it is written out, and never before a "/".
    if (firstDigits >= 3) return separator != '/' && thirdDigits <= 2 && ValidDay(*first, *second, *third);
    return ValidDay(*third, *first, *second);
}

bool NamedDate(Cursor& in) {
    // Blanks, a "-", or both.
    auto nameSeparator = [&] {
        bool blanks = in.Blanks();
        bool dash = in.Take('-');
        // The call stands first so that blanks after the dash are skipped even when a separator
        // has already been seen.
        return in.Blanks() || blanks || dash;
    };
    size_t start = in.Position();
    if (auto month = in.MonthName()) {
        auto day = nameSeparator() ? in.Number() : std::nullopt;
        auto year = day && nameSeparator() ? in.Number() : std::nullopt;
        return year && ValidDay(*year, *month, *day);
    }
    // No month name came first, so the day-first order is tried, as in 5-Jan-95.
    in.Reset(start);
    auto day = in.Number();
    auto month = day && nameSeparator() ? in.MonthName() : std::nullopt;
    auto year = month && nameSeparator() ? in.Number() : std::nullopt;
    return year && ValidDay(*year, *month, *day);
}

bool TimeOfDay(Cursor& in) {
    auto hour = in.Number();
    if (!hour || !in.Take(':')) return false;
    auto minute = in.Number();
    if (!minute || *minute > 59) return false;
    if (in.Take(':')) {
        auto second = in.Number();
        if (!second || *second > 59) return false;
    }
    in.Blanks();
    std::string meridian;
    while (std::isalpha(static_cast<unsigned char>(in.Peek()))) {
        meridian += in.Peek();
        in.Take(in.Peek());
    }
    // Without letters the hour runs from 0 to 23. With AM or PM it runs from 1 to 12, so 13:05
    // passes and 13:05 PM doesn't.
    if (meridian.empty()) return *hour <= 23;
    return (EqualNoCase(meridian, "AM") || EqualNoCase(meridian, "PM")) && *hour >= 1 && *hour <= 12;
}

// Holding each part to 16 bits also bounds the day loops in ParseLineDate: 32767 days are about 90
// years.
int16_t PartValue(std::string_view text) { return ToInt16(TextToNumber(text)); }

// Rounds down where "/" rounds toward zero: -1 by 12 gives -1, which takes month 0 into the year
// before.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

bool IsDateText(std::string_view text) {
    Cursor in(text);
    in.Blanks();
    size_t start = in.Position();
    if (!NumericDate(in)) {
        // NumericDate may have read part of the text before it failed.
        in.Reset(start);
        if (!NamedDate(in)) return false;
    }
    // A time needs a blank before it; blanks alone at the end are fine.
    if (in.Blanks() && !in.AtEnd() && !TimeOfDay(in)) return false;
    in.Blanks();
    return in.AtEnd();
}

CalendarDate ParseLineDate(std::string_view text) {
    size_t first = text.find('/');
    if (first == std::string_view::npos) throw RunError(kErrTypeMismatch);
    size_t second = text.find('/', first + 1);
    if (second == std::string_view::npos) throw RunError(kErrTypeMismatch);
    int month = PartValue(text.substr(0, first));
    int day = PartValue(text.substr(first + 1, second - first - 1));
    // The year ends where a time of day would begin.
    std::string_view yearText = text.substr(second + 1);
    // Blanks before the year are skipped first, or the cut at the next blank would leave an empty
    // year.
    size_t digits = yearText.find_first_not_of(' ');
    size_t blank = digits == std::string_view::npos ? digits : yearText.find(' ', digits);
    int year = FullYear(PartValue(yearText.substr(0, blank)));

    // Months past December go into later years, days past a month's end into later months.
    year += FloorDiv(month - 1, 12);
    // Month 14 of 1995 becomes month 2 of 1996, and month 0 becomes month 12 of 1994.
    month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
    // Steps back a month before adding its days, so 1/0/95 becomes December 31, 1994.
    while (day < 1 && year >= 100) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += DaysIn(year, month);
    }
    // 2/30/95 loses the 28 days of February and becomes March 2. The year limits end both loops
    // once the date has left the accepted range, and the check below then throws.
    while (day > DaysIn(year, month) && year <= 9999) {
        day -= DaysIn(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    if (year < 100 || year > 9999) throw RunError(kErrInvalidArgument);
    return {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)};
}

}  // namespace rigwell
