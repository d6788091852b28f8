#include "removal/removal_texts.h"

#include "base/exit_codes.h"

namespace rigwell::removal {

namespace {

constexpr size_t kListedAtMost = 20;

// The text fit for a message box: shortened, and no run of characters without a blank or a
// backslash or colon longer than a box can wrap, so that the box stays within the screen.
std::string Fit(const std::string& text, size_t limit) {
    std::string shown = Showable(text, limit), out;
    size_t run = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        char ch = shown[i];
        run = ch == ' ' || ch == '\\' || ch == ':' ? 0 : run + 1;
        if (run <= kWordAtMost) {
            out += ch;
        } else if (run == kWordAtMost + 1) {
            out += "...";
        }
    }
    return out;
}
std::string Shown(const std::string& text) { return Fit(text, kShownAtMost); }
std::string Quote(const std::string& text) {
    std::string quoted = Fit(text, kProductAtMost);
    return "'" + quoted + "'";
}

void List(std::string& text, const std::vector<std::string>& lines) {
    // A line names an item and says why; both are shortened where they were put together.
    for (size_t i = 0; i < lines.size() && i < kListedAtMost; ++i) {
        text += '\n';
        text += Fit(lines[i], 2 * kShownAtMost);
    }
    if (lines.size() > kListedAtMost) text += "\n... and " + std::to_string(lines.size() - kListedAtMost) + " more.";
}

}  // namespace

std::string RemoveCaption(const std::string& product) {
    std::string shown = Fit(product, kProductAtMost);
    return "Remove " + shown;
}

std::string ConfirmText(const std::string& product) {
    return "Are you sure you want to remove " + Quote(product) + " and all of its components from your computer?";
}

std::string SharedFileText(const std::string& path) {
    const std::string shown = Shown(path);
    return "No program on this computer is recorded as using this shared file any more:\n\n" + shown +
           "\n\nA program that uses it without having recorded so may stop working when it is gone.  Remove the file?";
}

std::string RemovingHeading(const std::string& product) { return "Removing " + Quote(product) + " from your computer."; }

std::string WaitingText(uint32_t process) {
    return "Waiting for Setup (process " + std::to_string(process) + ") to end...";
}

std::string WaitTimeoutText(uint32_t process) {
    return "The program that started the removal (process " + std::to_string(process) +
           ") has not ended within two minutes.\n\nNothing was removed.";
}

std::string BadCommandLineText(const std::string& arguments) {
    const std::string shown = Shown(arguments);
    return "The removal utility cannot run with this command line:\n\n" + shown +
           "\n\nIt is started as:\nRWUNINST -n \"installation log\" [-e 1|2|3 -f] [-w process] [/quiet] [/log=FILE]"
           "\n\nNothing was removed.";
}

std::string RemovalUsageText() {
    std::string text =
        "RWUNINST -n \"installation log\" [-e 1|2|3 -f] [-w process] [/quiet] [/log=FILE]\n"
        "\n"
        "-n LOG\tthe installation to remove, by its log\n"
        "-e MODE -f\tan installation that has just failed, undone without a question\n"
        "-w PROCESS\tthe program to wait for first\n"
        "/quiet\tno window and no box; shared files no program uses any more are kept\n"
        "/log=FILE\ta diagnostic log: each message and its answer, each step, the exit code\n"
        "/?\tthis text\n"
        "\n"
        "Exit codes:\n";
    return text + ExitCodeLines(kRemovalExitCodes);
}

std::string DiagnosticLogText(const std::string& log, const std::string& error) {
    const std::string shown = Shown(log);
    return "The diagnostic log\n\n" + shown + "\n\ncannot be opened: " + error + "\n\nNothing was removed.";
}

std::string LogUnreadableText(const std::string& log, const std::string& error) {
    const std::string shown = Shown(log);
    return "The installation log\n\n" + shown + "\n\ncannot be read: " + error + "\n\nNothing was removed.";
}

