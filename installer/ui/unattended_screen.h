// The installer's windows in an unattended run. No dialog that asks is shown: what it would
// ask is answered as the unattended answers say (base/unattended.h). The welcome goes on; the
// begin dialog starts the installation in the default destination or in the one /dir= names,
// checked as the directory dialog checks a typed path; the disk-space dialog (too little
// space), the remote-server dialog (details that SETUP.LST does not give) and a question for
// the source directory end the run. /passive shows the progress windows (the backdrop, the
// copy dialog and the status window) through the real screen; /quiet shows nothing at all.
#pragma once

#include "base/run.h"
#include "base/screen.h"

#include <string>

namespace rigwell {

class UnattendedScreen : public Screen {
public:
    // `progress`: the screen that shows the progress windows, or null for none.
    explicit UnattendedScreen(Screen* progress) : progress_(progress) {}
    // The run whose routines the answers call.
    void Attach(Run& run) { run_ = &run; }

    int16_t MousePointer() override;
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
    // /dir= into the destination, as typed into the directory dialog; ends the run when it
    // cannot be used.
    void TakeDirSwitch(Form form, PathChoice& choice);

    Screen* progress_;
    Run* run_ = nullptr;
    int16_t pointer_ = kPointerDefault;
    bool dirTaken_ = false;
};

}  // namespace rigwell
