#include "files/copy_engine.h"

#include "files/copy_progress.h"
#include "files/dir_tree.h"
#include "files/disk_space.h"
#include "files/remote_line.h"
#include "files/setup_list.h"
#include "files/shared_files.h"
#include "files/versions.h"
#include "base/backups.h"
#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

#include <algorithm>
#include <optional>

namespace rigwell {

// Retry goes back to the test for the file, Ignore leaves the skipping to the caller, and other
// answers go to QuitSetup. Should that return, the file is looked for and the question asked
// again.
int16_t WaitForSourceFile(Run& run, const std::string& path) {
    Globals& g = run.g;
    while (!FileExists(run, path)) {
        std::string message = LoadResText(run, kTextCannotOpenFile) + g.LF2 + path;
        int16_t answer = SetupMessage(run, message, kStyleAbortRetryIgnore + kIconExclamation + kDefaultButton2,
                                      g.MessageTitle);
        if (answer == kAnswerIgnore) return kSourceIgnored;
        // Abort, and a box that could not be shown.
        if (answer != kAnswerRetry) QuitSetup(run, Form::frmCopy, kExitAbort);
    }
    return kSourceFound;
}

void WarnReplaceExisting(Run& run, const std::string& destPath) {
    Globals& g = run.g;
    if (run.state.ReplaceWarned || !FileEntryExists(run, destPath)) return;
    for (;;) {
        int16_t answer = SetupMessage(run, LoadResText(run, kTextReplaceWarning) + g.LF2 +
                                               LoadResText(run, kTextCancelSetupQuestion),
                                      kIconExclamation + kStyleYesNo, g.AppTitle);
        if (answer == kAnswerYes) {
            SetupMessage(run, LoadResText(run, kTextRunAgainNewLocation), kStyleOk, g.AppTitle);
            QuitSetup(run, Form::frmCopy, kExitFailure);
        }
        answer = SetupMessage(run, LoadResText(run, kTextOverExistingWarning) + g.LF2 +
                                       LoadResText(run, kTextContinueQuestion),
                              kIconExclamation + kStyleYesNo + kDefaultButton2, g.AppTitle);
        if (answer != kAnswerNo) break;
    }
    run.state.ReplaceWarned = true;
}

namespace {

// The copy errors of the install call, in the order they are looked at.
struct CopyError {
    uint32_t bit;
    TextNumber text;
    bool ask;  // Abort, Retry or Ignore; otherwise reported and the file skipped
};
// The first entry whose bit is set gives the message, so the order is a priority: a result of 4160
// (kVifWriteProt 64 + kVifCannotDelete 4096) is reported as write-protected and asks the user.
constexpr CopyError kCopyErrors[] = {
    {kVifWriteProt, kTextDestWriteProtected, true},     {kVifFileInUse, kTextDestInUse, true},
    {kVifOutOfSpace, kTextOutOfSpaceOn, true},          {kVifAccessViolation, kTextAccessViolation, true},
    {kVifSharingViolation, kTextSharingViolation, true}, {kVifOutOfMemory, kTextOutOfMemory, true},
    {kVifCannotCreate, kTextCannotCreateTemp, false},   {kVifCannotDelete, kTextCannotDeleteDest, false},
    {kVifCannotRename, kTextCannotRenameTemp, false},   {kVifCannotReadSrc, kTextCannotReadSource, false},
    {kVifCannotReadDst, kTextCannotReadDestAttributes, false}, {kVifBuffTooSmall, kTextInternalCopyError, false},
};

constexpr uint32_t kVifDifferent = kVifDiffLang | kVifDiffCodePage | kVifDiffType;

// What the attempts of the install call decided.
enum class Decision { Undecided, Installed, Skipped, Kept };

// The path of the temporary copy whose name the install call wrote: it lies in the
// destination directory, and the name may begin with a backslash.
std::string TempCopyPath(const std::string& destDir, const std::string& buffer) {
    std::string name = CutAtNull(buffer);
    size_t start = name.find_first_not_of('\\');
    // An empty name, or one of backslashes alone, gives "", and then nothing is deleted after the
    // loop.
    if (start == std::string::npos) return "";
    std::string dir = destDir;
    WithBackslash(dir);
    return dir + name.substr(start);
}

// The install call's temporary copies in the directory, by their own names.
std::vector<std::string> TempCopiesIn(Run& run, const std::string& dir) {
    std::vector<std::string> names = run.os.files.FilesMatching(dir + kInstallCallTemps);
    std::erase_if(names, [](const std::string& name) { return !IsInstallCallTemp(name); });
    return names;
}

// The copies in the directory before a call: listed when the pass first installs there, and
// again once a question has let the world move on; otherwise as the pass's own calls left them.
std::vector<std::string> KnownTempCopiesIn(Run& run, const std::string& dir) {
    KnownTempCopies& known = run.tempCopies;
    if (known.questionsWhenListed != run.questions) {
        known.byDir.clear();
        known.questionsWhenListed = run.questions;
    }
    const std::string key = UpperCased(dir);
    auto at = known.byDir.find(key);
    if (at == known.byDir.end()) at = known.byDir.emplace(key, TempCopiesIn(run, dir)).first;
    return at->second;
}

// The directory's copies are listed again before the next call there.
void ForgetTempCopies(Run& run, const std::string& dir) { run.tempCopies.byDir.erase(UpperCased(dir)); }

// Deletes the install call's temporary copies in the directory that were not there before;
// those left are the directory's known copies.
void DropNewTempCopies(Run& run, const std::string& dir, const std::vector<std::string>& before) {
    std::vector<std::string> left;
    for (const std::string& name : TempCopiesIn(run, dir)) {
        bool old =
            std::any_of(before.begin(), before.end(), [&](const std::string& b) { return EqualNoCase(b, name); });
        if (!old && IgnoreErrors([&] { run.os.files.Delete(dir + name); })) continue;
        left.push_back(name);
    }
    run.tempCopies.byDir[UpperCased(dir)] = std::move(left);
}

}  // namespace

FileResult CopyOneFile(Run& run, const std::string& sourceDir, std::string destDir, const std::string& sourceName,
                       const std::string& destName, bool shared) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    auto givenUp = [&](const std::string& cause) {
        AbortLogAction(run);
        return FileResult{destDir + destName, FileOutcome::GivenUp, cause};
    };
    if (WaitForSourceFile(run, sourceDir + sourceName) == kSourceIgnored)
        return givenUp(LoadResText(run, kTextCannotOpenFile) + g.LF2 + sourceDir + sourceName);
    if (!CreateDirTree(run, destDir, true)) return givenUp(LoadResText(run, kTextCannotCreateDir) + g.LF + destDir);
    IgnoreErrors([&] { destDir = LongPathOf(run, destDir); });
    const std::string destPath = destDir + destName;

