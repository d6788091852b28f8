// The removal utility's windows: the progress window with its bar, and the shared-file
// question with Yes, No, Yes to All and No to All.
#pragma once

#include "base/handles_win32.h"
#include "removal/removal_ports.h"

#include "base/win32.h"

namespace rigwell::removal {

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
    static LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    HINSTANCE instance_;
    Font font_;
    HWND progress_ = nullptr;
};

// The class of the progress window, and the ids of its parts.
inline constexpr char kProgressClass[] = "RwuninstProgress";
enum ProgressPart { kHeading = 101, kBar, kItem };
// The two buttons of the shared-file question beside Yes and No.
enum SharedButton { kYesToAll = 100, kNoToAll = 101 };

}  // namespace rigwell::removal
