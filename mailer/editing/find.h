// Find and Find Next in the message body: the search state kept for the run and the search.
#pragma once

#include "base/dialogue.h"
#include "base/text_case.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace postvane {

struct FindState {
    std::string LastFindText;
    int MatchCase = 0;         // 1: case must match
    int FindDirection = 0;     // 0 up, 1 down
    size_t LastFindPos = 0;    // the body's caret after the last search
    bool FindFromDialog = false;
};

inline constexpr int kFindUp = 0;
inline constexpr int kFindDown = 1;

// What the search works on: the body box, and the Find dialog while it is open.
class SearchTarget {
public:
    virtual ~SearchTarget() = default;
    virtual std::string Text() = 0;
    virtual size_t SelectionStart() = 0;  // characters before the selection (the caret)
    virtual void Select(size_t start, size_t length) = 0;
    virtual void CloseFindDialog() = 0;  // nothing when it is not open
};

// Where `text` occurs in `body` searching from `base`: downwards the first start at base or
// later; upwards the first of the starts base - 2, base - 3, ... 0.
std::optional<size_t> FindOccurrence(std::string_view body, std::string_view text, size_t base, int direction);

std::string NotFoundMessage(int direction, const std::string& text);

// One search for LastFindText: selects the occurrence or reports that there is none, notes
// the caret, clears FindFromDialog and closes the dialog.
// `upper` gives the upper-case forms for a search that ignores case.
void RunSearch(FindState& state, SearchTarget& target, Dialogue& dialogue, UpperCaseFn upper);

// Element numbers of frmFind. cmdFind and cmdcancel are the standard OK and Cancel, so Enter
// and Esc reach them.
namespace find_ctl {
inline constexpr int kCmdFind = 1;
inline constexpr int kCmdCancel = 2;
inline constexpr int kLabel1 = 100;
inline constexpr int kText1 = 101;
inline constexpr int kFrame1 = 102;
inline constexpr int kOptDirection = 110;  // + index: (0) "&Up", (1) "&Down"
inline constexpr int kChkCase = 120;
}  // namespace find_ctl

}  // namespace postvane
