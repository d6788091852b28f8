// The switches of an installation run, which come after the arguments of SETUP.EXE and of
// Rigwell.exe: /quiet or /passive, /dir=PATH, /log=FILE, and /? for the usage. Names ignore
// case; a value may be quoted (/dir="C:\Program Files\App", or the whole switch).
#pragma once

#include <string>
#include <string_view>

namespace rigwell {

enum class Presence {
    Interactive,  // every window and box, as without switches
    Passive,      // the progress windows only; no question is asked
    Quiet,        // no window and no box at all
};

struct RunSwitches {
    Presence presence = Presence::Interactive;
    std::string dir;  // "" when not given
    std::string log;  // "" when not given
    bool usage = false;
    // What is wrong with the switches, "" when nothing. /quiet, /passive and /? are taken
    // from switches that are wrong elsewhere, so that a refusal is as quiet as it was asked.
    std::string fault;

    bool Unattended() const { return presence != Presence::Interactive; }
};

// Appends to `word` the word of a command line at text[i], up to the first blank outside
// double quotes, the quotes removed, and moves i past it. False when a quote is not closed.
bool TakeUnquotedWord(std::string_view text, size_t& i, std::string& word);

// The text after a program's own arguments: blank-separated switches.
RunSwitches ParseSwitches(std::string_view text);
// Rigwell's whole argument text: its three arguments, then the switches. When the three
// arguments cannot be read, the fault says so and the switches are looked for anywhere.
RunSwitches RigwellSwitches(const std::string& arguments);
// The switches as a command line gives them again, each value quoted; "" for none.
std::string SwitchText(const RunSwitches& switches);

// The usage that /? shows: the command lines, the switches and the exit codes.
std::string SetupUsageText();

}  // namespace rigwell
