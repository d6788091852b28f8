#include "files/copy_engine.h"

#include "files/copy_progress.h"
#include "files/dir_tree.h"
#include "files/disk_space.h"
#include "files/remote_line.h"
#include "files/setup_list.h"
#include "files/shared_files.h"
#include "files/versions.h"
#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

namespace rigwell {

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
    if (g.State.ReplaceWarned || !FileExists(run, destPath)) return;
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
    g.State.ReplaceWarned = true;
}

namespace {

// The copy errors of the install call, in the order they are looked at.
struct CopyError {
    uint32_t bit;
    TextNumber text;
    bool ask;  // Abort, Retry or Ignore; otherwise reported and the file skipped
};
constexpr CopyError kCopyErrors[] = {
    {kVifWriteProt, kTextDestWriteProtected, true},     {kVifFileInUse, kTextDestInUse, true},
    {kVifOutOfSpace, kTextOutOfSpaceOn, true},          {kVifAccessViolation, kTextAccessViolation, true},
    {kVifSharingViolation, kTextSharingViolation, true}, {kVifOutOfMemory, kTextOutOfMemory, true},
    {kVifCannotCreate, kTextCannotCreateTemp, false},   {kVifCannotDelete, kTextCannotDeleteDest, false},
    {kVifCannotRename, kTextCannotRenameTemp, false},   {kVifCannotReadSrc, kTextCannotReadSource, false},
    {kVifCannotReadDst, kTextCannotReadDestAttributes, false}, {kVifBuffTooSmall, kTextInternalCopyError, false},
};

constexpr uint32_t kVifDifferent = kVifDiffLang | kVifDiffCodePage | kVifDiffType;

enum class Outcome { Undecided, Installed, Skipped, Kept };

// The path of the temporary copy whose name the install call wrote: it lies in the
// destination directory, and the name may begin with a backslash.
std::string TempCopyPath(const std::string& destDir, const std::string& buffer) {
    std::string name = CutAtNull(buffer);
    size_t start = name.find_first_not_of('\\');
    if (start == std::string::npos) return "";
    std::string dir = destDir;
    WithBackslash(dir);
    return dir + name.substr(start);
}

}  // namespace

bool CopyOneFile(Run& run, const std::string& sourceDir, std::string destDir, const std::string& sourceName,
                 const std::string& destName, bool shared) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    if (WaitForSourceFile(run, sourceDir + sourceName) == kSourceIgnored) {
        AbortLogAction(run);
        return false;
    }
    if (!CreateDirTree(run, destDir, true)) {
        AbortLogAction(run);
        return false;
    }
    IgnoreErrors([&] { destDir = LongPathOf(run, destDir); });
    const std::string destPath = destDir + destName;

    constexpr size_t kTempBuffer = 255;
    std::string tempBuffer(kTempBuffer, '\0');
    uint32_t tempLength = kTempBuffer;
    g.VerTempName.clear();
    uint32_t flags = 0;
    bool existedBefore = FileExists(run, destPath);
    Outcome outcome = Outcome::Undecided;
    uint32_t result = 0;
    // The message of an earlier attempt's copy error.
    std::string earlier = destPath + g.LF2;

    while (outcome == Outcome::Undecided) {
        std::string callSourceDir = sourceDir, callSourceName = sourceName;
        std::string callDestDir = destDir, callDestName = destName;
        // Left there when the file is skipped later.
        if (!FileExists(run, destPath)) IgnoreErrors([&] { files.Close(files.OpenForOutput(destPath)); });
        if (!IsWindowsNT(run)) {
            try {
                callSourceDir = ShortPathOf(run, sourceDir);
                callSourceName = FileNamePart(ShortPathOf(run, sourceDir + sourceName));
                callDestDir = ShortPathOf(run, destDir);
                callDestName = FileNamePart(ShortPathOf(run, destPath));
            } catch (const RunError& error) {
                IgnoreErrors([&] {
                    SetupMessage(run, error.what() + g.LF2 + LoadResText(run, kTextUnexpectedError), kIconExclamation,
                                 g.AppTitle);
                });
                QuitSetup(run, Form::frmCopy, kExitFailure);
                return false;
            }
        }
        try {
            result = run.os.versions.InstallFile(flags, callSourceName, callDestName, callSourceDir, callDestDir,
                                                    tempBuffer, tempLength);
        } catch (const RunError&) {
            QuitSetup(run, Form::frmCopy, kExitFailure);
            return false;
        }
        if (result & kVifTempFile) g.VerTempName = TempCopyPath(callDestDir, tempBuffer);

        if (result == 0) {
            // Installed under the name of the call: on the old platform that is the short one.
            if (!EqualNoCase(callDestName, destName))
                IgnoreErrors([&] { files.Rename(callDestDir + callDestName, destPath); });
            outcome = Outcome::Installed;
            break;
        }
        if (result & kVifSrcOld) {
            outcome = Outcome::Kept;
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
            IgnoreErrors([&] {
                SetupMessage(run, earlier + LoadResText(run, kTextNotInstalled), kIconExclamation, g.AppTitle);
            });
            outcome = Outcome::Skipped;
            break;
        }
        std::string message = destPath + g.LF2 + LoadResText(run, error->text);
        if (error->bit == kVifOutOfSpace) message += destDir.substr(0, 2);
        earlier = message;
        if (!error->ask) {
            IgnoreErrors([&] {
                SetupMessage(run, message + LoadResText(run, kTextNotInstalled), kIconExclamation, g.AppTitle);
            });
            outcome = Outcome::Skipped;
            break;
        }
        int16_t answer = SetupMessage(run, message, kStyleAbortRetryIgnore + kIconExclamation + kDefaultButton2,
                                      g.AppTitle);
        if (answer == kAnswerIgnore) {
            if (g.State.IgnoreWarned) {
                outcome = Outcome::Skipped;
            } else {
                g.State.IgnoreWarned = true;
                answer = SetupMessage(run, message + g.LF2 + LoadResText(run, kTextIgnoreCopyError),
                                      kStyleYesNo + kIconQuestion + kDefaultButton2, g.AppTitle);
                if (answer == kAnswerYes) outcome = Outcome::Skipped;
            }
        } else if (answer != kAnswerRetry) {
            // Abort, and a box that could not be shown; declined, the call is made again.
            QuitSetup(run, Form::frmCopy, kExitAbort);
        }
    }

    // Whatever attempt left a temporary copy, it goes.
    if (!g.VerTempName.empty()) {
        IgnoreErrors([&] { files.Delete(g.VerTempName); });
        g.VerTempName.clear();
    }
    if (outcome == Outcome::Skipped) {
        AbortLogAction(run);
        return false;
    }
    if (shared) IgnoreErrors([&] { AddSharedFileCount(run, destPath, existedBefore); });
    IgnoreErrors([&] {
        AddLogActionNote(run, LoadResText(run, outcome == Outcome::Installed ? kTextCopiedNote : kTextUpToDateNote));
    });
    CommitLogAction(run);
    return true;
}

