#include "files/shared_files.h"

#include "base/undo_notes.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace rigwell {
namespace {

// The directory is passed without its final backslash, yet the deleted path has one, so the probe
// must add it before the file name.
TEST(CanWriteDir, ProbesWithATemporaryFileAndLeavesNone) {
    testing::FakeWorld w;
    w.files.writableDirs = {"C:\\WINDOWS\\SYSTEM32\\"};
    EXPECT_TRUE(CanWriteDir(w.run, "C:\\WINDOWS\\SYSTEM32"));
    EXPECT_EQ(w.files.deleted, std::vector<std::string>{"C:\\WINDOWS\\SYSTEM32\\RWSPLIT.TMP"});
    EXPECT_TRUE(w.files.files.empty());
    EXPECT_TRUE(w.files.open.empty());

    // Creating the probe file fails here, so there is nothing to remove and the count of deletions
    // stays at the 1 from the first call.
    EXPECT_FALSE(CanWriteDir(w.run, "\\\\SERVER\\SHARE\\SYSTEM\\"));
    EXPECT_EQ(w.files.deleted.size(), 1u);
}

}  // namespace
}  // namespace rigwell

namespace rigwell {
namespace {

using testing::FakeRegistry;
using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

const std::string kSharedDlls = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

TEST(AddSharedFileCount, CountsUnderTheLongPath) {
    struct Case {
        std::optional<FakeRegistry::Value> stored;
        bool existedBefore;
        int32_t count;
    };
    auto dword = [](uint32_t n) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((n >> shift) & 0xFF);
        return bytes;
    };
    const Case cases[] = {
        {std::nullopt, false, 1},                      // new to the machine
        {std::nullopt, true, 2},                       // there before, without a count
        {FakeRegistry::Value{kRegDword, dword(1)}, true, 2},
        {FakeRegistry::Value{kRegDword, dword(1)}, false, 2},
        {FakeRegistry::Text("3"), false, 4},           // text read as its number
        {FakeRegistry::Text("2.5"), false, 3},         // rounded, halves to even
        {FakeRegistry::Text("1234"), false, 1},        // too long for the count's 4 bytes: absent
        {FakeRegistry::Value{3, dword(7)}, false, 8},  // 4 binary bytes
        {FakeRegistry::Value{3, "\x07\x00"}, false, 1},
        {FakeRegistry::Value{kRegExpandSz, "5\0"}, false, 1},
    };
    for (const auto& c : cases) {
        FakeWorld w;
        w.StartedUp();
        w.toolkit.longPaths["C:\\PROGRA~1\\COMMON\\SHARED.DLL"] = "C:\\Program Files\\Common\\Shared.dll";
        if (c.stored) w.registry.keys[kSharedDlls]["C:\\Program Files\\Common\\Shared.dll"] = *c.stored;
        // What the count was is recorded before it changes, byte for byte.
        std::string recorded;
        w.registry.onChange = [&](const std::string& call) {
            if (call.rfind("SetValue(", 0) == 0) recorded = w.toolkit.calls.back();
        };
        AddSharedFileCount(w.run, "C:\\PROGRA~1\\COMMON\\SHARED.DLL", c.existedBefore);
        EXPECT_EQ(recorded, "AddActionNote(" +
                                UndoNoteText({UndoNote::Kind::OldValue, kSharedDlls, "C:\\Program Files\\Common\\Shared.dll",
                                              c.stored ? std::optional<StoredValue>({c.stored->type, c.stored->data})
                                                       : std::nullopt}) +
                                ")");
        const FakeRegistry::Value& v = w.registry.keys[kSharedDlls]["C:\\Program Files\\Common\\Shared.dll"];
        EXPECT_EQ(v.type, kRegDword);
        EXPECT_EQ(v.data, dword(static_cast<uint32_t>(c.count))) << c.count;
        EXPECT_TRUE(w.toolkit.CallsOf("NewAction").empty()) << "no logged action";
        EXPECT_TRUE(w.registry.handles.empty()) << "the key is closed";
    }
}

// The failure must end in a message and an ordinary return. A thrown error would leave the test
// before its checks, and a key left open would show in handles.
TEST(AddSharedFileCount, ARegistryFailureIsReportedAndTheRunGoesOn) {
    FakeWorld w;
    w.StartedUp();
    w.registry.failing = {kSharedDlls};
    AddSharedFileCount(w.run, "C:\\APP\\SHARED.DLL", false);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"An error occurred trying to update the Windows registration "
                                                     "database.",
                                                     48, "Tamsel Writer Setup"}}));
    EXPECT_TRUE(w.registry.handles.empty());
}

