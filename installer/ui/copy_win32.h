// frmCopy, shown without blocking while the files are copied: the file being copied and the
// percentage bar.
#pragma once

#include "ui/window_win32.h"

#include <memory>

namespace rigwell {

class CopyDialog : public Dialog {
public:
    explicit CopyDialog(Win32Screen& screen);
    ~CopyDialog() override;
    // Loaded when it is not, centred, shown, painted, the focus on cmdExit.
    void Show(HWND owner);
    void ShowFile(const std::string& path);
    void DrawBar(double fraction, const std::string& text);

private:
    void OnLoad() override;
    void OnCommand(int id) override;
    void OnClose() override;
    void OnPaint(HDC dc) override;
    RECT BarRect() const;  // picStatus's outer rectangle, in pixels

    // What picStatus shows, kept to redraw it from memory.
    std::unique_ptr<Canvas> bar_;
};

// cmdExit is the default and the cancel button.
enum CopyElement { kCmdCopyExit = IDCANCEL, kLblCopy = 101, kLblDestFile, kPicStatus };

}  // namespace rigwell
