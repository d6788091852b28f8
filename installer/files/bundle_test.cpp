#include "files/bundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell {
namespace {

class Bytes : public BundleSource {
public:
    explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, void* into, size_t count) override {
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        std::memcpy(into, bytes_.data() + offset, count);
        return true;
    }

private:
    std::string bytes_;
};

// A stub: a few bytes, the mark of a plain first stage, a few more.
std::vector<uint8_t> Stub() {
    std::string stub = "MZ stub code ";
    stub.append(kBundleTag, sizeof kBundleTag);
    stub.append(8, '\0');
    stub += " more stub";
    return {stub.begin(), stub.end()};
}

// A bundle of the files, and the file size its mark carries.
std::string Made(const std::map<std::string, std::string>& files, uint64_t* markSize = nullptr) {
    std::string out;
    BundleWriter writer;
    EXPECT_TRUE(writer.Begin(Stub(), [&](const void* b, size_t n) {
        out.append(static_cast<const char*>(b), n);
        return true;
    }));
    uint64_t time = 133000000000000000;
    for (const auto& [name, bytes] : files) {
        size_t at = 0;
        EXPECT_TRUE(writer.Add(name, time++, [&, &bytes = bytes](void* into, size_t count) {
            size_t n = std::min(count, bytes.size() - at);
            std::memcpy(into, bytes.data() + at, n);
            at += n;
            return static_cast<long>(n);
        }, kBundleLevel));
    }
    EXPECT_TRUE(writer.Finish([&](uint64_t offset, const void* b, size_t n) {
        out.replace(offset, n, static_cast<const char*>(b), n);
        return true;
    }));
    BundleMark mark;
    std::memcpy(&mark, out.data() + 13, sizeof mark);
    EXPECT_EQ(mark.fileSize, out.size());
    if (markSize) *markSize = mark.fileSize;
    return out;
}

std::map<std::string, std::string> Unpacked(Bytes& source, const std::vector<BundleEntry>& entries) {
    std::map<std::string, std::string> files;
    for (const BundleEntry& e : entries) {
        std::string& bytes = files[e.name];
        EXPECT_TRUE(InflateEntry(source, e, [&](const void* b, size_t n) {
            bytes.append(static_cast<const char*>(b), n);
            return true;
        }));
    }
    return files;
}

const std::map<std::string, std::string> kFiles = {
    {"SETUP.LST", "[Setup]\r\nTitle=Sample\r\n"},
    {"EMPTY.TXT", ""},
    {"BIG.DAT", std::string(300000, 'x') + std::string(70000, 'y')},  // more than one block each way
};

TEST(Bundle, WhatIsWrittenIsReadBackWithItsTimes) {
    uint64_t size = 0;
    Bytes source(Made(kFiles, &size));
    std::vector<BundleEntry> entries;
    ASSERT_EQ(ReadBundle(source, size, entries), BundleState::Sound);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "BIG.DAT");
    EXPECT_EQ(entries[0].fileTime, 133000000000000000u);
    EXPECT_LT(entries[0].stored, 10000u);  // compressed
    EXPECT_EQ(Unpacked(source, entries), kFiles);
}

TEST(Bundle, AChangedByteInAnyPartOrAFileCutShortIsFoundBeforeUnpacking) {
    uint64_t size = 0;
    const std::string good = Made(kFiles, &size);
    // One place in each part: the stub, a file's data, the index, the trailer's numbers and its tag.
    const size_t places[] = {2, 60, good.size() - 60, good.size() - 30, good.size() - 44};
    for (size_t at : places) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x20);
        Bytes source(bad);
        std::vector<BundleEntry> entries;
        EXPECT_EQ(ReadBundle(source, size, entries), BundleState::Damaged) << "byte " << at;
        EXPECT_TRUE(entries.empty());
    }
    for (size_t cut : {size_t{0}, size_t{20}, good.size() / 2, good.size() - 1}) {
        Bytes source(good.substr(0, cut));
        std::vector<BundleEntry> entries;
        EXPECT_EQ(ReadBundle(source, size, entries), BundleState::Cut) << "cut to " << cut;
    }
    Bytes longer(good + "x");
    std::vector<BundleEntry> entries;
    EXPECT_EQ(ReadBundle(longer, size, entries), BundleState::Damaged);
}

TEST(Bundle, TheWriterNeedsAPlainStubWithOneMarkAndNamesThatStayInTheFolder) {
    BundleWriter writer;
    auto sink = [](const void*, size_t) { return true; };
    std::vector<uint8_t> none = {'M', 'Z'};
    EXPECT_FALSE(writer.Begin(none, sink));
    std::vector<uint8_t> twice = Stub(), stub = Stub();
    twice.insert(twice.end(), stub.begin(), stub.end());
    EXPECT_FALSE(writer.Begin(twice, sink));
    std::vector<uint8_t> carrying = Stub();
    carrying[13 + sizeof kBundleTag] = 1;  // a mark already filled in
    EXPECT_FALSE(writer.Begin(carrying, sink));

    ASSERT_TRUE(writer.Begin(Stub(), sink));
    auto nothing = [](void*, size_t) { return 0L; };
    for (const char* name : {"..\\EVIL.EXE", "C:EVIL.EXE", "sub\\A.TXT", "..", ""})
        EXPECT_FALSE(writer.Add(name, 0, nothing, kBundleLevel)) << name;
    EXPECT_TRUE(writer.Add("A.TXT", 0, nothing, kBundleLevel));
}

}  // namespace
}  // namespace rigwell
