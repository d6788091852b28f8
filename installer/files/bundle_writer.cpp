// The writing side of the one-file setup, apart from the reading side so that the first stage,
// which only reads, holds the mark's tag once: in its mark.
#include "files/bundle.h"
#include "files/bundle_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace rigwell {

using namespace bundle_format;

bool BundleWriter::Begin(std::vector<uint8_t> stub, const Sink& sink) {
    sink_ = sink;
    stub_ = std::move(stub);
    written_ = 0;
    entries_.clear();
    auto found = std::search(stub_.begin(), stub_.end(), kBundleTag, kBundleTag + sizeof kBundleTag);
    if (found == stub_.end() ||
        std::search(found + 1, stub_.end(), kBundleTag, kBundleTag + sizeof kBundleTag) != stub_.end())
        return false;
    markAt_ = static_cast<size_t>(found - stub_.begin());
    if (stub_.size() - markAt_ < sizeof(BundleMark)) return false;
    // A first stage that carries a package already is no stub.
    BundleMark mark;
    std::memcpy(&mark, stub_.data() + markAt_, sizeof mark);
    if (mark.fileSize != 0) return false;
    return Put(stub_.data(), stub_.size());
}

bool BundleWriter::Put(const void* bytes, size_t count) {
    if (count == 0) return true;
    if (!sink_(bytes, count)) return false;
    written_ += count;
    return true;
}

namespace {

// Deflates what `read` gives, handing each piece of the stream to `emit`; `size` gets the
// count of bytes read. False when reading or emitting fails.
bool Deflate(const std::function<long(void*, size_t)>& read, const std::function<bool(const uint8_t*, size_t)>& emit,
             int level, uint64_t& size) {
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return false;
    std::vector<uint8_t> in(kBlock), out(kBlock);
    bool ok = true;
    size = 0;
    for (int flush = Z_NO_FLUSH; ok && flush != Z_FINISH;) {
        long got = read(in.data(), in.size());
        if (got < 0) {
            ok = false;
            break;
        }
        size += static_cast<uint64_t>(got);
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            ok = emit(out.data(), out.size() - z.avail_out);
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok;
}

}  // namespace

bool BundleWriter::Add(const std::string& name, uint64_t fileTime, const std::function<long(void*, size_t)>& read,
                       int level) {
    if (!IsBundleName(name) || name.size() > 0xFFFF) return false;
    BundleEntry e{name, 0, 0, written_, 0, fileTime};
    bool ok = Deflate(
        read,
        [&](const uint8_t* bytes, size_t count) {
            e.crc = Crc(e.crc, bytes, count);
            e.stored += count;
            return Put(bytes, count);
        },
        level, e.size);
    if (ok) entries_.push_back(std::move(e));
    return ok;
}

CompressedFile Compress(const std::function<long(void*, size_t)>& read, int level) {
    CompressedFile c;
    c.whole = Deflate(
        read,
        [&](const uint8_t* bytes, size_t count) {
            c.stored.insert(c.stored.end(), bytes, bytes + count);
            return true;
        },
        level, c.size);
    return c;
}

bool BundleWriter::AddCompressed(const std::string& name, uint64_t fileTime, const CompressedFile& file) {
    if (!file.whole || !IsBundleName(name) || name.size() > 0xFFFF) return false;
    BundleEntry e{name, file.size, file.stored.size(), written_, Crc(0, file.stored.data(), file.stored.size()),
                  fileTime};
    if (!Put(file.stored.data(), file.stored.size())) return false;
    entries_.push_back(std::move(e));
    return true;
}

bool BundleWriter::Finish(const std::function<bool(uint64_t offset, const void* bytes, size_t count)>& patch) {
    Out index;
    for (const BundleEntry& e : entries_) {
        index.Number(static_cast<uint16_t>(e.name.size()));
        index.Text(e.name);
        index.Number(e.size), index.Number(e.stored), index.Number(e.offset), index.Number(e.crc);
        index.Number(e.fileTime);
    }
    const uint64_t indexOffset = written_;
    const uint64_t total = written_ + index.bytes.size() + kBundleTrailerSize;

    // The stub with its mark filled in, as the file will hold it.
    BundleMark mark{};
    std::memcpy(mark.tag, kBundleTag, sizeof mark.tag);
    mark.fileSize = total;
    std::memcpy(stub_.data() + markAt_, &mark, sizeof mark);

    Out trailer;
    trailer.Text(std::string(kTrailerTag, sizeof kTrailerTag));
    trailer.Number(static_cast<uint64_t>(stub_.size()));
    trailer.Number(indexOffset);
    trailer.Number(static_cast<uint32_t>(index.bytes.size()));
    trailer.Number(static_cast<uint32_t>(entries_.size()));
    trailer.Number(Crc(0, stub_.data(), stub_.size()));
    trailer.Number(Crc(0, index.bytes.data(), index.bytes.size()));
    trailer.Number(Crc(0, trailer.bytes.data(), trailer.bytes.size()));
    return Put(index.bytes.data(), index.bytes.size()) && Put(trailer.bytes.data(), trailer.bytes.size()) &&
           patch(markAt_, &mark, sizeof mark);
}

}  // namespace rigwell
