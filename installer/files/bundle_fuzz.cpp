// Feeds outside bytes to the one-file setup's reader as a damaged or forged setup program: it
// must refuse what does not check out and never unpack a name that leaves its folder.
#include "files/bundle.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class Bytes : public rigwell::BundleSource {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Size() override { return size_; }
    bool ReadAt(uint64_t offset, void* into, size_t count) override {
        if (offset > size_ || count > size_ - offset) return false;
        std::memcpy(into, data_ + offset, count);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes source(data, size);
    std::vector<rigwell::BundleEntry> entries;
    if (rigwell::ReadBundle(source, size, entries) != rigwell::BundleState::Sound) {
        if (!entries.empty()) __builtin_trap();
        return 0;
    }
    for (const rigwell::BundleEntry& e : entries) {
        if (!rigwell::IsBundleName(e.name) || e.offset + e.stored > size) __builtin_trap();
        uint64_t produced = 0;
        bool whole = rigwell::InflateEntry(source, e, [&](const void*, size_t n) {
            produced += n;
            return true;
        });
        if (produced > e.size || (whole && produced != e.size)) __builtin_trap();
    }
    return 0;
}
