// frmRemoteServerDetails, the modal dialog that asks a remote server's network address or
// protocol when SETUP.LST leaves it open.
#pragma once

#include "base/run.h"
#include "base/screen.h"
#include "ui/window_win32.h"

#include <cstddef>
#include <vector>

namespace rigwell {

class RemoteServerDialog : public Dialog {
public:
    // `details` says what is known and takes what the user gives.
    RemoteServerDialog(Win32Screen& screen, RemoteServerDetails& details);
    ~RemoteServerDialog() override;

private:
    void OnLoad() override;
    void OnCommand(int id) override;
    void OnControlCommand(int id, int code) override;
    void UpdateContinue();

    RemoteServerDetails& details_;
    // The protocols listed, in the list's order.
    std::vector<ProtocolEntry> listed_;
    Font promptFont_;
};

enum RemoteServerElement {
    kRemoteOK = IDOK,
    kRemoteCancel = IDCANCEL,
    kLblRemoteServerDetails = 101,
    kFrame1,
    kLblServerName,
    kLblNetworkAddress,
    kTxtNetworkAddress,
    kLblNetworkProtocol,
    kCboNetworkProtocol,
};

}  // namespace rigwell
