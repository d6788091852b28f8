#include "setup/stage_command.h"

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::stage {

StageCommand ParseStageCommand(std::string_view arguments) {
    StageCommand command;
    size_t i = 0;
    auto blank = [&](size_t at) { return arguments[at] == ' ' || arguments[at] == '\t'; };
    while (command.fault.empty()) {
        while (i < arguments.size() && blank(i)) ++i;
        if (i >= arguments.size()) break;
        // A token runs to the next blank outside double quotes; the quotes are not part of it.
        size_t start = i;
        std::string token;
        bool quoted = false;
        for (; i < arguments.size() && (quoted || !blank(i)); ++i) {
            if (arguments[i] == '"')
                quoted = !quoted;
            else
                token += arguments[i];
        }
        std::string_view typed = arguments.substr(start, i - start);
        if (quoted) {
            command.fault = "a double quote is not closed";
        } else if (!token.empty() && token[0] == '/' && typed[0] != '"') {
            command.passOn += (command.passOn.empty() ? "" : " ") + std::string(typed);
        } else if (token.empty()) {
            command.fault = "an argument is empty";
        } else if (command.package.empty()) {
            command.package = token;
        } else {
            command.fault = "it names more than one package folder (" + command.package + " and " + token + ")";
        }
    }
    return command;
}

}  // namespace rigwell::stage
