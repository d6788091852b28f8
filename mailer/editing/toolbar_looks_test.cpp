#include "editing/toolbar_looks.h"

#include <gtest/gtest.h>

#include <array>

namespace postvane {
namespace {

// The five looks after a run of pointer events, all starting flat.
struct Strip {
    std::array<Look, kToolbarButtons> looks{};
    Strip& Apply(const std::vector<LookChange>& changes) {
        for (auto c : changes) looks[static_cast<size_t>(c.button)] = c.look;
        return *this;
    }
};

constexpr Look D = Look::Default, U = Look::Up, S = Look::Down;

TEST(Looks, HoveringRaisesTheButtonAndFlattensItsNeighbours) {
    struct Case {
        int button;
        std::array<Look, kToolbarButtons> after;  // hovered with every button raised before
    };
    // SU's neighbours are SEC and LIST; each other button's are the ones beside it.
    const Case cases[] = {{kSUButton, {U, D, D, U, U}},
                          {kSECButton, {D, U, D, U, U}},
                          {kLISTButton, {U, D, U, D, U}},
                          {kATTButton, {U, U, D, U, D}},
                          {kXbtnButton, {U, U, U, D, U}}};
    for (const auto& c : cases) {
        Strip strip;
        strip.looks.fill(U);
        strip.Apply(LooksOnMove(c.button, false, true));
        EXPECT_EQ(strip.looks, c.after) << c.button;
    }
}

TEST(Looks, PressingAndMovingOffAndBack) {
    Strip strip;
    strip.Apply(LooksOnMove(kSUButton, false, true)).Apply(LooksOnMove(kSECButton, false, true));
    EXPECT_EQ(strip.looks, (std::array{D, U, D, D, D}));
    strip.Apply(LooksOnPress(kSECButton));
    EXPECT_EQ(strip.looks, (std::array{D, S, D, D, D}));
    // Held: only the pressed button changes, with where the pointer is.
    strip.Apply(LooksOnMove(kSECButton, true, false));
    EXPECT_EQ(strip.looks, (std::array{D, D, D, D, D}));
    strip.Apply(LooksOnMove(kSECButton, true, true));
    EXPECT_EQ(strip.looks, (std::array{D, S, D, D, D}));
    strip.Apply(LooksOnRelease(kSECButton));
    EXPECT_EQ(strip.looks, (std::array{D, U, D, D, D}));
    strip.Apply(LooksOnMoveElsewhere());
    EXPECT_EQ(strip.looks, (std::array{D, D, D, D, D}));
}

}  // namespace
}  // namespace postvane
