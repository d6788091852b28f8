#include "system/remote_server.h"

#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/setup_key.h"
#include "base/text.h"

namespace rigwell {

namespace {

constexpr char kRemoteRegisterTool[] = "CLIREG32.EXE";
constexpr char kDescriptionKey[] = "AppDescription=";
constexpr int32_t kShowHidden = 0;

}  // namespace

bool ReadProtocols(Run& run, const std::string& file, const std::string& section, std::vector<ProtocolEntry>& table) {
    table.clear();
    for (int n = 1;; ++n) {
        std::string value = ReadSetupKey(run, file, section, "Protocol" + std::to_string(n));
        if (value.empty()) return true;
        size_t comma = value.find(',');
        if (comma == std::string::npos) return false;
        table.push_back({value.substr(0, comma), value.substr(comma + 1)});
        if (table.back().ProtocolSequence.empty() || table.back().FriendlyName.empty()) return false;
    }
}

std::vector<ProtocolEntry> FillProtocolList(Run& run) {
    Globals& g = run.g;
    std::vector<ProtocolEntry> table;
    if (!ReadProtocols(run, g.SetupListFile, "Setup", table) || table.empty()) {
        SetupMessage(run, LoadResText(run, kTextProtocolReadError), kIconExclamation, g.AppTitle);
        QuitSetup(run, Form::frmRemoteServerDetails, kExitFailure);
        return {};
    }
    std::vector<ProtocolEntry> listed;
    for (const ProtocolEntry& entry : table) {
        bool available = false;
        CheckProtocol(run, entry.ProtocolSequence, entry.FriendlyName, available);
        if (available) listed.push_back(entry);
    }
    if (listed.empty()) {
        SetupMessage(run, LoadResText(run, kTextNoProtocolAvailable), kIconExclamation, g.AppTitle);
        std::string names = LoadResText(run, kTextInstallProtocolHint) + g.LF;
        for (const ProtocolEntry& entry : table) names += g.LF + "\t" + entry.FriendlyName;
        SetupMessage(run, names, kIconExclamation, g.AppTitle);
        QuitSetup(run, Form::frmRemoteServerDetails, kExitFailure);
    }
    return listed;
}

std::string GetRemoteServerName(Run& run, const std::string& file) {
    std::vector<std::string> lines;
    try {
        lines = run.os.files.ReadLines(file);
    } catch (const RunError&) {
        return "";
    }
    // sizeof counts the closing zero, which leaves 15 characters to compare. A shorter line is
    // compared whole and cannot match.
    const size_t keyLength = sizeof kDescriptionKey - 1;
    for (const std::string& line : lines) {
        if (!EqualNoCase(line.substr(0, keyLength), kDescriptionKey)) continue;
        if (line.size() > keyLength) return line.substr(keyLength);
        // The first description line decides even when it is empty: the search stops there and the
        // file name is used.
        break;
    }
    return FileNamePart(file);
}

void CheckKnownProtocol(Run& run, const std::string& sequence, const std::string& serverName) {
    Globals& g = run.g;
    std::string friendlyName = sequence;
    std::vector<ProtocolEntry> table;
    if (ReadProtocols(run, g.SetupListFile, "Setup", table)) {
        for (const ProtocolEntry& entry : table) {
            if (!EqualNoCase(entry.ProtocolSequence, sequence)) continue;
            friendlyName = entry.FriendlyName;
            break;
        }
    }
    bool available = false;
    CheckProtocol(run, sequence, friendlyName, available);
    if (available) return;
    const std::string message =
        LoadResText(run, kTextRemoteNeedsProtocol, {"|1", serverName, "|2", friendlyName});
    while (SetupMessage(run, message, kIconInformation + kStyleOkCancel, g.AppTitle) == kAnswerCancel)
        QuitSetup(run, Form::frmRemoteServerDetails, kExitUserLeft);
}

void CheckProtocol(Run& run, const std::string& sequence, const std::string& friendlyName, bool& available) {
    available = false;
    // Preset to success: if the call raises an error, the status stays kRpcOk and the protocol
    // counts as available.
    int32_t status = kRpcOk;
    IgnoreErrors([&] { status = run.os.rpc.NetworkIsProtseqValid(sequence); });
    const Values names = {"|1", sequence, "|2", friendlyName};
    if (status == kRpcOk) {
        available = true;
    } else if (status == kRpcProtseqNotSupported) {
        IgnoreErrors([&] { LogNoteLine(run, LoadResText(run, kTextProtocolUnavailable, names)); });
    } else if (status == kRpcInvalidProtseq) {
        IgnoreErrors([&] { LogWarningLine(run, LoadResText(run, kTextProtocolInvalid, names)); });
    } else if (!run.protocolErrorShown) {
        IgnoreErrors([&] {
            SetupWarningMessage(run, LoadResText(run, kTextProtocolCheckError), kIconInformation, run.g.AppTitle);
        });
        // Set outside the guarded call, so it holds even if the message failed. Later unexpected
        // statuses in the same run pass silently, but their protocols still count as unavailable.
        run.protocolErrorShown = true;
    }
}

void ShowServerDetails(Run& run, const std::string& file, std::string& address, std::string& sequence) {
    RemoteServerDetails details;
    details.AddressKnown = !address.empty();
    details.ProtocolKnown = !sequence.empty();
    if (details.AddressKnown && details.ProtocolKnown) {
        CheckKnownProtocol(run, sequence, GetRemoteServerName(run, file));
        return;
    }
    details.ServerName = GetRemoteServerName(run, file);
    run.os.screen.ShowRemoteServerDetails(details);
    if (details.ProtocolKnown) CheckKnownProtocol(run, sequence, GetRemoteServerName(run, file));
    // Only what was empty on entry is taken from the dialog, so a given address or protocol
    // survives whatever the dialog holds in its place.
    if (!details.AddressKnown) address = details.NetworkAddress;
    if (!details.ProtocolKnown) sequence = details.ProtocolSequence;
    run.os.screen.Unload(Form::frmRemoteServerDetails);
}

std::string TypeLibraryOf(const std::string& file) {
    // The size is tested first because size() - 3 would wrap around for a shorter name.
    bool vbr = file.size() >= 3 && EqualNoCase(file.substr(file.size() - 3), "VBR");
    return (vbr ? file.substr(0, file.size() - 3) : file) + "TLB";
}

std::string RemoteRegisterCommand(const std::string& file, const std::string& address, const std::string& sequence,
                                  int16_t authLevel) {
    // The address and both paths stand in quotes since they may hold blanks. A double quote within
    // the address would end it early, which is why DetailsComplete refuses one that is typed.
    return std::string(kRemoteRegisterTool) + " /s " + Quoted(address) + " /p " + sequence + " /a " +
           std::to_string(authLevel) + " " + " /nologo " + " /t " + Quoted(TypeLibraryOf(file)) + " " + Quoted(file);
}

void RegisterRemoteServer(Run& run, const std::string& file, const RegEntry& entry) {
    std::string address = entry.NetworkAddress;
    std::string sequence = entry.ProtocolSequence;
    ShowServerDetails(run, file, address, sequence);
    run.os.screen.Repaint(Form::frmMessage);
    // -1 is the one result that counts as success; with any other the user is told and the run is
    // left.
    if (run.os.toolkit.SyncShell(RemoteRegisterCommand(file, address, sequence, entry.AuthLevel), kShowHidden) == -1)
        return;
    SetupMessage(run, LoadResText(run, kTextCannotRunProgram, {"|1", kRemoteRegisterTool}), kIconExclamation,
                 run.g.AppTitle);
    QuitSetup(run, Form::frmRigwell, kExitFailure);
}

RemoteServerTexts LoadRemoteServerTexts(Run& run) {
    return {LoadResText(run, kTextRemoteServerCaption),  LoadResText(run, kTextRemoteServerPrompt),
            LoadResText(run, kTextNetworkAddressLabel),  LoadResText(run, kTextNetworkProtocolLabel),
            LoadResText(run, kTextContinueButton),       LoadResText(run, kTextRemoteExitButton)};
}

bool DetailsComplete(const RemoteServerDetails& details, const std::string& typedAddress, bool protocolChosen) {
    if (!protocolChosen && !details.ProtocolKnown) return false;
    // The typed text matters only while the address is asked for. A single blank is enough, since
    // the text is not trimmed.
    if (!details.AddressKnown && (typedAddress.empty() || typedAddress.find('"') != std::string::npos)) return false;
    return true;
}

RemoteServerLayout ArrangeRemoteServer(const RemoteServerDetails& details, double addressTop, double protocolTop) {
    RemoteServerLayout layout;
    // The address is tested first, so with both known only its row would be hidden;
    // ShowServerDetails does not open the dialog in that case. With tops of 2535 and 3165 a known
    // address gives a gap of 2535 and a distance of 630.
    if (details.AddressKnown) {
        layout.hideAddress = true;
        layout.gap = addressTop;
    } else if (details.ProtocolKnown) {
        layout.hideProtocol = true;
        layout.gap = protocolTop;
    } else {
        return layout;
    }
    layout.distance = protocolTop - addressTop;
    return layout;
}

void RemoteServerExit(Run& run) { QuitSetup(run, Form::frmRemoteServerDetails, kExitUserLeft); }

}  // namespace rigwell
