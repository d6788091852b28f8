// Registration against the real library, REGEDIT, the RPC run time, the registry and the
// stand-in of the remote registration tool; the log as the library writes it.
#include "system/registration.h"

#include "base/install_log.h"
#include "rigwell_win32_world.h"
#include "system/registry.h"
#include "system/remote_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using testing::Win32World;
using Lines = std::vector<std::string>;

// Read as bytes, so line ends arrive as they were written; a missing file reads as empty.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Lines LinesOf(const fs::path& file) { return SplitLines(ReadAll(file)); }

// The records of a log that name actions, less the BEGIN and END of each stretch.
Lines ActionRecords(const fs::path& log) {
    // Error and warning lines drop out as well, so a test that cares about them has to read the
    // whole log.
    Lines out;
    for (const auto& line : LinesOf(log))
        if (line.rfind("ACTION\t", 0) == 0 || line.rfind("COMMIT\t", 0) == 0 || line.rfind("ABORT\t", 0) == 0)
            out.push_back(line);
    return out;
}

std::string RegistryText(HKEY root, const std::string& key, const std::string& name) {
    char data[512] = {};
    DWORD size = sizeof data;
    if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return "<none>";
    return data;
}

class RealRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("Rigwell Registration " + std::to_string(GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        base = "Software\\RigwellTest\\" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        world.library.DisableLogging();
        RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", nullptr);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    Win32World world;
    fs::path dir;
    std::string base;
};

TEST_F(RealRegistration, EveryKindOfRegistrationInItsLoggedAction) {
    // The tool's record beside this program is this test's alone: the other tests run beside it.
    const fs::path record = Win32World::HereDir() / "CLIREG32.REC";
    fs::remove(record);
    rigwell::Run& run = world.real;
    const std::string dll = Path("Tamsel Server.dll");
    const std::string exe = Path("Tamsel Tool.exe");
    const std::string data = Path("Tamsel Data.reg");
    const std::string vbr = Path("Ledger.VBR");
    fs::copy_file(Win32World::HereDir() / "rwkit32_test_server.dll", dll);
    fs::copy_file(Win32World::HereDir() / "CLIREG32.exe", exe);
    std::ofstream(data, std::ios::binary) << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" << base
                                          << "\\Merged]\r\n\"Value\"=\"merged\"\r\n";
    std::ofstream(vbr, std::ios::binary) << "[Remote]\r\nAppDescription=Tamsel Ledger\r\n";
    SetEnvironmentVariableA("RWKIT32_TEST_MARK", Path("mark.txt").c_str());

    std::vector<RegEntry> list = {
        {dll, "$(DLLSELFREGISTER)", "", "", 0},
        {exe, "$(ExeSelfRegister)", "", "", 0},
        {Path("Tamsel Server.dll"), data, "", "", 0},
        {vbr, "$(REMOTE)", "ledger.tamsel", "ncacn_ip_tcp", 2},
    };
    const fs::path log = dir / "RWUNINST.000";
    OpenInstallLog(run, log.string());
    RegisterInstalledFiles(run, list);
    CloseInstallLog(run);

    EXPECT_EQ(ReadAll(dir / "mark.txt"), "registered");
    // The program ran with the switch, minimised, and was waited for.
    EXPECT_EQ(LinesOf(dir / "CLIREG32.REC"), (Lines{"\"" + exe + "\" /REGSERVER", "show 7"}));
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, base + "\\Merged", "Value"), "merged");
    EXPECT_EQ(LinesOf(record),
              (Lines{"CLIREG32.EXE /s \"ledger.tamsel\" /p ncacn_ip_tcp /a 2  /nologo  /t \"" + Path("Ledger.TLB") +
                         "\" \"" + vbr + "\"",
                     "show 0"}));
    EXPECT_EQ(ActionRecords(log), (Lines{"ACTION\tDllSelfRegister\t\"" + dll + "\"",
                                         "COMMIT\tDllSelfRegister\t\"" + dll + "\"",
                                         "ACTION\tExeSelfRegister\t\"" + exe + "\"",
                                         "COMMIT\tExeSelfRegister\t\"" + exe + "\"",
                                         "ACTION\tRemoteRegister\t\"" + vbr + "\"",
                                         "COMMIT\tRemoteRegister\t\"" + vbr + "\""}));
    EXPECT_TRUE(world.dialogue.shown.empty());
    EXPECT_TRUE(list.empty());
    fs::remove(record);
}