// TempDir on C:, pieces on A:.
struct Assembly : FakeWorld {
    Assembly() {
        StartedUp();
        files.writableDirs = {"C:\\TEMP\\"};
    }
    const std::string path = SplitFilePath("C:\\TEMP\\");
    OwnedFile split;  // the assembly
    void Piece(const std::string& name, size_t size, char fill) {
        files.files.insert("A:\\" + name);
        files.contents["A:\\" + name] = std::string(size, fill);
    }
    std::vector<size_t> BlocksOf(const std::string& name) const {
        std::vector<size_t> out;
        for (const auto& [file, size] : files.reads)
            if (file == "A:\\" + name) out.push_back(size);
        return out;
    }
    // What RWSPLIT.TMP holds, as runs of one character: "70000x1 30000x2".
    std::string Assembled() {
        const std::string& held = files.contents["C:\\TEMP\\RWSPLIT.TMP"];
        std::string runs;
        for (size_t i = 0, j; i < held.size(); i = j) {
            for (j = i; j < held.size() && held[j] == held[i]; ++j) {
            }
            runs += (runs.empty() ? "" : " ") + std::to_string(j - i) + "x" + held[i];
        }
        return runs;
    }
};

TEST(AppendSplitPiece, CopiesEachPieceInBlocksOf64512Bytes) {
    Assembly w;
    w.Piece("PART1", 70000, '1');
    w.Piece("PART2", 30000, '2');
    w.Piece("EMPTY", 0, '0');
    w.files.files.insert("C:\\TEMP\\RWSPLIT.TMP");  // left by an earlier run: made anew
    w.files.contents["C:\\TEMP\\RWSPLIT.TMP"] = "old";
    w.split = OpenSplitTempFile(w.run, w.path);
    ASSERT_TRUE(w.split);
    EXPECT_EQ(AppendSplitPiece(w.run, "A:\\PART1", w.split), kPieceAppended);
    EXPECT_EQ(AppendSplitPiece(w.run, "A:\\PART2", w.split), kPieceAppended);
    EXPECT_EQ(AppendSplitPiece(w.run, "A:\\EMPTY", w.split), kPieceAppended);
    EXPECT_EQ(w.BlocksOf("PART1"), (std::vector<size_t>{64512, 5488}));
    EXPECT_EQ(w.BlocksOf("PART2"), (std::vector<size_t>{30000}));
    EXPECT_TRUE(w.BlocksOf("EMPTY").empty());
    EXPECT_EQ(w.Assembled(), "70000x1 30000x2");
    EXPECT_EQ(w.files.open.size(), 1u) << "only the assembly stays open";
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(AppendSplitPiece, HalvesTheBlockWhileMemoryIsShort) {
    Assembly w;
    w.Piece("PART1", 70000, '1');
    w.files.memoryFor = 20000;
    w.split = OpenSplitTempFile(w.run, w.path);
    EXPECT_EQ(AppendSplitPiece(w.run, "A:\\PART1", w.split), kPieceAppended);
    EXPECT_EQ(w.BlocksOf("PART1"), (std::vector<size_t>{64512, 32256, 16128, 16128, 16128, 16128, 5488}));
    EXPECT_EQ(w.Assembled(), "70000x1");

    // Below 4096 bytes it gives up halving and asks.
    Assembly tight;
    tight.Piece("PART1", 70000, '1');
    tight.files.memoryFor = 4000;
    tight.split = OpenSplitTempFile(tight.run, tight.path);
    tight.dialogue.answers = {kAnswerIgnore};
    EXPECT_EQ(AppendSplitPiece(tight.run, "A:\\PART1", tight.split), kFileSkipped);
    EXPECT_EQ(tight.dialogue.shown, (std::vector<Shown>{{"Out of string space\n\nOut of memory trying to copy the "
                                                         "file.\nA:\\PART1",
                                                         306, "Setup Message"}}));
    EXPECT_EQ(tight.files.open.size(), 1u) << "the piece is closed";
}

TEST(AppendSplitPiece, SaysWhatFailedAndRetriesThatStep) {
    struct Case {
        std::string failing;  // "open", "read" or "write"
        std::string report;
    };
    const Case cases[] = {
        {"open", "Could not open the file named:\nA:\\PART1"},
        {"read", "Could not read from the file named:\nA:\\PART1"},
        {"write", "Could not write to the file named:\nC:\\TEMP\\RWSPLIT.TMP\n\nPlease verify that the destination "
                  "drive has enough disk space."},
    };
    for (const auto& c : cases) {
        Assembly w;
        w.Piece("PART1", 1000, '1');
        w.split = OpenSplitTempFile(w.run, w.path);
        RunError disk(71, "Disk not ready");
        std::map<std::string, RunError>& errors =
            c.failing == "open" ? w.files.openErrors : c.failing == "read" ? w.files.readErrors : w.files.writeErrors;
        errors.insert({c.failing == "write" ? "C:\\TEMP\\RWSPLIT.TMP" : "A:\\PART1", disk});
        // Retry once the disk is ready again.
        w.dialogue.onShow = [&](const Shown&) { errors.clear(); };
        w.dialogue.answers = {kAnswerRetry};
        EXPECT_EQ(AppendSplitPiece(w.run, "A:\\PART1", w.split), kPieceAppended) << c.failing;
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"Disk not ready\n\n" + c.report, 306, "Setup Message"}}));
        EXPECT_EQ(w.Assembled(), "1000x1") << c.failing;
    }
}

