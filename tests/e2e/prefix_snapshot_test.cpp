// The snapshot of the prefix that proves a removal leaves the machine as it was.
#include "driver.h"
#include "prefix_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kFixture = std::string(E2E_BUILD_DIR) + "\\tests\\e2e_fixture_app.exe";

// The snapshot names every change a program makes to drive C: and the registry, and nothing
// that Wine changes by itself while programs come and go.
TEST(PrefixSnapshot, NamesEveryChangeAndNothingElse) {
    namespace fs = std::filesystem;
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    auto app = e2e::Process::Start("\"" + kFixture + "\" 0 \"A Title\" \"Some text\"", ".");
    auto box = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(box);
    box->Press("OK");
    app.WaitExit();
    EXPECT_EQ(e2e::Listed(e2e::SnapshotDifferences(before, e2e::TakeSnapshot())), "");

    fs::create_directories("C:\\Snapshot Test\\Sub");
    e2e::WriteFile("C:\\Snapshot Test\\Sub\\a.txt", "abc");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Snapshot Test", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\2\0\0\0"), 4);
    // Dated 2020-06-01 10:00:00 (in the system's time).
    auto dated = [](const char* path, bool readOnly) {
        SYSTEMTIME t{2020, 6, 1, 1, 10, 0, 0, 0};
        FILETIME ft;
        SystemTimeToFileTime(&t, &ft);
        HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        SetFileTime(file, nullptr, nullptr, &ft);
        CloseHandle(file);
        SetFileAttributesA(path, readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    };
    dated("C:\\Snapshot Test\\Sub\\a.txt", false);
    const e2e::PrefixSnapshot changed = e2e::TakeSnapshot();
    EXPECT_EQ(e2e::SnapshotDifferences(before, changed),
              (std::vector<std::string>{"+ directory C:\\SNAPSHOT TEST", "+ directory C:\\SNAPSHOT TEST\\SUB",
                                        "+ file C:\\SNAPSHOT TEST\\SUB\\A.TXT (3 bytes, 2020-06-01 10:00:00)",
                                        "+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\SNAPSHOT TEST",
                                        "+ value HKEY_LOCAL_MACHINE\\SOFTWARE\\SNAPSHOT TEST\\[COUNT] REG_DWORD 2"}));
    EXPECT_TRUE(e2e::SnapshotDifferences(before, changed, {{"c:\\snapshot test"}, {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Snapshot"}})
                    .empty());

    // The same bytes under another date or read-only, content of the same size and date, and a
    // value of another type.
    e2e::WriteFile("C:\\Snapshot Test\\Sub\\a.txt", "abc");
    EXPECT_NE(e2e::Listed(e2e::SnapshotDifferences(changed, e2e::TakeSnapshot())), "");
    dated("C:\\Snapshot Test\\Sub\\a.txt", true);
    EXPECT_EQ(e2e::SnapshotDifferences(changed, e2e::TakeSnapshot()),
              std::vector<std::string>{"~ file C:\\SNAPSHOT TEST\\SUB\\A.TXT (3 bytes, 2020-06-01 10:00:00) -> (3 bytes, "
                                       "2020-06-01 10:00:00, read-only)"});
    dated("C:\\Snapshot Test\\Sub\\a.txt", false);
    e2e::WriteFile("C:\\Snapshot Test\\Sub\\a.txt", "abd");
    dated("C:\\Snapshot Test\\Sub\\a.txt", false);
    RegSetValueExA(key, "Count", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 2);
    EXPECT_EQ(e2e::SnapshotDifferences(changed, e2e::TakeSnapshot()),
              (std::vector<std::string>{
                  "~ file C:\\SNAPSHOT TEST\\SUB\\A.TXT (3 bytes, 2020-06-01 10:00:00) -> (3 bytes, 2020-06-01 10:00:00)",
                  "~ value HKEY_LOCAL_MACHINE\\SOFTWARE\\SNAPSHOT TEST\\[COUNT] REG_DWORD 2 -> REG_SZ \"2\""}));

    RegCloseKey(key);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Snapshot Test");
    fs::remove_all("C:\\Snapshot Test");
    EXPECT_EQ(e2e::Listed(e2e::SnapshotDifferences(before, e2e::TakeSnapshot())), "");
}

}  // namespace
