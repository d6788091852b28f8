/*
 * Reads numbered texts from a module's string table, treating an empty text like a missing one.
 */
#include "resources/text_table_win32.h"

namespace rigwell {

std::optional<std::string> ResourceTexts::Text(int16_t number) {
    char buffer[1024];
    // Going through uint16_t keeps a negative number from being sign-extended.
    int length = LoadStringA(module_, static_cast<UINT>(static_cast<uint16_t>(number)), buffer, sizeof buffer);
    if (length <= 0) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace rigwell