std::string NotALogText(const std::string& file) {
    const std::string shown = Shown(file);
    return "The file\n\n" + shown +
           "\n\nis not an installation log: it does not begin as one.\n\nNothing was removed, and the file was left as it is.";
}

// The codes 2 to 5 have a wording of their own. Every other value, 0 and 1 included, falls to the
// default with its number, so 7 ends in "unexpected error 7". Every branch speaks of a failure, so
// a successful result must not be passed in.
std::string UnregisterLibraryReason(int result) {
    switch (result) {
    case 2: return "its registration could not be undone: OLE could not be initialised";
    case 3: return "its registration could not be undone: the library could not be loaded";
    case 4: return "its registration could not be undone: it has no DllUnregisterServer";
    case 5: return "its registration could not be undone: DllUnregisterServer returned failure";
    default: return "its registration could not be undone: unexpected error " + std::to_string(result);
    }
}

std::string UnregisterProgramNotStarted(const std::string& error) {
    return "it could not be started with /UNREGSERVER: " + error;
}

std::string ProblemText(const LogProblem& p) {
    const char* why = "";
    switch (p.damage) {
    case Damage::TruncatedLine: why = "the line is cut off"; break;
    case Damage::BadCharacter: why = "the line holds a control character"; break;
    case Damage::BadEscape: why = "a field holds a broken % escape"; break;
    case Damage::UnknownTag: why = "unknown record"; break;
    case Damage::WrongFields: why = "wrong number of fields"; break;
    case Damage::OutsideStretch: why = "the record lies outside BEGIN and END"; break;
    case Damage::NoOpenAction: why = "no action is open"; break;
    case Damage::OtherAction: why = "it names another action than the open one"; break;
    case Damage::NotCompleted: why = "the action was never committed or aborted, so it was left as it is"; break;
    case Damage::DamagedInside: why = "the action's record holds a damaged line, so it was left as it is"; break;
    case Damage::UnknownKey: why = "unknown action, left as it is"; break;
    case Damage::BadData: why = "its data cannot be read, so it was left as it is"; break;
    case Damage::NotUndoable: why = "a remote registration, which this program cannot undo"; break;
    case Damage::EndsEarly:
        return "The log ends after line " + std::to_string(p.line) +
               ", before the installation was complete: what it recorded after that is not known";
    }
    return "Line " + std::to_string(p.line) + " of the log (" + why + "): " + p.text;
}

// An empty name is how the registry addresses a key's default value, so it is spelled out instead
// of being shown as two bare quotes.
std::string ValueName(const std::string& key, const std::string& name) {
    return key + (name.empty() ? ", default value" : ", value " + Quote(name));
}

std::string ItemName(const std::string& group, const std::string& item) {
    return "Program Manager item " + Quote(item) + " of group " + Quote(group);
}

std::string GroupName(const std::string& group) { return "Program Manager group " + Quote(group); }

std::string SummaryText(const Summary& s) {
    const bool failed = s.product.empty();
    std::string text;
    if (s.failures.empty()) {
        text = failed ? "The incomplete installation was undone: every change recorded in its log was taken back."
                      : Quote(s.product) + " was removed: every change recorded in its installation log was taken back.";
    } else {
        text = failed ? "The incomplete installation was undone, except for these:"
                      : Quote(s.product) + " was removed, except for these:";
        List(text, s.failures);
    }
    if (!s.kept.empty()) {
        text += "\n\nThese stay because they are not empty:";
        List(text, s.kept);
    }
    if (!s.keptLog.empty()) {
        text += s.keptEntry ? "\n\nIt stays in the list of installed programs, and its log keeps what is still to undo, "
                              "so that the removal can be run again once these are dealt with:\n"
                            : "\n\nThe log stays, so that the removal can be run on it again:\n";
        text += Shown(s.keptLog);
    }
    return text;
}

}  // namespace rigwell::removal
