// Owners of the system's handles, one small type a kind. Each closes its handle in its
// destructor, so no way out of a routine (an exception's included) leaves one open, and a
// member needs no flag to say whether it must be freed.
#pragma once

#include <windows.h>

#include <utility>

namespace postvane::win {

// A handle of kind `Traits`, closed with its owner; empty when it holds none.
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
    // Closes the handle held and takes this one.
    void Reset(Handle handle = Handle{}) {
        if (handle_ != Handle{}) Traits::Close(handle_);
        handle_ = handle;
    }
    // Where a system call puts a new handle; the one held is closed first.
    Handle* Out() {
        Reset();
        return &handle_;
    }

private:
    Handle handle_{};
};

template <class T>
struct GdiTraits {
    using Handle = T;
    static void Close(T object) { DeleteObject(object); }
};
struct IconTraits {
    using Handle = HICON;
    static void Close(HICON icon) { DestroyIcon(icon); }
};
struct KernelTraits {
    using Handle = HANDLE;
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
struct RegistryTraits {
    using Handle = HKEY;
    static void Close(HKEY key) { RegCloseKey(key); }
};
struct FindTraits {
    using Handle = HANDLE;
    static void Close(HANDLE search) { FindClose(search); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static void Close(HDC dc) { DeleteDC(dc); }
};

using Font = Owned<GdiTraits<HFONT>>;
using Brush = Owned<GdiTraits<HBRUSH>>;
using Pen = Owned<GdiTraits<HPEN>>;
using Bitmap = Owned<GdiTraits<HBITMAP>>;
// An icon loaded as an image of its own (not shared with the system).
using Icon = Owned<IconTraits>;
// A process, thread or other kernel object.
using KernelHandle = Owned<KernelTraits>;
using RegistryKey = Owned<RegistryTraits>;
// A search of FindFirstFile; made only from a search that started.
using FileSearch = Owned<FindTraits>;
// A memory device context made with CreateCompatibleDC.
using MemoryDc = Owned<MemoryDcTraits>;

// A window's device context (the screen's for no window) for as long as the owner lives.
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

// An object selected into a device context while the owner lives; the one it replaced is
// selected again after.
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

// The thread's error mode changed while the owner lives, and the earlier one restored after.
class ThreadErrorMode {
public:
    explicit ThreadErrorMode(DWORD mode) { SetThreadErrorMode(mode, &old_); }
    ThreadErrorMode(const ThreadErrorMode&) = delete;
    ThreadErrorMode& operator=(const ThreadErrorMode&) = delete;
    ~ThreadErrorMode() { SetThreadErrorMode(old_, nullptr); }

private:
    DWORD old_ = 0;
};

}  // namespace postvane::win
