/*
 * Checks the menu rules event by event, then over a walk through the window, and last the time
 * format. The table compares the exact list returned for one event. Menu instead applies list
 * after list to a stored state, which shows what an event leaves untouched and how earlier events
 * shine through later ones.
 */
#include "editing/edit_menu.h"

#include <gtest/gtest.h>

#include <map>

namespace postvane {
namespace {

using namespace edit_item;

// The menu's state after a run of events, from all items disabled as at start.
struct Menu {
    // Every item the rules can name needs an entry here, because On looks it up with at, which
    // throws for a missing key.
    std::map<int, bool> enabled{{kUndo, false}, {kCut, false},       {kCopy, false},
                                {kPaste, false}, {kDelete, false},   {kFind, false},
                                {kFindNext, false}, {kSelectAll, false}, {kInsert, false}};
    // Returns the menu itself, so calls chain and take effect from left to right. Facts left out
    // describe a box that holds text, with nothing to undo, no clipboard text and no selection.
    Menu& On(EditEvent event, const EditFacts& facts = {}) {
        for (auto c : EditItemChanges(event, facts)) enabled.at(c.index) = c.enabled;
        return *this;
    }
    // Gives the full map expected when just the listed items are on. Comparing it with enabled
    // therefore also checks that the remaining items are off.
    std::map<int, bool> Only(std::initializer_list<int> on) const {
        std::map<int, bool> expected = enabled;
        for (auto& [index, state] : expected) state = false;
        for (int i : on) expected.at(i) = true;
        return expected;
    }
};

TEST(EditItemChanges, EachEventSetsTheItemsItNamesAndLeavesTheOthers) {
    struct Case {
        const char* what;
        EditEvent event;
        EditFacts facts;
        std::vector<ItemChange> changes;
    };
    // Facts not written keep their defaults. In particular empty is then false, so a case that
    // does not mention it is about a box with text.
    const Case cases[] = {
        {"subject focus, empty, nothing to undo or paste", EditEvent::SubjectFocus, {.empty = true},
         {{kInsert, true}, {kUndo, false}, {kPaste, false}, {kFind, false}, {kFindNext, false}, {kSelectAll, false}}},
        {"subject focus, undo and clipboard text", EditEvent::SubjectFocus, {.canUndo = true, .clipboardHasText = true},
         {{kInsert, true}, {kUndo, true}, {kPaste, true}, {kFind, false}, {kFindNext, false}, {kSelectAll, true}}},
        {"body focus, body not empty", EditEvent::BodyFocus, {.canUndo = true},
         {{kInsert, true}, {kUndo, true}, {kPaste, false}, {kSelectAll, true}, {kFind, true}, {kFindNext, true}}},
        {"body focus, empty body leaves Find alone", EditEvent::BodyFocus, {.clipboardHasText = true, .empty = true},
         {{kInsert, true}, {kUndo, false}, {kPaste, true}, {kSelectAll, false}}},
        {"conference focus", EditEvent::ConferenceFocus, {.canUndo = true, .clipboardHasText = true},
         {{kUndo, false}, {kCut, false}, {kCopy, false}, {kPaste, false}, {kDelete, false}, {kFind, false},
          {kFindNext, false}, {kSelectAll, false}, {kInsert, false}}},
        {"button or check box focus", EditEvent::ButtonFocus, {}, {{kSelectAll, false}}},
        {"subject typed into", EditEvent::SubjectChange, {.canUndo = true}, {{kUndo, true}, {kSelectAll, true}}},
        {"subject emptied", EditEvent::SubjectChange, {.empty = true}, {{kUndo, false}, {kSelectAll, false}}},
        {"body typed into", EditEvent::BodyChange, {.canUndo = true},
         {{kUndo, true}, {kFind, true}, {kFindNext, true}, {kSelectAll, true}}},
        {"body emptied", EditEvent::BodyChange, {.canUndo = true, .empty = true},
         {{kUndo, true}, {kFind, false}, {kFindNext, false}, {kSelectAll, false}}},
        {"subject left", EditEvent::SubjectBlur, {}, {{kInsert, false}}},
        {"body left", EditEvent::BodyBlur, {}, {{kInsert, false}, {kFind, false}, {kFindNext, false}}},
        {"menu opens over a selection", EditEvent::MenuOpen, {.textBoxHasFocus = true, .hasSelection = true},
         {{kCut, true}, {kCopy, true}, {kDelete, true}}},
        {"menu opens without a selection", EditEvent::MenuOpen, {.textBoxHasFocus = true},
         {{kCut, false}, {kCopy, false}, {kDelete, false}}},
        {"menu opens with the focus elsewhere", EditEvent::MenuOpen, {.hasSelection = true}, {}},
    };
    // Vectors compare element by element, so the order of the changes counts too: on body focus
    // Find and Find Next come last because they are appended to the list.
    for (const auto& c : cases) EXPECT_EQ(EditItemChanges(c.event, c.facts), c.changes) << c.what;
}

TEST(EditItemChanges, WalkingThroughTheWindowGreysWhatDoesNotApply) {
    Menu menu;
    // Into the body with text, a selection shown by the opened menu.
    menu.On(EditEvent::BodyChange, {.canUndo = true}).On(EditEvent::BodyFocus, {.canUndo = true});
    // Cut, Copy and Delete are switched on by MenuOpen alone, so without this step they would
    // still be off. Paste stays off because the focus event reported no clipboard text.
    menu.On(EditEvent::MenuOpen, {.textBoxHasFocus = true, .hasSelection = true});
    EXPECT_EQ(menu.enabled, menu.Only({kUndo, kCut, kCopy, kDelete, kFind, kFindNext, kSelectAll, kInsert}));

    // On to the conference box: everything grey, and opening the menu there changes nothing.
    menu.On(EditEvent::BodyBlur).On(EditEvent::ConferenceFocus);
    // The selection has no effect here: textBoxHasFocus is false by default, and that makes the
    // list empty.
    menu.On(EditEvent::MenuOpen, {.hasSelection = true});
    EXPECT_EQ(menu.enabled, menu.Only({}));

    // The subject, then a check box: Insert goes with the subject, Select All with the button.
    menu.On(EditEvent::SubjectFocus, {.clipboardHasText = true, .empty = true})
        .On(EditEvent::SubjectChange, {.canUndo = true});
    // The focus event found the box empty and greyed Select All; the change event, with empty
    // false, turns it on. Paste was set by the focus event and the typing does not touch it.
    EXPECT_EQ(menu.enabled, menu.Only({kUndo, kPaste, kSelectAll, kInsert}));
    menu.On(EditEvent::SubjectBlur).On(EditEvent::ButtonFocus);
    // The blur takes away Insert and the button takes away Select All. Neither names Undo or
    // Paste, so both stay enabled.
    EXPECT_EQ(menu.enabled, menu.Only({kUndo, kPaste}));

    // Back into the subject, which still holds its text, without typing: Select All again.
    menu.On(EditEvent::SubjectFocus, {.canUndo = true});
    // Paste goes off because this focus event carries no clipboard text, while Undo is set again
    // from canUndo.
    EXPECT_EQ(menu.enabled, menu.Only({kUndo, kSelectAll, kInsert}));
    // And from the conference box into the body with text.
    menu.On(EditEvent::SubjectBlur).On(EditEvent::ConferenceFocus).On(EditEvent::BodyFocus);
    // The conference box switched everything off, so the items on here come from BodyFocus alone.
    // Undo and Paste are named by it too, but with false facts.
    EXPECT_EQ(menu.enabled, menu.Only({kFind, kFindNext, kSelectAll, kInsert}));
}

TEST(TimeText, HourWithoutLeadingZeroMinutesWithOne) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    // The cases sit on the edges: 0 and 12 both print 12 but differ in the designator, 11:59 and
    // 12:00 lie on either side of its change, and minutes below ten get a zero.
    const Case cases[] = {{0, 0, "12:00 AM"}, {0, 5, "12:05 AM"}, {9, 7, "9:07 AM"},  {11, 59, "11:59 AM"},
                          {12, 0, "12:00 PM"}, {13, 30, "1:30 PM"}, {23, 59, "11:59 PM"}};
    for (const auto& c : cases) EXPECT_EQ(TimeText(c.hour, c.minute, "AM", "PM"), c.text) << c.hour << ':' << c.minute;
    // The designators are used as given, whatever their length; 15 is past noon and takes the
    // second one.
    EXPECT_EQ(TimeText(15, 4, "vorm.", "nachm."), "3:04 nachm.");
}

}  // namespace
}  // namespace postvane
