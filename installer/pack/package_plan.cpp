#include "pack/package_plan.h"

#include "base/text.h"
#include "files/target_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <set>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::pack {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) { return UpperCased(a) < UpperCased(b); }

std::string NamePart(const std::string& relative) { return relative.substr(relative.find_last_of('\\') + 1); }

// A name field of a file line: in double quotes when it holds a comma.
std::string NameField(const std::string& name) {
    return name.find(',') == std::string::npos ? name : "\"" + name + "\"";
}

std::string VersionText(const FileFacts& facts) {
    if (!facts.version) return "";
    const auto& v = *facts.version;
    // A part above 32767 reads as no version at all: leave the field out, and Rigwell asks the file.
    for (uint16_t part : v)
        if (part > 32767) return "";
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
}

// Package names unique in the whole package, ignoring case, so that no disk holds a name that
// another disk's file has (a disk prompt looks for the file by its name).
class Names {
public:
    explicit Names(const std::vector<KitFile>& kit) {
        taken_.insert("SETUP.LST");
        for (const KitFile& k : kit) taken_.insert(UpperCased(k.name));
    }
    std::string Take(const std::string& wanted) {
        std::string name = wanted;
        size_t dot = wanted.rfind('.');
        std::string stem = wanted.substr(0, dot), extension = dot == std::string::npos ? "" : wanted.substr(dot);
        for (int n = 2; taken_.count(UpperCased(name)); ++n) name = stem + "~" + std::to_string(n) + extension;
        taken_.insert(UpperCased(name));
        return name;
    }

private:
    std::set<std::string> taken_;
};

struct Layout {
    std::vector<Placed> placed;
    std::vector<std::string> fileLines;
    std::vector<std::string> remoteLines;
    int disks = 1;
};

class Planner {
public:
    Planner(const Description& d, const std::vector<PackFile>& files, const std::vector<KitFile>& kit)
        : d_(d), files_(files), kit_(kit) {}

    Layout Plan(int64_t listReserve) {
        Layout out;
        Names names(kit_);
        disk_ = 1;
        used_ = 0;
        for (const KitFile& k : kit_) {
            out.placed.push_back({1, k.name, "", 0, k.size});
            used_ += Rounded(k.size);
        }
        used_ += Rounded(listReserve);
        if (Disks() && used_ > d_.diskSize)
            throw PackError(d_.file, d_.diskSizeLine,
                            "the setup programs and SETUP.LST take " + std::to_string(used_) +
                                " bytes of the first disk, more than the DiskSize of " + std::to_string(d_.diskSize));
        for (const PackFile& f : files_) {
            const std::string name = names.Take(NamePart(f.relative));
            std::vector<Placed> pieces = Place(f, name);
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (pieces.size() > 1) pieces[i].name = i == 0 ? name : names.Take(name + "." + std::to_string(i + 1));
                const bool last = i + 1 == pieces.size();
                std::string line = std::to_string(pieces[i].disk) + "," + (last ? "" : "S") + "," +
                                   NameField(pieces[i].name) + "," + NameField(f.destName);
                if (i == 0) line += "," + Rest(f);
                AddLine(out, f, line);
                out.placed.push_back(pieces[i]);
            }
            if (EqualNoCase(f.rule->registration, "$(REMOTE)")) {
                const RemoteRule& r = RemoteOf(f);
                std::string value = r.address + "," + r.protocol + "," + std::to_string(r.level);
                std::string key = "Remote" + std::to_string(out.fileLines.size());
                if (value.size() > 254) throw PackError(d_.file, r.line, "the remote line is longer than 254 characters");
                out.remoteLines.push_back(key + "=" + value);
            }
        }
        out.disks = disk_;
        return out;
    }

