#include "pack/description.h"

#include "base/text.h"
#include "files/target_names.h"

#include <cctype>
#include <cstring>
#include <optional>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::pack {

PackError::PackError(std::string file, int line, const std::string& what)
    : std::runtime_error(what), file_(std::move(file)), line_(line) {}

std::string PackError::Text() const {
    return file_ + (line_ > 0 ? "(" + std::to_string(line_) + ")" : "") + ": " + what();
}

namespace {

std::string Trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(start, end - start + 1));
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        size_t comma = text.find(',', from);
        fields.push_back(Trim(std::string_view(text).substr(from, comma == std::string::npos ? comma : comma - from)));
        if (comma == std::string::npos) return fields;
        from = comma + 1;
    }
}

const char* const kMacros[] = {"$(AppPath)",     "$(WinPath)",     "$(WinSysPath)",     "$(WinSysPathSysFile)",
                               "$(ProgramFiles)", "$(CommonFiles)", "$(CommonFilesSys)", "$(MSDAOPath)"};

// A byte count: digits, and K or M for 1024 or 1048576 of them.
std::optional<int64_t> ByteCount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > (int64_t{1} << 40)) return std::nullopt;
    }
    if (i == 0) return std::nullopt;
    std::string unit = Trim(std::string_view(text).substr(i));
    if (unit.empty()) return value;
    if (EqualNoCase(unit, "K")) return value * 1024;
    if (EqualNoCase(unit, "M")) return value * 1024 * 1024;
    return std::nullopt;
}

class Reader {
public:
    Reader(std::string file) { d_.file = std::move(file); }

    Description Read(std::string_view text) {
        int number = 0;
        for (const std::string& raw : SplitLines(text)) {
            line_ = ++number;
            std::string line = Trim(raw);
            if (line.empty() || line[0] == ';' || line[0] == '#') continue;
            if (line[0] == '[') {
                Section(line);
                continue;
            }
            size_t equals = line.find('=');
            if (equals == std::string::npos) Fail("a line of a section is \"key = value\"");
            if (section_.empty()) Fail("the line comes before any section");
            std::string key = Trim(std::string_view(line).substr(0, equals));
            std::string value = Trim(std::string_view(line).substr(equals + 1));
            if (key.empty()) Fail("the line has no key before its \"=\"");
            if (section_ == "Setup") SetupKey(key, value);
            if (section_ == "Files") FileLine(key, value);
            if (section_ == "Remote") RemoteLine(key, value);
            if (section_ == "Protocols") ProtocolLine(key, value);
        }
        line_ = 0;
        if (d_.title.empty()) Fail("the description has no Title in [Setup]");
        if (d_.files.empty()) Fail("the description lists no files in [Files]");
        return d_;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw PackError(d_.file, line_, what); }

    void Section(const std::string& line) {
        if (line.back() != ']') Fail("a section's name ends with \"]\"");
        std::string name = Trim(std::string_view(line).substr(1, line.size() - 2));
        for (const char* known : {"Setup", "Files", "Remote", "Protocols"})
            if (EqualNoCase(name, known)) {
                section_ = known;
                for (const std::string& seen : sections_)
                    if (seen == section_) Fail("the section [" + section_ + "] comes twice");
                sections_.push_back(section_);
                return;
            }
        Fail("RWPACK knows no section [" + name + "]; it knows [Setup], [Files], [Remote] and [Protocols]");
    }

    void SetupKey(const std::string& key, const std::string& value) {
        static const char* const kKeys[] = {"Title",          "Publisher", "AppExe",  "DefaultDir",
                                            "AppPath",        "ForceUseDefDir", "DiskSize", "DiskUnit"};
        const char* known = nullptr;
        for (const char* k : kKeys)
            if (EqualNoCase(key, k)) known = k;
        if (!known)
            Fail("RWPACK knows no key \"" + key +
                 "\" in [Setup]; it knows Title, Publisher, AppExe, DefaultDir, AppPath, ForceUseDefDir, DiskSize "
                 "and DiskUnit");
        for (const std::string& seen : setupKeys_)
            if (seen == known) Fail("the key " + seen + " comes twice");
        setupKeys_.push_back(known);
        if (value.size() > 254) Fail(std::string(known) + " is longer than the 254 characters Rigwell reads");
        std::string k = known;
        if (k == "Title") {
            if (value.empty()) Fail("the Title is empty");
            d_.title = value;
        } else if (k == "Publisher") {
            d_.publisher = value;
        } else if (k == "AppExe") {
            if (std::string why = TargetNameProblem(value); !why.empty())
                Fail("AppExe \"" + value + "\" cannot be a file name: " + why);
            d_.appExe = value;
            d_.appExeLine = line_;
        } else if (k == "DefaultDir") {
            if (std::string why = DirectoryProblem(value); !why.empty()) Fail("DefaultDir " + why);
            if (FindNoCase(value, "$(AppPath)") == 0) Fail("DefaultDir cannot begin with $(AppPath), which it sets");
            d_.defaultDir = value;
        } else if (k == "AppPath") {
            d_.appPath = value;
        } else if (k == "ForceUseDefDir") {
            if (value != "0" && value != "1") Fail("ForceUseDefDir is 0 or 1");
            d_.forceDefaultDir = value == "1";
        } else {
            auto bytes = ByteCount(value);
            if (!bytes || *bytes <= 0) Fail(k + " is a number of bytes, with K or M after it for KiB or MiB");
            if (k == "DiskSize") {
                d_.diskSize = *bytes;
                d_.diskSizeLine = line_;
            } else {
                d_.diskUnit = *bytes;
            }
        }
    }

