// Small text helpers. Blanks are the space character only; comparisons that ignore case
// fold the letters A to Z.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

std::string TrimBlanks(std::string_view text);
std::string TrimTrailingBlanks(std::string_view text);
// Position of the first occurrence at or after `from`, ignoring case; npos when none.
size_t FindNoCase(std::string_view text, std::string_view piece, size_t from = 0);
bool EqualNoCase(std::string_view a, std::string_view b);
// The text with a to z made A to Z, as a key that ignores case.
std::string UpperCased(std::string_view text);
// Q(x): the text in double quotes.
std::string Quoted(std::string_view text);
// The lines of a text, each ended by CR LF, CR or LF, or by the text's end.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace rigwell
