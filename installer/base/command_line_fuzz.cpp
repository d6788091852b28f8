// Feeds outside text to the command-line tokenizer, the switches and the number reader.
#include "base/paths.h"
#include "base/run_error.h"
#include "base/switches.h"
#include "base/text_to_number.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    std::string line = text;
    bool failed = false;
    for (size_t taken = 0; taken <= size; ++taken) {
        size_t before = line.size();
        std::string token = rigwell::NextCommandToken(line, failed);
        if (failed) break;
        if (token.empty() || line.size() >= before) __builtin_trap();  // each token shortens the line
    }

    // Switches that are understood read back alike from the text that gives them again.
    rigwell::RunSwitches switches = rigwell::ParseSwitches(text);
    if (switches.fault.empty()) {
        rigwell::RunSwitches again = rigwell::ParseSwitches(rigwell::SwitchText(switches));
        if (!again.fault.empty() || again.presence != switches.presence || again.dir != switches.dir ||
            again.log != switches.log)
            __builtin_trap();
    }

    try {
        double value = rigwell::TextToNumber(text);
        if (value != value) __builtin_trap();
        rigwell::ToInt16(value);
    } catch (const rigwell::RunError& e) {
        if (e.Number() != rigwell::kErrOverflow) __builtin_trap();
    }
    return 0;
}
