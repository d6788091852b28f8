/*
 * Runs one search of the body for the remembered text, reaching the screen only through
 * SearchTarget and Dialogue. RunSearch works out the starting point, lets FindOccurrence pick a
 * position, then selects it or reports a miss. What it leaves in FindState decides where the next
 * search starts.
 */
#include "editing/find.h"

namespace postvane {

std::optional<size_t> FindOccurrence(std::string_view body, std::string_view text, size_t base, int direction) {
    size_t at = std::string_view::npos;
    if (direction == kFindDown) {
        // A repeat with the caret at the end gives a base one past the size, which counts as a
        // miss.
        if (base <= body.size()) at = body.find(text, base);
    } else if (base >= 2) {
        // Below 2 the subtraction would wrap to a huge number and rfind would search the whole
        // body. A base of 17 tries the starts 15 down to 0.
        at = body.rfind(text, base - 2);
    }
    if (at == std::string_view::npos) return std::nullopt;
    return at;
}

std::string NotFoundMessage(int direction, const std::string& text) {
    std::string message = direction == kFindDown ? "Finished Searching to the End" : "Finished Searching to the Top";
    return message + "\r\" " + text + " \" was Not Found";
}

void RunSearch(FindState& state, SearchTarget& target, Dialogue& dialogue, UpperCaseFn upper) {
    size_t caret = target.SelectionStart();
    // One is added when the caret still stands where the last search left it and the dialog did
    // not start this one. Downwards that steps past the occurrence just found: caret 8 searches
    // from 9. Upwards it moves the first start tried from caret - 2 to caret - 1.
    size_t skip = caret == state.LastFindPos && !state.FindFromDialog ? 1 : 0;
    std::string body = target.Text();
    std::string text = state.LastFindText;
    if (state.MatchCase != 1) {
        // Positions found in this copy are used to select in the original text, so upper must not
        // change the length.
        body = upper(std::move(body));
        text = upper(std::move(text));
    }
    if (auto at = FindOccurrence(body, text, caret + skip, state.FindDirection))
        target.Select(*at, state.LastFindText.size());
    else
        dialogue.Message(NotFoundMessage(state.FindDirection, state.LastFindText), "Find Results", kIconInformation);
    // Read back from the target, so after a miss this is the unmoved caret and a repeat still
    // counts as one.
    state.LastFindPos = target.SelectionStart();
    state.FindFromDialog = false;
    target.CloseFindDialog();
}

}  // namespace postvane
