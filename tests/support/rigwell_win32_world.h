// The installer's real Win32 side for integration tests: files, system, registry, the setup
// toolkit library, DDE and the RPC run time, with the fakes of the message boxes, the screen,
// the processes and the profile, so that a test answers and sees what the user would.
#pragma once

#include "base/platform_win32.h"
#include "rigwell_fakes.h"
#include "system/dde_link_win32.h"
#include "system/rpc_runtime_win32.h"
#include "system/setup_toolkit_win32.h"
#include "system/system_registry_win32.h"

#include <filesystem>

namespace rigwell::testing {

struct Win32World : FakeWorld {
    enum class Toolkit { Real, Fake };
    // With the fake toolkit the test says which shell the run is on (and sees the logged actions).
    explicit Win32World(Toolkit which = Toolkit::Real)
        : real(Services{dialogue, screen, realFiles, processes, realSystem, profile,
                        which == Toolkit::Real ? static_cast<SetupToolkit&>(library) : toolkit, texts, realRegistry,
                        realDde, realRpc, versions}) {
        real.g.LF = "\n";
        real.g.LF2 = "\n\n";
        real.g.MessageTitle = "Setup Message";
        real.g.AppTitle = "Tamsel Writer Setup";
        real.g.ProductTitle = "Tamsel Writer";
        real.g.WindowsDir = WindowsDir();
    }

    static std::string WindowsDir() {
        char dir[MAX_PATH] = {};
        GetWindowsDirectoryA(dir, MAX_PATH);
        return std::string(dir) + "\\";
    }
    // The folder of the test program, where the library and the stand-ins are.
    static std::filesystem::path HereDir() {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        return std::filesystem::path(path).parent_path();
    }

    Win32Files realFiles;
    Win32System realSystem;
    Win32Registry realRegistry;
    SetupToolkitLibrary library;
    Win32DdeLink realDde;
    Win32RpcRuntime realRpc;
    Run real;
};

}  // namespace rigwell::testing
