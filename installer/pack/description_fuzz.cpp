// Feeds outside text to RWPACK's description reader, and what it accepts to the planner over
// a source folder that has every file a rule names: a fault is a PackError, never a crash,
// and every file line stays within what Rigwell reads.
#include "pack/description.h"
#include "pack/package_plan.h"

#include "base/text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace rigwell::pack;

class Anything : public SourceFolder {
public:
    explicit Anything(const Description& d) : d_(d) {}
    std::optional<std::vector<std::string>> FilesIn(const std::string& folder) override {
        std::vector<std::string> names;
        for (const FileRule& r : d_.files) {
            std::string last = r.pattern.substr(r.pattern.find_last_of('\\') + 1);
            for (char& c : last)
                if (c == '*' || c == '?') c = 'x';
            names.push_back(last);
        }
        if (folder.size() % 7 == 6) return std::nullopt;
        return names;
    }
    FileFacts Facts(const std::string& relative) override {
        FileFacts f;
        f.size = static_cast<int64_t>(relative.size()) * 4099;
        f.year = 2026, f.month = 1, f.day = 2;
        return f;
    }

private:
    const Description& d_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Description d = ParseDescription(text, "fuzz.rwp");
        Anything source(d);
        std::vector<PackFile> files = CollectFiles(d, source);
        PackagePlan plan = PlanPackage(d, files, {{"SETUP.EXE", 1000}, {"Rigwell.exe", 3000}});
        for (const std::string& line : rigwell::SplitLines(plan.setupList))
            if (line.size() > 254 + 16) __builtin_trap();
    } catch (const PackError&) {
    }
    return 0;
}
