// The one-line input prompt: a text, a title, an empty field, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace postvane {

namespace prompt {
inline constexpr char kClassName[] = "PostvanePrompt";
inline constexpr int kField = 100;
inline constexpr int kText = 101;
// OK and Cancel are IDOK and IDCANCEL.
}  // namespace prompt

// Modal over `owner`; the field's text after OK, nothing after Cancel.
std::optional<std::string> ShowPrompt(HWND owner, const std::string& text, const std::string& title);

}  // namespace postvane
