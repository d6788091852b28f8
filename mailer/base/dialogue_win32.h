// Message boxes owned by a window, and the one-line input prompt.
#pragma once

#include "base/dialogue.h"

#include <windows.h>

namespace postvane {

class Win32Dialogue : public Dialogue {
public:
    explicit Win32Dialogue(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    int Message(const std::string& text, const std::string& title, unsigned style) override;
    std::optional<std::string> Prompt(const std::string& text, const std::string& title) override;

private:
    // A hidden owner would hide its boxes too.
    HWND VisibleOwner() const { return owner_ && IsWindowVisible(owner_) ? owner_ : nullptr; }
    HWND owner_;
};

}  // namespace postvane
