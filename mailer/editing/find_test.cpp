/*
 * Runs the search against a body held in memory, with a fake dialogue that records its messages. A
 * table covers single searches from a given caret and state; the last test repeats searches on one
 * body and one state, so that each starts where the one before stopped. Together they pin down the
 * starting point, the direction, the case rule and what a miss leaves behind.
 */
#include "editing/find.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

namespace postvane {
namespace {

struct FakeBody : SearchTarget {
    std::string text;
    size_t start = 0;
    size_t length = 0;
    // A count instead of a flag, so the tests can ask for exactly one close per search, hit or
    // miss.
    int closed = 0;
    std::string Text() override { return text; }
    size_t SelectionStart() override { return start; }
    // Moves the caret to the start of the match, which is what a following RunSearch compares with
    // LastFindPos.
    void Select(size_t s, size_t n) override {
        start = s;
        length = n;
    }
    void CloseFindDialog() override { ++closed; }
};

// The largest size_t, which cannot be mistaken for a match at 0.
constexpr size_t kNotFound = ~size_t{0};

TEST(RunSearch, SkipRuleDirectionAndCase) {
    struct Case {
        const char* what;
        const char* body;
        size_t caret;
        FindState state;
        size_t found;  // start of the selection found, or kNotFound
    };
    // The words start at 0, 4, 8, 12 and 16, and the length is 19, the caret used for the end.
    const char* kBody = "one Two one two ONE";
    // The state's values are the text, MatchCase, the direction, LastFindPos and FindFromDialog.
    // In the third case the caret equals LastFindPos without the dialog, so the search starts at
    // 9, and with case no further "one" follows. For "ne", found at 1, 9 and 17, caret 10 going up
    // tries 8 first and gets 1, while caret 11 tries 9 and gets it.
    const Case cases[] = {
        // Down: from the dialog, or after the caret moved, an occurrence at the caret counts.
        {"down from the dialog at the very start", kBody, 0, {"one", 1, kFindDown, 0, true}, 0},
        {"down after the caret moved onto one", kBody, 8, {"one", 1, kFindDown, 0, false}, 8},
        {"down again without moving steps past", kBody, 8, {"one", 1, kFindDown, 8, false}, kNotFound},
        {"down again, ignoring case", kBody, 8, {"one", 0, kFindDown, 8, false}, 16},
        {"down: upper-case text finds lower-case words", kBody, 1, {"TWO", 0, kFindDown, 0, true}, 4},
        {"down: with case, only the same spelling", kBody, 1, {"two", 1, kFindDown, 0, true}, 12},
        {"down: with case, a miss", kBody, 0, {"TWO", 1, kFindDown, 0, true}, kNotFound},
        {"down from the end", kBody, 19, {"ONE", 0, kFindDown, 19, false}, kNotFound},
        // Up: the first start tried is base - 2.
        {"up from the dialog at the end", kBody, 19, {"one", 0, kFindUp, 0, true}, 16},
        {"up again without moving steps to the one before", kBody, 16, {"one", 0, kFindUp, 16, false}, 8},
        {"up: a start just before the caret is not tried", kBody, 10, {"ne", 0, kFindUp, 0, false}, 1},
        {"up: two before the caret is the first tried", kBody, 11, {"ne", 0, kFindUp, 0, false}, 9},
        {"up: with case", kBody, 19, {"Two", 1, kFindUp, 0, true}, 4},
        {"up from the start", kBody, 0, {"one", 0, kFindUp, 5, true}, kNotFound},
        {"up from the first character", kBody, 1, {"one", 0, kFindUp, 0, false}, kNotFound},
        {"up again at the start", kBody, 0, {"one", 0, kFindUp, 0, false}, kNotFound},
        {"text longer than the body", "on", 0, {"one", 0, kFindDown, 0, true}, kNotFound},
    };
    for (const auto& c : cases) {
        FakeBody body;
        body.text = c.body;
        body.start = c.caret;
        // No text in the table has length 1, so a hit must change this value and a miss must leave
        // it.
        body.length = 1;
        // RunSearch changes the state, so it works on a copy and the case keeps its own for the
        // comparison at the end.
        FindState state = c.state;
        testing::FakeDialogue dialogue;
        RunSearch(state, body, dialogue, testing::AsciiUpperCase);
        if (c.found == kNotFound) {
            EXPECT_EQ(body.start, c.caret) << c.what;
            EXPECT_EQ(body.length, 1u) << c.what;
            EXPECT_EQ(dialogue.shown.size(), 1u) << c.what;
        } else {
            EXPECT_EQ(body.start, c.found) << c.what;
            EXPECT_EQ(body.length, state.LastFindText.size()) << c.what;
            EXPECT_TRUE(dialogue.shown.empty()) << c.what;
        }
        EXPECT_EQ(state.LastFindPos, body.start) << c.what;
        EXPECT_FALSE(state.FindFromDialog) << c.what;
        EXPECT_EQ(body.closed, 1) << c.what;
        // Ignoring case must fold a copy only; the next search and the dialog use the text as
        // typed.
        EXPECT_EQ(state.LastFindText, c.state.LastFindText) << c.what;
    }
}

TEST(RunSearch, NotFoundNamesTheDirectionAndTheTextAsTyped) {
    for (auto [direction, message] : {std::pair{kFindDown, "Finished Searching to the End\r\" Find Me \" was Not Found"},
                                      std::pair{kFindUp, "Finished Searching to the Top\r\" Find Me \" was Not Found"}}) {
        FakeBody body;
        body.text = "nothing here";
        // MatchCase is 0, so the search itself runs on upper-case copies while the message must
        // still show "Find Me".
        FindState state{"Find Me", 0, direction, 0, true};
        testing::FakeDialogue dialogue;
        RunSearch(state, body, dialogue, testing::AsciiUpperCase);
        EXPECT_EQ(dialogue.shown, (std::vector<testing::FakeDialogue::Shown>{{message, "Find Results", kIconInformation}}));
    }
}

TEST(RunSearch, RepeatingWalksEveryOccurrenceDownToTheEndMessage) {
    FakeBody body;
    // The line break counts as two characters, which puts the three occurrences at 0, 4 and 8.
    body.text = "ab xab\r\nab";
    FindState state{"AB", 0, kFindDown, 0, true};
    testing::FakeDialogue dialogue;
    std::vector<size_t> found;
    // The first search comes from the dialog and starts at 0. The next ones start one past the
    // caret, at 1, 5 and 9; the last finds nothing and leaves the caret at 8.
    for (int i = 0; i < 4; ++i) {
        RunSearch(state, body, dialogue, testing::AsciiUpperCase);
        found.push_back(body.start);
    }
    EXPECT_EQ(found, (std::vector<size_t>{0, 4, 8, 8}));
    ASSERT_EQ(dialogue.shown.size(), 1u);
    EXPECT_EQ(dialogue.shown[0].text, "Finished Searching to the End\r\" AB \" was Not Found");

    // And back up from there.
    state.FindDirection = kFindUp;
    found.clear();
    // The caret still equals LastFindPos, so one is added here too: from 8 the first start tried
    // is 7, which gives 4, and from 4 it is 3, which gives 0. From 0 the base is 1, too small to
    // search, so the third is a miss.
    for (int i = 0; i < 3; ++i) {
        RunSearch(state, body, dialogue, testing::AsciiUpperCase);
        found.push_back(body.start);
    }
    EXPECT_EQ(found, (std::vector<size_t>{4, 0, 0}));
    EXPECT_EQ(dialogue.shown.back().text, "Finished Searching to the Top\r\" AB \" was Not Found");
}

}  // namespace
}  // namespace postvane
