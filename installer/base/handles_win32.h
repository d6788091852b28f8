// The owners of the system's handles for the installer's Win32 side: those both programs
// share, and a drawing kept in memory for repainting.
#pragma once

#include "base/win32.h"
#include "common/handles_win32.h"

namespace rigwell {

using namespace common;

// A bitmap selected into a memory device context, both made like `like` and freed together:
// a window's drawing kept for repainting.
class Canvas {
public:
    Canvas(HDC like, int width, int height)
        : dc_(CreateCompatibleDC(like)), bitmap_(CreateCompatibleBitmap(like, width, height)),
          selected_(dc_.get(), bitmap_.get()) {}
    HDC dc() const { return dc_.get(); }

private:
    MemoryDc dc_;
    Bitmap bitmap_;
    Selection selected_;  // goes first, so the bitmap is no longer selected when it is deleted
};

}  // namespace rigwell
