/*
 * Asks the user for one line of text in a small modal window and returns what was typed.
 * ShowPrompt runs the window from its own stack frame; OnOpen fills it from the element table, and
 * OnCommand stores the answer and ends the loop. The answer lives in the object, so it can still
 * be read after the window is gone.
 */
#include "base/prompt_win32.h"

#include "base/modal_window_win32.h"

namespace postvane {

namespace {

using win::Element;

constexpr int kClientWidth = 370;
constexpr int kClientHeight = 128;

constexpr Element kElements[] = {
    {"Text", "STATIC", prompt::kText, 10, 10, 265, 74, "", SS_LEFT | SS_NOPREFIX},
    {"Ok", "BUTTON", IDOK, 285, 10, 75, 23, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"Cancel", "BUTTON", IDCANCEL, 285, 40, 75, 23, "Cancel", WS_TABSTOP | BS_PUSHBUTTON},
    {"Field", "EDIT", prompt::kField, 10, 96, 350, 21, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
};

// A line break in the prompt's text is a single carriage return; the label breaks on CR LF.
std::string Displayed(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        // A CR that already has its LF is left alone: "a\rb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is. A CR at the very end gets an LF too.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) shown += '\n';
    }
    return shown;
}

class PromptWindow : public win::ModalWindow {
public:
    explicit PromptWindow(const std::string& text) : text_(text) {}
    const std::optional<std::string>& Answer() const { return answer_; }

protected:
    void OnOpen() override {
        win::CreateElements(hwnd(), kElements, win::DefaultFont());
        SetWindowTextA(Item(prompt::kText), Displayed(text_).c_str());
    }
    // The field stands last in the table, so the inherited choice, the first Tab stop, would be
    // the OK button.
    HWND FirstFocus() override { return Item(prompt::kField); }
    void OnCommand(int id, int, HWND) override {
        if (id == IDOK) {
            // The text has to be taken here, since RunModal destroys the field with its window
            // before it returns.
            answer_ = win::TextOf(Item(prompt::kField));
            Close();
        } else if (id == IDCANCEL) {
            Close();
        }
    }

private:
    std::string text_;
    std::optional<std::string> answer_;
};

}  // namespace

std::optional<std::string> ShowPrompt(HWND owner, const std::string& text, const std::string& title) {
    PromptWindow window(text);
    window.RunModal(owner, prompt::kClassName, title.c_str(), kClientWidth, kClientHeight);
    // Holds no value after Cancel or when the window could not be created; OK on an empty field
    // gives an empty string instead.
    return window.Answer();
}

}  // namespace postvane
