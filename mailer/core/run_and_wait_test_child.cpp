// The program run_and_wait_win32_test starts: it waits (at most 20 s) for the event named by
// its next-to-last argument, notes in the file named by its last that the event came and under
// which file name it runs, and ends with the exit code 259, which is also the code a running
// process reports. It reads its last two arguments, so a folder split at a blank does not matter.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[argc - 2]);
    if (!event || WaitForSingleObject(event, 20000) != WAIT_OBJECT_0) return 2;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* name = std::strrchr(path, '\\') ? std::strrchr(path, '\\') + 1 : path;
    if (FILE* note = std::fopen(argv[argc - 1], "w")) {
        std::fprintf(note, "event came to %s", name);
        std::fclose(note);
    }
    return 259;
}
