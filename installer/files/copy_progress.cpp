#include "files/copy_progress.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"

#include <cmath>

namespace rigwell {

std::string StatusBarText(double fraction, bool exact) {
    // Adding 0.5 before the floor rounds halves up: 0.125 gives 12.5 and then 13.
    auto percent = static_cast<long long>(std::floor(100 * fraction + 0.5));
    // The ends are tested after rounding, so 0.004 also shows as 1% and 0.996 as 99%.
    if (!exact && percent == 0) percent = 1;
    else if (!exact && percent == 100) percent = 99;
    return std::to_string(percent) + "%";
}

void UpdateStatusBar(Run& run, double fraction, bool exact) {
    run.os.screen.DrawCopyBar(fraction, StatusBarText(fraction, exact));
}

StatusBarLayout ArrangeStatusBar(double boxWidth, double boxHeight, double textWidth, double textHeight,
                                 double fraction) {
    // Under the default rounding mode halves go to the even number, so 2593.5 becomes 2594 and
    // 94.5 becomes 94.
    auto whole = [](double twips) { return std::nearbyint(twips); };
    double width = whole(textWidth);
    double height = whole(textHeight);
    // Positions are worked out from the already rounded text size. The filled width stays
    // unrounded, and a fraction of 0 or less fills nothing.
    return {whole(boxWidth / 2 - width / 2), whole(boxHeight / 2 - height / 2), width, height,
            fraction > 0 ? boxWidth * fraction : 0};
}

namespace {

constexpr int16_t kFixedDrive = 3;
constexpr int16_t kRemoteDrive = 4;

}  // namespace

void PromptForDisk(Run& run, int16_t disk, const std::string& fileName) {
    Globals& g = run.g;
    InstallState& state = run.state;
    std::string drive = g.SourceDir.substr(0, 2);
    IgnoreErrors([&] {
        if (state.SourceDriveType != 0) return;
        if (IsUncPath(drive)) {
            state.SourceDriveType = kRemoteDrive;
            drive = g.SourceDir;
        } else {
            state.SourceDriveType = DriveTypeOf(run, static_cast<unsigned char>(drive.at(0)) - 'A');
        }
    });
    // A network path is named whole, on every prompt.
    if (state.SourceDriveType == kRemoteDrive && IsUncPath(drive)) drive = g.SourceDir;
    if (state.SourceDriveType != kFixedDrive) {
        for (;;) {
            bool there = false;
            IgnoreErrors([&] { there = FileExists(run, g.SourceDir + fileName); });
            if (there) break;
            std::string message;
            IgnoreErrors([&] {
                // Removable disks, CD-ROMs and any other kind of drive are asked for by disk.
                if (state.SourceDriveType == kRemoteDrive)
                    message = LoadResText(run, kTextCheckConnection) + drive;
                else
                    message = LoadResText(run, kTextInsertDisk) + g.LF + LoadResText(run, kTextDiskLabel) +
                              std::to_string(disk) + LoadResText(run, kTextIntoDrive) + drive;
            });
            IgnoreErrors([&] { run.os.dialogue.Beep(); });
            int16_t answer = kAnswerOk;
            IgnoreErrors([&] {
                answer = PlainMessage(run, message, kStyleOkCancel + kIconExclamation, g.MessageTitle);
            });
            // Cancel, and a box that could not be shown.
            if (answer != kAnswerOk) IgnoreErrors([&] { QuitSetup(run, Form::frmCopy, kExitUserLeft); });
        }
    }
    state.CurrentDisk = disk;
}

void CopyExit(Run& run) { QuitSetup(run, Form::frmCopy, kExitUserLeft); }

}  // namespace rigwell
