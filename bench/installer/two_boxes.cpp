// Shows a question and then a message, as the removal utility's interactive run does, and
// nothing else: what showing two boxes costs, to set the removal's time against.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (MessageBoxA(nullptr, "Remove everything?", "Removal", MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
    MessageBoxA(nullptr, "Everything was removed.", "Removal", MB_ICONINFORMATION);
    return 0;
}
