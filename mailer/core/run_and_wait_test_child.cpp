// The program run_and_wait_win32_test starts: it waits (at most 20 s) for the event named on
// its command line, notes in the file named after it that the event came, and ends with the
// exit code 259, which is also the code a running process reports.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[1]);
    if (!event || WaitForSingleObject(event, 20000) != WAIT_OBJECT_0) return 2;
    if (FILE* note = std::fopen(argv[2], "w")) {
        std::fputs("event came", note);
        std::fclose(note);
    }
    return 259;
}
