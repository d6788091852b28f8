#include "removal/removal.h"

#include "base/exit_codes.h"
#include "base/install_log.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"
#include "base/text_to_number.h"
#include "removal/log_reader.h"
#include "removal/program_manager.h"
#include "removal/removal_command.h"
#include "removal/removal_texts.h"
#include "removal/undo_plan.h"

#include <algorithm>
#include <map>
#include <set>

namespace rigwell::removal {

namespace {

constexpr uint32_t kRegDword = 4;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;

// Registry text may carry its terminating null in the data; without one the whole data is taken.
std::string TextOf(const RemovalSystem::Value& value) { return value.data.substr(0, value.data.find('\0')); }

// A shared file's count as the installer reads it: a number, four bytes, or a text.
std::optional<int64_t> CountOf(const RemovalSystem::Value& value) {
    // Reads the lowest byte first and keeps the sign: 02 00 00 00 gives 2, FF FF FF FF gives -1.
    // The caller must have checked that there are four bytes.
    auto bytes = [&] {
        const auto* b = reinterpret_cast<const unsigned char*>(value.data.data());
        return static_cast<int64_t>(static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24));
    };
    if ((value.type == kRegDword || value.type == kRegBinary) && value.data.size() == 4) return bytes();
    if (value.type == kRegSz) {
        // Stays empty when the text gives no number, and Decide then leaves the file alone.
        std::optional<int64_t> count;
        IgnoreErrors([&] { count = ToInt32(TextToNumber(TextOf(value))); });
        return count;
    }
    return std::nullopt;
}

// The progress window, repainted at most every kRepaintMs: a report that comes sooner waits,
// and is shown when a later one is due or when its phase ends, so that the window is right
// whenever the removal pauses or moves on.
class Progress {
public:
    static constexpr uint32_t kRepaintMs = 50;

    Progress(RemovalScreen& screen, RemovalSystem& clock) : screen_(screen), clock_(clock) {}

    void Report(size_t done, size_t total, std::string item) {
        screen_.Step(done, total, item);
        pending_ = {done, total, std::move(item)};
        waiting_ = true;
        uint32_t now = clock_.Milliseconds();
        if (!painted_ || now - paintedAt_ >= kRepaintMs) Paint(now);
    }
    // Shown now: at the end of a phase, and before a question.
    void Show(size_t done, size_t total, std::string item) {
        Report(done, total, std::move(item));
        EndPhase();
    }
    void EndPhase() {
        if (waiting_) Paint(clock_.Milliseconds());
    }

private:
    struct State {
        size_t done = 0, total = 0;
        std::string item;
    };
    void Paint(uint32_t now) {
        screen_.SetProgress(pending_.done, pending_.total, pending_.item);
        painted_ = true;
        waiting_ = false;
        paintedAt_ = now;
    }

    RemovalScreen& screen_;
    RemovalSystem& clock_;
    State pending_;
    bool waiting_ = false;
    bool painted_ = false;
    uint32_t paintedAt_ = 0;
};

// An uninstall entry that names this log: its full key path, and its display name or an empty text
// when it has none.
struct Entry {
    std::string key;
    std::string displayName;
};

// What the first pass settles for each shared file.
enum class Fate {
    None,       // not a shared file
    Lower,      // others still use it: the count goes down
    Remove,     // the file goes, and then its count
    DropCount,  // the count goes; the file stays (it was there before, or the user keeps it)
    Unknown,    // its count cannot be read: everything stays
    Handled,    // an earlier action on the same file already took its count to zero
};

// One for each step, left at None for steps that are not shared files. The count is the one that
// remains after this step, not the one found in the registry.
struct Decision {
    Fate fate = Fate::None;
    std::string valueName;
    int64_t count = 0;
};

class Removal {
public:
    explicit Removal(const RemovalServices& os)
        : os_(os), dde_(os.programManager, os.system), progress_(os.screen, os.system) {}

