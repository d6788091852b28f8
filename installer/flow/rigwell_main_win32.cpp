// Rigwell.exe: the second stage of an installation, started by the first with three arguments.
#include "files/profile_win32.h"
#include "files/version_library_win32.h"
#include "flow/install_sequence.h"
#include "base/installation_win32.h"
#include "base/messages.h"
#include "base/platform_win32.h"
#include "ui/screen_win32.h"
#include "resources/text_table_win32.h"
#include "system/dde_link_win32.h"
#include "system/rpc_runtime_win32.h"
#include "system/setup_toolkit_win32.h"
#include "system/system_registry_win32.h"

#include "base/win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace rigwell;
    // Nothing is touched while another installation runs or an interrupted one is left.
    if (!BeginInstallation()) return kExitFailure;
    Win32Dialogue dialogue;
    Win32Screen screen(instance);
    Win32Files files;
    Win32Processes processes;
    Win32System system;
    Win32Profile profile;
    SetupToolkitLibrary toolkit;
    ResourceTexts texts(instance);
    Win32Registry registry;
    Win32DdeLink dde;
    Win32RpcRuntime rpc;
    Win32Versions versions;
    Run run(Services{dialogue, screen, files, processes, system, profile, toolkit, texts, registry, dde, rpc, versions});
    screen.Attach(run);
    InstallSequence(run);
    return kExitFailure;  // not reached: every run ends through QuitSetup
}
