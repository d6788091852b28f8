// Program Manager's DDE conversation through the system's DDE management library.
#pragma once

#include "removal/removal_ports.h"

#include "core/win32.h"

#include <ddeml.h>

namespace rigwell::removal {

// Owns a DDE instance and its conversation, both released by the destructor, which is why copying
// is forbidden. A zero instance_ or null conversation_ means there is none, and Connect must
// succeed before Execute or Request can.
class Win32ProgramManager : public ProgramManager {
public:
    Win32ProgramManager() = default;
    Win32ProgramManager(const Win32ProgramManager&) = delete;
    Win32ProgramManager& operator=(const Win32ProgramManager&) = delete;
    ~Win32ProgramManager() override;

    bool Connect() override;
    bool Execute(const std::string& command) override;
    std::optional<std::string> Request(const std::string& item) override;
    void Disconnect() override;

private:
    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
};

}  // namespace rigwell::removal
