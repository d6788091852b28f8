// Stand-in for the board's script runner: records what it was given, then waits or fails
// as its control file says.
#include "started_as.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// GetModuleFileNameA fills path and returns its length before the string is built from the two.
// The result has no trailing backslash, so callers add their own.
std::string Folder() {
    char path[MAX_PATH] = {};
    std::string p(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return p.substr(0, p.find_last_of('\\'));
}

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Save(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Line `n` (from 1) of a text with CR LF endings.
std::string LineOf(const std::string& text, int n) {
    // With n = 3 in "a\r\nb\r\nc" start goes 0, 3, 6 and the result is "c". A last line without an
    // ending runs to the end of the text; too few lines give an empty string.
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) return {};
        start = end + 2;
    }
    return text.substr(start, text.find("\r\n", start) - start);
}

}  // namespace

int main(int argc, char** argv) {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    std::string here = Folder();
    std::string received = here + "\\received";
    CreateDirectoryA(received.c_str(), nullptr);
    std::string run;
    for (int n = 1;; ++n) {
        run = received + "\\" + std::to_string(n);
        if (CreateDirectoryA(run.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 90;
    }
    Save(run + "\\started.txt",
         std::to_string((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime));
    Save(run + "\\command-line.txt", GetCommandLineA());
    Save(run + "\\started-as.txt", StartedAs());
    if (argc > 1) {
        std::string job = Slurp(argv[argc - 1]);
        Save(run + "\\job.cfg", job);
        Save(run + "\\message.msg", Slurp(LineOf(job, 5)));
    }

    int wait = 0, exitCode = 0;
    std::ifstream control(here + "\\WcRun.control");
    for (std::string line; std::getline(control, line);) {
        if (line.rfind("wait=", 0) == 0) wait = std::atoi(line.c_str() + 5);
        if (line.rfind("exit=", 0) == 0) exitCode = std::atoi(line.c_str() + 5);
    }
    if (wait > 0) Sleep(static_cast<DWORD>(wait));
    return exitCode;
}
