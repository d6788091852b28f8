// The looks of the toolbar's five picture buttons and how the pointer changes them.
#pragma once

#include <array>
#include <vector>

namespace postvane {

enum class Look { Default, Up, Down };  // flat and grey; raised; sunken

// The buttons by index, left to right.
enum ToolbarButton : int { kSUButton, kSECButton, kLISTButton, kATTButton, kXbtnButton, kToolbarButtons };

struct LookChange {
    int button;
    Look look;
    bool operator==(const LookChange&) const = default;
};

// The buttons that return to their default look while the pointer is over a button.
std::vector<int> Neighbours(int button);

std::vector<LookChange> LooksOnPress(int button);
std::vector<LookChange> LooksOnRelease(int button);
// The pointer moves over a button (with the left button held it may be outside, the button
// having taken the mouse when it was pressed).
std::vector<LookChange> LooksOnMove(int button, bool leftHeld, bool inside);
// The pointer moves over the strip's background or the window outside the strip.
std::vector<LookChange> LooksOnMoveElsewhere();

}  // namespace postvane