    int Run(const std::string& arguments) {
        std::optional<RemovalCommand> command = ParseRemovalCommand(arguments);
        if (!command) {
            os_.dialogue.Message(BadCommandLineText(TrimBlanks(arguments)), kIconExclamation, kTitle);
            return kRemovalRefused;
        }
        if (command->usage) {
            os_.dialogue.Message(RemovalUsageText(), kIconInformation, kTitle);
            return kRemovalRefused;
        }
        command_ = *command;
        failedInstall_ = command_.AfterFailedInstall();
        if (command_.waitFor) {
            os_.screen.ShowProgress(kTitle, WaitingText(*command_.waitFor));
            bool ended = os_.system.WaitForProcess(*command_.waitFor, kSetupWaitMs);
            os_.screen.CloseProgress();
            if (!ended) {
                os_.dialogue.Message(WaitTimeoutText(*command_.waitFor), kIconExclamation, kTitle);
                return kRemovalRefused;
            }
        }
        std::string error;
        if (!os_.system.ReadFile(command_.log, log_, error)) {
            os_.dialogue.Message(LogUnreadableText(command_.log, error), kIconExclamation, kTitle);
            return kRemovalRefused;
        }
        if (!IsInstallLog(log_)) {
            os_.dialogue.Message(NotALogText(command_.log), kIconExclamation, kTitle);
            return kRemovalRefused;
        }
        reading_ = ReadInstallLog(log_);
        // An installation that ended in success noted so in its log: one that records each
        // change before it is made, and has no such note, has lost its last lines.
        if (!failedInstall_ && reading_.writeAhead && !reading_.complete)
            reading_.problems.push_back({reading_.lines, Damage::EndsEarly, ""});
        plan_ = PlanUndo(reading_, failedInstall_ ? UndoMode::Rollback : UndoMode::Removal);
        FindEntries();
        std::string product = Showable(entries_.empty() || entries_.front().displayName.empty()
                                           ? FileNamePart(command_.log)
                                           : entries_.front().displayName,
                                       kProductAtMost);
        caption_ = failedInstall_ ? std::string(kTitle) : RemoveCaption(product);
        if (!failedInstall_ &&
            os_.dialogue.Message(ConfirmText(product), kStyleYesNo + kIconQuestion, caption_) != kAnswerYes)
            return kRemovalCancelled;

        os_.screen.ShowProgress(caption_, failedInstall_ ? std::string(kUndoingHeading) : RemovingHeading(product));
        Undo();
        os_.screen.CloseProgress();

        Summary summary;
        summary.product = failedInstall_ ? "" : product;
        for (const LogProblem& problem : plan_.passedOver) summary.failures.push_back(ProblemText(problem));
        summary.failures.insert(summary.failures.end(), failures_.begin(), failures_.end());
        summary.kept = Kept();
        if (!logDeleted_) summary.keptLog = command_.log;
        summary.keptEntry = !failedInstall_ && !recordsRemoved_ && !entries_.empty();
        bool complete = summary.failures.empty();
        os_.dialogue.Message(SummaryText(summary), complete ? kIconInformation : kIconExclamation, caption_);
        if (!complete) return kRemovalIncomplete;
        return sharedKept_ ? kRemovalSharedKept : kRemovalDone;
    }

private:
    void Undo() {
        const std::vector<UndoStep>& steps = plan_.steps;
        results_.assign(steps.size(), {});
        failed_.assign(steps.size(), false);
        Decide();
        for (size_t i = 0; i < steps.size(); ++i) {
            progress_.Report(i, steps.size(), Showable(Describe(steps[i]), kShownAtMost));
            UndoOne(i);
        }
        progress_.EndPhase();
        // Files in use get one more try once the rest is done.
        for (size_t i : inUse_) {
            progress_.Report(steps.size(), steps.size(), Showable(Describe(steps[i]), kShownAtMost));
            Result r = os_.system.RemoveFile(FileOf(steps[i]));
            FileDeleted(i, r, true);
        }
        progress_.EndPhase();
        Sweep();
        // The log and the uninstall entry go only with the last of what they record; until then
        // the log keeps what is still to undo, so that the removal can be run again.
        if (Complete()) {
            RemoveRecords();
            Sweep();
        } else {
            KeepWhatIsLeft();
        }
        // The counts' key goes with the last count, as it came with the first.
        if (countRemoved_) os_.system.DeleteKey(kSharedDllsKey, false);
        progress_.Show(steps.size(), steps.size(), "");
    }

