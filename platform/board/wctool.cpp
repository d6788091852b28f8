// Stand-in for each of the board's own programs: notes that it was started, and how, then ends.
#include "started_as.h"

#include <windows.h>

#include <fstream>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH] = {};
    std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    size_t slash = self.find_last_of('\\');
    std::ofstream log(self.substr(0, slash) + "\\started.txt", std::ios::binary | std::ios::app);
    log << self.substr(slash + 1) << '\t' << GetCommandLineA() << '\t' << StartedAs() << "\r\n";
    return 0;
}
