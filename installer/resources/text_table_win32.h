// The text table as the program carries it: the string-table resource of a module.
#pragma once

#include "resources/text_table.h"

#include <windows.h>

namespace rigwell {

class ResourceTexts : public TextTable {
public:
    explicit ResourceTexts(HINSTANCE module) : module_(module) {}
    std::optional<std::string> Text(int16_t number) override;

private:
    HINSTANCE module_;
};

}  // namespace rigwell
