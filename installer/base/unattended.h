// The fixed answers of an unattended run (/quiet, /passive): one table that says, for every
// message box the installer can show, which button answers it and, where the answer ends the
// run, the exit code the run ends with. The answers are those an unattended deployment needs:
// the run goes on where a user would go on (the welcome, a new destination made, files already
// there replaced), and fails where a user would have to decide (no space, a missing source or
// disk, a copy, registration or registry error, a remote component without its details);
// nothing is ever ignored, and a run that fails is undone.
#pragma once

#include "base/diagnostic_log.h"
#include "base/exit_codes.h"
#include "base/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

struct UnattendedRule {
    // The box holds one of these texts (the longest part of each without a placeholder), or,
    // for the message that comes before the text table is read, the literal text.
    std::vector<int16_t> texts;
    const char* literal = nullptr;
    // The button; 0 for the box's way out: Abort, else Cancel, else No, else OK.
    int16_t answer = 0;
    // The code the run ends with when this box ends it; 0 when the answer goes on.
    int16_t code = 0;
    // The logic would go on after the box (a failure it only reports): the answer ends the run.
    bool endsHere = false;
    const char* reason = "";
};

// In their order of precedence: the first rule whose text the box holds answers it. A box that
// none knows is answered with its way out and ends the run with kExitFailure.
const std::vector<UnattendedRule>& UnattendedRules();

// Answers a box of an unattended run, keeps the code of the first answer that ends the run in
// the run's attendance, and ends the run itself where the rule says so.
UnattendedDialogue::Decision AnswerUnattended(Run& run, const std::string& text, int16_t style);

// Ends an unattended run that cannot go on without a user (a dialog that asks, a destination
// that cannot be used): the code is kept and the run ends as a failure, undone.
void EndUnattended(Run& run, Form form, int16_t code, const std::string& reason);

// The exit code of a run that QuitSetup ends with `code`: an interactive run's own; an
// unattended run's by what ended it (7 for a success with files left out), and 8 when its undo
// did not complete.
int16_t ProcessExitCode(const Attendance& attendance, int16_t code, bool filesLeftOut, bool undoIncomplete);

}  // namespace rigwell
