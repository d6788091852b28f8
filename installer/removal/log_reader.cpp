#include "removal/log_reader.h"

#include "base/undo_notes.h"

#include <algorithm>
#include <optional>

namespace rigwell::removal {

namespace {

// Lower-case digits give -1 as well, so "%0a" counts as a broken escape while "%0A" is a line
// feed.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// One field with its escapes undone; nothing when an escape is broken.
std::optional<std::string> Decode(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // The length is checked before each digit is read, so a "%" at the very end, or "%4", is
        // found broken without reading past the field.
        int high = i + 1 < field.size() ? HexDigit(field[i + 1]) : -1;
        int low = i + 2 < field.size() ? HexDigit(field[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // With the loop's own step this passes the whole escape, and the decoded character is not
        // looked at again: "%2541" gives "%41" and not "A".
        i += 2;
    }
    return out;
}

struct Record {
    std::string tag;
    std::vector<std::string> fields;
};

// The number of fields each tag has; ERROR and WARNING have 2, or 5 inside an action.
bool FieldsFit(const Record& r) {
    // Apply indexes the fields without checking, so a count allowed here must cover each index it
    // uses for that tag.
    size_t n = r.fields.size();
    if (r.tag == "BEGIN" || r.tag == "NOTE") return n == 1;
    if (r.tag == "ACTION" || r.tag == "COMMIT" || r.tag == "ABORT") return n == 2;
    if (r.tag == "ACTIONNOTE") return n == 3;
    if (r.tag == "ERROR" || r.tag == "WARNING") return n == 2 || n == 5;
    if (r.tag == "END") return n == 0;
    return false;
}

// Asked before FieldsFit, which also refuses an unknown tag; otherwise such a line would be
// reported as having the wrong number of fields.
bool KnownTag(const std::string& tag) {
    static const char* const tags[] = {"BEGIN", "ACTION", "ACTIONNOTE", "COMMIT", "ABORT",
                                       "NOTE",  "ERROR",  "WARNING",    "END"};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

class Reader {
public:
    LogReading Read(std::string_view log) {
        size_t number = 0;
        size_t start = 0;
        while (start < log.size()) {
            ++number;
            size_t end = log.find("\r\n", start);
            if (end == std::string_view::npos) {
                Damaged(number, Damage::TruncatedLine, log.substr(start));
                break;
            }
            Line(number, log.substr(start, end - start));
            start = end + 2;
        }
        if (open_) NotCompleted();
        reading_.lines = number;
        std::stable_sort(reading_.problems.begin(), reading_.problems.end(),
                         [](const LogProblem& a, const LogProblem& b) { return a.line < b.line; });
        return std::move(reading_);
    }

private:
    void Line(size_t number, std::string_view line) {
        if (line.empty()) return;  // holds nothing to undo or to doubt
        // A CR or LF that is not part of a pair ends no line, so it is caught here. The cast keeps
        // bytes from 0x80 up from being negative and passing for control characters.
        if (std::any_of(line.begin(), line.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < 0x20 && ch != '\t'; })) {
            Damaged(number, Damage::BadCharacter, line);
            return;
        }
        Record record;
        size_t tab = line.find('\t');
        record.tag = std::string(line.substr(0, tab));
        // Fields are split before they are decoded, so an escaped tab ("%09") stays inside its
        // field. A tab at the end of the line adds one empty field.
        while (tab != std::string_view::npos) {
            size_t next = line.find('\t', tab + 1);
            std::optional<std::string> field =
                Decode(line.substr(tab + 1, next == std::string_view::npos ? std::string_view::npos : next - tab - 1));
            if (!field) {
                Damaged(number, Damage::BadEscape, line);
                return;
            }
            record.fields.push_back(std::move(*field));
            tab = next;
        }
        if (!KnownTag(record.tag)) {
            Damaged(number, Damage::UnknownTag, line);
            return;
        }
        if (!FieldsFit(record)) {
            Damaged(number, Damage::WrongFields, line);
            return;
        }
        Apply(number, line, record);
    }

    void Apply(size_t number, std::string_view line, const Record& r) {
        if (r.tag == "BEGIN") {
            if (open_) NotCompleted();
            inStretch_ = true;
            writeAhead_ = false;
            return;
        }
        if (!inStretch_) {
            Damaged(number, Damage::OutsideStretch, line);
            return;
        }
        if (r.tag == "END") {
            if (open_) NotCompleted();
            inStretch_ = false;
        } else if (r.tag == "ACTION") {
            if (open_) NotCompleted();
            open_ = LoggedAction{number, r.fields[0], r.fields[1], {}, ActionEnd::Open, writeAhead_};
            lines_ = {number};
            tainted_ = false;
        } else if (r.tag == "ACTIONNOTE" || r.tag == "COMMIT" || r.tag == "ABORT") {
            const bool note = r.tag == "ACTIONNOTE";
            const std::string& key = r.fields[note ? 1 : 0];
            const std::string& data = r.fields[note ? 2 : 1];
            if (!open_) {
                Damaged(number, Damage::NoOpenAction, line);
            } else if (open_->key != key || open_->data != data) {
                Damaged(number, Damage::OtherAction, line);
            } else if (note) {
                open_->notes.push_back(r.fields[0]);
                lines_.push_back(number);
            } else {
                lines_.push_back(number);
                // An aborted action did not happen; where its stretch records each change before
                // it is made, its notes say what it had changed before it gave up.
                if (r.tag == "COMMIT" || open_->writeAhead) End(r.tag == "COMMIT" ? ActionEnd::Committed : ActionEnd::Aborted);
                open_.reset();
            }
        } else if (r.tag == "NOTE" && r.fields[0] == kWriteAheadNote) {
            writeAhead_ = reading_.writeAhead = true;
        } else if (r.tag == "NOTE" && r.fields[0] == kRunCompleteNote) {
            reading_.complete = true;
        } else if (open_ && r.tag != "NOTE") {
            lines_.push_back(number);
        }
        // NOTE, ERROR and WARNING change nothing on the machine.
    }

    // Lists the open action as ended so, unless a damaged line inside it keeps it from being undone.
    void End(ActionEnd end) {
        if (tainted_) {
            Problem(open_->line, Damage::DamagedInside, open_->key + " " + open_->data);
            return;
        }
        open_->end = end;
        reading_.recordLines[open_->line] = lines_;
        reading_.actions.push_back(*open_);
    }

    void Damaged(size_t number, Damage damage, std::string_view line) {
        Problem(number, damage, line);
        // What the line said about the open action is lost, so the action is not undone.
        tainted_ = true;
    }

    // An action that neither COMMIT nor ABORT ended: its notes say how far it got, where its
    // stretch records each change before it is made.
    void NotCompleted() {
        if (open_->writeAhead)
            End(ActionEnd::Open);
        else
            Problem(open_->line, Damage::NotCompleted, open_->key + " " + open_->data);
        open_.reset();
    }

    void Problem(size_t number, Damage damage, std::string_view text) {
        reading_.problems.push_back({number, damage, Showable(text)});
    }

    LogReading reading_;
    bool inStretch_ = false;
    bool writeAhead_ = false;
    std::optional<LoggedAction> open_;
    std::vector<size_t> lines_;  // of the open action's records
    bool tainted_ = false;
};

}  // namespace

LogReading ReadInstallLog(std::string_view log) { return Reader().Read(log); }

bool IsInstallLog(std::string_view text) {
    constexpr std::string_view kBegin = "BEGIN\t";
    size_t n = std::min(text.size(), kBegin.size());
    return text.substr(0, n) == kBegin.substr(0, n);
}

std::string Showable(std::string_view text, size_t limit) {
    std::string out;
    for (char ch : text) {
        // Tested before a character is added, so a text of exactly the limit stays whole. One more
        // character brings the dots, and the result is then three longer than the limit.
        if (out.size() == limit) {
            out += "...";
            break;
        }
        out += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
    }
    return out;
}

}  // namespace rigwell::removal