    // Nothing was passed over that a second try could undo, and nothing failed.
    bool Complete() const {
        return failures_.empty() && std::all_of(plan_.passedOver.begin(), plan_.passedOver.end(), [](const LogProblem& p) {
                   return p.damage == Damage::NotUndoable;
               });
    }

    // The uninstall entries that name the log, and the log itself.
    void RemoveRecords() {
        recordsRemoved_ = true;
        for (const Entry& entry : entries_) {
            Result r = os_.system.DeleteKey(entry.key, true);
            if (r.outcome != Outcome::Done && r.outcome != Outcome::Missing) Fail(kNoStep, entry.key, r);
        }
        Result r = os_.system.RemoveFile(command_.log);
        logDeleted_ = r.outcome == Outcome::Done || r.outcome == Outcome::Missing;
        if (!logDeleted_) Fail(kNoStep, command_.log, r);
    }

    // The log without the records of the actions that are undone now: what is left to undo,
    // and every line that could not be read, as it was, to be mended.
    void KeepWhatIsLeft() {
        std::set<size_t> open;  // actions with a step that is not done, or passed over
        for (const LogProblem& p : plan_.passedOver) open.insert(p.line);
        for (size_t i = 0; i < plan_.steps.size(); ++i)
            if (failed_[i] || results_[i].outcome == Outcome::NotEmpty) open.insert(plan_.steps[i].line);
        std::set<size_t> undone;
        for (const auto& [action, lines] : reading_.recordLines)
            if (!open.count(action)) undone.insert(lines.begin(), lines.end());
        if (undone.empty()) return;
        std::string kept;
        size_t number = 0, start = 0;
        for (size_t end; (end = log_.find("\r\n", start)) != std::string::npos; start = end + 2)
            if (!undone.count(++number)) kept.append(log_, start, end + 2 - start);
        kept.append(log_, start);
        Result r = os_.system.RewriteFile(command_.log, kept);
        if (r.outcome != Outcome::Done) Fail(kNoStep, command_.log, r);
    }

    // Shared files, in the order of removal: which go, with the user's answer where asked.
    void Decide() {
        decisions_.assign(plan_.steps.size(), {});
        std::map<std::string, int64_t> counts;  // by folded value name: the count once the earlier actions are undone
        bool all = false, none = false;
        for (size_t i = 0; i < plan_.steps.size(); ++i) {
            const UndoStep& step = plan_.steps[i];
            if (step.kind != UndoKind::SharedFile) continue;
            Decision& d = decisions_[i];
            d.valueName = os_.system.LongPath(step.target);
            auto known = counts.find(UpperCased(d.valueName));
            std::optional<int64_t> count;
            if (known != counts.end()) {
                count = known->second;
            } else if (auto value = os_.system.QueryValue(kSharedDllsKey, d.valueName)) {
                count = CountOf(*value);
            }
            if (!count || (*count < 1 && known == counts.end())) {
                d.fate = Fate::Unknown;
                continue;
            }
            if (*count < 1) {
                d.fate = Fate::Handled;
                continue;
            }
            d.count = *count - 1;
            counts[UpperCased(d.valueName)] = d.count;
            if (d.count > 0) {
                d.fate = Fate::Lower;
            } else if (none || (failedInstall_ && step.wasThere)) {
                // A file the failed run found in place was there before it, and stays. From the
                // list of installed programs it is asked about like the others: its earlier users
                // were counted, so at zero none of them is left.
                d.fate = Fate::DropCount;
                sharedKept_ = sharedKept_ || none;
            } else if (failedInstall_ || all) {
                d.fate = Fate::Remove;
            } else {
                progress_.Show(0, plan_.steps.size(), Showable(step.target, kShownAtMost));
                SharedAnswer answer = os_.screen.AskSharedFile(kSharedFileTitle, SharedFileText(step.target));
                all = answer == SharedAnswer::YesToAll;
                none = answer == SharedAnswer::NoToAll;
                d.fate = answer == SharedAnswer::Yes || all ? Fate::Remove : Fate::DropCount;
                sharedKept_ = sharedKept_ || d.fate == Fate::DropCount;
            }
        }
    }

