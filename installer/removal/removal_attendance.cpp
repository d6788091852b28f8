#include "removal/removal_attendance.h"

namespace rigwell::removal {

UnattendedDialogue::Decision QuietRemovalAnswer(const std::string&, int16_t style, const std::string&) {
    if ((style & 7) == kStyleYesNo) return {kAnswerYes, "the removal was asked for"};
    return {kAnswerOk, "a message is taken note of"};
}

namespace {

const char* NameOf(SharedAnswer answer) {
    switch (answer) {
    case SharedAnswer::Yes: return "Yes";
    case SharedAnswer::No: return "No";
    case SharedAnswer::YesToAll: return "Yes to All";
    case SharedAnswer::NoToAll: return "No to All";
    }
    return "?";
}

}  // namespace

SharedAnswer RemovalScreenLog::AskSharedFile(const std::string& caption, const std::string& text) {
    log_.Write("box \"" + OneLine(caption) + "\" [question; Yes No Yes-to-All No-to-All]: " + OneLine(text));
    if (!shown_) {
        log_.Write("answer No (unattended: a shared file that no program is recorded as using is kept)");
        return SharedAnswer::No;
    }
    SharedAnswer answer = shown_->AskSharedFile(caption, text);
    log_.Write(std::string("answer ") + NameOf(answer) + " (by the user)");
    return answer;
}

void RemovalScreenLog::ShowProgress(const std::string& caption, const std::string& heading) {
    log_.Write("progress " + OneLine(heading));
    if (shown_) shown_->ShowProgress(caption, heading);
}

void RemovalScreenLog::SetProgress(size_t done, size_t total, const std::string& item) {
    if (shown_) shown_->SetProgress(done, total, item);
}

// Every step, whether or not the window is repainted for it.
void RemovalScreenLog::Step(size_t done, size_t total, const std::string& item) {
    if (!item.empty() && item != lastItem_) log_.Write("undo " + OneLine(item));
    lastItem_ = item;
    if (shown_) shown_->Step(done, total, item);
}

void RemovalScreenLog::CloseProgress() {
    if (shown_) shown_->CloseProgress();
}

}  // namespace rigwell::removal
