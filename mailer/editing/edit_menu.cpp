/*
 * Turns an event and the facts taken with it into a list of menu item changes, and formats a clock
 * time for insertion. Both functions work on their arguments alone and keep no state, so the
 * caller has to apply the list, and whatever is missing from it stays as it was.
 */
#include "editing/edit_menu.h"

namespace postvane {

std::vector<ItemChange> EditItemChanges(EditEvent event, const EditFacts& f) {
    using namespace edit_item;
    switch (event) {
    // Entering a box also judges Select All, which the element left before may have greyed.
    case EditEvent::SubjectFocus:
        return {{kInsert, true},   {kUndo, f.canUndo},         {kPaste, f.clipboardHasText},
                {kFind, false},    {kFindNext, false},         {kSelectAll, !f.empty}};
    case EditEvent::BodyFocus: {
        std::vector<ItemChange> changes{
            {kInsert, true}, {kUndo, f.canUndo}, {kPaste, f.clipboardHasText}, {kSelectAll, !f.empty}};
        // For an empty body Find and Find Next are left out, not switched off, so they keep the
        // state they had.
        if (!f.empty) changes.insert(changes.end(), {{kFind, true}, {kFindNext, true}});
        return changes;
    }
    case EditEvent::ConferenceFocus:
        return {{kUndo, false},   {kCut, false},      {kCopy, false},      {kPaste, false}, {kDelete, false},
                {kFind, false},   {kFindNext, false}, {kSelectAll, false}, {kInsert, false}};
    case EditEvent::ButtonFocus:
        return {{kSelectAll, false}};
    case EditEvent::SubjectChange:
        return {{kUndo, f.canUndo}, {kSelectAll, !f.empty}};
    case EditEvent::BodyChange:
        return {{kUndo, f.canUndo}, {kFind, !f.empty}, {kFindNext, !f.empty}, {kSelectAll, !f.empty}};
    case EditEvent::SubjectBlur:
        return {{kInsert, false}};
    case EditEvent::BodyBlur:
        return {{kInsert, false}, {kFind, false}, {kFindNext, false}};
    case EditEvent::MenuOpen:
        // With the focus elsewhere the list is empty even if hasSelection is set, so Cut, Copy and
        // Delete do not change.
        if (!f.textBoxHasFocus) return {};
        return {{kCut, f.hasSelection}, {kCopy, f.hasSelection}, {kDelete, f.hasSelection}};
    }
    return {};
}

std::string TimeText(int hour24, int minute, const std::string& am, const std::string& pm) {
    // Hours 0 and 12 both leave the remainder 0 and show as 12, while 13 shows as 1. The
    // designator below goes by hour24, so 0:05 gives 12:05 with am and 12:00 gets pm.
    int hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    std::string text = std::to_string(hour) + ':';
    if (minute < 10) text += '0';
    text += std::to_string(minute);
    text += ' ';
    text += hour24 < 12 ? am : pm;
    return text;
}

}  // namespace postvane