private:
    bool Disks() const { return d_.diskSize > 0; }
    int64_t Rounded(int64_t size) const {
        int64_t unit = std::max<int64_t>(d_.diskUnit, 1);
        return (size + unit - 1) / unit * unit;
    }

    std::vector<Placed> Place(const PackFile& f, const std::string& name) {
        const int64_t size = f.facts.size;
        if (!Disks()) return {{1, name, f.relative, 0, size}};
        if (Rounded(size) <= d_.diskSize - used_) {
            used_ += Rounded(size);
            return {{disk_, name, f.relative, 0, size}};
        }
        if (f.rule->noSplit) {
            if (Rounded(size) > d_.diskSize)
                throw PackError(d_.file, f.rule->line,
                                f.relative + " is " + std::to_string(size) + " bytes, larger than a disk (DiskSize " +
                                    std::to_string(d_.diskSize) + "), and nosplit says it may not be split");
            ++disk_;
            used_ = Rounded(size);
            return {{disk_, name, f.relative, 0, size}};
        }
        std::vector<Placed> pieces;
        const int64_t unit = std::max<int64_t>(d_.diskUnit, 1);
        for (int64_t offset = 0; offset < size;) {
            int64_t room = (d_.diskSize - used_) / unit * unit;
            if (room <= 0) {
                ++disk_;
                used_ = 0;
                continue;
            }
            int64_t take = std::min(size - offset, room);
            pieces.push_back({disk_, name, f.relative, offset, take});
            used_ += Rounded(take);
            offset += take;
        }
        return pieces;
    }

    // The fields of a full line after the destination name.
    std::string Rest(const PackFile& f) const {
        const FileRule& r = *f.rule;
        std::string line = r.destDir + "," + r.registration + "," + (r.shared ? "$(Shared)" : "") + "," +
                           LineDateText(f.facts) + "," + std::to_string(f.facts.size);
        std::string version = VersionText(f.facts);
        return version.empty() ? line : line + "," + version;
    }

    void AddLine(Layout& out, const PackFile& f, const std::string& value) const {
        std::string key = "File" + std::to_string(out.fileLines.size() + 1);
        if (value.size() > 254)
            throw PackError(d_.file, f.rule->line,
                            "the file line of " + f.relative + " is " + std::to_string(value.size()) +
                                " characters long; Rigwell reads at most 254");
        out.fileLines.push_back(key + "=" + value);
    }

    const RemoteRule& RemoteOf(const PackFile& f) const {
        for (const RemoteRule& r : d_.remotes)
            if (EqualNoCase(r.name, f.destName)) return r;
        throw PackError(d_.file, f.rule->line, f.destName + " registers as $(REMOTE) but has no line in [Remote]");
    }

    const Description& d_;
    const std::vector<PackFile>& files_;
    const std::vector<KitFile>& kit_;
    int disk_ = 1;
    int64_t used_ = 0;
};

std::string ListText(const Description& d, const Layout& layout) {
    std::string text = "[Setup]\r\nTitle=" + d.title + "\r\n";
    if (!d.publisher.empty()) text += "Publisher=" + d.publisher + "\r\n";
    if (!d.appExe.empty()) text += "AppExe=" + d.appExe + "\r\n";
    if (!d.defaultDir.empty()) text += "DefaultDir=" + d.defaultDir + "\r\n";
    if (!d.appPath.empty()) text += "AppPath=" + d.appPath + "\r\n";
    if (d.forceDefaultDir) text += "ForceUseDefDir=1\r\n";
    for (size_t i = 0; i < d.protocols.size(); ++i) {
        std::string value = d.protocols[i].sequence + "," + d.protocols[i].friendlyName;
        if (value.size() > 254) throw PackError(d.file, d.protocols[i].line, "the protocol line is longer than 254 characters");
        text += "Protocol" + std::to_string(i + 1) + "=" + value + "\r\n";
    }
    text += "\r\n[Files]\r\n";
    for (const std::string& line : layout.fileLines) text += line + "\r\n";
    for (const std::string& line : layout.remoteLines) text += line + "\r\n";
    return text;
}

