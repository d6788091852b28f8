// The byte-level pieces of the one-file setup's format (see bundle.h), shared by its reader
// and its writer.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace rigwell::bundle_format {

inline constexpr char kTrailerTag[8] = {'R', 'W', 'B', 'U', 'N', 'D', 'L', 'E'};
inline constexpr size_t kBlock = 1 << 16;

inline uint32_t Crc(uint32_t crc, const void* bytes, size_t count) {
    auto* p = static_cast<const Bytef*>(bytes);
    while (count > 0) {
        auto piece = static_cast<uInt>(std::min<size_t>(count, std::numeric_limits<uInt>::max()));
        crc = static_cast<uint32_t>(crc32(crc, p, piece));
        p += piece;
        count -= piece;
    }
    return crc;
}

// Little-endian numbers into and out of a byte list.
class Out {
public:
    template <class T>
    void Number(T value) {
        for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Text(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
    std::vector<uint8_t> bytes;
};

class In {
public:
    In(const uint8_t* bytes, size_t size) : p_(bytes), left_(size) {}
    template <class T>
    bool Number(T& value) {
        if (left_ < sizeof(T)) return false;
        value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(p_[i]) << (8 * i));
        p_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    bool Text(size_t count, std::string& text) {
        if (left_ < count) return false;
        text.assign(reinterpret_cast<const char*>(p_), count);
        p_ += count;
        left_ -= count;
        return true;
    }
    bool AtEnd() const { return left_ == 0; }

private:
    const uint8_t* p_;
    size_t left_;
};

}  // namespace rigwell::bundle_format
