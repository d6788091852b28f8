// A DDE client link through the system's DDE management library. One conversation at a time.
#pragma once

#include "base/dde_link.h"

#include "base/win32.h"

#include <ddeml.h>

#include <string>

namespace rigwell {

class Win32DdeLink : public DdeLink {
public:
    Win32DdeLink() = default;
    Win32DdeLink(const Win32DdeLink&) = delete;
    Win32DdeLink& operator=(const Win32DdeLink&) = delete;
    ~Win32DdeLink() override;

    void SetLinkTopic(const std::string& applicationAndTopic) override;
    void OpenManualLink() override;
    void SetLinkTimeout(int32_t tenths) override;
    void LinkExecute(const std::string& command) override;
    std::string LinkRequest(const std::string& item) override;
    void CloseLink() override;
    void DoEvents() override;

private:
    // A run-time error for the library's last failure.
    [[noreturn]] void Fail(int number, const char* text);

    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
    std::string application_;
    std::string topic_;
    DWORD timeoutMs_ = 5000;
};

}  // namespace rigwell
