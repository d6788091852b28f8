// DllRegisterServer and DllUnregisterServer for the registration tests: each writes
// "registered" or "unregistered" into the file named by RWKIT32_TEST_MARK and succeeds, or
// fails when RWKIT32_TEST_FAIL is set.
#include <windows.h>

namespace {

HRESULT Mark(const char* text, DWORD length) {
    char fail[8] = {};
    if (GetEnvironmentVariableA("RWKIT32_TEST_FAIL", fail, sizeof fail)) return E_FAIL;
    char mark[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("RWKIT32_TEST_MARK", mark, sizeof mark)) return S_OK;
    HANDLE file = CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return E_FAIL;
    DWORD written = 0;
    WriteFile(file, text, length, &written, nullptr);
    CloseHandle(file);
    return S_OK;
}

}  // namespace

extern "C" HRESULT WINAPI DllRegisterServer() { return Mark("registered", 10); }

extern "C" HRESULT WINAPI DllUnregisterServer() { return Mark("unregistered", 12); }
