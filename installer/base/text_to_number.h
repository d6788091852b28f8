// The numeric value of the leading number of a text, and its conversion into integer fields.
#pragma once

#include <cstdint>
#include <string_view>

namespace rigwell {

// Leading blanks are skipped; then an optional sign, digits, an optional decimal point and
// an optional exponent, with blanks and tabs between them skipped; reading stops at the
// first other character. "&H" and "&O" at the start read a hexadecimal or octal number.
// A text without a number gives 0. A value too large for a double is an overflow error.
double TextToNumber(std::string_view text);

// Rounded to the nearest integer, halves to even; a value outside the type is an overflow error.
int16_t ToInt16(double value);
int32_t ToInt32(double value);

}  // namespace rigwell
