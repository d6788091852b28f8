// Feeds outside text to the file-line parser and its field readers: no crash, no hang, and an
// invalid line only ends in the invalid-line message or one of the parser's run-time errors;
// a list that ends inside a split file is refused at its last line.
#include "files/line_date.h"
#include "files/setup_list.h"
#include "base/messages.h"
#include "base/run_error.h"
#include "rigwell_fakes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace rigwell;

const std::string kList = "C:\\WINDOWS\\SETUP.LST";

// The run ends at the invalid-line message.
struct Refused {
    std::string text;
};

void FileLines(const std::string& text) {
    testing::FakeWorld w;
    Globals& g = w.run.g;
    g.SetupListFile = kList;
    g.AppTitle = "Fuzz Setup";
    g.WindowsDir = "C:\\WINDOWS\\";
    g.SystemDir = "C:\\WINDOWS\\SYSTEM32\\";
    g.DestinationDir = "C:\\APP\\";
    w.files.readyDrives = {"C:", "D:", "\\\\SERVER\\SHARE"};
    w.registry.keys[std::string("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion")]["ProgramFilesDir"] =
        testing::FakeRegistry::Text("C:\\Program Files");
    const std::string refusal = kList + "\n\nInvalid line in setup information file!\n\nSection:  Files\n";
    w.dialogue.onShow = [&](const testing::FakeDialogue::Shown& box) {
        if (box.text.rfind(refusal, 0) == 0) throw Refused{box.text};
    };
    // Up to three lines, for the split bookkeeping between them.
    const std::vector<std::string> lines = w.FileLinesFrom(text, 3);

    FileLineInfo info;
    LinePass pass;
    std::string previous;
    for (int n = 1; n <= static_cast<int>(lines.size()) + 1; ++n) {
        std::string value = ReadSetupKey(w.run, kList, "Files", "File" + std::to_string(n));
        try {
            bool parsed = ParseFileLine(w.run, "Files", n, info, pass);
            if (parsed == value.empty()) __builtin_trap();  // only the end of the list is false
            if (!parsed) return;
            if (info.DiskNumber < 1 || info.FileSize < 0) __builtin_trap();
            if (!info.DestDir.empty() && info.DestDir.back() != '\\') __builtin_trap();
            if (info.IsShared && info.IsSystemFile) __builtin_trap();
            previous = value;
        } catch (const Refused& refused) {
            // At the end of the list, the last line when it leaves a split file open.
            if (refused.text != refusal + (value.empty() ? previous : value)) __builtin_trap();
            if (value.empty() && !info.IsSplit) __builtin_trap();
            return;
        } catch (const RunError& e) {
            int number = e.Number();
            if (number != kErrInvalidArgument && number != kErrOverflow && number != kErrTypeMismatch) __builtin_trap();
            return;
        }
    }
}

void Field(const std::string& text, size_t from) {
    size_t position = from;
    bool failed = false;
    std::string field = NextFileField(text, position, failed);
    if (failed) {
        if (!field.empty()) __builtin_trap();
        return;
    }
    if (field.empty() || field.front() == ' ' || field.back() == ' ') __builtin_trap();
    if (position > text.size() || (position < text.size() && text[position] != ',')) __builtin_trap();
}

void Date(const std::string& text) {
    bool valid = IsDateText(text);
    try {
        CalendarDate d = ParseLineDate(text);
        if (d.Year < 100 || d.Year > 9999 || d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > 31) __builtin_trap();
    } catch (const RunError& e) {
        int number = e.Number();
        if (number != kErrInvalidArgument && number != kErrOverflow && number != kErrTypeMismatch) __builtin_trap();
        // A valid date with two slashes always reads.
        size_t slashes = std::count(text.begin(), text.end(), '/');
        if (valid && slashes == 2) __builtin_trap();
    }
}

void Version(const std::string& text) {
    VersionInfo version;
    version.Signature = 0xFEEF04BD;
    ParseVersionText(text, version);
    VersionInfo again;
    ParseVersionText(text, again);
    if (version.FileVersionMS != again.FileVersionMS || version.FileVersionLS != again.FileVersionLS ||
        version.Signature != 0xFEEF04BD)
        __builtin_trap();
}

void Macro(const std::string& text) {
    testing::FakeWorld w;
    w.run.g.DestinationDir = "C:\\APP\\";
    w.run.g.WindowsDir = "C:\\WINDOWS\\";
    std::string expanded = ExpandDestMacro(w.run, text);
    bool relative = text.rfind("$(", 0) != 0 && (text.size() < 2 || text[1] != ':') && (text.empty() || text[0] != '\\');
    if (relative && expanded != "C:\\APP\\" + text) __builtin_trap();
    if (!w.registry.handles.empty()) __builtin_trap();  // every key is closed again
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    FileLines(text);
    Field(text, size > 0 ? data[0] % (size + 2) : 0);
    Date(text);
    Version(text);
    Macro(text);
    return 0;
}
