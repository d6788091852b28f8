// The one-file setup: the first stage's program (the stub) followed by the package's files,
// each compressed with zlib, an index of them and a trailer. Every part carries a checksum
// (CRC-32): the stub and the index in the trailer, each file's stored bytes in the index, and
// the trailer its own, so that a changed byte anywhere, or a file cut short, is found before
// anything is unpacked.
//
//   stub | file 1 | file 2 | ... | index | trailer
//   index:   per file: name length (2 bytes), name, size (8), stored size (8), offset (8),
//            CRC of the stored bytes (4), last-write time (8)
//   trailer: "RWBUNDLE", stub size (8), index offset (8), index size (4), file count (4),
//            stub CRC (4), index CRC (4), CRC of the trailer's bytes before it (4)
// Numbers are little-endian. The stub knows that it carries a bundle, and the whole file's
// size, from its BundleMark, which the writer fills in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rigwell {

// A record in the stub's data: the tag is found by the writer, which sets `fileSize` to the
// size of the whole one-file setup. 0 in a plain first stage.
struct BundleMark {
    char tag[16];
    uint64_t fileSize;
};
inline constexpr char kBundleTag[] = "RWBUNDLE-MARK-1";  // 15 characters and its NUL
static_assert(sizeof kBundleTag == sizeof BundleMark::tag);

inline constexpr size_t kBundleTrailerSize = 44;
// zlib's compression level for the files.
inline constexpr int kBundleLevel = 6;

struct BundleEntry {
    std::string name;
    uint64_t size = 0;
    uint64_t stored = 0;
    uint64_t offset = 0;
    uint32_t crc = 0;
    // The file's last-write time as the system keeps it (100 ns since 1601, UTC).
    uint64_t fileTime = 0;
};

// Where a bundle is read from: the one-file setup itself, or bytes in memory.
class BundleSource {
public:
    virtual ~BundleSource() = default;
    virtual uint64_t Size() = 0;
    // False when the bytes cannot be read.
    virtual bool ReadAt(uint64_t offset, void* into, size_t count) = 0;
};

enum class BundleState { Sound, Cut, Damaged };

// Reads the trailer and the index and checks every part's checksum against the bytes.
// `expectedSize` is the size the mark gives: a file of another size is cut (or damaged when
// longer).
BundleState ReadBundle(BundleSource& source, uint64_t expectedSize, std::vector<BundleEntry>& entries);

// A name the unpacking may write: a plain file name, no folder, nothing the system refuses.
bool IsBundleName(const std::string& name);

// Inflates one file, handing its bytes to `write` block by block; false when its data is not
// a sound stream of its size, or when `write` returns false.
bool InflateEntry(BundleSource& source, const BundleEntry& entry,
                  const std::function<bool(const void* bytes, size_t count)>& write);

// One file compressed apart from the bundle, on any thread, to be added in its turn.
struct CompressedFile {
    uint64_t size = 0;
    std::vector<uint8_t> stored;
    bool whole = false;  // false when reading failed
};
CompressedFile Compress(const std::function<long(void*, size_t)>& read, int level);

// Writes a bundle: the stub first (with its mark filled in at Finish), then each file, then
// the index and the trailer. `write` appends bytes to the output and returns false when it
// cannot.
class BundleWriter {
public:
    using Sink = std::function<bool(const void* bytes, size_t count)>;
    // Fails (returns false) when the stub holds no mark, or more than one.
    bool Begin(std::vector<uint8_t> stub, const Sink& sink);
    // One file: `read` fills the buffer and returns the count, 0 at the end, -1 on a failure.
    bool Add(const std::string& name, uint64_t fileTime, const std::function<long(void*, size_t)>& read,
             int level);
    // A file compressed before (see Compress).
    bool AddCompressed(const std::string& name, uint64_t fileTime, const CompressedFile& file);
    // Writes the index and the trailer; `patch` then rewrites the stub's mark, at its offset in
    // the output, with the whole size in it.
    bool Finish(const std::function<bool(uint64_t offset, const void* bytes, size_t count)>& patch);

private:
    bool Put(const void* bytes, size_t count);
    Sink sink_;
    std::vector<uint8_t> stub_;
    size_t markAt_ = 0;
    uint64_t written_ = 0;
    std::vector<BundleEntry> entries_;
};

}  // namespace rigwell
