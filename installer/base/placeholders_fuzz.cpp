// Fills placeholders of outside texts and of the table's texts with outside values: the fill
// ends, and its result grows at most by each value's length for every place its placeholder
// stands in the text. Input: the text, then placeholders and values, split at NUL bytes; the
// text's first byte also picks one of the table's texts.
#include "base/messages.h"
#include "base/text.h"
#include "resources/text_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rigwell;

// How many places of the text, overlapping ones too, hold the placeholder (ignoring case).
size_t Places(std::string_view text, std::string_view placeholder) {
    size_t count = 0;
    if (placeholder.empty()) return 0;
    for (size_t at = FindNoCase(text, placeholder); at != std::string_view::npos; at = FindNoCase(text, placeholder, at + 1))
        ++count;
    return count;
}

void Check(const std::string& text, const Values& values) {
    size_t bound = text.size();
    bool any = false;
    std::string value;
    for (size_t i = 0; i < values.size(); i += 2) {
        if (i + 1 < values.size()) value = values[i + 1];
        size_t places = Places(text, values[i]);
        bound += places * value.size();
        any |= places > 0;
    }
    std::string filled = FillPlaceholders(text, values);
    if (filled.size() > bound) __builtin_trap();
    if (!any && filled != text) __builtin_trap();  // nothing to fill: the text as it is
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t from = 0; parts.size() < 9 && from <= input.size();) {
        size_t end = input.find('\0', from);
        parts.emplace_back(input.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        from = end == std::string_view::npos ? input.size() + 1 : end + 1;
    }
    Values values(parts.begin() + 1, parts.end());
    Check(parts[0], values);
    const auto& table = BuiltInTexts::All();
    if (!parts[0].empty()) Check(table[static_cast<unsigned char>(parts[0][0]) % table.size()].second, values);
    return 0;
}
