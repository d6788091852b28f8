// Owners of the system's handles for the installer's Win32 side, one small type a kind. Each
// frees its handle in its destructor, so no way out of a routine (an error's included) leaves
// one behind, and a window needs no flag or second place to tear a handle down.
#pragma once

#include "base/win32.h"

#include <utility>

namespace rigwell {

// A handle of kind `Traits`, freed with its owner; empty when it holds none.
template <class Traits>
class Owned {
public:
    using Handle = typename Traits::Handle;

    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    Owned& operator=(Owned&& other) noexcept {
        Reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // Frees the handle held and takes this one.
    void Reset(Handle handle = Handle{}) {
        if (handle_ != Handle{}) Traits::Free(handle_);
        handle_ = handle;
    }

private:
    Handle handle_{};
};

template <class T>
struct GdiObjectTraits {
    using Handle = T;
    static void Free(T object) { DeleteObject(object); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static void Free(HDC dc) { DeleteDC(dc); }
};

using Font = Owned<GdiObjectTraits<HFONT>>;
using Brush = Owned<GdiObjectTraits<HBRUSH>>;
using Pen = Owned<GdiObjectTraits<HPEN>>;
using Bitmap = Owned<GdiObjectTraits<HBITMAP>>;
// A device context in memory, made with CreateCompatibleDC.
using MemoryDc = Owned<MemoryDcTraits>;

// A window's device context (the screen's for no window) while the owner lives.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context while the owner lives; the one it replaced comes
// back after.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (old_) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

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

// The process's error mode changed while the owner lives, and the earlier one restored after:
// a drive without a disk then fails a call instead of asking the user to insert one.
class ErrorModeScope {
public:
    explicit ErrorModeScope(UINT mode) : old_(SetErrorMode(mode)) {}
    ErrorModeScope(const ErrorModeScope&) = delete;
    ErrorModeScope& operator=(const ErrorModeScope&) = delete;
    ~ErrorModeScope() { SetErrorMode(old_); }

private:
    UINT old_;
};

}  // namespace rigwell