namespace {

// What the pass keeps from the last full line: for a split file, its first.
struct CurrentFile {
    std::string sourcePath;
    std::string sourceName;
    std::string destDir;
    std::string destName;
    std::string registration;
    bool shared = false;
    int64_t rounded = 0;
};

std::string FileLogKey(const FileLineInfo& info) {
    if (info.IsShared) return "SharedFile";
    if (info.IsSystemFile) return "SystemFile";
    return "PrivateFile";
}

// Collects an installed or up-to-date file that is to be registered.
void AddRegistration(Run& run, const std::string& section, int32_t lineNumber, const CurrentFile& file) {
    Globals& g = run.g;
    g.RegistrationList.push_back({});
    RegEntry& entry = g.RegistrationList.back();
    entry.FilePath = file.destDir + file.destName;
    std::string registration = file.registration;
    bool selfRegistering =
        EqualNoCase(registration, "$(DLLSELFREGISTER)") || EqualNoCase(registration, "$(EXESELFREGISTER)");
    if (selfRegistering) {
        // kept as it is
    } else if (EqualNoCase(registration, "$(REMOTE)")) {
        if (!ReadRemoteLine(run, section, lineNumber, entry)) {
            Values values = {"|1", file.destName, "|2", "Remote" + std::to_string(lineNumber)};
            IgnoreErrors(
                [&] { SetupMessage(run, LoadResText(run, kTextNoRemoteInfo, values), kIconExclamation, g.AppTitle); });
            QuitSetup(run, Form::frmRigwell, kExitFailure);
        }
    } else if (registration.find('\\') == std::string::npos) {
        registration = file.destDir + registration;
    }
    g.RegistrationList.back().Registration = registration;
}

// Ends the assembly of a split file that is given up: the partial file goes too.
void DropSplitFile(Run& run) {
    Globals& g = run.g;
    if (g.SplitFileNumber <= 0) return;
    IgnoreErrors([&] { run.os.files.Close(g.SplitFileNumber); });
    IgnoreErrors([&] { run.os.files.Delete(g.TempDir + kTempFileName); });
    g.SplitFileNumber = 0;
}

}  // namespace

