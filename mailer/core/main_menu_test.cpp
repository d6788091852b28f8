/*
 * Checks the key lookup against the menu table, with one case for each row that has a shortcut and
 * some combinations that must give 0.
 */
#include "core/main_menu.h"

#include "base/commands.h"

#include <gtest/gtest.h>

namespace postvane {
namespace {

TEST(ShortcutCommand, FindsTheItemOfEachShortcutAndNothingElse) {
    struct Case {
        unsigned key;
        bool ctrl;
        int command;
    };
    const Case cases[] = {
        {'Z', true, cmd::mnu_EditCmds + 0}, {'X', true, cmd::mnu_EditCmds + 2}, {'C', true, cmd::mnu_EditCmds + 3},
        {'V', true, cmd::mnu_EditCmds + 4}, {key::kDelete, false, cmd::mnu_EditCmds + 5},
        {'F', true, cmd::mnu_EditCmds + 7}, {key::kF3, false, cmd::mnu_EditCmds + 8},
        {'A', true, cmd::mnu_EditCmds + 10}, {key::kF5, false, cmd::mnu_InsertCmds + 0},
        {key::kF6, false, cmd::mnu_InsertCmds + 1}, {key::kF7, false, cmd::mnu_InsertCmds + 2},
        {key::kF1, false, cmd::mnu_Contents},
        // Without Ctrl a letter is typing, and Ctrl with Del or a function key is no shortcut.
        {'Z', false, 0}, {'F', false, 0}, {key::kDelete, true, 0}, {key::kF3, true, 0}, {'Q', true, 0},
    };
    // The loop runs many cases through one check, so a failure prints its key and Ctrl state. The
    // key appears as a number, 90 for 'Z'.
    for (const auto& c : cases) EXPECT_EQ(ShortcutCommand(c.key, c.ctrl), c.command) << c.key << " ctrl " << c.ctrl;
}

}  // namespace
}  // namespace postvane
