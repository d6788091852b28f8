// RWPACK.EXE itself, started on real folders: the list it writes from the files as the system
// reports them, the kit and the one-file setup it puts out, and what it refuses, leaving no
// output behind.
#include "files/bundle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace rigwell {
namespace {

namespace fs = std::filesystem;

fs::path BuiltFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

struct Ran {
    DWORD code = 0;
    std::string output;
};

// RWPACK started with these arguments, its output (both streams) caught in a file.
// (Each run gets a file of its own: under Wine an ended process may hold its handles a moment
// longer.)
Ran RunPack(const std::string& arguments, const fs::path& work) {
    static int runs = 0;
    const fs::path caught = work / ("rwpack-output-" + std::to_string(++runs) + ".txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(caught.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION started{};
    std::string command = "\"" + (BuiltFolder() / "RWPACK.exe").string() + "\" " + arguments;
    Ran ran;
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       work.string().c_str(), &startup, &started)) {
        WaitForSingleObject(started.hProcess, 60000);
        GetExitCodeProcess(started.hProcess, &ran.code);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    } else {
        ran.code = 0xFFFF;
    }
    CloseHandle(out);
    ran.output = Read(caught);
    return ran;
}

class Packing : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("rwpack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(work);
        fs::create_directories(work / "files" / "docs");
        fs::copy_file(BuiltFolder() / "VERSIONED2.dll", work / "files" / "TOOLS.DLL");
        Write(work / "files" / "docs" / "README.TXT", "Read me.\r\n");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    // RWPACK on the files with this description, in a folder of its own (see RunPack).
    Ran Pack(const std::string& description, const std::string& output, const std::string& options = "") {
        const fs::path at = work / ("run" + std::to_string(++packs));
        fs::create_directories(at);
        Write(at / "sample.rwp", description);
        return RunPack("\"" + (work / "files").string() + "\" sample.rwp \"" + (work / output).string() + "\"" + options,
                       at);
    }
    int packs = 0;
    fs::path work;
};

const char kDescription[] = "[Setup]\r\nTitle=Sample\r\nDefaultDir=C:\\Sample\r\n[Files]\r\n"
                            "TOOLS.DLL=$(AppPath), shared, register=$(DLLSELFREGISTER)\r\n"
                            "docs\\*.txt=$(AppPath)Docs\r\n";

// The file's last-write time in the list's form, as the system gives it.
std::string LineDate(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(file.string().c_str(), GetFileExInfoStandard, &data);
    FILETIME local{};
    SYSTEMTIME t{};
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &t);
    char text[40];
    snprintf(text, sizeof text, "%d/%d/%04d %02d:%02d:%02d", t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute, t.wSecond);
    return text;
}

TEST_F(Packing, TheListTakesSizeDateAndVersionFromTheFilesAndTheKitComesAlong) {
    Ran ran = Pack(kDescription, "package");
    ASSERT_EQ(ran.code, 0u) << ran.output;
    EXPECT_EQ(ran.output, "RWPACK: " + (work / "package").string() + ": 2 files\r\n");
    const fs::path package = work / "package";
    const std::string tools = Read(work / "files" / "TOOLS.DLL");
    EXPECT_EQ(Read(package / "SETUP.LST"),
              "[Setup]\r\nTitle=Sample\r\nDefaultDir=C:\\Sample\r\n\r\n[Files]\r\n"
              "File1=1,,TOOLS.DLL,TOOLS.DLL,$(AppPath),$(DLLSELFREGISTER),$(Shared)," +
                  LineDate(work / "files" / "TOOLS.DLL") + "," + std::to_string(tools.size()) + ",2.5.0.3\r\n"
                  "File2=1,,README.TXT,README.TXT,$(AppPath)Docs,,," + LineDate(work / "files" / "docs" / "README.TXT") +
                  ",10\r\n");
    EXPECT_TRUE(Read(package / "TOOLS.DLL") == tools);
    EXPECT_EQ(Read(package / "README.TXT"), "Read me.\r\n");
    for (const char* kit : {"SETUP.EXE", "Rigwell.exe", "RWKIT32.DLL", "RWUNINST.EXE"})
        EXPECT_TRUE(Read(package / kit) == Read(BuiltFolder() / kit)) << kit;
    EXPECT_FALSE(fs::exists(work / "package.partial"));

    // Made again over it: replaced whole.
    Write(package / "LEFT.TXT", "from before");
    ASSERT_EQ(Pack(kDescription, "package").code, 0u);
    EXPECT_FALSE(fs::exists(package / "LEFT.TXT"));
    EXPECT_FALSE(fs::exists(work / "package.old"));
}