void CopyFileSection(Run& run, const std::string& section) {
    Globals& g = run.g;
    FileLineInfo info;
    CurrentFile file;
    int16_t status = 0;
    bool splitOpen = false;
    auto step = [](auto&& body) { IgnoreErrors(body); };

    for (int32_t n = 1;; ++n) {
        bool more = false;
        bool readable = IgnoreErrors([&] { more = ParseFileLine(run, section, n, info); });
        if (readable && !more) break;
        if (!readable) continue;
        bool upToDate = false;

        // The further pieces of a skipped split file, and a file of the same name right after
        // a skipped one, are passed over.
        bool passOver = status == kFileSkipped && EqualNoCase(info.DestName, file.destName);
        if (!passOver) {
            status = 0;
            step([&] {
                if (info.DiskNumber != g.CurrentDisk || !DirHasEntries(run, g.SourceDir))
                    PromptForDisk(run, info.DiskNumber, info.SourceName);
            });
            file.sourceName = info.SourceName;
            file.sourcePath = g.SourceDir;

            if (!info.DestDir.empty()) {
                splitOpen = info.IsSplit;
                file.destDir = info.DestDir;
                file.destName = info.DestName;
                file.shared = info.IsShared;
                step([&] {
                    if (!CreateDirTree(run, file.destDir, true)) status = kFileSkipped;
                });
                if (status != kFileSkipped) {
                    step([&] { file.destDir = LongPathOf(run, file.destDir); });
                    std::string destPath = file.destDir + file.destName;
                    step([&] { run.os.screen.ShowCopyFile(destPath); });
                    step([&] { NewLogAction(run, FileLogKey(info), Quoted(destPath)); });
                    step([&] { WarnReplaceExisting(run, destPath); });
                    step([&] {
                        // The start-up read "AppExe" from the same file.
                        if (EqualNoCase(file.destName, g.AppExeName))
                            g.Installed.AppDir = file.destDir;
                    });
                    step([&] {
                        if (EqualNoCase(file.destName, "CTL3D32.DLL") && !IsWindowsNT(run)) {
                            status = kFileSkipped;
                            LogNoteLine(run, LoadResText(run, kTextNtOnlyNote, {"|1", file.destName}));
                            AbortLogAction(run);
                        }
                    });
                }
                file.registration = info.Registration;
                step([&] { file.rounded = RoundToAllocUnit(run, info.FileSize, info.DestDir); });
                step([&] {
                    if (status == kFileSkipped) return;
                    FileLineInfo line = info;
                    line.DestDir = file.destDir;
                    if (!IsUpToDate(run, file.sourcePath, line)) return;
                    status = kFileSkipped;
                    upToDate = true;
                    if (info.IsShared) IgnoreErrors([&] { AddSharedFileCount(run, file.destDir + file.destName, true); });
                    IgnoreErrors([&] { AddLogActionNote(run, LoadResText(run, kTextUpToDateNote)); });
                    CommitLogAction(run);
                });
                step([&] {
                    if (status == kFileSkipped || !splitOpen) return;
                    g.SplitFileNumber = OpenSplitTempFile(run);
                    if (g.SplitFileNumber == -1) {
                        g.SplitFileNumber = 0;
                        status = kFileSkipped;
                        AbortLogAction(run);
                    }
                });
            }

            if (splitOpen) {
                step([&] {
                    if (status == kFileSkipped) return;
                    status = AppendSplitPiece(run, file.sourcePath + file.sourceName);
                    if (status == kFileSkipped) AbortLogAction(run);
                });
                if (status == kFileSkipped) DropSplitFile(run);
                splitOpen = info.IsSplit;
            }

            if (!splitOpen) {
                if (g.SplitFileNumber > 0) {
                    step([&] { run.os.files.Close(g.SplitFileNumber); });
                    file.sourcePath = g.TempDir;
                    file.sourceName = kTempFileName;
                }
                step([&] {
                    if (status == kFileSkipped) return;
                    status = CopyOneFile(run, file.sourcePath, file.destDir, file.sourceName, file.destName,
                                         file.shared)
                                 ? 0
                                 : kFileSkipped;
                });
                if (status == 0 || upToDate) {
                    step([&] {
                        if (EqualNoCase(file.destName, "AUTMGR32.EXE"))
                            g.Installed.AutomationManagerPath = file.destDir + "AUTMGR32.EXE";
                        if (EqualNoCase(file.destName, "RACMGR32.EXE"))
                            g.Installed.ConnectionManagerPath = file.destDir + "RACMGR32.EXE";
                    });
                    step([&] {
                        if (!file.registration.empty()) AddRegistration(run, section, n, file);
                    });
                }
                if (g.SplitFileNumber > 0) {
                    step([&] { run.os.files.Delete(g.TempDir + kTempFileName); });
                    g.SplitFileNumber = 0;
                }
            }
        }

        if (!info.IsSplit) {
            g.CopiedBytes += file.rounded;
            // Nothing to measure the bar by when the files take no space.
            if (g.TotalBytes > 0)
                step([&] {
                    UpdateStatusBar(run, static_cast<double>(g.CopiedBytes) / static_cast<double>(g.TotalBytes));
                });
        }
        step([&] { run.os.screen.DoEvents(); });
    }
}

}  // namespace rigwell
