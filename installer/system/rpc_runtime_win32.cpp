#include "system/rpc_runtime_win32.h"

#include "base/platform_win32.h"

namespace rigwell {

int32_t Win32RpcRuntime::NetworkIsProtseqValid(const std::string& protocolSequence) {
    // Loaded by name, so that a machine without the run time still runs the installer.
    if (!routine_) {
        if (!module_) module_.Reset(LoadLibraryA("rpcrt4.dll"));
        if (!module_) throw SystemError(GetLastError());
        routine_ = GetProcAddress(module_.get(), "RpcNetworkIsProtseqValidA");
        if (!routine_) throw SystemError(GetLastError());
    }
    using Routine = long WINAPI(unsigned char*);
    std::string sequence = protocolSequence;
    auto* call = reinterpret_cast<Routine*>(reinterpret_cast<void (*)()>(routine_));
    return static_cast<int32_t>(call(reinterpret_cast<unsigned char*>(sequence.data())));
}

}  // namespace rigwell
