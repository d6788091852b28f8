// The setup-toolkit library RWKIT32.DLL, routine by routine. Results are the library's own;
// a library or routine that cannot be loaded makes the call a run-time error.
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

class SetupToolkit {
public:
    virtual ~SetupToolkit() = default;

    // Logging: 0 means done.
    virtual int32_t EnableLogging(const std::string& logFile) = 0;
    virtual int32_t DisableLogging() = 0;
    virtual int32_t NewAction(const std::string& key, const std::string& data) = 0;
    virtual int32_t CommitAction() = 0;
    virtual int32_t AbortAction() = 0;
    // Non-zero while an action is open.
    virtual int32_t fWithinAction() = 0;
    virtual int32_t LogError(const std::string& heading, const std::string& during, const std::string& message) = 0;
    virtual int32_t LogWarning(const std::string& heading, const std::string& during, const std::string& message) = 0;
    virtual int32_t LogNote(const std::string& message) = 0;
    virtual int32_t AddActionNote(const std::string& note) = 0;

    // 0 registered; 2 OLE not initialised; 3 not loaded; 4 no DllRegisterServer; 5 it failed.
    virtual int16_t DLLSelfRegister(const std::string& dllPath) = 0;
    // Returns after the started program has ended; -1 when it ran.
    virtual int32_t SyncShell(const std::string& commandLine, int32_t showMode) = 0;
    // Non-zero when made, in the user's Start-menu programs folder.
    virtual int32_t fCreateShellFolder(const std::string& folder) = 0;
    virtual int32_t fCreateShellLink(const std::string& folder, const std::string& caption, const std::string& target,
                                     const std::string& arguments) = 0;

    // Bit 0 Windows NT, bit 1 Windows 95.
    virtual int32_t GetWinPlatform() = 0;
    virtual int16_t fNTWithShell() = 0;
    // Non-zero when the long form of the path is in the buffer (of `size` characters).
    virtual int32_t GetLongPathName(const std::string& path, std::string& buffer, int32_t size) = 0;
    // Of the current drive; free space above 2,147,483,647 bytes reads as that.
    virtual int32_t DISKSPACEFREE() = 0;
    virtual int32_t AllocUnit() = 0;
    virtual int32_t lmemcpy(void* destination, const void* source, int32_t count) = 0;
};

}  // namespace rigwell
