// Reads an installation log as the setup-toolkit library writes it: records of one line
// each (a tag, then fields after tabs, with "%XX" escapes), in stretches from BEGIN to END.
// What comes out is the list of actions to undo and every line or action that was passed
// over, with the reason; nothing is guessed. In a stretch that records each change before it
// is made (kWriteAheadNote), an action that was begun but not committed is listed too, with
// its notes: they say how far it got.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell::removal {

// Why a line of the log, or an action recorded in it, is passed over.
enum class Damage {
    // Lines that cannot be read.
    TruncatedLine,   // the last line has no line end: the writer was stopped in it
    BadCharacter,    // a control character other than the tab between fields
    BadEscape,       // a "%" not followed by two upper-case hexadecimal digits
    UnknownTag,
    WrongFields,     // a known tag with the wrong number of fields
    OutsideStretch,  // a record before BEGIN or after END
    NoOpenAction,    // COMMIT, ABORT or ACTIONNOTE while no action is open
    OtherAction,     // COMMIT, ABORT or ACTIONNOTE of another action than the open one
    // Actions that are not undone.
    NotCompleted,   // an ACTION never committed or aborted, in a stretch that does not say what it did
    DamagedInside,  // a committed action whose record holds a damaged line
    UnknownKey,     // an action key this program does not know
    BadData,        // data that does not name what its key needs
    NotUndoable,    // a remote registration: its removal form is not known here
    // The log as a whole.
    EndsEarly,  // a log that records each change before it is made, without its note of completion
};

struct LogProblem {
    size_t line = 0;  // from 1
    Damage damage = Damage::TruncatedLine;
    // What the line or the action holds, for showing: control characters as blanks, shortened.
    std::string text;
    bool operator==(const LogProblem&) const = default;
};

// How a logged action ended: committed (it happened), aborted (it did not), or not at all.
enum class ActionEnd { Committed, Aborted, Open };

struct LoggedAction {
    size_t line = 0;  // the line of its ACTION record
    std::string key;
    std::string data;
    std::vector<std::string> notes;
    ActionEnd end = ActionEnd::Committed;
    // Its stretch records each change before it is made.
    bool writeAhead = false;
    bool operator==(const LoggedAction&) const = default;
};

struct LogReading {
    // Committed actions, and the begun ones of write-ahead stretches, in the order of the log.
    std::vector<LoggedAction> actions;
    std::vector<LogProblem> problems;  // in the order of their lines
    // The lines of each listed action's records, by the line of its ACTION record.
    std::map<size_t, std::vector<size_t>> recordLines;
    // A stretch records each change before it is made; the log notes that its run is complete.
    bool writeAhead = false;
    bool complete = false;
    size_t lines = 0;  // the log's lines, a cut-off last one included
};

LogReading ReadInstallLog(std::string_view log);
// A file that may be an installation log: empty (nothing was recorded in it yet), or beginning
// with a BEGIN record or a part of one.
bool IsInstallLog(std::string_view text);

// A text fit to be shown in one line: control characters as blanks, at most `limit`
// characters (the rest as "...").
std::string Showable(std::string_view text, size_t limit = 100);

}  // namespace rigwell::removal
