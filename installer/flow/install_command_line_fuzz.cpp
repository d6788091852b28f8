// Feeds outside text to the installer's whole command line. Accepted, it names a source, a
// log and a removal utility that exist, shows nothing, and the same three arguments in quotes
// read back alike; refused, it shows one of its three messages and ends the run with code 5.
#include "flow/install_sequence.h"
#include "base/messages.h"
#include "rigwell_fakes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace rigwell;

// The logs and removal utilities there are, with and without blanks in their paths.
const std::set<std::string> kFiles = {"C:\\WINDOWS\\SETUP LOG.TXT", "A:\\RWSETUP.LOG", "C:\\WINDOWS\\RWUNINST.EXE",
                                      "C:\\Program Files\\RWUNINST.EXE"};

bool Exists(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return kFiles.count(path) > 0;
}

struct Parsed {
    std::optional<int16_t> ended;
    std::string source, log, removal;
    std::vector<testing::FakeDialogue::Shown> shown;
};

Parsed Parse(const std::string& line) {
    testing::FakeWorld w;
    w.files.files = kFiles;
    Parsed p;
    p.ended = w.Ends([&] { ParseCommandLine(w.run, line, p.source, p.log, p.removal); });
    p.shown = w.dialogue.shown;
    return p;
}

bool Refusal(const std::string& text, const Parsed& p) {
    return text == "Invalid command-line parameters.  Unable to continue." ||
           text == "Application removal logfile '" + p.log + "' not found.  Unable to continue." ||
           text == "Application removal executable '" + p.removal + "' not found.  Unable to continue.";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    Parsed p = Parse(line);
    if (p.ended) {
        if (*p.ended != kExitFailure || p.shown.size() < 2 || !Refusal(p.shown[0].text, p)) __builtin_trap();
        return 0;
    }
    if (!p.shown.empty() || p.source.empty()) __builtin_trap();
    if (!Exists(p.log) || !Exists(p.removal)) __builtin_trap();
    // Arguments never hold a double quote, so quoted they read back as they are.
    Parsed again = Parse("\"" + p.source + "\" \"" + p.log + "\" \"" + p.removal + "\"");
    if (again.ended || again.source != p.source || again.log != p.log || again.removal != p.removal) __builtin_trap();
    return 0;
}
