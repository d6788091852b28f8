// The Edit menu's rules: which items each event of the subject and body boxes enables and
// disables. Items an event does not name keep their state.
#pragma once

#include <string>
#include <vector>

namespace postvane {

// Items of mnu_EditCmds by index.
namespace edit_item {
inline constexpr int kUndo = 0;
inline constexpr int kCut = 2;
inline constexpr int kCopy = 3;
inline constexpr int kPaste = 4;
inline constexpr int kDelete = 5;
inline constexpr int kFind = 7;
inline constexpr int kFindNext = 8;
inline constexpr int kSelectAll = 10;
inline constexpr int kInsert = 12;  // the submenu of mnu_InsertCmds
}  // namespace edit_item

enum class EditEvent {
    SubjectFocus,     // the subject box TextBox(1) gets the focus
    BodyFocus,        // the body box TextBox(3)
    ConferenceFocus,  // the conference box TextBox(0)
    ButtonFocus,      // a push button or a check box
    SubjectChange,
    BodyChange,
    SubjectBlur,      // the subject box loses the focus
    BodyBlur,
    MenuOpen,         // the Edit menu opens
};

// What the rules look at, taken when the event happens. For the boxes' events they are about
// the box of the event; for MenuOpen about the element with the focus.
struct EditFacts {
    bool canUndo = false;
    bool clipboardHasText = false;  // text of at least one character
    bool empty = false;             // the box holds no text
    bool textBoxHasFocus = false;   // MenuOpen: the subject or the body box has the focus
    bool hasSelection = false;      // MenuOpen: that box has a selection of one character or more
};

struct ItemChange {
    int index;
    bool enabled;
    bool operator==(const ItemChange&) const = default;
};

std::vector<ItemChange> EditItemChanges(EditEvent event, const EditFacts& facts);

// "h:mm AMPM": the hour 1 to 12 without a leading zero, two-digit minutes, a blank and the
// system's designator for the half of the day.
std::string TimeText(int hour24, int minute, const std::string& am, const std::string& pm);

}  // namespace postvane
