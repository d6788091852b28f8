// One installation at a time, on the real system: the claim passes to the processes the run
// starts (the removal utility, both ways it is started), and to no other.
#include "base/installation_win32.h"
#include "base/platform_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace rigwell {
namespace {

namespace fs = std::filesystem;

// Set in a process this test starts: it asks for the machine as a run would and writes what it
// got into the file named.
constexpr char kAnswerVariable[] = "RIGWELL_TEST_CLAIM_ANSWER";

std::string Variable(const char* name) {
    char value[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length < sizeof value ? std::string(value, length) : "";
}

std::string ThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// This test's process started again, with the environment it has now, to run this test alone.
std::string Itself() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string command = "\"";
    command += ThisProgram();
    command += "\" --gtest_filter=";
    command += test->test_suite_name();
    command += '.';
    command += test->name();
    return command;
}

// Started by the runs of this test: asks for the machine, unattended, and writes what it got.
void AnswerAsAChild(const std::string& answer) {
    InstallationStart got = BeginInstallation({true, nullptr, ""});
    std::ofstream(answer, std::ios::binary) << (got == InstallationStart::Begun ? "begun" : "busy");
    ExitProcess(0);
}

struct Starting {
    const char* name;
    // Starts the command as the run would, and waits until it has ended.
    void (*start)(const std::string& command, const fs::path& answer);
    const char* expected;
};

TEST(InstallationClaim, PassesToTheRemovalUtilityTheRunStartsAndToNoOtherProcess) {
    if (const std::string answer = Variable(kAnswerVariable); !answer.empty()) AnswerAsAChild(answer);

    // A runs folder of its own, which holds no interrupted run.
    const fs::path temp = fs::temp_directory_path() / "InstallationClaim";
    fs::remove_all(temp);
    fs::create_directories(temp);
    SetEnvironmentVariableA("TMP", temp.string().c_str());
    SetEnvironmentVariableA("TEMP", temp.string().c_str());
    ASSERT_EQ(BeginInstallation({true, nullptr, ""}), InstallationStart::Begun);

    const Starting starts[] = {
        {"started and left to itself", [](const std::string& command, const fs::path& answer) {
             Win32Processes().Start(command);
             for (int i = 0; i < 300 && !fs::exists(answer); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }, "begun"},
        {"started and waited for", [](const std::string& command, const fs::path&) {
             EXPECT_EQ(Win32Processes().StartAndWait(command), 0u);
         }, "begun"},
        // Any other process of the machine that asks is refused.
        {"started without the run's handles", [](const std::string& command, const fs::path&) {
             STARTUPINFOA startup{};
             startup.cb = sizeof startup;
             PROCESS_INFORMATION started{};
             std::string line = command;
             ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                        &started));
             WaitForSingleObject(started.hProcess, INFINITE);
             CloseHandle(started.hThread);
             CloseHandle(started.hProcess);
         }, "busy"},
    };
    const std::string self = Itself();
    for (const Starting& s : starts) {
        SCOPED_TRACE(s.name);
        const fs::path answer = temp / "answer.txt";
        fs::remove(answer);
        SetEnvironmentVariableA(kAnswerVariable, answer.string().c_str());
        s.start(self, answer);
        SetEnvironmentVariableA(kAnswerVariable, nullptr);
        EXPECT_EQ(ReadAll(answer), s.expected);
    }
    fs::remove_all(temp);
}

}  // namespace
}  // namespace rigwell
