#include "files/versions.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rigwell {
namespace {

using testing::FakeWorld;

VersionInfo Version(int16_t major, int16_t minor, int16_t third, int16_t fourth) {
    VersionInfo v;
    // The signature lies outside the four parts, so a test can see that the rest of the record was
    // copied as well.
    v.Signature = 0xFEEF04BD;
    SetParts(v, {major, minor, third, fourth});
    return v;
}

// The root block of a version resource holding the version.
std::vector<uint8_t> Resource(const VersionInfo& v) {
    // The record's own bytes serve as the block, since GetFileVersion copies them back into a
    // VersionInfo unchanged.
    std::vector<uint8_t> bytes(sizeof v);
    std::memcpy(bytes.data(), &v, sizeof v);
    return bytes;
}

TEST(IsNewerVersion, ComparesPartByPartAsSigned16BitNumbers) {
    struct Case {
        VersionParts a, b;
        bool newer;
    };
    const Case cases[] = {
        {{4, 0, 0, 1}, {4, 0, 0, 0}, true},   {{4, 0, 0, 0}, {4, 0, 0, 0}, false},
        {{3, 99, 0, 0}, {4, 0, 0, 0}, false}, {{1, 2, 4, 0}, {1, 2, 3, 9}, true},
        {{1, 2, 3, 9}, {1, 2, 4, 0}, false},  {{-32768, 0, 0, 0}, {0, 0, 0, 0}, false},  // 32768 reads below 0
    };
    for (const auto& c : cases) {
        VersionInfo a, b;
        SetParts(a, c.a);
        SetParts(b, c.b);
        EXPECT_EQ(IsNewerVersion(a, b), c.newer) << c.a.Major << "." << c.a.Minor << "." << c.a.Third << "." << c.a.Fourth;
    }
}

TEST(GetFileVersion, ReadsTheResourceAndLeavesTheRecordAloneWithoutOne) {
    FakeWorld w;
    w.files.files = {"C:\\APP\\A.DLL", "C:\\APP\\B.TXT"};
    w.versions.resources["C:\\APP\\A.DLL"] = Resource(Version(2, 1, 0, 7));
    VersionInfo v = Version(9, 9, 9, 9);
    EXPECT_TRUE(GetFileVersion(w.run, "C:\\APP\\A.DLL", v));
    EXPECT_EQ(PartsOf(v), (VersionParts{2, 1, 0, 7}));
    EXPECT_EQ(v.Signature, 0xFEEF04BDu);
    VersionInfo untouched = Version(9, 9, 9, 9);
    EXPECT_FALSE(GetFileVersion(w.run, "C:\\APP\\B.TXT", untouched));
    EXPECT_FALSE(GetFileVersion(w.run, "C:\\APP\\MISSING.DLL", untouched));
    EXPECT_EQ(PartsOf(untouched), (VersionParts{9, 9, 9, 9}));
}

TEST(GetFileVersion, ARootBlockLongerThanTheRecordFillsOnlyTheRecord) {
    FakeWorld w;
    w.files.files = {"C:\\APP\\ODD.DLL"};
    // The block begins with a proper record and goes on with 0xAB, far past the size of a
    // VersionInfo.
    std::vector<uint8_t> block(4096, 0xAB);
    VersionInfo head = Version(1, 2, 3, 4);
    std::memcpy(block.data(), &head, sizeof head);
    w.versions.resources["C:\\APP\\ODD.DLL"] = block;
    // The array follows the record directly, so copying more than the record holds would turn some
    // of its zeros into 0xAB.
    struct {
        VersionInfo v;
        uint8_t after[64];
    } guarded{};
    EXPECT_TRUE(GetFileVersion(w.run, "C:\\APP\\ODD.DLL", guarded.v));
    EXPECT_EQ(PartsOf(guarded.v), (VersionParts{1, 2, 3, 4}));
    EXPECT_EQ(w.toolkit.CallsOf("lmemcpy").size(), 1u);
    for (uint8_t byte : guarded.after) EXPECT_EQ(byte, 0);
}

// The rows go through GetFileVersion with remote set, which covers the hand-over to
// ReadRemoteVersion too.
TEST(ReadRemoteVersion, TakesTheVersionLineWithThreeNumbersAsMajorMinorAndFourth) {
    struct Case {
        std::string text;
        bool found;
        VersionParts parts;
    };
    // The key matches in any case and the first match wins, so version=1.2.3 is taken and 7.7.7 is
    // not. A lone carriage return ends a line as well. The line that begins with Versions fails on
    // its eighth character, where the equals sign would be.
    const Case cases[] = {
        {"[Remote]\r\nAppDescription=Server\r\nversion=1.2.3\r\nVersion=7.7.7\r\n", true, {1, 2, 0, 3}},
        {"Version=1.2.3.4\n", true, {1, 2, 0, 3}},  // the fourth is lost
        {"Version=5\r", true, {5, 0, 0, 0}},
        {"AppDescription=Server\r\nVersions are kept elsewhere\r\n", false, {kNoVersion, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        FakeWorld w;
        w.files.files = {"C:\\APP\\SRV.VBR"};
        w.files.contents["C:\\APP\\SRV.VBR"] = c.text;
        VersionInfo v;
        EXPECT_EQ(GetFileVersion(w.run, "C:\\APP\\SRV.VBR", v, true), c.found) << c.text;
        EXPECT_EQ(PartsOf(v), c.parts) << c.text;
        // The file must be closed both when the search stops early at a match and when it runs to
        // the end.
        EXPECT_TRUE(w.files.open.empty());
    }
    FakeWorld w;
    VersionInfo v;
    // A failed open gives false instead of an error, with the major part marked as for a file
    // without the line.
    EXPECT_FALSE(ReadRemoteVersion(w.run, "C:\\APP\\NONE.VBR", v));
    EXPECT_EQ(PartsOf(v).Major, kNoVersion);
}

// A line for C:\APP\ from A:\, with what the source and the destination hold.
struct Rule : FakeWorld {
    FileLineInfo info;
    Rule() {
        info.SourceName = "LIB.DLL";
        info.DestName = "LIB.DLL";
        info.DestDir = "C:\\APP\\";
        info.FileDate = {1996, 1, 1};
        // By default the line names no version, so IsUpToDate has to look at the source file,
        // which has no resource until a test adds one.
        SetParts(info.Version, {kNoVersion, 0, 0, 0});
        files.files = {"A:\\LIB.DLL"};
    }
    // Without a version the file exists with nothing but its time, which leads IsUpToDate to the
    // comparison by date unless the source has a version.
    void OnDisk(std::optional<VersionInfo> version, LocalTime changed = {1996, 1, 1, 10, 0, 0}) {
        files.files.insert("C:\\APP\\LIB.DLL");
        files.times["C:\\APP\\LIB.DLL"] = changed;
        if (version) versions.resources["C:\\APP\\LIB.DLL"] = Resource(*version);
    }
    bool UpToDate() { return IsUpToDate(run, "A:\\", info); }
};

TEST(IsUpToDate, ByVersionWhereOneIsKnown) {
    struct Case {
        const char* what;
        std::optional<VersionParts> line, sourceResource, onDisk;
        bool upToDate;
    };
    const Case cases[] = {
        {"same version", VersionParts{4, 0, 0, 0}, {}, VersionParts{4, 0, 0, 0}, true},
        {"newer line", VersionParts{4, 0, 0, 1}, {}, VersionParts{4, 0, 0, 0}, false},
        {"older line", VersionParts{3, 99, 0, 0}, {}, VersionParts{4, 0, 0, 0}, true},
        {"empty version field", VersionParts{0, 0, 0, 0}, {}, VersionParts{0, 0, 0, 0}, true},
        {"source resource newer", {}, VersionParts{2, 0, 0, 0}, VersionParts{1, 0, 0, 0}, false},
        {"source resource older", {}, VersionParts{1, 0, 0, 0}, VersionParts{2, 0, 0, 0}, true},
        {"no source version replaces one on disk", {}, {}, VersionParts{1, 0, 0, 0}, false},
        {"a known source replaces a file without one", VersionParts{1, 0, 0, 0}, {}, {}, false},
    };
    for (const auto& c : cases) {
        Rule w;
        if (c.line) SetParts(w.info.Version, *c.line);
        if (c.sourceResource) {
            VersionInfo v;
            SetParts(v, *c.sourceResource);
            w.versions.resources["A:\\LIB.DLL"] = Resource(v);
        }
        // Stays empty for the row whose destination has no version, so OnDisk adds the file
        // without a resource.
        std::optional<VersionInfo> disk;
        if (c.onDisk) {
            disk.emplace();
            SetParts(*disk, *c.onDisk);
        }
        // The date would say the opposite where it is asked.
        w.OnDisk(disk, c.upToDate ? LocalTime{1990, 1, 1, 0, 0, 0} : LocalTime{2030, 1, 1, 0, 0, 0});
        EXPECT_EQ(w.UpToDate(), c.upToDate) << c.what;
    }
}

TEST(IsUpToDate, ByDateWhenNeitherHasAVersion) {
    struct Case {
        std::optional<LocalTime> changed;
        bool upToDate;
    };
    // The line's date is 1996-01-01 at midnight: a change at that very second still counts as up
    // to date, one a second earlier does not.
    const Case cases[] = {
        {LocalTime{1996, 1, 1, 10, 0, 0}, true},  // the line's date has no time of day
        {LocalTime{1996, 1, 1, 0, 0, 0}, true},
        {LocalTime{1995, 12, 31, 23, 59, 59}, false},
        {std::nullopt, false},  // no such file
    };
    for (const auto& c : cases) {
        Rule w;
        // Without a time the destination is not created at all, and asking for its time fails.
        if (c.changed) w.OnDisk(std::nullopt, *c.changed);
        EXPECT_EQ(w.UpToDate(), c.upToDate) << (c.changed ? c.changed->Day : 0);
    }
}

// Nothing by the destination's name: copied, and no version is read, of either side.
TEST(IsUpToDate, AMissingDestinationIsCopiedWithoutAVersionRead) {
    Rule w;
    VersionInfo v;
    SetParts(v, {1, 0, 0, 0});
    w.versions.resources["A:\\LIB.DLL"] = Resource(v);
    EXPECT_FALSE(w.UpToDate());
    EXPECT_TRUE(w.versions.asked.empty());
    w.OnDisk(v);
    EXPECT_TRUE(w.UpToDate());
    EXPECT_EQ(w.versions.asked, (std::vector<std::string>{"A:\\LIB.DLL", "C:\\APP\\LIB.DLL"}));
}

TEST(IsUpToDate, ARemoteRegistrationFileIsComparedByItsVersionLine) {
    Rule w;
    // Written in lower case because the marker is compared without regard to case.
    w.info.Registration = "$(remote)";
    w.info.DestName = "SRV.VBR";
    SetParts(w.info.Version, {1, 2, 0, 3});
    w.files.files.insert("C:\\APP\\SRV.VBR");
    w.files.contents["C:\\APP\\SRV.VBR"] = "Version=1.2.3\r\n";
    // Older than the line's date, so only the version can make the first answer true.
    w.files.times["C:\\APP\\SRV.VBR"] = {1990, 1, 1, 0, 0, 0};
    EXPECT_TRUE(w.UpToDate());
    // One higher in the fourth part is enough to make the line newer.
    SetParts(w.info.Version, {1, 2, 0, 4});
    EXPECT_FALSE(w.UpToDate());
    // Without a "Version=" line the date decides, as for any file without a version.
    w.files.contents["C:\\APP\\SRV.VBR"] = "AppDescription=Server\r\n";
    // The source must lose its version too, or a known source would replace the file before the
    // dates are compared.
    SetParts(w.info.Version, {kNoVersion, 0, 0, 0});
    EXPECT_FALSE(w.UpToDate());
    // Only the time has changed since the previous check, so it alone turns the answer round.
    w.files.times["C:\\APP\\SRV.VBR"] = {1997, 1, 1, 0, 0, 0};
    EXPECT_TRUE(w.UpToDate());
}

TEST(IsUpToDate, ARemoteRegistrationFileWithoutAVersionFieldReadsTheSourcesVersionLineToo) {
    struct Case {
        const char* source;
        bool upToDate;
    };
    const Case cases[] = {
        {"Version=1.0\r\n", true},  // older than the 3.0 there
        {"Version=3.0\r\n", true},
        {"AppDescription=Server\r\nVersion=3.1\r\n", false},
        {"AppDescription=Server\r\n", false},  // a source without a version replaces one with it
    };
    for (const auto& c : cases) {
        Rule w;
        w.info.Registration = "$(REMOTE)";
        w.info.SourceName = "SRV.VBR";
        w.info.DestName = "SRV.VBR";
        w.files.files = {"A:\\SRV.VBR", "C:\\APP\\SRV.VBR"};
        w.files.contents["A:\\SRV.VBR"] = c.source;
        w.files.contents["C:\\APP\\SRV.VBR"] = "Version=3.0\r\n";
        EXPECT_EQ(w.UpToDate(), c.upToDate) << c.source;
    }
}

}  // namespace
}  // namespace rigwell
