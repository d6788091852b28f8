// The log's move into the application directory and the uninstall entries, on real files, the
// real library and the machine's registry, as Wine's own list of installed programs shows them.
#include "system/removal_registration.h"

#include "base/install_log.h"
#include "base/handles_win32.h"
#include "rigwell_win32_world.h"
#include "system/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using testing::Win32World;
using Lines = std::vector<std::string>;

// Relative to HKEY_LOCAL_MACHINE, the root that the lookups and the cleanup below pass along with
// it.
const std::string kUninstall = std::string(kCurrentVersionKey) + "\\Uninstall";

// Binary mode keeps each "\r\n" as written, which the exact comparisons of the log rely on. A file
// that cannot be opened reads as empty.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RegistryText(const std::string& key, const std::string& name) {
    char data[512] = {};
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return data;
}

// The uninstall entries whose display name begins with the text.
std::map<std::string, std::string> EntriesOf(const std::string& title) {
    std::map<std::string, std::string> found;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstall.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return found;
    char name[256];
    // The loop only reads, so the indexes stay steady while it runs; TearDown deletes from the
    // finished map instead.
    for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
        std::string display = RegistryText(kUninstall + "\\" + name, "DisplayName");
        if (display.rfind(title, 0) == 0) found[name] = display;
    }
    RegCloseKey(key);
    return found;
}

// What Wine's own uninstaller lists: one line per program, its key, "|||" and its name.
std::string UninstallerList() {
    // Its output goes to a file, not a pipe: a Wine service process that the lister starts on
    // demand inherits the handle and outlives it, so a pipe would never reach its end.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const fs::path file = fs::path(temp) / ("uninstaller-list-" + std::to_string(GetCurrentProcessId()) + ".txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(file.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return "";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION started{};
    char command[] = "uninstaller.exe --list";
    BOOL ok = CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                             &started);
    CloseHandle(out);
    if (!ok) return "";
    WaitForSingleObject(started.hProcess, 30000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    std::string listed = ReadAll(file);
    std::error_code ignored;
    fs::remove(file, ignored);
    return listed;
}

// The machine has one list of uninstall entries, and an entry takes the first free number:
// two of these tests at once (ctest runs them side by side) could take the same number, or
// one could take the number between another's two. A named mutex keeps them one at a time.
class OneAtATime {
public:
    OneAtATime() : mutex_(CreateMutexA(nullptr, FALSE, "Rigwell uninstall entry tests")) {
        if (mutex_) WaitForSingleObject(mutex_.get(), INFINITE);
    }
    OneAtATime(const OneAtATime&) = delete;
    OneAtATime& operator=(const OneAtATime&) = delete;
    ~OneAtATime() {
        if (mutex_) ReleaseMutex(mutex_.get());
    }

private:
    KernelHandle mutex_;
};

class RealRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        title = "Rigwell Removal " + std::to_string(GetCurrentProcessId());
        dir = fs::temp_directory_path() / title;
        fs::remove_all(dir);
        fs::create_directories(dir / "Dest");
        fs::create_directories(dir / "Stage");
        Globals& g = world.real.g;
        g.ProductTitle = title;
        g.DestinationDir = (dir / "Dest").string() + "\\";
        g.RemovalProgram = (dir / "Stage" / "RWUNINST.EXE").string();
        g.RemovalLogFile = (dir / "Stage" / "RWSETUP.LOG").string();
        std::ofstream(g.RemovalProgram) << "x";
        std::ofstream(g.RemovalLogFile) << "";
    }
    void TearDown() override {
        // A test that stopped at a failed assertion may have left logging on, so it is ended
        // before the log's directory is removed.
        world.library.DisableLogging();
        for (const auto& [key, name] : EntriesOf(title))
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstall + "\\" + key).c_str());
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    OneAtATime alone;
    Win32World world;
    std::string title;
    fs::path dir;
};