    constexpr size_t kTempBuffer = 255;
    std::string tempBuffer(kTempBuffer, '\0');
    uint32_t tempLength = kTempBuffer;
    run.leftovers.TempCopy.clear();
    uint32_t flags = 0;
    bool existedBefore = FileEntryExists(run, destPath);
    const std::vector<std::string> copiesBefore = KnownTempCopiesIn(run, destDir);
    // What undoing the file needs is recorded before anything of it changes: a copy of the file
    // the call may replace, or that the file is new; and which of the install call's temporary
    // copies are in the directory already, so that those it leaves can be told from them.
    bool recorded = false;
    Decision decision = Decision::Undecided;
    uint32_t result = 0;
    // The message of an earlier attempt's copy error.
    std::string earlier = destPath + g.LF2;
    // What the user was told of the copy error that skipped the file.
    std::string cause;

    for (bool first = true; decision == Decision::Undecided; first = false) {
        // The first attempt knows whether the file is there; a later one looks again.
        const bool there = first ? existedBefore : FileEntryExists(run, destPath);
        // A file another program holds so that it cannot be read cannot be kept either: it is not
        // replaced, and the attempt fails as the call's own would, with a sharing violation.
        bool held = !recorded && there && !FileExists(run, destPath);
        if (!recorded && !held) {
            std::string backup;
            if (!RecordFileBeforeChange(run, destPath, &backup, there)) {
                std::string failed = destPath + g.LF2 + LoadResText(run, kTextCannotWriteFile) + g.LF + backup + g.LF2 +
                                     LoadResText(run, kTextVerifyEnoughSpace);
                const std::string shown = failed + LoadResText(run, kTextNotInstalled);
                IgnoreErrors([&] { SetupMessage(run, shown, kIconExclamation, g.AppTitle); });
                return givenUp(failed);
            }
            AddLogUndoNote(run, {UndoNote::Kind::InstallCall, destDir, "", std::nullopt, copiesBefore});
            recorded = true;
        }
        std::string callSourceDir = sourceDir, callSourceName = sourceName;
        std::string callDestDir = destDir, callDestName = destName;
        if (held) {
            result = kVifSharingViolation;
        } else {
            // Left there when the file is skipped later; never made over a file that is there.
            if (!there) IgnoreErrors([&] { files.CreateNew(destPath); });
            if (!IsWindowsNT(run)) {
                try {
                    callSourceDir = ShortPathOf(run, sourceDir);
                    callSourceName = FileNamePart(ShortPathOf(run, sourceDir + sourceName));
                    callDestDir = ShortPathOf(run, destDir);
                    callDestName = FileNamePart(ShortPathOf(run, destPath));
                } catch (const RunError& error) {
                    IgnoreErrors([&] {
                        SetupMessage(run, error.what() + g.LF2 + LoadResText(run, kTextUnexpectedError),
                                     kIconExclamation, g.AppTitle);
                    });
                    QuitSetup(run, Form::frmCopy, kExitFailure);
                    return {destPath, FileOutcome::GivenUp, error.what()};
                }
            }
            try {
                result = run.os.versions.InstallFile(flags, callSourceName, callDestName, callSourceDir, callDestDir,
                                                        tempBuffer, tempLength);
            } catch (RunError& error) {
                // No message says why the run ends here: the failure is kept with what was being done.
                error.Within(InstallingText(destName, destDir));
                run.endingError = error;
                QuitSetup(run, Form::frmCopy, kExitFailure);
                return {destPath, FileOutcome::GivenUp, error.Described()};
            }
            if (result & kVifTempFile) run.leftovers.TempCopy = TempCopyPath(callDestDir, tempBuffer);
            // A call that failed takes back the copies it left, named or not: a partial one on a full
            // drive would keep every later file from it.
            if (result != 0) DropNewTempCopies(run, destDir, copiesBefore);
        }

        if (result == 0) {
            // Installed under the name of the call: on the old platform that is the short one.
            if (!EqualNoCase(callDestName, destName))
                IgnoreErrors([&] { files.Rename(callDestDir + callDestName, destPath); });
            // A file installed under such a name is one of the directory's copies from now on.
            if (IsInstallCallTemp(destName) || IsInstallCallTemp(callDestName))
                ForgetTempCopies(run, destDir);
            decision = Decision::Installed;
            break;
        }
        if (result & kVifSrcOld) {
            decision = Decision::Kept;
            break;
        }
        // A difference in language, code page or type is forced over once.
        if ((result & kVifDifferent) && !(flags & kViffForceInstall)) {
            flags = kViffForceInstall;
            continue;
        }
        const CopyError* error = nullptr;
        for (const CopyError& e : kCopyErrors)
            if (result & e.bit) {
                error = &e;
                break;
            }
        if (!error) {
            cause = earlier + LoadResText(run, kTextNotInstalled);
            IgnoreErrors([&] { SetupMessage(run, cause, kIconExclamation, g.AppTitle); });
            decision = Decision::Skipped;
            break;
        }
        std::string message = destPath + g.LF2 + LoadResText(run, error->text);
        if (error->bit == kVifOutOfSpace) message += destDir.substr(0, 2);
        earlier = message;
        cause = message;
        if (!error->ask) {
            cause = message + LoadResText(run, kTextNotInstalled);
            IgnoreErrors([&] { SetupMessage(run, cause, kIconExclamation, g.AppTitle); });
            decision = Decision::Skipped;
            break;
        }
        int16_t answer = SetupMessage(run, message, kStyleAbortRetryIgnore + kIconExclamation + kDefaultButton2,
                                      g.AppTitle);
        if (answer == kAnswerIgnore) {
            if (run.state.IgnoreWarned) {
                decision = Decision::Skipped;
            } else {
                run.state.IgnoreWarned = true;
                answer = SetupMessage(run, message + g.LF2 + LoadResText(run, kTextIgnoreCopyError),
                                      kStyleYesNo + kIconQuestion + kDefaultButton2, g.AppTitle);
                if (answer == kAnswerYes) decision = Decision::Skipped;
            }
        } else if (answer != kAnswerRetry) {
            // Abort, and a box that could not be shown; declined, the call is made again.
            QuitSetup(run, Form::frmCopy, kExitAbort);
        }
    }

