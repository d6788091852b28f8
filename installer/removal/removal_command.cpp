#include "removal/removal_command.h"

#include "base/switches.h"
#include "base/text.h"

#include <vector>

namespace rigwell::removal {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The option a word names ('n', 'e', 'f' or 'w'), or 0.
char OptionOf(const std::string& word) {
    if (word.size() != 2 || word[0] != '-') return 0;
    // Setting this bit lowers a letter, so 'N' (0x4E) becomes 'n' (0x6E) and -N works like -n.
    char letter = static_cast<char>(word[1] | 0x20);
    return std::string_view("nefw").find(letter) == std::string_view::npos ? 0 : letter;
}

std::optional<uint32_t> Number(const std::string& word) {
    // Ten digits hold the largest 32-bit number and cannot overflow the 64-bit sum. 4294967295
    // passes; 4294967296 is refused below.
    if (word.empty() || word.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Blank-separated words; a word in double quotes may hold blanks. Nothing when a quote is
// not closed or stands inside a word, but for a switch: it begins with "/" and may quote its
// value (/log="C:\My Logs\r.log").
struct Word {
    std::string text;
    bool quoted;
    bool IsSwitch() const { return !quoted && !text.empty() && text[0] == '/'; }
};

std::optional<std::vector<Word>> Words(std::string_view text) {
    std::vector<Word> words;
    size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) return words;
        if (text[i] == '/') {
            std::string word;
            if (!TakeUnquotedWord(text, i, word)) return std::nullopt;
            words.push_back({word, false});
        } else if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            if (close + 1 < text.size() && !IsBlank(text[close + 1])) return std::nullopt;
            words.push_back({std::string(text.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            size_t end = i;
            while (end < text.size() && !IsBlank(text[end])) {
                if (text[end] == '"') return std::nullopt;
                ++end;
            }
            words.push_back({std::string(text.substr(i, end - i)), false});
            i = end;
        }
    }
}

}  // namespace

std::optional<RemovalCommand> ParseRemovalCommand(std::string_view arguments) {
    auto words = Words(arguments);
    if (!words) return std::nullopt;
    RemovalCommand command;
    for (const Word& word : *words)
        if (word.IsSwitch() && word.text == "/?") {
            command.usage = true;
            return command;
        }
    bool seen[4] = {};  // n, e, f, w
    for (size_t i = 0; i < words->size(); ++i) {
        const Word& word = (*words)[i];
        if (word.IsSwitch()) {
            if (EqualNoCase(word.text, "/quiet") && !command.quiet) {
                command.quiet = true;
            } else if (word.text.size() > 5 && EqualNoCase(word.text.substr(0, 5), "/log=") &&
                       command.diagnosticLog.empty()) {
                command.diagnosticLog = word.text.substr(5);
            } else {
                return std::nullopt;
            }
            continue;
        }
        char option = word.quoted ? 0 : OptionOf(word.text);
        if (!option) return std::nullopt;
        bool& once = seen[std::string_view("nefw").find(option)];
        if (once) return std::nullopt;
        once = true;
        if (option == 'f') continue;
        // The other options take the next word.
        if (++i == words->size()) return std::nullopt;
        const Word& value = (*words)[i];
        if ((!value.quoted && OptionOf(value.text)) || value.IsSwitch()) return std::nullopt;
        if (option == 'n') {
            if (value.text.empty()) return std::nullopt;
            command.log = value.text;
        } else if (option == 'e') {
            if (value.text != "1" && value.text != "2" && value.text != "3") return std::nullopt;
            command.mode = static_cast<int16_t>(value.text[0] - '0');
        } else {
            command.waitFor = Number(value.text);
            if (!command.waitFor) return std::nullopt;
        }
    }
    // A log is needed; a failed installation is named with both -e and -f.
    if (!seen[0] || seen[1] != seen[2]) return std::nullopt;
    return command;
}

bool NamesQuiet(std::string_view arguments) {
    for (size_t i = 0; i < arguments.size();) {
        while (i < arguments.size() && IsBlank(arguments[i])) ++i;
        size_t end = i;
        while (end < arguments.size() && !IsBlank(arguments[end])) ++end;
        if (EqualNoCase(arguments.substr(i, end - i), "/quiet")) return true;
        i = end;
    }
    return false;
}

std::optional<RemovalCommand> ParseRemovalCommandLine(std::string_view commandLine) {
    size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i == commandLine.size()) return std::nullopt;
    size_t end;
    if (commandLine[i] == '"') {
        end = commandLine.find('"', i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        ++end;
    } else {
        end = i;
        while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
    }
    // For "C:\Rw\Un.exe" -n C:\A.LOG the rest is -n C:\A.LOG. A program name alone leaves an empty
    // text, which is refused because -n is missing.
    return ParseRemovalCommand(commandLine.substr(end));
}

}  // namespace rigwell::removal
