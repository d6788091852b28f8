// The screen of the real program: the pointer, the screen's size and the installer's windows.
#pragma once

#include "base/run.h"
#include "base/screen.h"

#include "base/win32.h"

#include <map>
#include <memory>

namespace rigwell {

class Backdrop;
class CopyDialog;
class FormWindow;
class StatusWindow;

class Win32Screen : public Screen {
public:
    explicit Win32Screen(HINSTANCE instance);
    ~Win32Screen() override;

    // The run whose routines the windows call.
    void Attach(Run& run) { run_ = &run; }
    Run& TheRun() { return *run_; }
    HINSTANCE Instance() const { return instance_; }
    bool Busy() const { return pointer_ != kPointerDefault; }
    HCURSOR Cursor() const;
    // The windows say when they come and go.
    void Loaded(Form form, FormWindow* window) { loaded_[form] = window; }
    void Unloaded(Form form) { loaded_.erase(form); }
    HWND Handle(Form form) const;
    // Ends every modal dialog that is showing, so that their loops return: for a failure in a
    // window that has no loop of its own.
    void EndModalDialogs();

    int16_t MousePointer() override { return pointer_; }
    void SetMousePointer(int16_t pointer) override;
    double Width() override;
    double Height() override;
    FormBounds Bounds(Form form) override;
    void Move(Form form, double left, double top) override;
    void Unload(Form form) override;
    void ShowBackdrop(const std::string& caption) override;
    void ShowWelcome() override;
    void ShowBegin() override;
    void ShowPath(PathChoice& choice) override;
    void ShowDiskSpace(DiskSpaceChoice& choice) override;
    void ShowStatus(const std::string& text) override;
    void ShowRemoteServerDetails(RemoteServerDetails& details) override;
    void Repaint(Form form) override;
    void ActivateApplication(const std::string& title) override;
    void ShowCopy() override;
    void ShowCopyFile(const std::string& path) override;
    void DrawCopyBar(double fraction, const std::string& text) override;
    void DoEvents() override;

private:
    HINSTANCE instance_;
    Run* run_ = nullptr;
    int16_t pointer_ = kPointerDefault;
    std::map<Form, FormWindow*> loaded_;
    std::unique_ptr<Backdrop> backdrop_;
    std::unique_ptr<StatusWindow> status_;
    std::unique_ptr<CopyDialog> copy_;
};

}  // namespace rigwell