    // Whatever attempt left a temporary copy, it goes.
    if (!run.leftovers.TempCopy.empty()) {
        if (IgnoreErrors([&] { files.Delete(run.leftovers.TempCopy); })) ForgetTempCopies(run, destDir);
        run.leftovers.TempCopy.clear();
    }
    if (decision == Decision::Skipped) {
        AbortLogAction(run);
        return {destPath, FileOutcome::GivenUp, cause};
    }
    if (shared) IgnoreErrors([&] { AddSharedFileCount(run, destPath, existedBefore); });
    IgnoreErrors([&] {
        AddLogActionNote(run, LoadResText(run, decision == Decision::Installed ? kTextCopiedNote : kTextUpToDateNote));
    });
    CommitLogAction(run);
    return {destPath, decision == Decision::Installed ? FileOutcome::Installed : FileOutcome::UpToDate, ""};
}

std::string InstallingText(const std::string& destName, const std::string& destDir) {
    std::string dir = destDir;
    if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    return "installing " + destName + " into " + dir;
}

namespace {

std::string FileLogKey(const PlannedFile& file) {
    if (file.IsShared) return "SharedFile";
    if (file.IsSystemFile) return "SystemFile";
    return "PrivateFile";
}

// The line as the up-to-date rule reads it, with the directory the file goes into.
FileLineInfo LineOf(const PlannedFile& file, const std::string& destDir) {
    FileLineInfo info;
    info.SourceName = file.Pieces.front().SourceName;
    info.DestName = file.DestName;
    info.DestDir = destDir;
    info.Registration = file.Registration;
    info.FileDate = file.FileDate;
    SetParts(info.Version, file.Version);
    return info;
}

// One application of a plan: where it is, and what it has made so far.
struct CopyPass {
    Run& run;
    const std::string& section;
    const std::string& tempDir;
    int64_t totalBytes;
    CopiedFiles copied;
    int64_t copiedBytes = 0;
};

// Collects an installed or up-to-date file that is to be registered; `lineNumber` is its last line's.
void AddRegistration(CopyPass& pass, int32_t lineNumber, const std::string& destDir, const PlannedFile& file) {
    Run& run = pass.run;
    Globals& g = run.g;
    std::vector<RegEntry>& list = pass.copied.RegistrationList;
    list.push_back({});
    RegEntry& entry = list.back();
    entry.FilePath = destDir + file.DestName;
    std::string registration = file.Registration;
    bool selfRegistering =
        EqualNoCase(registration, "$(DLLSELFREGISTER)") || EqualNoCase(registration, "$(EXESELFREGISTER)");
    if (selfRegistering) {
        // kept as it is
    } else if (EqualNoCase(registration, "$(REMOTE)")) {
        if (!ReadRemoteLine(run, pass.section, lineNumber, entry)) {
            Values values = {"|1", file.DestName, "|2", "Remote" + std::to_string(lineNumber)};
            IgnoreErrors(
                [&] { SetupMessage(run, LoadResText(run, kTextNoRemoteInfo, values), kIconExclamation, g.AppTitle); });
            QuitSetup(run, Form::frmRigwell, kExitFailure);
        }
    } else if (registration.find('\\') == std::string::npos) {
        registration = destDir + registration;
    }
    list.back().Registration = registration;
}

// After each line of a file: the bar advanced once the file is done, and the window events.
void LineDone(CopyPass& pass, const PlannedFile& file, bool last) {
    Run& run = pass.run;
    if (last) {
        pass.copiedBytes += file.RoundedSize;
        // Nothing to measure the bar by when the files take no space.
        if (pass.totalBytes > 0)
            IgnoreErrors([&] {
                UpdateStatusBar(run, static_cast<double>(pass.copiedBytes) / static_cast<double>(pass.totalBytes));
            });
    }
    IgnoreErrors([&] { run.os.screen.DoEvents(); });
}

// The file is left where it is: each of its lines counts as done.
void PassOver(CopyPass& pass, const PlannedFile& file, size_t fromPiece) {
    for (size_t i = fromPiece; i < file.Pieces.size(); ++i) LineDone(pass, file, i + 1 == file.Pieces.size());
}

void AskForDisk(Run& run, const CopyPiece& piece) {
    IgnoreErrors([&] {
        if (piece.Disk != run.state.CurrentDisk || !DirHasEntries(run, run.g.SourceDir))
            PromptForDisk(run, piece.Disk, piece.SourceName);
    });
}

// The split file being assembled in the temporary directory; it is deleted when it is done with.
class Assembly {
public:
    explicit Assembly(Run& run) : run_(run) {}
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;
    ~Assembly() { Drop(); }