    void FileLine(const std::string& pattern, const std::string& value) {
        FileRule rule;
        rule.line = line_;
        rule.pattern = pattern;
        std::vector<std::string> fields = SplitAtCommas(value);
        rule.destDir = fields[0];
        if (rule.destDir.empty()) Fail("the files of \"" + pattern + "\" have no destination directory");
        if (std::string why = DirectoryProblem(rule.destDir); !why.empty()) Fail("the destination " + why);
        for (size_t i = 1; i < fields.size(); ++i) {
            const std::string& f = fields[i];
            size_t equals = f.find('=');
            std::string word = Trim(std::string_view(f).substr(0, equals));
            std::string given = equals == std::string::npos ? "" : Trim(std::string_view(f).substr(equals + 1));
            if (EqualNoCase(word, "shared") && equals == std::string::npos) {
                rule.shared = true;
            } else if (EqualNoCase(word, "system") && equals == std::string::npos) {
                rule.system = true;
            } else if (EqualNoCase(word, "nosplit") && equals == std::string::npos) {
                rule.noSplit = true;
            } else if (EqualNoCase(word, "register") && !given.empty()) {
                rule.registration = given;
            } else if (EqualNoCase(word, "as") && !given.empty()) {
                if (std::string why = TargetNameProblem(given); !why.empty())
                    Fail("\"" + given + "\" cannot be a file name on the target: " + why);
                rule.as = given;
            } else {
                Fail("\"" + f + "\" is not a file option; the options are shared, system, nosplit, register=... and as=...");
            }
        }
        bool sysFile = FindNoCase(rule.destDir, "$(WinSysPathSysFile)") != std::string::npos;
        if (rule.system && !sysFile) {
            if (FindNoCase(rule.destDir, "$(WinSysPath)") != 0) Fail("a system file goes into $(WinSysPath)");
            rule.destDir = "$(WinSysPathSysFile)" + rule.destDir.substr(std::strlen("$(WinSysPath)"));
        }
        rule.system = rule.system || sysFile;
        if (rule.shared && rule.system) Fail("a system file cannot be shared too");
        const std::string& r = rule.registration;
        if (!r.empty() && r.rfind("$(", 0) == 0 && !EqualNoCase(r, "$(DLLSELFREGISTER)") &&
            !EqualNoCase(r, "$(EXESELFREGISTER)") && !EqualNoCase(r, "$(REMOTE)"))
            Fail("register=" + r + " is none of $(DLLSELFREGISTER), $(EXESELFREGISTER), $(REMOTE) or a file name");
        if (!rule.as.empty() && pattern.find_first_of("*?") != std::string::npos)
            Fail("as= gives one file another name; \"" + pattern + "\" can match several");
        d_.files.push_back(rule);
    }

    void RemoteLine(const std::string& name, const std::string& value) {
        std::vector<std::string> fields = SplitAtCommas(value);
        if (fields.size() != 3) Fail("a remote line is \"name = network address, protocol sequence, level\"");
        const std::string& level = fields[2];
        if (level.size() != 1 || level[0] < '0' || level[0] > '6') Fail("the authentication level is one digit, 0 to 6");
        for (const RemoteRule& seen : d_.remotes)
            if (EqualNoCase(seen.name, name)) Fail("the remote details of " + name + " come twice");
        d_.remotes.push_back({line_, name, fields[0], fields[1], level[0] - '0'});
    }

    void ProtocolLine(const std::string& sequence, const std::string& name) {
        if (sequence.find(',') != std::string::npos) Fail("a protocol sequence cannot hold a comma");
        if (name.empty()) Fail("the protocol " + sequence + " has no name to show");
        d_.protocols.push_back({line_, sequence, name});
    }

    Description d_;
    int line_ = 0;
    std::string section_;
    std::vector<std::string> sections_;
    std::vector<std::string> setupKeys_;
};

}  // namespace

Description ParseDescription(std::string_view text, const std::string& file) { return Reader(file).Read(text); }

std::string DirectoryProblem(const std::string& dir) {
    std::string rest = dir;
    if (dir.rfind("$(", 0) == 0) {
        size_t close = dir.find(')');
        std::string macro = dir.substr(0, close == std::string::npos ? close : close + 1);
        bool known = false;
        for (const char* m : kMacros) known = known || EqualNoCase(macro, m);
        if (!known) return "\"" + dir + "\" begins with " + macro + ", which is no macro Rigwell knows";
        rest = dir.substr(macro.size());
    } else if (dir.size() >= 2 && dir[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(dir[0]))) return "\"" + dir + "\" has no drive letter before its \":\"";
        rest = dir.substr(2);
    } else if (dir.rfind("\\\\", 0) == 0 || dir.rfind("//", 0) == 0) {
        return "\"" + dir + "\" is a network path, which Rigwell does not install to";
    }
    if (dir.find(',') != std::string::npos) return "\"" + dir + "\" holds a comma, which ends a field of the file line";
    // Each folder between the backslashes must be a name the target can hold.
    for (size_t from = 0; from <= rest.size();) {
        size_t slash = rest.find('\\', from);
        std::string part = rest.substr(from, slash == std::string::npos ? slash : slash - from);
        if (!part.empty() && part != "." && part != "..")
            if (std::string why = TargetNameProblem(part); !why.empty())
                return "\"" + dir + "\" holds the folder \"" + part + "\", which cannot be one: " + why;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return "";
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") pattern = "*";  // every file, with an extension or without, as the system has it
    // The last star's place, to go back to when a later part does not match.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace rigwell::pack
