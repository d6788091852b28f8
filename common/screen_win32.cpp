#include "common/screen_win32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace common {

int ScreenDpi() {
    static const int dpi = [] {
        WindowDc screen(nullptr);
        int found = GetDeviceCaps(screen.get(), LOGPIXELSY);
        return found > 0 ? found : kLayoutDpi;
    }();
    return dpi;
}

bool RealizedFont::IsFace(const char* wanted) const { return lstrcmpiA(face.c_str(), wanted) == 0; }

RealizedFont Realize(const LOGFONTA& wanted) {
    static constexpr char kSample[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
    RealizedFont r{Font(CreateFontIndirectA(&wanted))};
    WindowDc screen(nullptr);
    Selection selected(screen.get(), r.font.get());
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen.get(), LF_FACESIZE, face);
    r.face = face;
    GetTextMetricsA(screen.get(), &r.metrics);
    SIZE sample{};
    GetTextExtentPoint32A(screen.get(), kSample, static_cast<int>(sizeof kSample - 1), &sample);
    r.sampleWidth = sample.cx;
    return r;
}

LOGFONTA FontOf(const char* face, LONG height, BYTE charset, BYTE pitchAndFamily, bool bold, LONG width) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitchAndFamily;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    return lf;
}

Font PointFont(const char* face, double points, bool bold, bool italic, BYTE charset) {
    const LONG em = std::lround(points * ScreenDpi() / 72.0);
    auto wanted = [&](const char* name, LONG height) {
        LOGFONTA lf = FontOf(name, -height, charset, DEFAULT_PITCH, bold);
        lf.lfItalic = italic ? TRUE : FALSE;
        return lf;
    };
    RealizedFont asked = Realize(wanted(face, em));
    // Within a tenth is near enough: at 144 dots per inch 8.25 points ask for 17 pixels, and
    // "MS Sans Serif" is drawn 16 high.
    if (asked.Height() <= 0 || std::abs(asked.Height() - em) <= std::max<LONG>(1, em / 10))
        return std::move(asked.font);
    // The face lacks the size. In its place a scalable sans serif, as high or a little lower,
    // that sets text no wider than the face's nearest size would at this one: the layouts are
    // made for the face's widths. First "Microsoft Sans Serif" or the system's stand-in for it,
    // then "Tahoma".
    const double width = static_cast<double>(asked.sampleWidth) * em / asked.Height();
    for (const char* candidate : {"Microsoft Sans Serif", "Tahoma"})
        for (LONG height = em; height >= em * 4 / 5; --height) {
            RealizedFont font = Realize(wanted(candidate, height));
            if ((font.metrics.tmPitchAndFamily & 0xF0) != FF_SWISS && !font.IsFace(candidate)) break;
            if (font.sampleWidth <= width) return std::move(font.font);
        }
    return std::move(asked.font);
}

int DrawnDpi(std::span<const int> drawn) {
    for (int dpi : drawn)
        if (dpi >= ScreenDpi()) return dpi;
    return drawn.back();
}

Bitmap Stretched(HBITMAP picture, int width, int height) {
    BITMAP size{};
    GetObjectA(picture, sizeof size, &size);
    WindowDc screen(nullptr);
    Bitmap made(CreateCompatibleBitmap(screen.get(), width, height));
    MemoryDc from(CreateCompatibleDC(screen.get())), to(CreateCompatibleDC(screen.get()));
    Selection source(from.get(), picture), target(to.get(), made.get());
    SetStretchBltMode(to.get(), HALFTONE);
    SetBrushOrgEx(to.get(), 0, 0, nullptr);
    StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    return made;
}

}  // namespace common
