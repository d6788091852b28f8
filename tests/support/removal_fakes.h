// Fakes of the removal utility's ports: a machine of files, directories and registry keys
// that records every change in a journal, Program Manager's link, and the windows.
#pragma once

#include "removal/removal_ports.h"
#include "rigwell_fakes.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rigwell::testing {

using removal::Outcome;
using removal::Result;

class FakeMachine : public removal::RemovalSystem {
public:
    std::map<std::string, std::string, NoCase> files;  // path and content
    PathSet dirs;                                      // without a trailing "\"
    PathSet inUse;                                     // always in use
    PathSet inUseOnce;                                 // in use at the first try only
    PathSet denied;
    std::map<std::string, std::string, NoCase> longPaths;  // short path and its long form
    std::string programs = "C:\\Users\\U\\Start Menu\\Programs";
    // Keys (by full path) and their values; a key's parents need not be listed.
    std::map<std::string, std::map<std::string, Value, NoCase>, NoCase> keys;
    std::map<std::string, int, NoCase> unregisterResults;  // libraries whose DllUnregisterServer fails
    std::map<std::string, Run, NoCase> runResults;         // command lines that do not end normally
    bool processEnds = true;
    std::vector<std::string> journal;  // every change and every wait, in order
    uint32_t now = 0;                  // the clock
    uint32_t fileMs = 0;               // how far it moves while a file is deleted

    // A file, with the directories above it.
    void AddFile(const std::string& path, const std::string& content = "x") {
        files[path] = content;
        AddParents(path);
    }
    void AddDir(const std::string& path) {
        dirs.insert(path);
        AddParents(path);
    }
    void SetString(const std::string& key, const std::string& name, const std::string& text) {
        // The NUL is part of the data, as the system stores text: "ab" becomes three bytes, and
        // QueryValue hands back all three.
        keys[key][name] = {1, text + std::string(1, '\0')};
    }
    void SetDword(const std::string& key, const std::string& name, uint32_t n) {
        // Stores the four bytes in the machine's own order, which Dword copies back the same way.
        // The key is created if it is not there yet.
        keys[key][name] = {4, std::string(reinterpret_cast<const char*>(&n), 4)};
    }
    std::optional<uint32_t> Dword(const std::string& key, const std::string& name) const {
        auto k = keys.find(key);
        if (k == keys.end()) return std::nullopt;
        auto v = k->second.find(name);
        // A value of another type or length counts as absent, so the copy below always has exactly
        // four bytes to read.
        if (v == k->second.end() || v->second.type != 4 || v->second.data.size() != 4) return std::nullopt;
        uint32_t n;
        std::memcpy(&n, v->second.data.data(), 4);
        return n;
    }
    bool HasValue(const std::string& key, const std::string& name) const {
        auto k = keys.find(key);
        return k != keys.end() && k->second.count(name);
    }
    bool HasFile(const std::string& path) const { return files.count(path) > 0; }
    bool HasDir(const std::string& path) const { return dirs.count(path) > 0; }

    bool ReadFile(const std::string& path, std::string& bytes, std::string& error) override {
        auto f = files.find(path);
        if (f == files.end()) {
            error = "The system cannot find the file specified.";
            return false;
        }
        bytes = f->second;
        return true;
    }
    Result RemoveFile(const std::string& path) override {
        now += fileMs;
        if (inUse.count(path) || inUseOnce.erase(path)) return {Outcome::InUse, ""};
        if (denied.count(path)) return {Outcome::Denied, ""};
        if (!files.erase(path)) return {Outcome::Missing, ""};
        journal.push_back("delete " + path);
        return {};
    }
    Result RestoreFile(const std::string& backup, const std::string& path) override {
        auto b = files.find(backup);
        if (b == files.end()) return {Outcome::Missing, ""};
        if (inUse.count(path)) return {Outcome::InUse, ""};
        files[path] = b->second;
        files.erase(backup);
        AddParents(path);
        journal.push_back("restore " + path + " from " + backup);
        return {};
    }
    PathSet unwritable;
    Result RewriteFile(const std::string& path, const std::string& bytes) override {
        if (unwritable.count(path)) return {Outcome::Denied, ""};
        files[path] = bytes;
        journal.push_back("rewrite " + path);
        return {};
    }
    Result RemoveEmptyDirectory(const std::string& path) override {
        if (!dirs.count(path)) return {Outcome::Missing, ""};
        if (!Inside(path).empty()) return {Outcome::NotEmpty, ""};
        dirs.erase(path);
        journal.push_back("rmdir " + path);
        return {};
    }
    Result ListDirectory(const std::string& path, std::vector<std::string>& names) override {
        if (!dirs.count(path)) return {Outcome::Missing, ""};
        names = Inside(path);
        return {};
    }
    std::string LongPath(const std::string& path) override {
        auto l = longPaths.find(path);
        return l == longPaths.end() ? path : l->second;
    }
    std::string ProgramsFolder() override { return programs; }

