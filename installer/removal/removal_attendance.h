// The removal utility watched or not: its windows with what they show written to the
// diagnostic log, and without them (/quiet) the fixed answers of an unattended removal.
#pragma once

#include "base/diagnostic_log.h"
#include "removal/removal_ports.h"

#include <string>

namespace rigwell::removal {

// A quiet removal's message boxes: the question whether to remove is answered Yes (the
// removal was asked for), every other message OK.
UnattendedDialogue::Decision QuietRemovalAnswer(const std::string& text, int16_t style, const std::string& title);

// The removal's windows, or none when `shown` is null (/quiet): then a shared file that no
// program uses any more is kept, the safe answer. Each shared-file question and its answer,
// and each step the removal comes to, go to the log.
class RemovalScreenLog : public RemovalScreen {
public:
    RemovalScreenLog(RemovalScreen* shown, DiagnosticLog& log) : shown_(shown), log_(log) {}
    SharedAnswer AskSharedFile(const std::string& caption, const std::string& text) override;
    void ShowProgress(const std::string& caption, const std::string& heading) override;
    void SetProgress(size_t done, size_t total, const std::string& item) override;
    void Step(size_t done, size_t total, const std::string& item) override;
    void CloseProgress() override;

private:
    RemovalScreen* shown_;
    DiagnosticLog& log_;
    std::string lastItem_;
};

}  // namespace rigwell::removal
