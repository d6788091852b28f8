#include "ui/unattended_screen.h"

#include "base/diagnostic_log.h"
#include "base/drive_checks.h"
#include "base/exit_codes.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/unattended.h"
#include "ui/path_dialog.h"

namespace rigwell {

namespace {

// The screen of 1280 by 1024 pixels that a run without windows measures itself against.
constexpr double kScreenWidth = 19200;
constexpr double kScreenHeight = 15360;

}  // namespace

int16_t UnattendedScreen::MousePointer() { return progress_ ? progress_->MousePointer() : pointer_; }

void UnattendedScreen::SetMousePointer(int16_t pointer) {
    if (progress_)
        progress_->SetMousePointer(pointer);
    else
        pointer_ = pointer;
}

double UnattendedScreen::Width() { return progress_ ? progress_->Width() : kScreenWidth; }

double UnattendedScreen::Height() { return progress_ ? progress_->Height() : kScreenHeight; }

FormBounds UnattendedScreen::Bounds(Form form) { return progress_ ? progress_->Bounds(form) : FormBounds{}; }

void UnattendedScreen::Move(Form form, double left, double top) {
    if (progress_) progress_->Move(form, left, top);
}

void UnattendedScreen::Unload(Form form) {
    if (progress_) progress_->Unload(form);
}

void UnattendedScreen::ShowBackdrop(const std::string& caption) {
    if (progress_) progress_->ShowBackdrop(caption);
}

void UnattendedScreen::ShowWelcome() { run_->attendance.Write("window frmWelcome: OK (unattended: the welcome goes on)"); }

void UnattendedScreen::TakeDirSwitch(Form form, PathChoice& choice) {
    Run& run = *run_;
    dirTaken_ = true;
    if (!PathDialogOK(run, choice, false, run.attendance.dir))
        EndUnattended(run, form, kExitRefused, "/dir= names no destination that can be used");
}

void UnattendedScreen::ShowBegin() {
    Run& run = *run_;
    Globals& g = run.g;
    const Attendance& a = run.attendance;
    if (!a.dir.empty() && !dirTaken_) {
        PathChoice choice{false, g.DestinationDir, false};
        std::string dir = a.dir;
        WithBackslash(dir);
        if (g.ForceDefaultDir && !EqualNoCase(dir, g.DestinationDir))
            EndUnattended(run, Form::frmBegin, kExitRefused, "the package allows no other destination than its own");
        TakeDirSwitch(Form::frmBegin, choice);
        g.DestinationDir = choice.Directory;
    }
    if (!DestOutsideSource(run, g.DestinationDir))
        EndUnattended(run, Form::frmBegin, kExitRefused, "the destination lies in the source");
    a.Write("window frmBegin: Install (unattended: the installation goes into " + OneLine(g.DestinationDir) + ")");
}

void UnattendedScreen::ShowPath(PathChoice& choice) {
    Run& run = *run_;
    if (choice.SourceMode) EndUnattended(run, Form::frmPath, kExitSourceMissing, "the source directory is asked for");
    if (run.attendance.dir.empty()) EndUnattended(run, Form::frmPath, kExitRefused, "there is no usable destination");
    TakeDirSwitch(Form::frmPath, choice);
}

void UnattendedScreen::ShowDiskSpace(DiskSpaceChoice& choice) {
    std::string rows;
    for (const DiskSpaceRow& r : choice.Rows)
        rows += "; " + r.drive + " needs " + r.required + ", has " + r.available + ", lacks " + r.needed;
    EndUnattended(*run_, Form::frmDskSpace, kExitNoSpace, "there is not enough disk space" + rows);
}

void UnattendedScreen::ShowStatus(const std::string& text) {
    run_->attendance.Write("status " + OneLine(text));
    if (progress_) progress_->ShowStatus(text);
}

void UnattendedScreen::ShowRemoteServerDetails(RemoteServerDetails& details) {
    EndUnattended(*run_, Form::frmRemoteServerDetails, kExitRemoteDetailsMissing,
                  "SETUP.LST does not give the details of the remote server " + OneLine(details.ServerName));
}

void UnattendedScreen::Repaint(Form form) {
    if (progress_) progress_->Repaint(form);
}

void UnattendedScreen::ActivateApplication(const std::string& title) {
    if (progress_) progress_->ActivateApplication(title);
}

void UnattendedScreen::ShowCopy() {
    if (progress_) progress_->ShowCopy();
}

void UnattendedScreen::ShowCopyFile(const std::string& path) {
    if (progress_) progress_->ShowCopyFile(path);
}

void UnattendedScreen::DrawCopyBar(double fraction, const std::string& text) {
    if (progress_) progress_->DrawCopyBar(fraction, text);
}

void UnattendedScreen::DoEvents() {
    if (progress_) progress_->DoEvents();
}

}  // namespace rigwell
