#include "ui/remote_server_win32.h"

#include "base/paths.h"
#include "system/remote_server.h"
#include "ui/screen_win32.h"

namespace rigwell {

namespace {

// The interior: the form keeps a margin below its buttons.
constexpr double kInnerWidth = 7800;
constexpr double kInnerHeight = 4545;

// name, kind, id, left, top, width, height (twips). lblServerName sits in Frame1 at 135,240;
// the labels get room for their texts.
const std::vector<Element> kElements = {
    {"lblRemoteServerDetails", Kind::Label, kLblRemoteServerDetails, 360, 360, 7020, 510},
    {"Frame1", Kind::Frame, kFrame1, 225, 1395, 7290, 555},
    {"lblServerName", Kind::CenteredBoldLabel, kLblServerName, 225 + 135, 1395 + 240, 7020, 210},
    {"lblNetworkAddress", Kind::KeyLabel, kLblNetworkAddress, 225, 2535, 2100, 210},
    {"txtNetworkAddress", Kind::Edit, kTxtNetworkAddress, 2400, 2535, 5100, 300},
    {"lblNetworkProtocol", Kind::KeyLabel, kLblNetworkProtocol, 210, 3165, 2100, 210},
    {"cboNetworkProtocol", Kind::DropList, kCboNetworkProtocol, 2400, 3165, 5100, 300},
    {"cmdOK", Kind::DefaultButton, kRemoteOK, 3540, 3930, 1935, 375},
    {"cmdCancel", Kind::Button, kRemoteCancel, 5580, 3930, 1935, 375},
};

}  // namespace

RemoteServerDialog::RemoteServerDialog(Win32Screen& screen, RemoteServerDetails& details)
    : Dialog(screen, Form::frmRemoteServerDetails, WS_POPUP | WS_CAPTION | DS_MODALFRAME),
      details_(details),
      promptFont_(MakeFont("MS Sans Serif", 9.75, false)) {}

// Destroying the window clears hwnd_ through WM_NCDESTROY, so the base destructor, which makes the
// same check, finds nothing left to destroy.
RemoteServerDialog::~RemoteServerDialog() {
    // The controls go with the window, before the font they use.
    if (hwnd_) DestroyWindow(hwnd_);
}

void RemoteServerDialog::OnLoad() {
    Run& run = screen_.TheRun();
    AddElements(kElements);
    SendMessageA(Item(kLblRemoteServerDetails), WM_SETFONT, reinterpret_cast<WPARAM>(promptFont_.get()), FALSE);
    SetClientSize(kInnerWidth, kInnerHeight);
    RemoteServerTexts texts = LoadRemoteServerTexts(run);
    SetWindowTextA(hwnd_, texts.caption.c_str());
    SetText(kLblRemoteServerDetails, texts.lblRemoteServerDetails);
    SetText(kLblNetworkAddress, texts.lblNetworkAddress);
    SetText(kLblNetworkProtocol, texts.lblNetworkProtocol);
    SetText(kRemoteOK, texts.cmdOK);
    SetText(kRemoteCancel, texts.cmdCancel);
    SetText(kLblServerName, details_.ServerName);
    EnableWindow(Item(kRemoteOK), FALSE);

    listed_ = FillProtocolList(run);
    for (const ProtocolEntry& entry : listed_)
        SendDlgItemMessageA(hwnd_, kCboNetworkProtocol, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(entry.FriendlyName.c_str()));

    RemoteServerLayout layout =
        ArrangeRemoteServer(details_, ElementOf(kTxtNetworkAddress).top, ElementOf(kCboNetworkProtocol).top);
    if (layout.hideAddress) {
        ShowElement(kTxtNetworkAddress, false);
        ShowElement(kLblNetworkAddress, false);
    }
    if (layout.hideProtocol) {
        ShowElement(kCboNetworkProtocol, false);
        ShowElement(kLblNetworkProtocol, false);
    }
    if (layout.distance != 0) {
        for (const Element& e : kElements)
            if (ElementOf(e.id).top > layout.gap) MoveElement(e.id, e.left, ElementOf(e.id).top - layout.distance);
        SetClientSize(kInnerWidth, kInnerHeight - layout.distance);
    }
    CenterForm(run, Form::frmRemoteServerDetails);
    SetFocus(Item(layout.hideAddress ? kCboNetworkProtocol : kTxtNetworkAddress));
}

// CB_GETCURSEL gives CB_ERR while nothing is selected. DetailsComplete weighs that and the typed
// text against what was known already.
void RemoteServerDialog::UpdateContinue() {
    bool chosen = SendDlgItemMessageA(hwnd_, kCboNetworkProtocol, CB_GETCURSEL, 0, 0) != CB_ERR;
    EnableWindow(Item(kRemoteOK), DetailsComplete(details_, TextOf(kTxtNetworkAddress), chosen) ? TRUE : FALSE);
}

void RemoteServerDialog::OnControlCommand(int id, int code) {
    if ((id == kTxtNetworkAddress && code == EN_CHANGE) || (id == kCboNetworkProtocol && code == CBN_SELCHANGE))
        UpdateContinue();
}

void RemoteServerDialog::OnCommand(int id) {
    Run& run = screen_.TheRun();
    if (id == kRemoteCancel) RemoteServerExit(run);
    // Enter reaches the default button even while it is disabled.
    if (id != kRemoteOK || !IsWindowEnabled(Item(kRemoteOK))) return;
    details_.NetworkAddress = TextOf(kTxtNetworkAddress);
    auto chosen = SendDlgItemMessageA(hwnd_, kCboNetworkProtocol, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<size_t>(chosen) < listed_.size())
        details_.ProtocolSequence = listed_[static_cast<size_t>(chosen)].ProtocolSequence;
    Unload();
}

}  // namespace rigwell