    // Whether the file of a step goes.
    bool FileGoes(size_t i) const {
        const UndoStep& step = plan_.steps[i];
        if (step.kind == UndoKind::RemoveFile) return true;
        // Every other fate leaves the file in place, and then its registration must stay too.
        return step.kind == UndoKind::SharedFile && decisions_[i].fate == Fate::Remove;
    }

    void UndoOne(size_t i) {
        const UndoStep& step = plan_.steps[i];
        RemovalSystem& sys = os_.system;
        switch (step.kind) {
        case UndoKind::RemoveFile:
            FileDeleted(i, sys.RemoveFile(step.target), false);
            break;
        case UndoKind::SharedFile: SharedFile(i); break;
        case UndoKind::UnregisterLibrary:
            if (step.file && FileGoes(*step.file)) {
                int result = sys.UnregisterLibrary(step.target);
                if (result != 0) Fail(i, step.target, {Outcome::Failed, UnregisterLibraryReason(result)});
            }
            break;
        case UndoKind::UnregisterProgram:
            if (step.file && FileGoes(*step.file)) {
                std::string error;
                switch (sys.RunAndWait(QuoteIfNeeded(step.target) + " /UNREGSERVER", kUnregisterWaitMs, error)) {
                case RemovalSystem::Run::Ended: break;
                case RemovalSystem::Run::NotStarted:
                    Fail(i, step.target, {Outcome::Failed, UnregisterProgramNotStarted(error)});
                    break;
                case RemovalSystem::Run::StillRunning:
                    Fail(i, step.target, {Outcome::Failed, kReasonUnregisterNotEnded});
                    break;
                }
            }
            break;
        case UndoKind::DeleteValue: Check(i, sys.DeleteValue(step.target, step.name)); break;
        case UndoKind::DeleteKey: Check(i, sys.DeleteKey(step.target, false)); break;
        case UndoKind::DeleteLink:
            if (sys.ProgramsFolder().empty())
                Check(i, {Outcome::Failed, kReasonNoProgramsFolder});
            else
                FileDeleted(i, sys.RemoveFile(FileOf(step)), false);
            break;
        case UndoKind::RemoveFolder:
            if (sys.ProgramsFolder().empty())
                Check(i, {Outcome::Failed, kReasonNoProgramsFolder});
            else
                Check(i, sys.RemoveEmptyDirectory(FileOf(step)));
            break;
        case UndoKind::DeleteItem: Check(i, dde_.DeleteItem(step.target, step.name)); break;
        case UndoKind::DeleteGroup: Check(i, dde_.DeleteGroup(step.target)); break;
        case UndoKind::RemoveDir: Check(i, sys.RemoveEmptyDirectory(step.target)); break;
        case UndoKind::RestoreFile: {
            Result r = sys.RestoreFile(step.name, step.target);
            if (r.outcome == Outcome::Missing) r = {Outcome::Failed, kReasonBackupMissing};
            Check(i, r);
            break;
        }
        case UndoKind::DropRunFile: Check(i, sys.RemoveFile(step.target)); break;
        case UndoKind::DropTempCopies: {
            std::vector<std::string> names;
            Result listed = sys.ListDirectory(step.target.substr(0, step.target.size() - 1), names);
            if (listed.outcome != Outcome::Done) {
                Check(i, listed);
                break;
            }
            for (const std::string& name : names) {
                bool before = std::any_of(step.names.begin(), step.names.end(),
                                          [&](const std::string& b) { return EqualNoCase(b, name); });
                if (IsInstallCallTemp(name) && !before) Check(i, sys.RemoveFile(step.target + name));
            }
            break;
        }
        case UndoKind::RestoreValue: {
            Result r = step.old ? sys.SetValue(step.target, step.name, {step.old->type, step.old->data})
                                : sys.DeleteValue(step.target, step.name);
            // A count that was not there goes, and the counts' key with the last of them (a run
            // ended before its count was written may have made the key alone).
            if (!step.old && UpperCased(step.target) == UpperCased(kSharedDllsKey) &&
                (r.outcome == Outcome::Done || r.outcome == Outcome::Missing))
                countRemoved_ = true;
            Check(i, r);
            break;
        }
        }
    }

