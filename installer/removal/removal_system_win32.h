// The removal utility's files, registry, processes and libraries on Windows.
#pragma once

#include "removal/removal_ports.h"

#include "base/win32.h"

namespace rigwell::removal {

class Win32RemovalSystem : public RemovalSystem {
public:
    bool ReadFile(const std::string& path, std::string& bytes, std::string& error) override;
    Result RemoveFile(const std::string& path) override;
    Result RestoreFile(const std::string& backup, const std::string& path) override;
    Result RewriteFile(const std::string& path, const std::string& bytes) override;
    Result RemoveEmptyDirectory(const std::string& path) override;
    Result ListDirectory(const std::string& path, std::vector<std::string>& names) override;
    std::string LongPath(const std::string& path) override;
    std::string ProgramsFolder() override;
    std::optional<Value> QueryValue(const std::string& key, const std::string& name) override;
    std::vector<std::string> Subkeys(const std::string& key) override;
    Result SetNumber(const std::string& key, const std::string& name, uint32_t value) override;
    Result SetValue(const std::string& key, const std::string& name, const Value& value) override;
    Result DeleteValue(const std::string& key, const std::string& name) override;
    Result DeleteKey(const std::string& key, bool withValues) override;
    int UnregisterLibrary(const std::string& path) override;
    Run RunAndWait(const std::string& commandLine, uint32_t milliseconds, std::string& error) override;
    bool WaitForProcess(uint32_t id, uint32_t milliseconds) override;
    uint32_t Milliseconds() override;
};

// Waits for a handle at most `milliseconds`, handling the thread's window messages meanwhile
// so that its windows stay painted: true once the handle is signalled.
bool WaitHandlingMessages(HANDLE handle, uint32_t milliseconds);
// Handles the window messages waiting in the thread's queue.
void HandleWaitingMessages();

}  // namespace rigwell::removal
