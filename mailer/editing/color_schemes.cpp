#include "editing/color_schemes.h"

#include "base/run_error.h"

namespace postvane {

std::optional<int> ColorSchemeIndex(const std::string& colors) {
    size_t first = colors.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    size_t last = colors.find_last_not_of(' ');
    int value = 0;
    for (size_t i = first; i <= last; ++i) {
        char ch = colors[i];
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
        if (value > 3) return std::nullopt;
    }
    return value;
}

void ChooseColorScheme(int index, ColorSchemeView& view, SettingsBackend& store) {
    const ColorScheme& scheme = kColorSchemes.at(static_cast<size_t>(index));
    view.ShowBodyColors(scheme);
    view.TickColorItem(index);
    // The scheme is shown either way; a store that refuses only makes the next start forget it.
    IgnoreErrors([&] { WriteSetting(store, kPreferencesSection, kColorsKey, scheme.digit); });
}

}  // namespace postvane
