#include "core/body_lines_win32.h"

#include "base/handles_win32.h"
#include "core/job_files.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace postvane {

namespace {

TEXTMETRICA MetricsOf(HWND box) {
    win::WindowDc dc(box);
    win::Selection font(dc.get(), reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    return metrics;
}

RECT FormatOf(HWND box) {
    RECT format{};
    SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return format;
}

}  // namespace

void WrapAtColumns(HWND box, int columns) {
    SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    const LONG wanted = columns * MetricsOf(box).tmAveCharWidth;
    RECT format;
    GetClientRect(box, &format);
    format.right = format.left + wanted;
    SendMessageA(box, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    // A box with a client edge keeps a pixel free on either side of the rectangle it is given;
    // widen the rectangle by what it took, so the text itself is `columns` characters wide.
    RECT taken = FormatOf(box);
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

namespace {

// A hidden box made like `box`: same class, styles, size and font, wrapping the same way.
class TwinBox {
public:
    TwinBox(HWND box, int columns) {
        RECT r;
        GetWindowRect(box, &r);
        // A window of its own, so that its notifications reach no one.
        DWORD style = (static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE)) & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
        DWORD exStyle = static_cast<DWORD>(GetWindowLongA(box, GWL_EXSTYLE));
        twin_ = CreateWindowExA(exStyle, "EDIT", "", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!twin_) return;
        SendMessageA(twin_, WM_SETFONT, SendMessageA(box, WM_GETFONT, 0, 0), FALSE);
        WrapAtColumns(twin_, columns);
    }
    ~TwinBox() {
        if (twin_) DestroyWindow(twin_);
    }
    TwinBox(const TwinBox&) = delete;
    TwinBox& operator=(const TwinBox&) = delete;

    // True when it lays out text exactly as `box` does.
    bool Matches(HWND box) const {
        RECT mine = FormatOf(twin_), theirs = FormatOf(box);
        return twin_ && EqualRect(&mine, &theirs);
    }
    void AddLinesOf(const std::string& paragraph, std::vector<std::string>& lines) {
        SetWindowTextA(twin_, paragraph.c_str());
        int count = BodyLineCount(twin_);
        for (int i = 0; i < count; ++i) lines.push_back(BodyLine(twin_, i));
    }

private:
    HWND twin_ = nullptr;
};

}  // namespace

std::vector<std::string> DisplayedLines(HWND box) {
    // Wine's edit box finds its n-th line by walking from the first, so reading every line by
    // its number takes time in the square of the line count. Instead the text is taken whole
    // and split at its line breaks, where wrapping starts afresh. A line too short to wrap is
    // shown as it is; a longer one is laid out in a twin of the box, whose lines for it are
    // the body's.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(box)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(box, text.data(), static_cast<int>(text.size()))));
    const TEXTMETRICA metrics = MetricsOf(box);
    const RECT format = FormatOf(box);
    const LONG width = format.right - format.left;
    const int columns = static_cast<int>(width / std::max<LONG>(1, metrics.tmAveCharWidth));
    // No character is wider than tmMaxCharWidth; one more is kept free, as Wine breaks a word
    // that fills the line exactly before its last character.
    const size_t surelyFits = static_cast<size_t>(std::max<LONG>(0, width / std::max<LONG>(1, metrics.tmMaxCharWidth) - 1));

    std::vector<std::string> lines;
    std::optional<TwinBox> twin;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        std::string_view paragraph(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        if (paragraph.size() <= surelyFits && paragraph.find_first_of("\t\r\n") == std::string_view::npos) {
            lines.push_back(MessageLine(paragraph));
        } else {
            if (!twin) twin.emplace(box, columns);
            if (!twin->Matches(box)) {
                // Laid out some other way: read the box itself, line by line.
                lines.clear();
                for (int i = 0, count = BodyLineCount(box); i < count; ++i) lines.push_back(BodyLine(box, i));
                return lines;
            }
            twin->AddLinesOf(std::string(paragraph), lines);
        }
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

}  // namespace postvane
