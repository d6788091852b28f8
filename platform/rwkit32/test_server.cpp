// DllRegisterServer for DLLSelfRegister's tests: writes "registered" into the file named by
// RWKIT32_TEST_MARK and succeeds, or fails when RWKIT32_TEST_FAIL is set.
#include <windows.h>

extern "C" HRESULT WINAPI DllRegisterServer() {
    char fail[8] = {};
    if (GetEnvironmentVariableA("RWKIT32_TEST_FAIL", fail, sizeof fail)) return E_FAIL;
    char mark[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("RWKIT32_TEST_MARK", mark, sizeof mark)) return S_OK;
    HANDLE file = CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return E_FAIL;
    DWORD written = 0;
    WriteFile(file, "registered", 10, &written, nullptr);
    CloseHandle(file);
    return S_OK;
}