// What the files say of each other: the program, the registrations, the remote details.
void CheckReferences(const Description& d, const std::vector<PackFile>& files) {
    auto installs = [&](const std::string& name, const std::string* dir) {
        for (const PackFile& f : files)
            if (EqualNoCase(f.destName, name) && (!dir || EqualNoCase(f.rule->destDir, *dir))) return true;
        return false;
    };
    if (!d.appExe.empty() && !installs(d.appExe, nullptr))
        throw PackError(d.file, d.appExeLine, "AppExe names " + d.appExe + ", which no line of [Files] installs");
    for (const PackFile& f : files) {
        const FileRule& r = *f.rule;
        if (EqualNoCase(r.registration, "$(EXESELFREGISTER)") && !EqualNoCase(FileExtension(f.destName), "EXE"))
            throw PackError(d.file, r.line, "$(EXESELFREGISTER) registers programs (.EXE); " + f.destName + " is not one");
        bool dataFile = !r.registration.empty() && r.registration.rfind("$(", 0) != 0;
        if (dataFile && r.registration.find('\\') == std::string::npos && !installs(r.registration, &r.destDir))
            throw PackError(d.file, r.line,
                            "register=" + r.registration + " names a registration-data file that the package does not "
                            "install beside " + f.destName);
    }
    for (const RemoteRule& remote : d.remotes) {
        bool found = false;
        for (const PackFile& f : files)
            found = found || (EqualNoCase(f.destName, remote.name) && EqualNoCase(f.rule->registration, "$(REMOTE)"));
        if (!found) throw PackError(d.file, remote.line, remote.name + " is no file of the package registered as $(REMOTE)");
        if ((remote.address.empty() || remote.protocol.empty()) && d.protocols.empty())
            throw PackError(d.file, remote.line,
                            "the user is asked for what the remote line leaves out, and chooses among [Protocols], "
                            "which is empty");
    }
}

}  // namespace

std::string FileExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string LineDateText(const FileFacts& f) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%04d %02d:%02d:%02d", f.month, f.day, f.year, f.hour, f.minute, f.second);
    return text;
}

std::vector<PackFile> CollectFiles(const Description& d, SourceFolder& source) {
    std::vector<PackFile> files;
    std::set<std::string> taken;
    for (const FileRule& rule : d.files) {
        size_t slash = rule.pattern.find_last_of('\\');
        std::string folder = slash == std::string::npos ? "" : rule.pattern.substr(0, slash);
        std::string pattern = rule.pattern.substr(slash == std::string::npos ? 0 : slash + 1);
        auto names = source.FilesIn(folder);
        if (!names) throw PackError(d.file, rule.line, "the source folder has no folder " + folder);
        std::sort(names->begin(), names->end(), LessNoCase);
        bool matched = false;
        for (const std::string& name : *names) {
            if (!MatchesPattern(name, pattern)) continue;
            matched = true;
            std::string relative = folder.empty() ? name : folder + "\\" + name;
            if (!taken.insert(UpperCased(relative)).second) continue;
            PackFile f{&rule, relative, rule.as.empty() ? name : rule.as, source.Facts(relative)};
            if (std::string why = TargetNameProblem(f.destName); !why.empty())
                throw PackError(d.file, rule.line, "\"" + f.destName + "\" cannot be a file name on the target: " + why);
            if (f.facts.size > std::numeric_limits<int32_t>::max())
                throw PackError(d.file, rule.line,
                                relative + " is " + std::to_string(f.facts.size) +
                                    " bytes; a file line holds at most 2147483647");
            for (const PackFile& earlier : files)
                if (EqualNoCase(earlier.destName, f.destName) && EqualNoCase(earlier.rule->destDir, rule.destDir))
                    throw PackError(d.file, rule.line,
                                    relative + " and " + earlier.relative + " would both be installed as " +
                                        rule.destDir + "\\" + f.destName);
            files.push_back(std::move(f));
        }
        if (!matched) throw PackError(d.file, rule.line, "\"" + rule.pattern + "\" matches no file of the source folder");
    }
    return files;
}

PackagePlan PlanPackage(const Description& d, const std::vector<PackFile>& files, const std::vector<KitFile>& kit) {
    CheckReferences(d, files);
    Planner planner(d, files, kit);
    // SETUP.LST goes on the first disk too; its size is known once the files are laid out.
    int64_t reserve = 0;
    for (int tries = 0;; ++tries) {
        Layout layout = planner.Plan(reserve);
        std::string list = ListText(d, layout);
        auto needed = static_cast<int64_t>(list.size());
        if (d.diskSize == 0 || needed <= reserve || tries == 8) {
            return {layout.placed, list, layout.disks, d.diskSize > 0};
        }
        reserve = needed + 512;
    }
}

}  // namespace rigwell::pack
