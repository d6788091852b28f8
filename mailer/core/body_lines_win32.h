// The body box's lines as it displays them, read from the real edit box.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace postvane {

// Makes a multi-line edit box wrap after exactly `columns` characters of its (fixed-pitch) font.
void WrapAtColumns(HWND box, int columns);

// The number of lines the box displays, at least 1.
int BodyLineCount(HWND box);
// A displayed line (from 0) without line-break characters, at most 72 characters.
std::string BodyLine(HWND box, int index);

// Every displayed line of a box made to wrap with WrapAtColumns, as BodyLine gives them, in a
// time that grows with the text and not with its square.
std::vector<std::string> DisplayedLines(HWND box);

}  // namespace postvane
