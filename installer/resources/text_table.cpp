/*
 * Looks numbered texts up in a static table expanded from texts.inc, which other code reads
 * through Text or whole through All.
 */
#include "resources/text_table.h"

#include <algorithm>

namespace rigwell {

const std::vector<std::pair<int16_t, const char*>>& BuiltInTexts::All() {
    static const std::vector<std::pair<int16_t, const char*>> table = {
#define RIGWELL_TEXT(name, number, text) {number, text},
#include "resources/texts.inc"
#undef RIGWELL_TEXT
    };
    return table;
}

std::optional<std::string> BuiltInTexts::Text(int16_t number) {
    const auto& table = All();
    // The binary search needs the entries of texts.inc in ascending order of number.
    auto it = std::lower_bound(table.begin(), table.end(), number,
                               [](const auto& entry, int16_t n) { return entry.first < n; });
    if (it == table.end() || it->first != number) return std::nullopt;
    return std::string(it->second);
}

}  // namespace rigwell