    void SharedFile(size_t i) {
        const UndoStep& step = plan_.steps[i];
        const Decision& d = decisions_[i];
        switch (d.fate) {
        case Fate::Unknown: Fail(i, step.target, {Outcome::Failed, kReasonCountMissing}); break;
        case Fate::Lower:
            CountResult(i, d, os_.system.SetNumber(kSharedDllsKey, d.valueName, static_cast<uint32_t>(d.count)));
            break;
        case Fate::DropCount: DropCount(i, d); break;
        case Fate::Remove: FileDeleted(i, os_.system.RemoveFile(step.target), false); break;
        case Fate::None:
        case Fate::Handled: break;
        }
    }

    void DropCount(size_t i, const Decision& d) {
        Result r = os_.system.DeleteValue(kSharedDllsKey, d.valueName);
        countRemoved_ = countRemoved_ || r.outcome == Outcome::Done;
        CountResult(i, d, r);
    }

    void CountResult(size_t i, const Decision& d, const Result& r) {
        if (r.outcome != Outcome::Done && r.outcome != Outcome::Missing) Fail(i, ValueName(kSharedDllsKey, d.valueName), r);
    }

    // A file, link or shared file deleted (or not): a file in use waits for its retry.
    void FileDeleted(size_t i, const Result& r, bool retried) {
        const UndoStep& step = plan_.steps[i];
        const bool shared = step.kind == UndoKind::SharedFile;
        if (r.outcome == Outcome::InUse && !retried) {
            inUse_.push_back(i);
            return;
        }
        if (r.outcome == Outcome::Done || r.outcome == Outcome::Missing) {
            if (shared) DropCount(i, decisions_[i]);
            return;
        }
        Fail(i, FileOf(step), r);
        // The file stays, unused by any program.
        if (shared) CountResult(i, decisions_[i], os_.system.SetNumber(kSharedDllsKey, decisions_[i].valueName, 0));
    }

    // Directories, folders, groups and keys that still hold something are tried again at the end.
    void Check(size_t i, const Result& r) {
        results_[i] = r;
        if (r.outcome == Outcome::NotEmpty || r.outcome == Outcome::Done || r.outcome == Outcome::Missing) return;
        Fail(i, Describe(plan_.steps[i]), r);
    }

    // Repeats until a pass changes nothing, because one removal can empty another container. If
    // C:\App was tried before C:\App\Sub, the first pass removes Sub, or App stays for the second
    // pass, and a last pass finds nothing to do. The loop ends because a step leaves NotEmpty for
    // good, even when its new result is a failure.
    void Sweep() {
        for (bool removed = true; removed;) {
            removed = false;
            for (size_t i = 0; i < plan_.steps.size(); ++i) {
                if (results_[i].outcome != Outcome::NotEmpty) continue;
                const UndoStep& step = plan_.steps[i];
                Result r;
                switch (step.kind) {
                case UndoKind::DeleteKey: r = os_.system.DeleteKey(step.target, false); break;
                case UndoKind::RemoveFolder: r = os_.system.RemoveEmptyDirectory(FileOf(step)); break;
                case UndoKind::DeleteGroup: r = dde_.DeleteGroup(step.target); break;
                default: r = os_.system.RemoveEmptyDirectory(step.target); break;
                }
                if (r.outcome == Outcome::NotEmpty) continue;
                removed = true;
                Check(i, r);
            }
        }
    }