    bool Open(const std::string& path) {
        run_.leftovers.SplitFile = path;
        file_ = OpenSplitTempFile(run_, path);
        if (!file_) run_.leftovers.SplitFile.clear();
        return bool(file_);
    }
    bool IsOpen() const { return !run_.leftovers.SplitFile.empty(); }
    OwnedFile& File() { return file_; }
    // Closed, to be installed from.
    void Close() { IgnoreErrors([&] { file_.Close(); }); }
    // Closed and deleted.
    void Drop() {
        if (!IsOpen()) return;
        Close();
        IgnoreErrors([&] { run_.os.files.Delete(run_.leftovers.SplitFile); });
        run_.leftovers.SplitFile.clear();
    }

private:
    Run& run_;
    OwnedFile file_;
};

// What became of one file, and whether the install call took it (installed, or found what is
// on disk as new): a file of the same name right after one it did not take is passed over.
struct Applied {
    FileResult result;
    bool taken = false;
};

// One file of the plan on its way in, line by line: before its first piece its directory, its
// logged action and whether it is needed at all; each piece of a split file appended; after
// its last piece the install call and what the later steps need of it.
class FileApply {
public:
    FileApply(CopyPass& pass, const PlannedFile& file)
        : pass_(pass), run_(pass.run), file_(file), destDir_(file.DestDir), assembly_(pass.run) {
        applied_.result = {destDir_ + file.DestName, FileOutcome::Installed, ""};
    }

