#include "system/program_group.h"

#include "base/backups.h"
#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

#include <algorithm>
#include <string_view>

namespace rigwell {

namespace {

constexpr int kTopicAttempts = 20;
constexpr int kEventRounds = 10;

bool NeedsQuotes(const std::string& text) { return text.find_first_of("),]") != std::string::npos; }

// The program of an old-shell icon by its short path. A bare name (the help viewer's) is looked
// for in the Windows directory first; one that is not there either stands as it is, since a
// name without a directory has no short form.
std::string CommandPathOf(Run& run, const std::string& program) {
    // A failure of ShortPathOf is not caught here and reaches the caller of CreateProgramIcon.
    if (program.find_first_of("\\/:") != std::string::npos) return ShortPathOf(run, program);
    // The name is appended directly, so WindowsDir must already end in a backslash.
    std::string inWindows = run.g.WindowsDir + program;
    if (FileExists(run, inWindows)) return ShortPathOf(run, inWindows);
    return program;
}

// The file the setup-toolkit library makes for a link, or "" where the programs folder is not
// known.
std::string LinkFileOf(Run& run, const std::string& folder, const std::string& caption) {
    std::string programs = run.os.system.ProgramsFolder();
    if (programs.empty()) return "";
    return programs + "\\" + (folder.empty() ? "" : ShellEntryName(folder) + "\\") + ShellEntryName(caption) + ".lnk";
}

}  // namespace

void CreateProgramGroup(Run& run, const std::string& groupName, const std::string& groupFileName) {
    if (HasNewShell(run))
        CreateShellFolder(run, groupName);
    else
        CreatePMGroup(run, groupName, groupFileName);
}

void CreateProgramIcon(Run& run, const std::string& programPath, const std::string& arguments,
                       const std::string& caption, bool log) {
    if (HasNewShell(run))
        CreateShellLink(run, programPath, arguments, caption, log);
    else
        CreatePMItem(run, CommandPathOf(run, programPath) + " " + arguments, caption, log);
}

void CreatePMGroup(Run& run, const std::string& groupName, const std::string& groupFileName, bool log) {
    run.group.CurrentGroupName = groupName;
    SendPMCommand(run, groupName, groupFileName, "", PMKind::Group, log);
}

void CreatePMItem(Run& run, const std::string& commandLine, const std::string& caption, bool log) {
    SendPMCommand(run, run.group.CurrentGroupName, commandLine, caption, PMKind::Item, log);
}

std::string PMArgument(const std::string& text) { return NeedsQuotes(text) ? Quoted(PMName(text)) : text; }

std::string PMName(const std::string& text) {
    if (!NeedsQuotes(text)) return text;
    // Inside the quotes a double quote would end the argument early.
    std::string inside = text;
    QuotesToApostrophes(inside);
    return inside;
}

void SendPMCommand(Run& run, const std::string& name, const std::string& second, const std::string& third,
                   PMKind kind, bool log) {
    DdeLink& dde = run.os.dde;
    auto execute = [&](const std::string& command) { IgnoreErrors([&] { dde.LinkExecute(command); }); };
    IgnoreErrors([&] { SetBusyPointer(run, kPointerHourglass); });
    for (int attempt = 0; attempt < kTopicAttempts; ++attempt) {
        if (IgnoreErrors([&] { dde.SetLinkTopic(kProgramManagerTopic); })) break;
        IgnoreErrors([&] { dde.DoEvents(); });
    }
    IgnoreErrors([&] { dde.OpenManualLink(); });
    for (int round = 0; round < kEventRounds; ++round) IgnoreErrors([&] { dde.DoEvents(); });
    IgnoreErrors([&] { dde.SetLinkTimeout(kProgramManagerTimeout); });
    if (kind == PMKind::Item) {
        if (log) IgnoreErrors([&] { NewLogAction(run, "ProgManItem", Quoted(name) + ", " + Quoted(third)); });
        execute("[ReplaceItem(" + PMArgument(third) + ")]");
        execute("[AddItem(" + PMArgument(second) + "," + PMArgument(third) + ",,,)]");
    } else {
        if (log) IgnoreErrors([&] { NewLogAction(run, "ProgManGroup", Quoted(name)); });
        execute("[CreateGroup(" + PMArgument(name) + ")]");
        execute("[ShowGroup(" + PMArgument(name) + ", 1)]");
    }
    IgnoreErrors([&] { dde.CloseLink(); });
    IgnoreErrors([&] { dde.SetLinkTopic(""); });
    IgnoreErrors([&] { SetBusyPointer(run, kPointerDefault); });
    if (log) IgnoreErrors([&] { CommitLogAction(run); });
}

void CreateShellFolder(Run& run, std::string folder, bool log) {
    QuotesToApostrophes(folder);
    run.group.CurrentGroupName = folder;
    if (folder.empty()) return;
    if (log) {
        NewLogAction(run, "ShellFolder", Quoted(folder));
        // A folder that was there before stays when the run is undone.
        std::string programs = run.os.system.ProgramsFolder();
        if (!programs.empty()) {
            bool there = DirHasEntries(run, programs + "\\" + ShellEntryName(folder));
            AddLogUndoNote(run, {there ? UndoNote::Kind::FolderExisted : UndoNote::Kind::NewFolder, "", "", std::nullopt});
        }
    }
    while (run.os.toolkit.fCreateShellFolder(folder) == 0) {
        int16_t answer = SetupMessage(run, LoadResText(run, kTextGroupError, {"|1", folder}),
                                      kIconExclamation + kStyleRetryCancel, run.g.AppTitle);
        // The action stays open while the user retries.
        if (answer == kAnswerCancel) QuitSetup(run, Form::frmRigwell, kExitUserLeft);
    }
    if (log) CommitLogAction(run);
}

void CreateShellLink(Run& run, const std::string& programPath, const std::string& arguments, std::string caption,
                     bool log) {
    Globals& g = run.g;
    if (log) NewLogAction(run, "ShellLink", Quoted(run.group.CurrentGroupName) + ", " + Quoted(caption));
    QuotesToApostrophes(caption);
    // A link of the same name (another product's) is kept, and comes back when the run is undone.
    if (log) {
        std::string link = LinkFileOf(run, run.group.CurrentGroupName, caption);
        if (!link.empty()) RecordFileBeforeChange(run, link);
    }
    for (;;) {
        if (run.os.toolkit.fCreateShellLink(run.group.CurrentGroupName, caption, programPath, arguments) != 0) {
            if (log) CommitLogAction(run);
            return;
        }
        int16_t answer = SetupMessage(run, LoadResText(run, kTextIconError, {"|1", caption}),
                                      kIconExclamation + kStyleAbortRetryIgnore, g.AppTitle);
        if (answer == kAnswerAbort) {
            QuitSetup(run, Form::frmRigwell, kExitAbort);
        } else if (answer != kAnswerRetry) {
            if (log) AbortLogAction(run);
            return;
        }
    }
}

void QuotesToApostrophes(std::string& text) { std::replace(text.begin(), text.end(), '"', '\''); }

std::string ShellEntryName(std::string text) {
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < 32 || std::string_view("<>:\"/\\|?*").find(ch) != std::string_view::npos)
            ch = '_';
    size_t end = text.find_last_not_of(". ");
    return end == std::string::npos ? std::string(text.size(), '_') : text.substr(0, end + 1);
}

void ActivateProgramManager(Run& run) {
    // The title from the text table is tried first, then the English one; if neither can be
    // activated, nothing is reported.
    if (IgnoreErrors([&] { run.os.screen.ActivateApplication(LoadResText(run, kTextProgramManager)); })) return;
    IgnoreErrors([&] { run.os.screen.ActivateApplication("Program Manager"); });
}

}  // namespace rigwell
