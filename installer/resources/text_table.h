// The numbered text table of the installer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rigwell {

// Every text's number by the name the code knows it by.
enum TextNumber : int16_t {
#define RIGWELL_TEXT(name, number, text) name = number,
#include "resources/texts.inc"
#undef RIGWELL_TEXT
};

class TextTable {
public:
    virtual ~TextTable() = default;
    // Nothing for a number without text.
    virtual std::optional<std::string> Text(int16_t number) = 0;
};

// The table compiled into the program from the same source as the resource script.
class BuiltInTexts : public TextTable {
public:
    std::optional<std::string> Text(int16_t number) override;
    static const std::vector<std::pair<int16_t, const char*>>& All();
};

}  // namespace rigwell
