// Copy progress and disk prompts: frmCopy's bar, the prompt for the next source disk, and
// the dialog's way out.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <string>

namespace rigwell {

// The bar's text: the fraction in whole percent, "1%" for 0 and "99%" for 100 unless exact.
std::string StatusBarText(double fraction, bool exact);
// Draws frmCopy's bar picStatus for a fraction from 0 to 1.
void UpdateStatusBar(Run& run, double fraction, bool exact = false);

// Where the bar's parts go in the picture box (twips, from its outer size): the text's box,
// and the width that the fraction covers.
struct StatusBarLayout {
    double textX, textY, textWidth, textHeight;
    double filledWidth;
};
StatusBarLayout ArrangeStatusBar(double boxWidth, double boxHeight, double textWidth, double textHeight,
                                 double fraction);

// Returns once `fileName` is in SourceDir, asking for the disk (or the connection) meanwhile;
// at once for a source on a fixed disk. CurrentDisk becomes `disk`.
void PromptForDisk(Run& run, int16_t disk, const std::string& fileName);

// frmCopy's cmdExit, and a close by the user.
void CopyExit(Run& run);

}  // namespace rigwell
