// The RPC run time of rpcrt4.dll, loaded at the first question.
#pragma once

#include "base/rpc_runtime.h"

#include "base/handles_win32.h"

namespace rigwell {

class Win32RpcRuntime : public RpcRuntime {
public:
    Win32RpcRuntime() = default;
    Win32RpcRuntime(const Win32RpcRuntime&) = delete;
    Win32RpcRuntime& operator=(const Win32RpcRuntime&) = delete;

    int32_t NetworkIsProtseqValid(const std::string& protocolSequence) override;

private:
    Library module_;
    FARPROC routine_ = nullptr;
};

}  // namespace rigwell
