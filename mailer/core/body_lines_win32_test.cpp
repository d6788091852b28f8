// The body's displayed lines, read from a real edit box laid out like the main window's body.
#include "core/body_lines_win32.h"

#include "base/window_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postvane {
namespace {

// Gives each test a fresh edit box in the terminal font, wrapped at 72 columns, inside a parent
// that is never shown.
class BodyBox : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 605, 384, nullptr, nullptr, nullptr, nullptr);
        box_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 3,
                               140, 598, 214, parent_, nullptr, nullptr, nullptr);
        ASSERT_TRUE(box_);
        font_ = win::CreateTerminalFont();
        // The font goes in before WrapAtColumns, which works out the width from the font the box
        // has at that moment.
        SendMessageA(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        WrapAtColumns(box_, 72);
    }
    // Destroying the parent takes the box with it, while font_ lives until the fixture itself is
    // destroyed, after the box has stopped using it.
    void TearDown() override { DestroyWindow(parent_); }
    // Reads the lines one by one through BodyLine, and leaves the text in the box for whatever the
    // test reads next.
    std::vector<std::string> Lines(const std::string& text) {
        SetWindowTextA(box_, text.c_str());
        std::vector<std::string> lines;
        for (int i = 0; i < BodyLineCount(box_); ++i) lines.push_back(BodyLine(box_, i));
        return lines;
    }

    HWND parent_ = nullptr;
    HWND box_ = nullptr;
    win::Font font_;
};

TEST_F(BodyBox, AParagraphIsReadAsItsWrappedLinesNoneOverSeventyTwo) {
    std::string paragraph;
    for (int i = 0; paragraph.size() < 150; ++i) paragraph += "word" + std::to_string(i) + " ";
    paragraph.resize(150);
    auto lines = Lines(paragraph);
    // Two lines of 72 hold only 144 characters, so 150 need at least three.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), 72u) << line;
        joined += line;
    }
    EXPECT_EQ(joined, paragraph);  // soft breaks add and drop nothing
}

TEST_F(BodyBox, WrapsAfterExactlySeventyTwoCharacters) {
    const std::string full = std::string(67, 'a') + " bbbb";  // 72 characters
    EXPECT_EQ(Lines(full), std::vector<std::string>{full});
    // One character more than fits: the line breaks after the space, and the whole word "bbbb"
    // moves down.
    const std::string over = std::string(68, 'a') + " bbbb";  // 73
    auto lines = Lines(over);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "bbbb");
}

TEST_F(BodyBox, ReadWholeTheLinesAreThoseReadOneByOne) {
    std::string prose;
    for (int i = 0; prose.size() < 400; ++i) prose += "sentence " + std::to_string(i) + " goes on. ";
    // Where the font's widest character equals its average, DisplayedLines takes up to 72 - 1 = 71
    // characters as they are. So the 71 'a's skip the twin box, while the 72 'b's and 73 'c's are
    // laid out in it. Tabs and lone CR or LF go to the twin at any length.
    const std::string texts[] = {
        "",
        "short\r\n\r\nlines\r\n",
        std::string(71, 'a') + "\r\n" + std::string(72, 'b') + "\r\n" + std::string(73, 'c'),
        std::string(67, 'a') + " bbbb\r\n" + std::string(68, 'a') + " bbbb",
        prose + "\r\n" + prose,
        "a\ttab\tstop" + std::string(60, 'x') + "\r\nlast",
        "lone\rreturn and lone\nfeed",
    };
    for (const auto& text : texts) {
        // This call also sets the text that DisplayedLines reads from box_ below.
        auto oneByOne = Lines(text);
        EXPECT_EQ(DisplayedLines(box_), oneByOne) << text;
    }
}

TEST_F(BodyBox, EmptyLinesAndAFinalLineBreakGiveEmptyLines) {
    // Three line breaks make four lines, the last one empty. An empty box still counts as one
    // line.
    EXPECT_EQ(Lines("One\r\n\r\nThree\r\n"), (std::vector<std::string>{"One", "", "Three", ""}));
    EXPECT_EQ(Lines(""), std::vector<std::string>{""});
}

}  // namespace
}  // namespace postvane
