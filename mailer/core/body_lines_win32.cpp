#include "core/body_lines_win32.h"

#include "core/job_files.h"

#include <algorithm>

namespace postvane {

void WrapAtColumns(HWND box, int columns) {
    SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    const LONG wanted = columns * metrics.tmAveCharWidth;
    RECT format;
    GetClientRect(box, &format);
    format.right = format.left + wanted;
    SendMessageA(box, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    // A box with a client edge keeps a pixel free on either side of the rectangle it is given;
    // widen the rectangle by what it took, so the text itself is `columns` characters wide.
    RECT taken;
    SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&taken));
    format.right += wanted - (taken.right - taken.left);
    SendMessageA(box, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
}

int BodyLineCount(HWND box) { return std::max(1, static_cast<int>(SendMessageA(box, EM_GETLINECOUNT, 0, 0))); }

std::string BodyLine(HWND box, int index) {
    LRESULT start = SendMessageA(box, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (start < 0) return {};
    LRESULT length = SendMessageA(box, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // EM_GETLINE takes the buffer's size in its first WORD and does not end the text with a 0.
    std::string line(static_cast<size_t>(std::max<LRESULT>(length, sizeof(WORD))), '\0');
    *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(std::min<size_t>(line.size(), 0xFFFF));
    LRESULT copied = SendMessageA(box, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return MessageLine(line);
}

}  // namespace postvane
