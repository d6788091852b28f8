// RWKIT32.DLL, loaded by name at the first call of a routine; each routine is looked up
// once and kept. A library or routine that cannot be loaded is the system's error.
#pragma once

#include "base/setup_toolkit.h"

#include "base/handles_win32.h"

#include <map>
#include <string>
#include <utility>

namespace rigwell {

class SetupToolkitLibrary : public SetupToolkit {
public:
    explicit SetupToolkitLibrary(std::string name = "RWKIT32.DLL") : name_(std::move(name)) {}
    SetupToolkitLibrary(const SetupToolkitLibrary&) = delete;
    SetupToolkitLibrary& operator=(const SetupToolkitLibrary&) = delete;

    int32_t EnableLogging(const std::string& logFile) override;
    int32_t DisableLogging() override;
    int32_t NewAction(const std::string& key, const std::string& data) override;
    int32_t CommitAction() override;
    int32_t AbortAction() override;
    int32_t fWithinAction() override;
    int32_t LogError(const std::string& heading, const std::string& during, const std::string& message) override;
    int32_t LogWarning(const std::string& heading, const std::string& during, const std::string& message) override;
    int32_t LogNote(const std::string& message) override;
    int32_t AddActionNote(const std::string& note) override;
    int16_t DLLSelfRegister(const std::string& dllPath) override;
    int32_t SyncShell(const std::string& commandLine, int32_t showMode) override;
    int32_t fCreateShellFolder(const std::string& folder) override;
    int32_t fCreateShellLink(const std::string& folder, const std::string& caption, const std::string& target,
                             const std::string& arguments) override;
    int32_t GetWinPlatform() override;
    int16_t fNTWithShell() override;
    int32_t GetLongPathName(const std::string& path, std::string& buffer, int32_t size) override;
    int32_t DISKSPACEFREE() override;
    int32_t AllocUnit() override;
    int32_t lmemcpy(void* destination, const void* source, int32_t count) override;

private:
    // Defined in the source file, which is enough because only the methods there use it.
    template <class Signature>
    Signature* Routine(const char* name);

    std::string name_;
    Library module_;
    // Addresses by exported name. They point into module_ and are valid only while it stays
    // loaded.
    std::map<std::string, FARPROC> routines_;
};

}  // namespace rigwell
