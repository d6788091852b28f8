#include "base/switches.h"

#include "base/exit_codes.h"
#include "base/paths.h"
#include "base/text.h"

#include <vector>

namespace rigwell {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Blank-separated words, double quotes removed (a quoted part may hold blanks); false when a
// quote is not closed.
bool Words(std::string_view text, std::vector<std::string>& words) {
    size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) return true;
        std::string word;
        if (!TakeUnquotedWord(text, i, word)) return false;
        words.push_back(word);
    }
}

// The value of "/name=value" when the word is that switch (name compared without regard to
// case), or nothing.
bool ValueOf(const std::string& word, std::string_view name, std::string& value) {
    if (word.size() < name.size() + 2 || word[0] != '/' || word[name.size() + 1] != '=' ||
        !EqualNoCase(std::string_view(word).substr(1, name.size()), name))
        return false;
    value = word.substr(name.size() + 2);
    return true;
}

// The presence and usage switches among words that are wrong elsewhere.
void TakeAnyway(const std::vector<std::string>& words, RunSwitches& switches) {
    for (const std::string& word : words) {
        if (EqualNoCase(word, "/quiet")) switches.presence = Presence::Quiet;
        if (EqualNoCase(word, "/passive") && switches.presence == Presence::Interactive)
            switches.presence = Presence::Passive;
        if (word == "/?") switches.usage = true;
    }
}

}  // namespace

bool TakeUnquotedWord(std::string_view text, size_t& i, std::string& word) {
    bool quoted = false;
    for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else
            word += text[i];
    }
    return !quoted;
}

RunSwitches ParseSwitches(std::string_view text) {
    RunSwitches switches;
    std::vector<std::string> words;
    if (!Words(text, words)) {
        switches.fault = "a double quote is not closed";
        // What the words up to the open quote ask for still counts.
        words.clear();
        Words(text.substr(0, text.rfind('"')), words);
        TakeAnyway(words, switches);
        return switches;
    }
    bool presenceGiven = false;
    auto fail = [&](const std::string& fault) {
        if (switches.fault.empty()) switches.fault = fault;
    };
    for (const std::string& word : words) {
        std::string value;
        if (EqualNoCase(word, "/quiet") || EqualNoCase(word, "/passive")) {
            if (presenceGiven) fail("only one of /quiet and /passive may be given, and once");
            presenceGiven = true;
            switches.presence = EqualNoCase(word, "/quiet") ? Presence::Quiet : Presence::Passive;
        } else if (word == "/?") {
            switches.usage = true;
        } else if (ValueOf(word, "dir", value) || EqualNoCase(word, "/dir")) {
            if (!switches.dir.empty()) fail("/dir= is given twice");
            if (value.empty()) fail("/dir= names no directory");
            switches.dir = value;
        } else if (ValueOf(word, "log", value) || EqualNoCase(word, "/log")) {
            if (!switches.log.empty()) fail("/log= is given twice");
            if (value.empty()) fail("/log= names no file");
            switches.log = value;
        } else if (word.empty() || word[0] != '/') {
            fail("\"" + word + "\" is not a switch");
        } else {
            fail("there is no switch " + word);
        }
    }
    if (!switches.fault.empty()) TakeAnyway(words, switches);
    return switches;
}

RunSwitches RigwellSwitches(const std::string& arguments) {
    std::string rest = arguments;
    bool failed = false;
    for (int i = 0; i < 3 && !failed; ++i) NextCommandToken(rest, failed);
    if (!failed) return ParseSwitches(rest);
    RunSwitches switches;
    switches.fault = "the source directory, the installation log and the removal utility do not come first";
    std::vector<std::string> words;
    Words(arguments, words);
    TakeAnyway(words, switches);
    return switches;
}

std::string SwitchText(const RunSwitches& switches) {
    std::string text;
    auto add = [&](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    if (switches.presence == Presence::Quiet) add("/quiet");
    if (switches.presence == Presence::Passive) add("/passive");
    if (!switches.dir.empty()) add("/dir=\"" + switches.dir + "\"");
    if (!switches.log.empty()) add("/log=\"" + switches.log + "\"");
    return text;
}

std::string SetupUsageText() {
    std::string text =
        "SETUP.EXE [package folder] [switches]\n"
        "Rigwell.exe <source directory> <installation log> <removal utility> [switches]\n"
        "\n"
        "/quiet\tno window and no box: every question gets its unattended answer\n"
        "/passive\tthe progress windows only; no question is asked (the answers of /quiet)\n"
        "/dir=PATH\tthe destination directory, a full path with its drive\n"
        "/log=FILE\ta diagnostic log: each step, each message and its answer, each failure\n"
        "/?\tthis text\n"
        "\n"
        "Exit codes:\n";
    return text + ExitCodeLines(kSetupExitCodes);
}

}  // namespace rigwell
