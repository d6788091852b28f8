// The four colour schemes of the message body, chosen from Options > Message Color and
// applied from the "Colors" setting at start-up.
#pragma once

#include "settings/settings_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace postvane {

struct Rgb {
    uint8_t r, g, b;
};

struct ColorScheme {
    const char* caption;
    bool windowBackground;  // the system's window background colour instead of `background`
    Rgb background;
    Rgb text;
    const char* digit;  // what "Colors" holds for it
};

inline constexpr std::array<ColorScheme, 4> kColorSchemes = {{
    {"&Default", true, {255, 255, 255}, {0, 0, 0}, "0"},
    {"&Green on Black", false, {0, 0, 0}, {0, 255, 0}, "1"},
    {"&White on Black", false, {0, 0, 0}, {255, 255, 255}, "2"},
    {"&Black on White", false, {255, 255, 255}, {0, 0, 0}, "3"},
}};

// The scheme a "Colors" value names: a whole number 0 to 3; anything else names none.
std::optional<int> ColorSchemeIndex(const std::string& colors);

// What choosing a scheme changes in the window.
class ColorSchemeView {
public:
    virtual ~ColorSchemeView() = default;
    virtual void ShowBodyColors(const ColorScheme& scheme) = 0;
    virtual void TickColorItem(int index) = 0;  // ticks this item and clears the other three
};

// Applies the scheme to the body, ticks its item and writes "Colors" at once.
void ChooseColorScheme(int index, ColorSchemeView& view, SettingsBackend& store);

}  // namespace postvane
