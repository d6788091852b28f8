/*
 * Checks how the stored colour text becomes a scheme number and what one choice of scheme does.
 * The first test gives texts straight to the parser. The second runs a choice against a recording
 * view and a fake settings store, then reads the setting back.
 */
#include "editing/color_schemes.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace postvane {
namespace {

TEST(ColorSchemeIndex, OnlyTheNumbersZeroToThreeNameAScheme) {
    struct Case {
        const char* colors;
        std::optional<int> index;
    };
    // Blanks around the number and a leading zero are accepted, but nothing else may stand beside
    // it. The twenty digits do not fit an int and must give nullopt, not wrap into the range.
    const Case cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {" 2 ", 2}, {"03", 3},
                          {"4", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
                          {"Green", std::nullopt}, {"1x", std::nullopt}, {"1 2", std::nullopt},
                          {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ColorSchemeIndex(c.colors), c.index) << '"' << c.colors << '"';
}

struct RecordingView : ColorSchemeView {
    // Addresses, not copies: a scheme must still exist when the test reads it after the call.
    std::vector<const ColorScheme*> shown;
    std::vector<int> ticked;
    void ShowBodyColors(const ColorScheme& scheme) override { shown.push_back(&scheme); }
    void TickColorItem(int index) override { ticked.push_back(index); }
};

TEST(ChooseColorScheme, ShowsTicksAndWritesTheDigitAtOnce) {
    testing::FakeSettingsBackend store;
    RecordingView view;
    ChooseColorScheme(1, view, store);
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_FALSE(view.shown[0]->windowBackground);
    EXPECT_EQ(view.shown[0]->text.g, 255);
    EXPECT_EQ(view.shown[0]->background.r, 0);
    EXPECT_EQ(view.ticked, std::vector<int>{1});
    EXPECT_EQ(ReadSetting(store, "Preferences", "Colors", ""), "1");
}

}  // namespace
}  // namespace postvane
