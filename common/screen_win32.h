// The screen's resolution and fonts made for it, for both programs. Each program declares
// itself aware of the resolution, so the system does not stretch its windows: their layouts,
// made for 96 dots per inch, are converted with the resolution the system gives the program.
#pragma once

#include "common/handles_win32.h"

#include <windows.h>

#include <span>
#include <string>

namespace common {

// Layouts give places and sizes for 96 dots per inch, where a pixel is 15 twips.
inline constexpr int kLayoutDpi = 96;
// The screen's dots per inch as the system gives them to this program; they stay for its run.
int ScreenDpi();

// A font as the system made it for the screen: the face it chose, its measures, and how wide
// it sets a sample of every letter and digit.
struct RealizedFont {
    Font font;
    std::string face{};
    TEXTMETRICA metrics{};
    LONG sampleWidth = 0;

    // The height of its letters, less the room above them.
    LONG Height() const { return metrics.tmHeight - metrics.tmInternalLeading; }
    // The system made it of this face, not of a substitute for it.
    bool IsFace(const char* wanted) const;
};
RealizedFont Realize(const LOGFONTA& wanted);
LOGFONTA FontOf(const char* face, LONG height, BYTE charset, BYTE pitchAndFamily = DEFAULT_PITCH, bool bold = false,
                LONG width = 0);

// The face at this size on the screen. A face that comes in a few sizes only ("MS Sans Serif"
// is drawn for some sizes at each resolution) and lacks this one is replaced by a scalable sans
// serif of that size, or a little smaller, that sets text as wide as the face would:
// "Microsoft Sans Serif" or the system's stand-in for it, or "Tahoma" where there is neither.
Font PointFont(const char* face, double points, bool bold = false, bool italic = false,
               BYTE charset = DEFAULT_CHARSET);

// Of the resolutions a picture is drawn for (in increasing order), the screen's, or else the
// next one up, or the largest when the screen's is above them all.
int DrawnDpi(std::span<const int> drawn);
// `picture` made width x height, its pixels averaged rather than dropped or repeated.
Bitmap Stretched(HBITMAP picture, int width, int height);

}  // namespace common