TEST(AppendSplitPiece, AbortDeclinedAsksAgain) {
    Assembly w;
    w.Piece("PART1", 1000, '1');
    w.split = OpenSplitTempFile(w.run, w.path);
    w.files.readErrors.insert({"A:\\PART1", RunError(71, "Disk not ready")});
    // Abort, No to leaving; then Ignore.
    w.dialogue.answers = {kAnswerAbort, kAnswerNo, kAnswerIgnore};
    EXPECT_EQ(AppendSplitPiece(w.run, "A:\\PART1", w.split), kFileSkipped);
    ASSERT_EQ(w.dialogue.shown.size(), 3u);
    EXPECT_EQ(w.dialogue.shown[0], w.dialogue.shown[2]);
    EXPECT_EQ(w.dialogue.shown[1].text.substr(0, 26), "Setup is not yet complete.");
    EXPECT_TRUE(w.Assembled().empty());
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Abort", "No", "Ignore"}));
}

TEST(AppendSplitPiece, AMissingPieceCanBeIgnored) {
    Assembly w;
    w.split = OpenSplitTempFile(w.run, w.path);
    w.dialogue.answers = {kAnswerIgnore};
    EXPECT_EQ(AppendSplitPiece(w.run, "A:\\PART9", w.split), kFileSkipped);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"Could not open the file named:\n\nA:\\PART9", 306, "Setup Message"}}));
}

TEST(OpenSplitTempFile, AWriteProtectedTempDirCanBeIgnored) {
    Assembly w;
    w.files.writableDirs.clear();
    w.dialogue.answers = {kAnswerRetry, kAnswerIgnore};
    EXPECT_FALSE(OpenSplitTempFile(w.run, w.path));
    const Shown cannot{"Could not create the file named:\n\nC:\\TEMP\\RWSPLIT.TMP\n\nPlease verify that destination "
                       "drive is not write protected.",
                       306, "Setup Message"};
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{cannot, cannot}));
}

}  // namespace
}  // namespace rigwell