    Applied Apply() {
        Prepare();
        for (size_t i = 0; i < file_.Pieces.size(); ++i) {
            const CopyPiece& piece = file_.Pieces[i];
            const bool last = i + 1 == file_.Pieces.size();
            if (i > 0) {
                // The further pieces of a file that will not be installed are passed over.
                if (settled_) {
                    PassOver(pass_, file_, i);
                    break;
                }
                AskForDisk(run_, piece);
            }
            if (file_.IsSplit()) Append(piece);
            if (last) Finish(piece);
            LineDone(pass_, file_, last);
        }
        return applied_;
    }

private:
    // The file will not be installed: it is skipped, given up or found up to date.
    void Settle(FileOutcome outcome, std::string cause = "") {
        settled_ = true;
        applied_.result.Outcome = outcome;
        applied_.result.Cause = std::move(cause);
    }

    void Prepare() {
        Globals& g = run_.g;
        AskForDisk(run_, file_.Pieces.front());
        IgnoreErrors([&] {
            if (!CreateDirTree(run_, destDir_, true))
                Settle(FileOutcome::GivenUp, LoadResText(run_, kTextCannotCreateDir) + g.LF + destDir_);
        });
        if (!settled_) StartAction();
        IgnoreErrors([&] {
            if (settled_ || !IsUpToDate(run_, g.SourceDir, LineOf(file_, destDir_))) return;
            Settle(FileOutcome::UpToDate);
            if (file_.IsShared) IgnoreErrors([&] { AddSharedFileCount(run_, destDir_ + file_.DestName, true); });
            IgnoreErrors([&] { AddLogActionNote(run_, LoadResText(run_, kTextUpToDateNote)); });
            CommitLogAction(run_);
        });
        IgnoreErrors([&] {
            const std::string path = SplitFilePath(pass_.tempDir);
            if (settled_ || !file_.IsSplit()) return;
            // Assembled outside the destination, and recorded so that a rollback finds it there.
            AddLogUndoNote(run_, {UndoNote::Kind::TempFile, path, "", std::nullopt, {}});
            if (assembly_.Open(path)) return;
            Settle(FileOutcome::GivenUp, LoadResText(run_, kTextCannotCreateFile) + g.LF2 + path);
            AbortLogAction(run_);
        });
    }

