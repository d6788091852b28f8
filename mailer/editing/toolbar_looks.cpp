/*
 * Works out which buttons change look for a pointer event and returns the changes as a list. It
 * keeps no state; the strip applies the list.
 */
#include "editing/toolbar_looks.h"

namespace postvane {

std::vector<int> Neighbours(int button) {
    switch (button) {
    // The relation is not symmetric: SU flattens LIST, but LIST leaves SU as it is.
    case kSUButton: return {kSECButton, kLISTButton};
    case kSECButton: return {kSUButton, kLISTButton};
    case kLISTButton: return {kATTButton, kSECButton};
    case kATTButton: return {kLISTButton, kXbtnButton};
    case kXbtnButton: return {kATTButton};
    }
    return {};
}

std::vector<LookChange> LooksOnPress(int button) { return {{button, Look::Down}}; }

std::vector<LookChange> LooksOnRelease(int button) { return {{button, Look::Up}}; }

std::vector<LookChange> LooksOnMove(int button, bool leftHeld, bool inside) {
    // Neighbours are left alone during a hold, because the pressed button has the mouse and they
    // cannot be hovered.
    if (leftHeld) return {{button, inside ? Look::Down : Look::Default}};
    std::vector<LookChange> changes{{button, Look::Up}};
    for (int n : Neighbours(button)) changes.push_back({n, Look::Default});
    return changes;
}

std::vector<LookChange> LooksOnMoveElsewhere() {
    std::vector<LookChange> changes;
    for (int b = 0; b < kToolbarButtons; ++b) changes.push_back({b, Look::Default});
    return changes;
}

}  // namespace postvane
