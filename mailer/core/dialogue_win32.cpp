#include "core/dialogue_win32.h"

namespace postvane {

int Win32Dialogue::Message(const std::string& text, const std::string& title, unsigned style) {
    return MessageBoxA(VisibleOwner(), text.c_str(), title.c_str(), style);
}

std::optional<std::string> Win32Dialogue::Prompt(const std::string&, const std::string&) {
    return std::nullopt;  // the prompt window comes with the send commands
}

}  // namespace postvane