    std::optional<Value> QueryValue(const std::string& key, const std::string& name) override {
        auto k = keys.find(key);
        if (k == keys.end()) return std::nullopt;
        auto v = k->second.find(name);
        if (v == k->second.end()) return std::nullopt;
        return v->second;
    }
    std::vector<std::string> Subkeys(const std::string& key) override {
        std::set<std::string, NoCase> found;
        for (const auto& [path, values] : keys)
            if (path.size() > key.size() + 1 && NoCaseEqual(path.substr(0, key.size() + 1), key + "\\"))
                found.insert(path.substr(key.size() + 1, path.find('\\', key.size() + 1) - key.size() - 1));
        return {found.begin(), found.end()};
    }
    Result SetNumber(const std::string& key, const std::string& name, uint32_t value) override {
        SetDword(key, name, value);
        journal.push_back("set " + key + " [" + name + "] " + std::to_string(value));
        return {};
    }
    Result SetValue(const std::string& key, const std::string& name, const Value& value) override {
        keys[key][name] = value;
        journal.push_back("set " + key + " [" + name + "] type " + std::to_string(value.type));
        return {};
    }
    Result DeleteValue(const std::string& key, const std::string& name) override {
        auto k = keys.find(key);
        if (k == keys.end() || !k->second.erase(name)) return {Outcome::Missing, ""};
        journal.push_back("delete value " + key + " [" + name + "]");
        return {};
    }
    Result DeleteKey(const std::string& key, bool withValues) override {
        auto k = keys.find(key);
        if (k == keys.end()) return {Outcome::Missing, ""};
        if (!Subkeys(key).empty() || (!withValues && !k->second.empty())) return {Outcome::NotEmpty, ""};
        keys.erase(k);
        journal.push_back("delete key " + key);
        return {};
    }
    int UnregisterLibrary(const std::string& path) override {
        journal.push_back("unregister " + path);
        auto r = unregisterResults.find(path);
        return r == unregisterResults.end() ? 0 : r->second;
    }
    Run RunAndWait(const std::string& commandLine, uint32_t milliseconds, std::string& error) override {
        journal.push_back("run " + commandLine + " (" + std::to_string(milliseconds) + " ms)");
        auto r = runResults.find(commandLine);
        if (r == runResults.end()) return Run::Ended;
        if (r->second == Run::NotStarted) error = "File not found";
        return r->second;
    }
    bool WaitForProcess(uint32_t id, uint32_t milliseconds) override {
        journal.push_back("wait " + std::to_string(id) + " (" + std::to_string(milliseconds) + " ms)");
        return processEnds;
    }
    uint32_t Milliseconds() override { return now; }

private:
    void AddParents(const std::string& path) {
        // The search starts past "C:\", so the drive itself is never added: "C:\A\B\x.txt" adds
        // "C:\A" and "C:\A\B", and "C:\x.txt" adds nothing. The last component is left out, being
        // the file or directory itself.
        for (size_t cut = path.find('\\', 3); cut != std::string::npos; cut = path.find('\\', cut + 1))
            dirs.insert(path.substr(0, cut));
    }
    // The names directly inside a directory.
    std::vector<std::string> Inside(const std::string& dir) const {
        std::set<std::string, NoCase> names;
        auto add = [&](const std::string& path) {
            // Takes the first component below the directory, so "C:\A\B\x.txt" seen from "C:\A"
            // gives "B", which the set merges with the entry for "C:\A\B" itself. `dir` must come
            // without a trailing backslash, or nothing matches.
            if (path.size() > dir.size() + 1 && NoCaseEqual(path.substr(0, dir.size() + 1), dir + "\\"))
                names.insert(path.substr(dir.size() + 1, path.find('\\', dir.size() + 1) - dir.size() - 1));
        };
        for (const auto& [path, content] : files) add(path);
        for (const std::string& path : dirs) add(path);
        return {names.begin(), names.end()};
    }
};

