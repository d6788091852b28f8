// A picture of the machine as a program under test sees it, to prove that a removal leaves it
// as it was: every directory and file of drive C: with its size, a hash of its content, its
// date and its attributes, and every key and value of the registry, except what Wine changes
// by itself.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace e2e {

struct PrefixSnapshot {
    struct File {
        uint64_t size = 0;
        uint64_t hash = 0;
        uint64_t written = 0;  // the time of the last change, as the system keeps it
        uint32_t attributes = 0;
        bool operator==(const File&) const = default;
    };
    // Paths and key names in upper case, as the system compares them.
    std::set<std::string> directories;
    std::map<std::string, File> files;
    std::set<std::string> keys;
    std::map<std::string, std::string> values;  // "KEY\[NAME]" and the type with the data
};

// What a comparison leaves out besides Wine's own changes: paths and keys that begin with
// one of these (without regard to case).
struct SnapshotIgnore {
    std::vector<std::string> paths;
    std::vector<std::string> keys;
};

PrefixSnapshot TakeSnapshot();
// One line for each difference ("+ file C:\X (3 bytes, 2020-06-01 10:00:00)", "- key HKEY_...",
// "~ value ..."), nothing when the two agree.
std::vector<std::string> SnapshotDifferences(const PrefixSnapshot& before, const PrefixSnapshot& after,
                                             const SnapshotIgnore& ignore = {});
// The differences as one text for a failed test.
std::string Listed(const std::vector<std::string>& differences);

}  // namespace e2e