TEST_F(RealRemoval, TheLogIsCopiedToTheFirstFreeNameAndLoggingGoesOnThere) {
    rigwell::Run& run = world.real;
    Globals& g = run.g;
    const std::string stage = g.RemovalLogFile;
    for (const char* name : {"RWUNINST.LOG", "RWUNINST.000"}) std::ofstream(dir / "Dest" / name) << "older";
    OpenInstallLog(run, stage);
    NewLogAction(run, "CreateDir", "\"" + g.DestinationDir + "\"");
    CommitLogAction(run);

    RegisterRemovalUtility(run);
    NewLogAction(run, "RegValue", "\"HKEY_LOCAL_MACHINE\\X\", \"Y\"");
    CommitLogAction(run);
    CloseInstallLog(run);

    const fs::path copy = dir / "Dest" / "RWUNINST.001";
    EXPECT_EQ(g.RemovalLogFile, copy.string());
    EXPECT_FALSE(fs::exists(stage));
    EXPECT_EQ(ReadAll(dir / "Dest" / "RWUNINST.000"), "older");
    const std::string created = "\tCreateDir\t\"" + g.DestinationDir + "\"\r\n";
    const std::string value = "\tRegValue\t\"HKEY_LOCAL_MACHINE\\X\", \"Y\"\r\n";
    const std::string ahead = "NOTE\tEach change is recorded before it is made.\r\n";
    // The copy holds the uninstall entry's records and not its own, then goes on.
    auto entries = EntriesOf(title);
    ASSERT_EQ(entries.size(), 1u);
    const std::string subkey = entries.begin()->first;
    const std::string entry = "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    auto valueOf = [&](const std::string& valueName) {
        const std::string action = "\tRegValue\t" + entry + "\\" + subkey + "\", \"" + valueName + "\"";
        return "ACTION" + action + "\r\nACTIONNOTE\tOld value none of " + entry + "\\" + subkey + "\", \"" + valueName +
               "\"" + action + "\r\nCOMMIT" + action + "\r\n";
    };
    const std::string key = "\tRegKey\t" + entry + "\", \"" + subkey + "\"";
    EXPECT_EQ(ReadAll(copy), "BEGIN\t" + stage + "\r\n" + ahead + "ACTION" + created + "COMMIT" + created + "ACTION" + key +
                                 "\r\nACTIONNOTE\tThe key is new" + key + "\r\nCOMMIT" + key + "\r\n" +
                                 valueOf("DisplayName") + valueOf("UninstallString") +
                                 valueOf("QuietUninstallString") + valueOf("InstallLocation") +
                                 valueOf("EstimatedSize") + valueOf("NoModify") + valueOf("NoRepair") +
                                 "NOTE\tThe installation is complete.\r\nBEGIN\t" + copy.string() +
                                 "\r\n" + ahead + "ACTION" + value + "COMMIT" + value + "END\r\n");
    // The entry names the copy by its long path.
    char longLog[MAX_PATH] = {};
    GetLongPathNameA(copy.string().c_str(), longLog, MAX_PATH);
    EXPECT_EQ(RegistryText(kUninstall + "\\" + subkey, "UninstallString"),
              "\"" + g.RemovalProgram + "\" -n \"" + longLog + "\" ");
    EXPECT_TRUE(world.dialogue.shown.empty());
}

TEST_F(RealRemoval, ASecondProductOfTheSameTitleIsListedWithItsDirectory) {
    rigwell::Run& run = world.real;
    Globals& g = run.g;
    ASSERT_TRUE(RegisterUninstallEntry(run, g.RemovalProgram, g.RemovalLogFile));
    // Only the directory differs from the first registration; the title stays the same, so the
    // second entry must add the directory to its name.
    g.DestinationDir = (dir / "Other").string() + "\\";
    ASSERT_TRUE(RegisterUninstallEntry(run, g.RemovalProgram, g.RemovalLogFile));

    const std::string second = title + " (" + g.DestinationDir + ")";
    std::map<std::string, std::string> keys;  // by display name
    for (const auto& [key, name] : EntriesOf(title)) keys[name] = key;
    ASSERT_EQ(keys.size(), 2u);
    // Checked before the map is indexed: a missing name would yield an empty key, and substr would
    // throw.
    ASSERT_TRUE(keys.count(title) && keys.count(second));
    // Numbered one after the other.
    const size_t number = std::string("RWUNINST #").size();
    // The prefix is 10 characters long, so "RWUNINST #7" gives 7 and the second entry must then be
    // "RWUNINST #8".
    EXPECT_EQ(std::stoi(keys[second].substr(number)), std::stoi(keys[title].substr(number)) + 1);

    const Lines listed = SplitLines(UninstallerList());
    for (const std::string& name : {title, second}) {
        const std::string line = keys[name] + "|||" + name;
        EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end()) << line;
    }
}

}  // namespace
}  // namespace rigwell
