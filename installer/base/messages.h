// The text table's loader, the message boxes, the status window and QuitSetup, the one
// routine through which every run ends.
#pragma once

#include "base/exit_codes.h"
#include "base/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// Placeholder and value, in pairs: {"|1", title, "|2", path}.
using Values = std::vector<std::string>;

// The text with every placeholder of the list replaced by its value, ignoring case, in one pass
// from left to right: a value is put in as it is, never searched for placeholders itself.
std::string FillPlaceholders(std::string text, const Values& values);
// The table's text for the number, filled; a number without text is a run-time error.
std::string LoadResText(Run& run, int16_t number, const Values& values = {});
void InitResourceTexts(Run& run);

inline constexpr int16_t kLogError = 1;
inline constexpr int16_t kLogWarning = 2;

// A message box that is not written to the installation log.
int16_t PlainMessage(Run& run, const std::string& text, int16_t style, const std::string& title);
// A message box whose text and answer go into the installation log.
int16_t SetupMessage(Run& run, const std::string& text, int16_t style, const std::string& title,
                     int16_t logType = kLogError);
int16_t SetupWarningMessage(Run& run, const std::string& text, int16_t style, const std::string& title);
// Writes a shown box's text and answer into the installation log, as SetupMessage does.
void LogMessageAnswer(Run& run, const std::string& text, int16_t answer, int16_t logType = kLogError);

void ShowStatusMessage(Run& run, const std::string& text);
void HideStatusMessage(Run& run);

// Where frmMessage puts its picture and label (twips): both centred in an interior of
// twice the picture's height, or of the label's height and half a picture when that is taller.
struct StatusLayout {
    double interiorHeight;
    double pictureTop;
    double labelTop;
};
StatusLayout ArrangeStatus(double pictureHeight, double labelHeight);

// The final message of a completed run: text 417, and the files that were not installed, at
// most ten of them and how many more.
std::string CompletedMessage(Run& run);

// Ends the run with `code`. Returns only when the user declines leaving (codes 3 and 4).
void QuitSetup(Run& run, Form form, int16_t code);

}  // namespace rigwell
