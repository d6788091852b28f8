#include "files/dir_tree.h"

#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

namespace rigwell {

bool CreateDirTree(Run& run, const std::string& directory, bool allowIgnore) {
    Globals& g = run.g;
    while (!MakeDirLevels(run, directory)) {
        auto style = static_cast<int16_t>(kIconExclamation + kDefaultButton2 +
                                          (allowIgnore ? kStyleAbortRetryIgnore : kStyleRetryCancel));
        int16_t answer =
            SetupMessage(run, LoadResText(run, kTextCannotCreateDir) + g.LF + directory, style, g.MessageTitle);
        // Ignore is offered only when `allowIgnore` is set, so without it the function returns
        // true or the run ends.
        if (answer == kAnswerIgnore) return false;
        // Abort, Cancel, and a box that could not be shown: the run ends unless the user declines.
        if (answer != kAnswerRetry) QuitSetup(run, Form::frmCopy, kExitAbort);
    }
    return true;
}

bool MakeDirLevels(Run& run, const std::string& directory) {
    FileSystem& files = run.os.files;
    std::string dir = directory;
    // The closing backslash makes the last name a level too: "C:\A\B" is tried as "C:\A" and then
    // "C:\A\B".
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    std::string remembered;
    IgnoreErrors([&] { remembered = files.CurrentDirectory(); });

    // The server and share of a network path are no levels to make.
    size_t from = dir.find('\\') + 1;
    if (std::optional<std::string> share = UncShareOf(dir)) from = share->size() + 1;
    bool made = true;
    for (size_t at = dir.find('\\', from); at != std::string::npos; at = dir.find('\\', at + 1)) {
        std::string level = dir.substr(0, at);
        if (IgnoreErrors([&] { files.ChangeDirectory(level); })) continue;
        // The action is opened before the attempt so that success can commit it and failure can
        // abort it.
        IgnoreErrors([&] { NewLogAction(run, "CreateDir", Quoted(level)); });
        if (IgnoreErrors([&] { files.MakeDirectory(level); })) {
            IgnoreErrors([&] { CommitLogAction(run); });
            continue;
        }
        // Logged before the abort, while the action is still open, so the error is recorded as
        // part of it.
        IgnoreErrors([&] { LogErrorLine(run, LoadResText(run, kTextCannotCreateDir) + " " + level); });
        IgnoreErrors([&] { AbortLogAction(run); });
        made = false;
        break;
    }
    // This also runs after a failure. `remembered` is empty when the current directory could not
    // be read, and then there is nothing to go back to.
    if (!remembered.empty()) IgnoreErrors([&] { files.ChangeDirectory(remembered); });
    return made;
}

}  // namespace rigwell