    // The directory exists: the file's removal record, and what the file itself tells.
    void StartAction() {
        Globals& g = run_.g;
        IgnoreErrors([&] { destDir_ = LongPathOf(run_, destDir_); });
        const std::string destPath = destDir_ + file_.DestName;
        applied_.result.Path = destPath;
        IgnoreErrors([&] { run_.os.screen.ShowCopyFile(destPath); });
        IgnoreErrors([&] { NewLogAction(run_, FileLogKey(file_), Quoted(destPath)); });
        IgnoreErrors([&] { WarnReplaceExisting(run_, destPath); });
        // The start-up read "AppExe" from the same file.
        IgnoreErrors([&] {
            if (EqualNoCase(file_.DestName, g.AppExeName)) pass_.copied.Installed.AppDir = destDir_;
        });
        IgnoreErrors([&] {
            if (!EqualNoCase(file_.DestName, "CTL3D32.DLL") || IsWindowsNT(run_)) return;
            std::string note = LoadResText(run_, kTextNtOnlyNote, {"|1", file_.DestName});
            Settle(FileOutcome::Skipped, note);
            LogNoteLine(run_, note);
            AbortLogAction(run_);
        });
    }

    void Append(const CopyPiece& piece) {
        const std::string path = run_.g.SourceDir + piece.SourceName;
        IgnoreErrors([&] {
            if (settled_ || AppendSplitPiece(run_, path, assembly_.File()) != kFileSkipped) return;
            Settle(FileOutcome::GivenUp, LoadResText(run_, kTextCannotReadSource) + run_.g.LF + path);
            AbortLogAction(run_);
        });
        if (settled_) assembly_.Drop();
    }

    void Finish(const CopyPiece& last) {
        std::string sourceDir = run_.g.SourceDir, sourceName = last.SourceName;
        if (assembly_.IsOpen()) {
            assembly_.Close();
            sourceDir = pass_.tempDir;
            sourceName = kTempFileName;
        }
        FileResult& result = applied_.result;
        IgnoreErrors([&] {
            if (settled_) return;
            result = CopyOneFile(run_, sourceDir, destDir_, sourceName, file_.DestName, file_.IsShared);
            applied_.taken = result.Outcome != FileOutcome::GivenUp;
        });
        if (result.Outcome == FileOutcome::Installed || result.Outcome == FileOutcome::UpToDate) {
            IgnoreErrors([&] { NoteRemoteTool(pass_.copied.Installed); });
            IgnoreErrors([&] {
                if (!file_.Registration.empty()) AddRegistration(pass_, last.Line, destDir_, file_);
            });
        }
        assembly_.Drop();
    }

    void NoteRemoteTool(InstalledPaths& installed) const {
        for (auto [name, path] : {std::pair{"AUTMGR32.EXE", &installed.AutomationManagerPath},
                                  std::pair{"RACMGR32.EXE", &installed.ConnectionManagerPath}})
            if (EqualNoCase(file_.DestName, name)) *path = destDir_ + name;
    }

    CopyPass& pass_;
    Run& run_;
    const PlannedFile& file_;
    std::string destDir_;
    Applied applied_;
    bool settled_ = false;
    Assembly assembly_;
};

}  // namespace

CopiedFiles ApplyCopyPlan(Run& run, const CopyPlan& plan, const std::string& section, const std::string& tempDir) {
    CopyPass pass{run, section, tempDir, plan.TotalBytes, {}};
    // What an earlier pass knew of the directories is looked at afresh.
    run.tempCopies.byDir.clear();
    // The file applied before, and whether the install call took it.
    std::optional<Applied> previous;
    std::string previousName;
    for (const PlannedFile& file : plan.Files) {
        if (previous && !previous->taken && EqualNoCase(file.DestName, previousName)) {
            // Right after a file of the same name that the install call did not take: left as it is.
            PassOver(pass, file, 0);
            pass.copied.Results.push_back({file.DestDir + file.DestName, FileOutcome::Skipped,
                                           "passed over after " + previous->result.Path});
            continue;
        }
        previous = Doing(InstallingText(file.DestName, file.DestDir), [&] { return FileApply(pass, file).Apply(); });
        previousName = file.DestName;
        pass.copied.Results.push_back(previous->result);
        const FileOutcome outcome = previous->result.Outcome;
        if (outcome == FileOutcome::Installed || outcome == FileOutcome::UpToDate)
            pass.copied.InstalledBytes += file.RoundedSize;
    }
    return std::move(pass.copied);
}

CopiedFiles CopyFileSection(Run& run, const std::string& section, const DiskSpace& space) {
    return ApplyCopyPlan(run, PlanCopy(ReadFileLines(run, section), space), section, space.TempDir);
}

}  // namespace rigwell
