// Rigwell.exe: the second stage of an installation, started by the first with three arguments
// and the switches after them (base/switches.h).
#include "files/profile_win32.h"
#include "files/version_library_win32.h"
#include "flow/attended_run.h"
#include "flow/install_sequence.h"
#include "base/diagnostic_log_win32.h"
#include "base/exit_codes.h"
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

#include <memory>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace rigwell;
    const std::string arguments = ArgumentsOf(GetCommandLineA());
    const RunSwitches switches = RigwellSwitches(arguments);
    if (switches.usage) {
        MessageBoxA(nullptr, SetupUsageText().c_str(), "Setup", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        return kExitRefused;
    }
    NoDiagnosticLog noLog;
    std::unique_ptr<FileDiagnosticLog> file;
    std::string logFault;
    if (!switches.log.empty()) {
        file = std::make_unique<FileDiagnosticLog>(switches.log, "Rigwell");
        if (!file->Opened()) {
            logFault = "the diagnostic log " + switches.log + " cannot be opened: " + SystemError(file->Error()).what();
            file.reset();
        }
    }
    DiagnosticLog& log = file ? static_cast<DiagnosticLog&>(*file) : noLog;
    log.Write("start " + OneLine(arguments));

    // Nothing is touched while another installation runs or an interrupted one is left.
    const bool unattended = switches.Unattended();
    const InstallationStart start =
        BeginInstallation({unattended, [&](const std::string& line) { log.Write(line); }, file ? switches.log : ""});
    if (start != InstallationStart::Begun) {
        const int16_t code = !unattended                          ? kExitFailure
                             : start == InstallationStart::Busy ? kExitRefused
                                                                : kExitNotUndone;
        log.Write("exit code " + std::to_string(code) + " (" + std::string(MeaningOf(kSetupExitCodes, code)) + ")");
        return code;
    }

    Win32Dialogue shownBoxes;
    Win32Screen windows(instance);
    AttendedPorts ports(switches, shownBoxes, windows, log);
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
    Run run(Services{ports.dialogue(), ports.screen(), files, processes, system, profile, toolkit, texts, registry, dde,
                     rpc, versions});
    windows.Attach(run);
    ports.Attach(run, file ? switches.log : "");
    run.attendance.fault = logFault;
    InstallSequence(run);
    return kExitFailure;  // not reached: every run ends through QuitSetup
}
