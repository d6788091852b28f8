// The new shell's group and icons through the real library: folders and shortcuts in the
// user's Start-menu programs folder, as the shell reads them back.
#include "system/program_group.h"

#include "base/install_log.h"
#include "driver.h"
#include "rigwell_win32_world.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using testing::Win32World;
using Lines = std::vector<std::string>;

using e2e::ProgramsFolder;

using Link = e2e::Shortcut;

// Binary mode keeps the carriage returns, so the expected log text can spell out "\r\n". A file
// that does not open gives an empty string, which then fails the comparison.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RealShellGroup, TheFolderAndItsShortcutsWithTheirTargetsAndArguments) {
    Win32World world;
    rigwell::Run& run = world.real;
    const std::string group = "Rigwell Shell " + std::to_string(GetCurrentProcessId());
    const fs::path folder = ProgramsFolder() / group;
    const fs::path log = fs::temp_directory_path() / (group + ".LOG");
    fs::remove_all(folder);
    fs::remove(log);
    const std::string notepad = world.WindowsDir() + "notepad.exe";
    const std::string help = world.WindowsDir() + "winhlp32.exe";

    OpenInstallLog(run, log.string());
    CreateProgramGroup(run, group, "RIGWELL.GRP");
    CreateProgramIcon(run, notepad, "", "Tamsel \"Notes\"");
    // A second product in the same group finds the folder there.
    CreateProgramGroup(run, group, "RIGWELL.GRP");
    CreateProgramIcon(run, help, "C:\\Program Files\\Tamsel\\Tamsel Writer.hlp", "Tamsel Writer Help");
    CloseInstallLog(run);

    EXPECT_TRUE(world.dialogue.shown.empty());
    EXPECT_EQ(e2e::ReadShortcut(folder / "Tamsel 'Notes'.lnk"), (Link{notepad, ""}));
    EXPECT_EQ(e2e::ReadShortcut(folder / "Tamsel Writer Help.lnk"),
              (Link{help, "C:\\Program Files\\Tamsel\\Tamsel Writer.hlp"}));
    // Before the library was called, each action noted what stood there: the folder new, then
    // there for the second product, and each link new at the path where the library saved it.
    const std::string shellFolder = "\tShellFolder\t\"" + group + "\"";
    auto link = [&](const std::string& caption, const std::string& file) {
        const std::string action = "\tShellLink\t\"" + group + "\", \"" + caption + "\"";
        return "ACTION" + action + "\r\nACTIONNOTE\tNew file \"" + (folder / file).string() + "\"" + action +
               "\r\nCOMMIT" + action + "\r\n";
    };
    auto made = [&](const char* note) {
        return "ACTION" + shellFolder + "\r\nACTIONNOTE\t" + note + shellFolder + "\r\nCOMMIT" + shellFolder + "\r\n";
    };
    EXPECT_EQ(ReadAll(log), "BEGIN\t" + log.string() + "\r\nNOTE\tEach change is recorded before it is made.\r\n" +
                                made("The folder is new") + link("Tamsel \"Notes\"", "Tamsel 'Notes'.lnk") +
                                made("The folder was there before") +
                                link("Tamsel Writer Help", "Tamsel Writer Help.lnk") + "END\r\n");
    fs::remove_all(folder);
    fs::remove(log);
}

}  // namespace
}  // namespace rigwell