class File : public BundleSource {
public:
    explicit File(const fs::path& path) : bytes_(Read(path)) {}
    uint64_t Size() override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, void* into, size_t count) override {
        if (offset + count > bytes_.size()) return false;
        memcpy(into, bytes_.data() + offset, count);
        return true;
    }
    std::string bytes_;
};

TEST_F(Packing, OneFileCarriesTheListTheKitAndTheFilesBehindTheFirstStage) {
    Ran ran = Pack(kDescription, "SETUP.EXE", " /onefile");
    ASSERT_EQ(ran.code, 0u) << ran.output;
    File setup(work / "SETUP.EXE");
    BundleMark mark{};
    const std::string stub = Read(BuiltFolder() / "SETUP.EXE");
    ASSERT_GT(setup.bytes_.size(), stub.size());
    size_t at = setup.bytes_.find(kBundleTag, 0, sizeof kBundleTag);
    ASSERT_NE(at, std::string::npos);
    memcpy(&mark, setup.bytes_.data() + at, sizeof mark);
    EXPECT_EQ(mark.fileSize, setup.bytes_.size());
    // The first stage as built, but for its mark.
    EXPECT_TRUE(setup.bytes_.substr(0, at) == stub.substr(0, at));
    std::vector<BundleEntry> entries;
    ASSERT_EQ(ReadBundle(setup, mark.fileSize, entries), BundleState::Sound);
    std::vector<std::string> names;
    for (const BundleEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"SETUP.LST", "Rigwell.exe", "RWKIT32.DLL", "RWUNINST.EXE", "TOOLS.DLL",
                                               "README.TXT"}));
    std::string readme;
    EXPECT_TRUE(InflateEntry(setup, entries.back(), [&](const void* b, size_t n) {
        readme.append(static_cast<const char*>(b), n);
        return true;
    }));
    EXPECT_EQ(readme, "Read me.\r\n");
}

TEST_F(Packing, ABadDescriptionIsToldWithItsFileAndLineAndWritesNothing) {
    Write(work / "files" / "BIG.DAT", std::string(6 << 20, 'b'));
    const struct {
        std::string description;
        std::string message;
    } cases[] = {
        {"[Setup]\r\nTitle=Sample\r\n[Files]\r\nMISSING.EXE=$(AppPath)\r\n",
         "sample.rwp(4): \"MISSING.EXE\" matches no file of the source folder"},
        {"[Setup]\r\nTitle=Sample\r\n[Files]\r\nTOOLS.DLL=$(AppPath), as=LPT1.DLL\r\n",
         "sample.rwp(4): \"LPT1.DLL\" cannot be a file name on the target: it is the name of a device"},
        {"[Setup]\r\nTitle=Sample\r\nLanguage=en\r\n[Files]\r\nTOOLS.DLL=$(AppPath)\r\n",
         "sample.rwp(3): RWPACK knows no key \"Language\" in [Setup]; it knows Title, Publisher, AppExe, DefaultDir, "
         "AppPath, ForceUseDefDir, DiskSize and DiskUnit"},
        {"[Setup]\r\nTitle=Sample\r\nDiskSize=5M\r\n[Files]\r\nBIG.DAT=$(AppPath), nosplit\r\n",
         "sample.rwp(5): BIG.DAT is 6291456 bytes, larger than a disk (DiskSize 5242880), and nosplit says it may not "
         "be split"},
    };
    for (const auto& c : cases) {
        Ran ran = Pack(c.description, "package");
        EXPECT_EQ(ran.code, 1u);
        EXPECT_EQ(ran.output, "RWPACK: " + c.message + "\r\n");
        EXPECT_FALSE(fs::exists(work / "package"));
        EXPECT_FALSE(fs::exists(work / "package.partial"));
    }
    // An earlier package stays as it was.
    ASSERT_EQ(Pack(kDescription, "package").code, 0u);
    const std::string list = Read(work / "package" / "SETUP.LST");
    EXPECT_EQ(Pack(cases[0].description, "package").code, 1u);
    EXPECT_EQ(Read(work / "package" / "SETUP.LST"), list);

    Ran usage = RunPack("only-one-argument", work);
    EXPECT_EQ(usage.code, 2u);
    EXPECT_EQ(usage.output.rfind("Usage: RWPACK <source folder> <description file> <output> [/onefile]", 0), 0u);
    Write(work / "sample.rwp", kDescription);
    Ran inside = RunPack("files sample.rwp files\\out", work);
    EXPECT_EQ(inside.code, 1u);
    EXPECT_NE(inside.output.find("lies in the source folder"), std::string::npos) << inside.output;
}

}  // namespace
}  // namespace rigwell
