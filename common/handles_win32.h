// Owners of the system's handles, one small type a kind, for both programs. Each closes its
// handle in its destructor, so no way out of a routine (an exception's included) leaves one
// open, and a member needs no flag to say whether it must be freed.
#pragma once

#include <windows.h>

#include <utility>

namespace common {

// A handle of kind `Traits`, closed with its owner; empty when it holds none.
template <class Traits>
class Owned {
public:
    using Handle = typename Traits::Handle;

    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Traits::None())) {}
    Owned& operator=(Owned&& other) noexcept {
        Reset(std::exchange(other.handle_, Traits::None()));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::None(); }
    // Closes the handle held and takes this one.
    void Reset(Handle handle = Traits::None()) {
        if (handle_ != Traits::None()) Traits::Close(handle_);
        handle_ = handle;
    }
    // Where a system call puts a new handle; the one held is closed first.
    Handle* Out() {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::None();
};

// Most kinds hold no handle as the null handle.
template <class T>
struct NullIsNone {
    using Handle = T;
    static constexpr T None() { return T{}; }
};

template <class T>
struct GdiTraits : NullIsNone<T> {
    static void Close(T object) { DeleteObject(object); }
};
struct IconTraits : NullIsNone<HICON> {
    static void Close(HICON icon) { DestroyIcon(icon); }
};
struct KernelTraits : NullIsNone<HANDLE> {
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
// A file opened by CreateFile, which gives INVALID_HANDLE_VALUE when it fails.
struct FileTraits {
    using Handle = HANDLE;
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE file) { CloseHandle(file); }
};
struct RegistryTraits : NullIsNone<HKEY> {
    static void Close(HKEY key) { RegCloseKey(key); }
};
// A search of FindFirstFile, which gives INVALID_HANDLE_VALUE when it finds nothing.
struct FindTraits {
    using Handle = HANDLE;
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE search) { FindClose(search); }
};
struct MemoryDcTraits : NullIsNone<HDC> {
    static void Close(HDC dc) { DeleteDC(dc); }
};
struct LibraryTraits : NullIsNone<HMODULE> {
    static void Close(HMODULE module) { FreeLibrary(module); }
};

using Font = Owned<GdiTraits<HFONT>>;
using Brush = Owned<GdiTraits<HBRUSH>>;
using Pen = Owned<GdiTraits<HPEN>>;
using Bitmap = Owned<GdiTraits<HBITMAP>>;
// An icon loaded as an image of its own (not shared with the system).
using Icon = Owned<IconTraits>;
// A process, thread or other kernel object.
using KernelHandle = Owned<KernelTraits>;
using FileHandle = Owned<FileTraits>;
using RegistryKey = Owned<RegistryTraits>;
using FileSearch = Owned<FindTraits>;
// A memory device context made with CreateCompatibleDC.
using MemoryDc = Owned<MemoryDcTraits>;
// A library loaded with LoadLibrary.
using Library = Owned<LibraryTraits>;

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

// The thread's error mode changed while the owner lives, and the earlier one restored after:
// a drive without a disk then fails a call instead of asking the user to insert one.
class ThreadErrorMode {
public:
    explicit ThreadErrorMode(DWORD mode) { SetThreadErrorMode(mode, &old_); }
    ThreadErrorMode(const ThreadErrorMode&) = delete;
    ThreadErrorMode& operator=(const ThreadErrorMode&) = delete;
    ~ThreadErrorMode() { SetThreadErrorMode(old_, nullptr); }

private:
    DWORD old_ = 0;
};

}  // namespace common
