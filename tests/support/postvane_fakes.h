// Fakes of the mailer's platform interfaces for unit tests.
#pragma once

#include "base/dialogue.h"
#include "base/run_error.h"
#include "settings/settings_store.h"

#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace postvane::testing {

// A store in memory; "protection" reverses the bytes behind a tag, so sealed data is not plain.
class FakeSettingsBackend : public SettingsBackend {
public:
    std::map<std::pair<std::string, std::string>, std::string> values;
    bool protectionWorks = true;
    // Keys the store refuses to write, each with the system's reason.
    std::map<std::string, std::string> refused;

    std::optional<std::string> Get(const std::string& section, const std::string& key) override {
        auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Put(const std::string& section, const std::string& key, const std::string& value) override {
        if (auto it = refused.find(key); it != refused.end()) throw RunError(5, it->second);
        values[{section, key}] = value;
    }
    void Remove(const std::string& section, const std::string& key) override { values.erase({section, key}); }
    std::optional<std::string> Protect(const std::string& plain) override {
        if (!protectionWorks) return std::nullopt;
        return "P!" + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<std::string> Unprotect(const std::string& sealed) override {
        if (!protectionWorks || sealed.rfind("P!", 0) != 0) return std::nullopt;
        return std::string(sealed.rbegin(), sealed.rend() - 2);
    }
};

// Answers message boxes and prompts from a script and records every one shown.
class FakeDialogue : public Dialogue {
public:
    struct Shown {
        std::string text;
        std::string title;
        unsigned style;  // prompts are recorded with style ~0u
        bool operator==(const Shown&) const = default;
    };
    static constexpr unsigned kPrompt = ~0u;

    std::vector<Shown> shown;
    std::deque<int> answers;                         // for messages; OK when empty
    std::deque<std::optional<std::string>> replies;  // for prompts; cancelled when empty

    int Message(const std::string& text, const std::string& title, unsigned style) override {
        shown.push_back({text, title, style});
        if (answers.empty()) return kAnswerOk;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> Prompt(const std::string& text, const std::string& title) override {
        shown.push_back({text, title, kPrompt});
        if (replies.empty()) return std::nullopt;
        auto r = replies.front();
        replies.pop_front();
        return r;
    }
};

// Upper case of the letters A to Z only, in place of the system's ANSI conversion.
inline std::string AsciiUpperCase(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

}  // namespace postvane::testing