// Program Manager with groups of items, carrying out ShowGroup, DeleteItem and DeleteGroup
// (others refused) and listing a group on request; `lists` false answers no request, as the
// newer shells' Program Manager does. Every call is recorded as FakeDde records it.
class FakeProgramManager : public FakeDde {
public:
    bool lists = true;
    std::map<std::string, std::vector<std::string>, NoCase> groups;

    void LinkExecute(const std::string& command) override {
        FakeDde::LinkExecute(command);
        if (!Carry(command)) throw RunError(285, "Foreign application won't perform DDE method or operation");
    }
    std::string LinkRequest(const std::string& item) override {
        calls.push_back("LinkRequest(" + item + ")");
        auto g = groups.find(item);
        if (!open || !lists || g == groups.end())
            throw RunError(285, "Foreign application won't perform DDE method or operation");
        std::string text = "\"" + g->first + "\",G.GRP," + std::to_string(g->second.size()) + "\r\n";
        for (const std::string& i : g->second) text += "\"" + i + "\",\"C:\\APP.EXE\",,C:\\APP.EXE,0,0,0,0,0\r\n";
        return text;
    }

private:
    bool Carry(const std::string& command) {
        std::string name = Argument(command);
        if (command.rfind("[ShowGroup(", 0) == 0) {
            active_ = name;
            return groups.count(name) > 0;
        }
        if (command.rfind("[DeleteGroup(", 0) == 0) return groups.erase(name) > 0;
        if (command.rfind("[DeleteItem(", 0) == 0 && groups.count(active_)) {
            auto& held = groups[active_];
            auto it = std::find_if(held.begin(), held.end(), [&](const std::string& i) { return NoCaseEqual(i, name); });
            if (it == held.end()) return false;
            held.erase(it);
            return true;
        }
        return false;
    }
    // The first argument of a command, without its quotes.
    static std::string Argument(const std::string& command) {
        size_t open = command.find('(');
        size_t end = command.find_first_of(",)", command[open + 1] == '"' ? command.find('"', open + 2) : open);
        std::string arg = command.substr(open + 1, end - open - 1);
        if (arg.size() >= 2 && arg.front() == '"') arg = arg.substr(1, arg.size() - 2);
        return arg;
    }
    std::string active_;
};

class FakeRemovalScreen : public removal::RemovalScreen {
public:
    std::deque<removal::SharedAnswer> answers;  // No when they run out
    std::vector<std::string> asked;             // the text of each shared-file question
    std::vector<std::string> shown;             // "caption | heading" of each progress window
    std::vector<std::string> painted;           // "done/total item" of each repaint of the bar and item
    std::vector<std::string> showingWhenAsked;  // the last repaint before each question
    // True between ShowProgress and CloseProgress, so a test can tell whether the window was left
    // open.
    bool open = false;

    removal::SharedAnswer AskSharedFile(const std::string& caption, const std::string& text) override {
        asked.push_back(caption + " | " + text);
        showingWhenAsked.push_back(painted.empty() ? "" : painted.back());
        if (answers.empty()) return removal::SharedAnswer::No;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowProgress(const std::string& caption, const std::string& heading) override {
        shown.push_back(caption + " | " + heading);
        open = true;
    }
    void SetProgress(size_t done, size_t total, const std::string& item) override {
        painted.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + item);
    }
    void CloseProgress() override { open = false; }
};

}  // namespace rigwell::testing
