// The RPC run time, as far as the installer asks it which protocol sequences it supports.
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

inline constexpr int32_t kRpcOk = 0;
inline constexpr int32_t kRpcProtseqNotSupported = 1703;
inline constexpr int32_t kRpcInvalidProtseq = 1704;

class RpcRuntime {
public:
    virtual ~RpcRuntime() = default;
    // The run time's status for the sequence; a run-time error when the routine cannot be called.
    virtual int32_t NetworkIsProtseqValid(const std::string& protocolSequence) = 0;
};

}  // namespace rigwell
