#include "files/bundle.h"

#include "files/bundle_format.h"
#include "files/target_names.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace rigwell {

using namespace bundle_format;

namespace {

// The CRC of `count` bytes of the source from `offset`; false when they cannot be read.
bool CrcOf(BundleSource& source, uint64_t offset, uint64_t count, uint32_t& crc) {
    std::vector<uint8_t> block(kBlock);
    crc = 0;
    while (count > 0) {
        size_t piece = static_cast<size_t>(std::min<uint64_t>(count, block.size()));
        if (!source.ReadAt(offset, block.data(), piece)) return false;
        crc = Crc(crc, block.data(), piece);
        offset += piece;
        count -= piece;
    }
    return true;
}

}  // namespace

bool IsBundleName(const std::string& name) { return TargetNameProblem(name).empty(); }

BundleState ReadBundle(BundleSource& source, uint64_t expectedSize, std::vector<BundleEntry>& entries) {
    entries.clear();
    const uint64_t size = source.Size();
    if (size < expectedSize) return BundleState::Cut;
    if (size != expectedSize || size < kBundleTrailerSize) return BundleState::Damaged;

    std::array<uint8_t, kBundleTrailerSize> trailer{};
    if (!source.ReadAt(size - trailer.size(), trailer.data(), trailer.size())) return BundleState::Damaged;
    In t(trailer.data(), trailer.size());
    std::string tag;
    uint64_t stubSize = 0, indexOffset = 0;
    uint32_t indexSize = 0, count = 0, stubCrc = 0, indexCrc = 0, trailerCrc = 0;
    t.Text(sizeof kTrailerTag, tag);
    t.Number(stubSize), t.Number(indexOffset), t.Number(indexSize), t.Number(count);
    t.Number(stubCrc), t.Number(indexCrc), t.Number(trailerCrc);
    if (tag != std::string(kTrailerTag, sizeof kTrailerTag) ||
        Crc(0, trailer.data(), trailer.size() - 4) != trailerCrc)
        return BundleState::Damaged;
    const uint64_t indexEnd = size - trailer.size();
    if (stubSize > indexOffset || indexOffset > indexEnd || indexEnd - indexOffset != indexSize)
        return BundleState::Damaged;

    uint32_t crc = 0;
    if (!CrcOf(source, 0, stubSize, crc) || crc != stubCrc) return BundleState::Damaged;
    std::vector<uint8_t> index(indexSize);
    if (!source.ReadAt(indexOffset, index.data(), index.size()) || Crc(0, index.data(), index.size()) != indexCrc)
        return BundleState::Damaged;

    // The files lie one after the other between the stub and the index.
    In in(index.data(), index.size());
    uint64_t next = stubSize;
    for (uint32_t i = 0; i < count; ++i) {
        BundleEntry e;
        uint16_t length = 0;
        if (!in.Number(length) || !in.Text(length, e.name) || !in.Number(e.size) || !in.Number(e.stored) ||
            !in.Number(e.offset) || !in.Number(e.crc) || !in.Number(e.fileTime))
            return BundleState::Damaged;
        if (!IsBundleName(e.name) || e.offset != next || e.stored > indexOffset - next) return BundleState::Damaged;
        if (!CrcOf(source, e.offset, e.stored, crc) || crc != e.crc) return BundleState::Damaged;
        next += e.stored;
        entries.push_back(std::move(e));
    }
    if (!in.AtEnd() || next != indexOffset) return BundleState::Damaged;
    return BundleState::Sound;
}

bool InflateEntry(BundleSource& source, const BundleEntry& entry,
                  const std::function<bool(const void* bytes, size_t count)>& write) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::vector<uint8_t> in(kBlock), out(kBlock);
    uint64_t offset = entry.offset, left = entry.stored, produced = 0;
    int status = Z_OK;
    bool ok = true;
    while (ok && status != Z_STREAM_END) {
        if (z.avail_in == 0 && left > 0) {
            size_t piece = static_cast<size_t>(std::min<uint64_t>(left, in.size()));
            if (!source.ReadAt(offset, in.data(), piece)) {
                ok = false;
                break;
            }
            offset += piece;
            left -= piece;
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(piece);
        }
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        status = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR: no progress, the stream ends before its end.
        if (status != Z_OK && status != Z_STREAM_END) ok = false;
        size_t got = out.size() - z.avail_out;
        produced += got;
        if (ok && (produced > entry.size || (got > 0 && !write(out.data(), got)))) ok = false;
    }
    ok = ok && status == Z_STREAM_END && left == 0 && z.avail_in == 0 && produced == entry.size;
    inflateEnd(&z);
    return ok;
}

}  // namespace rigwell
