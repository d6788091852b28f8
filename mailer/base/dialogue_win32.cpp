#include "base/dialogue_win32.h"

#include "base/prompt_win32.h"
#include "base/window_win32.h"

namespace postvane {

int Win32Dialogue::Message(const std::string& text, const std::string& title, unsigned style) {
    int answer = MessageBoxA(VisibleOwner(), text.c_str(), title.c_str(), style);
    // The box's own loop ran our windows meanwhile; a failure of theirs comes before its answer.
    win::RaiseKeptFailure();
    return answer;
}

std::optional<std::string> Win32Dialogue::Prompt(const std::string& text, const std::string& title) {
    return ShowPrompt(VisibleOwner(), text, title);
}

}  // namespace postvane
