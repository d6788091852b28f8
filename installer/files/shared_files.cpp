#include "files/shared_files.h"

#include "files/copy_engine.h"
#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text_to_number.h"
#include "system/registry.h"

#include <new>
#include <optional>

namespace rigwell {

void AddSharedFileCount(Run& run, const std::string& path, bool existedBefore) {
    std::string name = LongPathOf(run, path);
    // What the count was, written into the file's action before the counts' key is made or the
    // count changes: a rollback gives it back exactly as it was.
    std::optional<StoredValue> old;
    {
        OwnedRegKey existing(run);
        if (OpenRegKey(run, kHkeyLocalMachine, kSharedDllsKey, existing.Out())) old = StoredValueOf(run, existing.get(), name);
    }
    AddLogUndoNote(run, {UndoNote::Kind::OldValue, RootKeyName(kHkeyLocalMachine) + "\\" + kSharedDllsKey, name, old});
    // Closed whether or not the value could be written, and after an overflow too.
    OwnedRegKey key(run);
    if (!CreateRegKey(run, kHkeyLocalMachine, kSharedDllsKey, "", key.Out())) return;
    int32_t count = 0;
    if (!QueryRegCount(run, key.get(), name, count)) count = existedBefore ? 1 : 0;
    if (count == INT32_MAX) throw RunError(kErrOverflow);
    SetRegValue(run, key.get(), name, count + 1, false);
}

bool QueryRegCount(Run& run, RegKey key, const std::string& name, int32_t& count) {
    uint32_t type = 0;
    uint32_t size = 4;
    std::string data(4, '\0');
    if (run.os.registry.QueryValue(key, name, type, &data, size) != 0) return false;
    auto number = [&] {
        uint32_t bits = 0;
        // The bytes are stored lowest first, so the loop starts at the last one: 2, 0, 0, 0 gives
        // 2.
        for (int i = 3; i >= 0; --i) bits = bits << 8 | static_cast<uint8_t>(data[static_cast<size_t>(i)]);
        return static_cast<int32_t>(bits);
    };
    constexpr uint32_t kRegBinary = 3;
    if (type == kRegDword) {
        count = number();
        return true;
    }
    if (type == kRegBinary) {
        if (size != 4) return false;
        count = number();
        return true;
    }
    if (type == kRegSz) {
        std::string text;
        if (!QueryRegValue(run, key, name, text)) return false;
        count = ToInt32(TextToNumber(text));
        return true;
    }
    return false;
}

namespace {

// The second button, Retry, is the default.
constexpr int16_t kAskStyle = kStyleAbortRetryIgnore + kIconExclamation + kDefaultButton2;

// Shows the failure until the user answers Retry or Ignore: Abort ends the run, and when the
// user declines that, the question comes again.
int16_t AskAfterFailure(Run& run, const std::string& message) {
    for (;;) {
        int16_t answer = SetupMessage(run, message, kAskStyle, run.g.MessageTitle);
        if (answer == kAnswerRetry || answer == kAnswerIgnore) return answer;
        QuitSetup(run, Form::frmCopy, kExitAbort);
    }
}

}  // namespace

std::string SplitFilePath(const std::string& tempDir) { return tempDir + kTempFileName; }

OwnedFile OpenSplitTempFile(Run& run, const std::string& path) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    for (;;) {
        if (FileExists(run, path)) IgnoreErrors([&] { files.Delete(path); });
        try {
            return OwnedFile(files, files.OpenForOutput(path), path);
        } catch (const RunError&) {
            std::string message =
                LoadResText(run, kTextCannotCreateFile) + g.LF2 + path + g.LF2 + LoadResText(run, kTextVerifyNotWriteProtected);
            if (AskAfterFailure(run, message) == kAnswerIgnore) return {};
        }
    }
}

int16_t AppendSplitPiece(Run& run, const std::string& path, OwnedFile& target) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    if (WaitForSourceFile(run, path) == kSourceIgnored) return kFileSkipped;

    enum Stage { kBeforeLength, kOpening, kReading, kWriting, kMemory };
    constexpr int32_t kFirstBlock = 64512;
    constexpr int32_t kSmallestBlock = 4096;
    Stage stage = kBeforeLength;
    int32_t block = kFirstBlock;
    OwnedFile piece;  // closed on every way out
    int64_t remaining = 0;
    std::string buffer;

    // Runs one step until it succeeds; false when the user chose to skip the file. A step that
    // fails for lack of memory is tried again with half the block, down to the smallest block.
    auto step = [&](auto&& body) {
        for (;;) {
            std::optional<RunError> failure;
            try {
                body();
                return true;
            } catch (const std::bad_alloc&) {
                failure = RunError(kErrOutOfMemory, "Out of memory");
            } catch (const RunError& error) {
                failure = error;
            }
            Stage shown = stage;
            if (failure->Number() == kErrOutOfMemory) {
                if (block / 2 >= kSmallestBlock) {
                    block /= 2;
                    continue;
                }
                shown = kMemory;
            }
            std::string report;
            switch (shown) {
            case kBeforeLength: report = path; break;
            case kOpening: report = LoadResText(run, kTextCannotOpenFile) + g.LF + path; break;
            case kReading: report = LoadResText(run, kTextCannotReadFile) + g.LF + path; break;
            case kWriting:
                report = LoadResText(run, kTextCannotWriteFile) + g.LF + target.Path() + g.LF2 +
                         LoadResText(run, kTextVerifyEnoughSpace);
                break;
            case kMemory: report = LoadResText(run, kTextOutOfMemory) + g.LF + path; break;
            }
            if (AskAfterFailure(run, failure->what() + g.LF2 + report) == kAnswerIgnore) return false;
        }
    };
    int64_t length = 0;
    if (!step([&] { length = files.FileLength(path); })) return kFileSkipped;
    stage = kOpening;
    if (!step([&] { piece = OwnedFile(files, files.OpenForInput(path), path); })) return kFileSkipped;
    remaining = length;
    while (remaining > 0) {
        if (remaining < block) block = static_cast<int32_t>(remaining);
        stage = kReading;
        if (!step([&] {
                buffer.assign(static_cast<size_t>(block), '\0');
                files.Read(piece.Number(), buffer);
            }))
            return kFileSkipped;
        stage = kWriting;
        if (!step([&] { files.Write(target.Number(), buffer); })) return kFileSkipped;
        remaining -= static_cast<int64_t>(buffer.size());
    }
    return kPieceAppended;
}

bool CanWriteDir(Run& run, const std::string& directory) {
    std::string dir = directory;
    WithBackslash(dir);
    std::string probe = dir + kTempFileName;
    int16_t number = 0;
    // Only this open decides the answer; a failed close or delete does not change it. The close
    // comes before the delete because an open file normally cannot be deleted.
    if (!IgnoreErrors([&] { number = run.os.files.OpenForOutput(probe); })) return false;
    IgnoreErrors([&] { run.os.files.Close(number); });
    IgnoreErrors([&] { run.os.files.Delete(probe); });
    return true;
}

}  // namespace rigwell