TEST_F(RealRegistration, ADllThatDoesNotRegisterIsLoggedInsideItsAbortedAction) {
    rigwell::Run& run = world.real;
    const std::string dll = Path("RWKIT32.dll");
    fs::copy_file(Win32World::HereDir() / "RWKIT32.dll", dll);  // no DllRegisterServer
    std::vector<RegEntry> list = {{dll, "$(DLLSELFREGISTER)", "", "", 0}};
    world.dialogue.answers = {kAnswerIgnore};
    const fs::path log = dir / "RWUNINST.000";
    OpenInstallLog(run, log.string());
    RegisterInstalledFiles(run, list);
    CloseInstallLog(run);
    const std::string action = "\tDllSelfRegister\t\"" + dll + "\"";
    const std::string during = "\tDURING THIS ACTION:" + action;
    EXPECT_EQ(LinesOf(log), (Lines{"BEGIN\t" + log.string(), "NOTE\tEach change is recorded before it is made.", "ACTION" + action,
                                   "ERROR\tERROR:\tNo entrypoint for DllRegisterServer() was found in '" + dll + "'" +
                                       during,
                                   "ERROR\tERROR:\tAn error occurred while registering the file '" + dll +
                                       "'%0A(User Responded with 'Ignore')" + during,
                                   "ABORT" + action, "END"}));
}

TEST_F(RealRegistration, TheAppPathsEntryInTheMachinesRegistry) {
    rigwell::Run& run = world.real;
    const std::string program = "RIGWELLTEST" + std::to_string(GetCurrentProcessId()) + ".EXE";
    const std::string key = std::string(kCurrentVersionKey) + "\\App Paths\\" + program;
    // The directory comes without a closing backslash, and the full path expected below has one
    // put in.
    RegisterAppPath(run, program, "C:\\Program Files\\Tamsel Writer", "C:\\Program Files\\Tamsel Writer\\LIB");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, key, ""), "C:\\Program Files\\Tamsel Writer\\" + program);
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, key, "Path"), "C:\\Program Files\\Tamsel Writer\\LIB");
    EXPECT_TRUE(world.dialogue.shown.empty());
    // The entry lies under HKEY_LOCAL_MACHINE, outside the branch TearDown clears, so the test
    // removes it itself.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
}

TEST_F(RealRegistration, TheRpcRunTimeSaysWhichProtocolsThereAre) {
    rigwell::Run& run = world.real;
    EXPECT_EQ(world.realRpc.NetworkIsProtseqValid("ncacn_ip_tcp"), kRpcOk);
    EXPECT_EQ(world.realRpc.NetworkIsProtseqValid("ncacn_tamsel"), kRpcInvalidProtseq);
    run.g.SetupListFile = "C:\\WINDOWS\\SETUP.LST";
    world.profile.keys[{run.g.SetupListFile, "Setup", "Protocol1"}] = "ncacn_tamsel,Tamsel Net";
    world.profile.keys[{run.g.SetupListFile, "Setup", "Protocol2"}] = "ncacn_ip_tcp,TCP/IP";
    const fs::path log = dir / "RWUNINST.000";
    OpenInstallLog(run, log.string());
    EXPECT_EQ(FillProtocolList(run), (std::vector<ProtocolEntry>{{"ncacn_ip_tcp", "TCP/IP"}}));
    CloseInstallLog(run);
    EXPECT_EQ(LinesOf(log)[2], "WARNING\tWARNING:\tThe protocol sequence 'ncacn_tamsel' ('Tamsel Net') is invalid");
}

}  // namespace
}  // namespace rigwell
