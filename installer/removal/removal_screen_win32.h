// The removal utility's windows, on the installer's window base: the progress window with its
// bar, and the shared-file question with Yes, No, Yes to All and No to All.
#pragma once

#include "removal/removal_ports.h"
#include "ui/screen_win32.h"

#include "base/win32.h"

#include <memory>

namespace rigwell::removal {

class ProgressWindow;

class Win32RemovalScreen : public RemovalScreen {
public:
    explicit Win32RemovalScreen(HINSTANCE instance);
    Win32RemovalScreen(const Win32RemovalScreen&) = delete;
    Win32RemovalScreen& operator=(const Win32RemovalScreen&) = delete;
    ~Win32RemovalScreen() override;

    SharedAnswer AskSharedFile(const std::string& caption, const std::string& text) override;
    void ShowProgress(const std::string& caption, const std::string& heading) override;
    void SetProgress(size_t done, size_t total, const std::string& item) override;
    void CloseProgress() override;

private:
    // What the windows of the base are shown through; no installation runs here.
    Win32Screen host_;
    std::unique_ptr<ProgressWindow> progress_;
};

// The ids of the progress window's parts.
enum ProgressPart { kHeading = 101, kBar, kItem };
// The two buttons of the shared-file question beside Yes and No.
enum SharedButton { kYesToAll = 100, kNoToAll = 101 };

}  // namespace rigwell::removal