    // Meaningful only after Sweep, when the steps still NotEmpty are those that could not be
    // emptied.
    std::vector<std::string> Kept() const {
        std::vector<std::string> kept;
        for (size_t i = 0; i < plan_.steps.size(); ++i)
            if (results_[i].outcome == Outcome::NotEmpty) kept.push_back(Describe(plan_.steps[i]));
        return kept;
    }

    // What could not be undone (step i, or kNoStep for the log's own records) and why.
    void Fail(size_t i, const std::string& what, const Result& r) {
        std::string why = r.outcome == Outcome::InUse    ? std::string(kReasonInUse)
                          : r.outcome == Outcome::Denied ? std::string(kReasonDenied)
                                                         : r.text;
        if (i != kNoStep) failed_[i] = true;
        failures_.push_back(Showable(what, kShownAtMost) + ": " + why);
    }

    // The full path of a step's file or folder.
    std::string FileOf(const UndoStep& step) const {
        // Links and program folders are logged relative to the programs folder, other targets as
        // they stand. Target "Tamsel" with name "Read Me.lnk" gives "\Tamsel\Read Me.lnk" below
        // it; an empty target means the programs folder itself.
        if (step.kind != UndoKind::DeleteLink && step.kind != UndoKind::RemoveFolder) return step.target;
        std::string path = os_.system.ProgramsFolder();
        if (!step.target.empty()) path += "\\" + step.target;
        if (step.kind == UndoKind::DeleteLink) path += "\\" + step.name;
        return path;
    }

    std::string Describe(const UndoStep& step) const {
        switch (step.kind) {
        case UndoKind::DeleteValue: return ValueName(step.target, step.name);
        case UndoKind::DeleteItem: return ItemName(step.target, step.name);
        case UndoKind::DeleteGroup: return GroupName(step.target);
        default: return FileOf(step);
        }
    }

    // Several entries may name the same log: all are collected for RemoveRecords, and the first
    // gives the product's name.
    void FindEntries() {
        for (const std::string& subkey : os_.system.Subkeys(kUninstallKey)) {
            // Only a match at position 0 counts, so a key with the prefix further inside is not
            // taken for one of ours.
            if (FindNoCase(subkey, kEntryPrefix) != 0) continue;
            std::string key = std::string(kUninstallKey) + "\\" + subkey;
            auto value = os_.system.QueryValue(key, "UninstallString");
            if (!value || (value->type != kRegSz && value->type != kRegExpandSz)) continue;
            std::optional<RemovalCommand> named = ParseRemovalCommandLine(TextOf(*value));
            // The log's path is the proof that an entry belongs to this removal; the prefix alone
            // could match another product's entry.
            if (!named || !SamePath(named->log, command_.log)) continue;
            auto display = os_.system.QueryValue(key, "DisplayName");
            entries_.push_back({key, display && display->type == kRegSz ? TextOf(*display) : ""});
        }
    }

    // Long paths are looked up only when the spellings differ by more than case.
    bool SamePath(const std::string& a, const std::string& b) {
        return EqualNoCase(a, b) || EqualNoCase(os_.system.LongPath(a), os_.system.LongPath(b));
    }

    static constexpr size_t kNoStep = static_cast<size_t>(-1);

    const RemovalServices& os_;
    ProgramManagerSession dde_;
    Progress progress_;
    RemovalCommand command_;
    bool failedInstall_ = false;
    std::string caption_;
    std::string log_;
    LogReading reading_;
    UndoPlan plan_;
    std::vector<Entry> entries_;
    std::vector<Decision> decisions_;
    std::vector<Result> results_;
    std::vector<bool> failed_;
    std::vector<size_t> inUse_;
    std::vector<std::string> failures_;
    bool logDeleted_ = false;
    bool recordsRemoved_ = false;
    bool countRemoved_ = false;
    // A shared file that no program uses any more was kept, as the user (or /quiet) chose.
    bool sharedKept_ = false;
};

}  // namespace

int RunRemoval(const RemovalServices& os, const std::string& arguments) { return Removal(os).Run(arguments); }

}  // namespace rigwell::removal
