// Remote automation components: the protocols that SETUP.LST offers and the machine supports,
// the details of a server asked in frmRemoteServerDetails, and the registration through
// CLIREG32.EXE.
#pragma once

#include "base/run.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rigwell {

// Reads "Protocol1", "Protocol2", ... of the section into `table`, up to the first missing
// key: false when a value lacks its comma, its sequence or its friendly name.
bool ReadProtocols(Run& run, const std::string& file, const std::string& section, std::vector<ProtocolEntry>& table);
// The protocols of SETUP.LST that the machine supports, in their order: what cboNetworkProtocol
// lists. Without a usable or an available protocol the run ends.
std::vector<ProtocolEntry> FillProtocolList(Run& run);
// The "AppDescription=" line's text of a remote registration file, else its file name; ""
// when the file cannot be read.
std::string GetRemoteServerName(Run& run, const std::string& file);
// Asks whether to go on when the machine lacks a protocol that SETUP.LST gave.
void CheckKnownProtocol(Run& run, const std::string& sequence, const std::string& serverName);
// Asks the RPC run time; a run time that cannot be asked supports every sequence.
void CheckProtocol(Run& run, const std::string& sequence, const std::string& friendlyName, bool& available);
// Fills in what SETUP.LST left open of a server, from frmRemoteServerDetails.
void ShowServerDetails(Run& run, const std::string& file, std::string& address, std::string& sequence);
// Registers the component with CLIREG32.EXE; a tool that does not run ends the run.
void RegisterRemoteServer(Run& run, const std::string& file, const RegEntry& entry);
// The type library beside a remote registration file: "TLB" in place of a final "VBR", or
// after the whole path.
std::string TypeLibraryOf(const std::string& file);
// CLIREG32.EXE's command line.
std::string RemoteRegisterCommand(const std::string& file, const std::string& address, const std::string& sequence,
                                  int16_t authLevel);

// ---- frmRemoteServerDetails ------------------------------------------------------------

struct RemoteServerTexts {
    std::string caption;
    std::string lblRemoteServerDetails;
    std::string lblNetworkAddress;
    std::string lblNetworkProtocol;
    std::string cmdOK;
    std::string cmdCancel;
};
RemoteServerTexts LoadRemoteServerTexts(Run& run);

// Continue is enabled when what is asked has been given: a protocol chosen, an address typed.
// An address that holds a double quote cannot be passed on and is not taken.
bool DetailsComplete(const RemoteServerDetails& details, const std::string& typedAddress, bool protocolChosen);

// The row of what is known is hidden, and everything below it moves up by the distance between
// the rows, the form's bottom edge too (twips).
struct RemoteServerLayout {
    bool hideAddress = false;
    bool hideProtocol = false;
    double gap = 0;       // controls whose top is below this move
    double distance = 0;  // 0 when nothing moves
};
RemoteServerLayout ArrangeRemoteServer(const RemoteServerDetails& details, double addressTop, double protocolTop);

// "E&xit Setup": the run ends unless the user declines; the dialog then stays.
void RemoteServerExit(Run& run);

}  // namespace rigwell
