// RWPACK's description of a package: an INI-like text of sections and "key = value" lines
// (";" begins a comment line). Every line it keeps knows its number, so that a message can
// name the file and the line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell::pack {

// A fault in the input: the file, the line (0 when none), and what is wrong.
class PackError : public std::runtime_error {
public:
    PackError(std::string file, int line, const std::string& what);
    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    // "file(line): what", or "file: what".
    std::string Text() const;

private:
    std::string file_;
    int line_;
};

// One line of [Files]: a pattern of the source folder and where its files go.
struct FileRule {
    int line = 0;
    std::string pattern;  // a name, or * and ? in its last part; a folder part may come first
    std::string destDir;  // as the file line's destination directory field
    std::string registration;
    std::string as;  // another destination name, for a pattern that names one file
    bool shared = false;
    bool system = false;
    bool noSplit = false;
};

// One line of [Remote]: the remote details of a "$(REMOTE)" file, by its destination name.
struct RemoteRule {
    int line = 0;
    std::string name;
    std::string address;
    std::string protocol;
    int level = 0;
};

struct ProtocolRule {
    int line = 0;
    std::string sequence;
    std::string friendlyName;
};

struct Description {
    std::string file;  // as given, for messages
    std::string title;
    std::string publisher;  // "" when not given
    std::string appExe;
    int appExeLine = 0;
    std::string defaultDir;
    std::string appPath;
    bool forceDefaultDir = false;
    int64_t diskSize = 0;  // 0: one folder, no disks
    int64_t diskUnit = 512;
    int diskSizeLine = 0;
    std::vector<ProtocolRule> protocols;
    std::vector<FileRule> files;
    std::vector<RemoteRule> remotes;
};

// Reads a description; a fault is a PackError naming `file` and the line.
Description ParseDescription(std::string_view text, const std::string& file);

// Why a destination directory field cannot be used ("" when it can): a macro Rigwell does not
// know, a character a path cannot hold, a part that cannot be a directory name, a network path.
std::string DirectoryProblem(const std::string& dir);

// A name matches a pattern of * (any run of characters) and ? (one character), ignoring case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace rigwell::pack
