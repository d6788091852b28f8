#include "system/remote_server.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;
using Lines = std::vector<std::string>;

const std::string kList = "C:\\WINDOWS\\SETUP.LST";
const std::string kAppTitle = "Tamsel Writer Setup";
const std::string kVbr = "C:\\APP\\TAMSEL.VBR";

struct Remote : FakeWorld {
    Remote() { StartedUp(); }
    void Protocols(const Lines& values) {
        for (size_t i = 0; i < values.size(); ++i)
            profile.keys[{kList, "Setup", "Protocol" + std::to_string(i + 1)}] = values[i];
    }
    std::vector<ProtocolEntry> table;
    Lines Sequences() const {
        Lines out;
        for (const auto& p : table) out.push_back(p.ProtocolSequence + "=" + p.FriendlyName);
        return out;
    }
};

TEST(ReadProtocols, NumberedWithoutGapsEachASequenceAndAName) {
    struct Case {
        const char* name;
        Lines values;  // Protocol1, Protocol2, ...; "" leaves a key out
        bool ok;
        Lines table;
    };
    const Case cases[] = {
        {"none", {}, true, {}},
        {"two", {"ncacn_ip_tcp,TCP/IP", "ncacn_np,Named Pipes, local"}, true,
         {"ncacn_ip_tcp=TCP/IP", "ncacn_np=Named Pipes, local"}},
        {"a gap ends them", {"ncacn_ip_tcp,TCP/IP", "", "ncacn_np,Named Pipes"}, true, {"ncacn_ip_tcp=TCP/IP"}},
        {"no comma", {"ncacn_ip_tcp,TCP/IP", "ncacn_np", "ncalrpc,Local"}, false, {"ncacn_ip_tcp=TCP/IP"}},
        {"no sequence", {",TCP/IP", "ncacn_np,Named Pipes"}, false, {"=TCP/IP"}},
        {"no name", {"ncacn_ip_tcp,"}, false, {"ncacn_ip_tcp="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote w;
        w.table = {{"old", "Old"}};
        w.Protocols(c.values);
        EXPECT_EQ(ReadProtocols(w.run, kList, "Setup", w.table), c.ok);
        EXPECT_EQ(w.Sequences(), c.table);
    }
}

TEST(FillProtocolList, OnlyTheAvailableProtocolsInTableOrder) {
    Remote w;
    w.Protocols({"ncacn_nb_nb,NetBIOS", "ncacn_ip_tcp,TCP/IP", "ncadg_ipx,IPX", "ncacn_np,Named Pipes"});
    w.rpc.status = {{"ncacn_nb_nb", kRpcProtseqNotSupported}, {"ncadg_ipx", kRpcInvalidProtseq}, {"ncacn_np", 1717}};
    EXPECT_EQ(FillProtocolList(w.run), (std::vector<ProtocolEntry>{{"ncacn_ip_tcp", "TCP/IP"}}));
    EXPECT_EQ(w.toolkit.CallsOf("LogNote"),
              Lines{"LogNote(The protocol sequence ncacn_nb_nb (NetBIOS) is not supported or available on this "
                    "machine)"});
    EXPECT_EQ(w.toolkit.CallsOf("LogWarning"),
              (Lines{"LogWarning(WARNING:|DURING THIS ACTION:|The protocol sequence 'ncadg_ipx' ('IPX') is invalid)",
                    "LogWarning(WARNING:|DURING THIS ACTION:|An unexpected error occurred while determining the "
                    "protocol sequences available on this machine\n(User Responded with 'OK'))"}));
    const Shown unexpected{
        "An unexpected error occurred while determining the protocol sequences available on this machine", 64,
        kAppTitle};
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{unexpected});
    // Once a run.
    EXPECT_EQ(FillProtocolList(w.run), (std::vector<ProtocolEntry>{{"ncacn_ip_tcp", "TCP/IP"}}));
    EXPECT_EQ(w.dialogue.shown.size(), 1u);
}

TEST(FillProtocolList, WithoutTheRunTimeEveryProtocolCounts) {
    Remote w;
    w.Protocols({"ncacn_ip_tcp,TCP/IP", "ncacn_np,Named Pipes"});
    w.rpc.missing = true;
    EXPECT_EQ(FillProtocolList(w.run),
              (std::vector<ProtocolEntry>{{"ncacn_ip_tcp", "TCP/IP"}, {"ncacn_np", "Named Pipes"}}));
    EXPECT_TRUE(w.dialogue.shown.empty());
    EXPECT_TRUE(w.toolkit.calls.empty());
}

TEST(FillProtocolList, NoUsableOrNoAvailableProtocolEndsTheRun) {
    const Shown readError{"Setup error:  An error occurred trying to read protocols from the SETUP.LST file.", 48,
                          kAppTitle};
    // Two ways to the same message: without any key the read succeeds with an empty table, and
    // with a value that lacks its comma it fails.
    for (const Lines& values : {Lines{}, Lines{"ncacn_ip_tcp"}}) {
        Remote w;
        w.Protocols(values);
        EXPECT_EQ(w.Ends([&] { FillProtocolList(w.run); }), kExitFailure);
        // Only the first message is compared, because ending the run may show others after it.
        EXPECT_EQ(w.dialogue.shown.front(), readError);
    }
    Remote none;
    none.Protocols({"ncacn_ip_tcp,TCP/IP", "ncacn_np,Named Pipes"});
    // Both sequences are well formed but unsupported, so the table is filled and the list stays
    // empty. That leads to the second pair of messages instead of the read error.
    none.rpc.status = {{"ncacn_ip_tcp", kRpcProtseqNotSupported}, {"ncacn_np", kRpcProtseqNotSupported}};
    EXPECT_EQ(none.Ends([&] { FillProtocolList(none.run); }), kExitFailure);
    // Stops the test before the two places below are read if fewer messages were shown; more are
    // allowed, since leaving the run can add its own.
    ASSERT_GE(none.dialogue.shown.size(), 2u);
    EXPECT_EQ(none.dialogue.shown[0],
              (Shown{"None of the protocols needed by this application appear to be available or installed on this "
                     "machine.",
                     48, kAppTitle}));
    // Both friendly names are expected, in table order, each on a line of its own behind a tab.
    EXPECT_EQ(none.dialogue.shown[1],
              (Shown{"In order to run Setup successfully, you will need to first install one of the following network "
                     "protocol sequences: \n\n\tTCP/IP\n\tNamed Pipes",
                     48, kAppTitle}));
}

TEST(GetRemoteServerName, TheDescriptionOrTheFileName) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        std::string server;
    };
    // The first case covers two rules at once: the key matches in any letter case, and the first
    // of two description lines wins. The third shows that an empty first description is not made
    // up for by a later one.
    const Case cases[] = {
        {"described", "[Remote]\r\nappdescription=Tamsel Ledger Server\r\nAppDescription=Later\r\n",
         "Tamsel Ledger Server"},
        {"not described", "[Remote]\r\nVersion=1.0\r\n", "TAMSEL.VBR"},
        {"described as nothing", "AppDescription=\nAppDescription=Later\n", "TAMSEL.VBR"},
        {"not readable", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Remote w;
        // Without content the file is not put into the fake at all, so reading it fails; that
        // gives "" and not the file name.
        if (c.content) w.files.contents[kVbr] = *c.content;
        EXPECT_EQ(GetRemoteServerName(w.run, kVbr), c.server) << c.name;
    }
}

TEST(CheckKnownProtocol, AnUnavailableProtocolAsksWhetherToGoOn) {
    const std::string question = "This application will not be able to access the remote component 'Ledger' until "
                                 "the protocol 'Named Pipes' is installed.";
    Remote w;
    w.Protocols({"ncacn_ip_tcp,TCP/IP", "ncacn_np,Named Pipes"});
    CheckKnownProtocol(w.run, "ncacn_ip_tcp", "Ledger");
    EXPECT_TRUE(w.dialogue.shown.empty());

    w.rpc.status["NCACN_NP"] = kRpcProtseqNotSupported;
    // Cancel, declined in the confirmation: asked again; OK goes on.
    w.dialogue.answers = {kAnswerCancel, kAnswerNo, kAnswerOk};
    EXPECT_EQ(w.Ends([&] { CheckKnownProtocol(w.run, "NCACN_NP", "Ledger"); }), std::nullopt);
    ASSERT_EQ(w.dialogue.shown.size(), 3u);
    EXPECT_EQ(w.dialogue.shown[0], (Shown{question, 65, kAppTitle}));
    EXPECT_EQ(w.dialogue.shown[2], (Shown{question, 65, kAppTitle}));
    EXPECT_EQ(w.toolkit.LoggedAnswers(), (std::vector<std::string>{"Cancel", "No", "OK"}));

    // A sequence that no protocol key names goes by itself.
    Remote unnamed;
    unnamed.rpc.status["ncacn_spx"] = kRpcProtseqNotSupported;
    unnamed.dialogue.answers = {kAnswerCancel, kAnswerYes};
    EXPECT_EQ(unnamed.Ends([&] { CheckKnownProtocol(unnamed.run, "ncacn_spx", "Ledger"); }), kExitUserLeft);
    EXPECT_EQ(unnamed.dialogue.shown.front().text,
              "This application will not be able to access the remote component 'Ledger' until the protocol "
              "'ncacn_spx' is installed.");
}

TEST(ShowServerDetails, AsksOnlyWhatSetupListLeftOpen) {
    struct Case {
        const char* name;
        std::string address, sequence;
        bool shown;
        std::string gotAddress, gotSequence;
    };
    // One case for each combination of given and open values. The last two columns take the
    // dialog's value only where the setup list had none.
    const Case cases[] = {
        {"both given", "ledger.tamsel", "ncacn_ip_tcp", false, "ledger.tamsel", "ncacn_ip_tcp"},
        {"neither", "", "", true, "typed.host", "ncacn_np"},
        {"the address", "ledger.tamsel", "", true, "ledger.tamsel", "ncacn_np"},
        {"the protocol", "", "ncacn_ip_tcp", true, "typed.host", "ncacn_ip_tcp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote w;
        w.files.contents[kVbr] = "AppDescription=Ledger\r\n";
        // The fake dialog fills in both values each time, so a given value that was wrongly
        // overwritten would show in the comparison below.
        w.screen.onRemoteServerDetails = [](RemoteServerDetails& d) {
            d.NetworkAddress = "typed.host";
            d.ProtocolSequence = "ncacn_np";
        };
        std::string address = c.address, sequence = c.sequence;
        ShowServerDetails(w.run, kVbr, address, sequence);
        EXPECT_EQ(address, c.gotAddress);
        EXPECT_EQ(sequence, c.gotSequence);
        // An assertion and not an expectation, because the first element is read next and has to
        // exist.
        ASSERT_EQ(w.screen.remoteDetails.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            const RemoteServerDetails& d = w.screen.remoteDetails[0];
            EXPECT_EQ(d.AddressKnown, !c.address.empty());
            EXPECT_EQ(d.ProtocolKnown, !c.sequence.empty());
            EXPECT_EQ(d.ServerName, "Ledger");
            EXPECT_EQ(w.screen.unloaded, std::vector<Form>{Form::frmRemoteServerDetails});
        }
        // A protocol that SETUP.LST gave is checked; one the user chose from the list was.
        EXPECT_EQ(w.rpc.asked, c.sequence.empty() ? Lines{} : Lines{c.sequence});
    }
}

TEST(RegisterRemoteServer, CliregsCommandLine) {
    struct Case {
        std::string file;
        std::string command;
    };
    // The command is compared character by character, so the doubled blanks around /nologo count.
    // The second case shows that a lower-case "vbr" is replaced as well, and that the rest of the
    // path keeps its spelling.
    const Case cases[] = {
        {kVbr,
         "CLIREG32.EXE /s \"ledger.tamsel\" /p ncacn_ip_tcp /a 2  /nologo  /t \"C:\\APP\\TAMSEL.TLB\" "
         "\"C:\\APP\\TAMSEL.VBR\""},
        {"C:\\My App\\Ledger.vbr",
         "CLIREG32.EXE /s \"ledger.tamsel\" /p ncacn_ip_tcp /a 2  /nologo  /t \"C:\\My App\\Ledger.TLB\" "
         "\"C:\\My App\\Ledger.vbr\""},
        // Not a VBR file: the whole path gets "TLB".
        {"C:\\APP\\LEDGER.RRF",
         "CLIREG32.EXE /s \"ledger.tamsel\" /p ncacn_ip_tcp /a 2  /nologo  /t \"C:\\APP\\LEDGER.RRFTLB\" "
         "\"C:\\APP\\LEDGER.RRF\""},
    };
    for (const Case& c : cases) {
        Remote w;
        // Address and protocol are both given, so no dialog opens; the closing 2 is the AuthLevel
        // that appears behind /a.
        RegEntry entry{c.file, "$(REMOTE)", "ledger.tamsel", "ncacn_ip_tcp", 2};
        RegisterRemoteServer(w.run, c.file, entry);
        // Hidden.
        EXPECT_EQ(w.toolkit.CallsOf("SyncShell"), Lines{"SyncShell(" + c.command + "|0)"});
        // The message form is repainted even when no dialog was shown before the tool starts.
        EXPECT_EQ(w.screen.repainted, std::vector<Form>{Form::frmMessage});
        EXPECT_EQ(entry.NetworkAddress, "ledger.tamsel");
    }
    // What the user gave goes into the command, not into the entry.
    Remote asked;
    asked.Protocols({"ncacn_ip_tcp,TCP/IP"});
    // Sets the address alone. The protocol comes from the entry, is checked against the setup list
    // and goes into the command unchanged.
    asked.screen.onRemoteServerDetails = [](RemoteServerDetails& d) { d.NetworkAddress = "typed.host"; };
    RegEntry entry{kVbr, "$(REMOTE)", "", "ncacn_ip_tcp", 0};
    RegisterRemoteServer(asked.run, kVbr, entry);
    EXPECT_EQ(asked.toolkit.CallsOf("SyncShell"),
              Lines{"SyncShell(CLIREG32.EXE /s \"typed.host\" /p ncacn_ip_tcp /a 0  /nologo  /t "
                    "\"C:\\APP\\TAMSEL.TLB\" \"C:\\APP\\TAMSEL.VBR\"|0)"});
    EXPECT_EQ(entry.NetworkAddress, "");
}

TEST(RegisterRemoteServer, AToolThatDoesNotRunEndsTheRun) {
    Remote w;
    // RegisterRemoteServer accepts only -1 from SyncShell, so 0 stands for a tool that could not
    // be started.
    w.toolkit.results["SyncShell"] = 0;
    RegEntry entry{kVbr, "$(REMOTE)", "ledger.tamsel", "ncacn_ip_tcp", 6};
    EXPECT_EQ(w.Ends([&] { RegisterRemoteServer(w.run, kVbr, entry); }), kExitFailure);
    EXPECT_EQ(w.dialogue.shown.front(),
              (Shown{"Windows was unable to run the program 'CLIREG32.EXE'.  Your system may be low on memory, or the "
                     "program may not have been found.",
                     48, kAppTitle}));
}

TEST(RemoteServerDetails, ContinueOnceWhatIsAskedIsGiven) {
    struct Case {
        bool addressKnown, protocolKnown;
        std::string typed;
        bool chosen;
        bool complete;
    };
    // Each row gives what is known, what is typed and whether a protocol is chosen. What is known
    // needs no input, a lone blank passes as an address, and a double quote blocks Continue only
    // while the address is asked for.
    const Case cases[] = {
        {false, false, "", false, false},
        {false, false, "ledger", false, false},
        {false, false, "", true, false},
        {false, false, "ledger", true, true},
        {true, false, "", false, false},
        {true, false, "", true, true},
        {false, true, "ledger", false, true},
        {false, true, "", false, false},
        {false, true, " ", false, true},
        // A double quote would end the address in the tool's command line.
        {false, true, "ledger\" /s \"other", false, false},
        {false, false, "\"", true, false},
        // A known address is not typed: the box is hidden.
        {true, false, "\"", true, true},
    };
    for (const Case& c : cases) {
        RemoteServerDetails d;
        d.AddressKnown = c.addressKnown;
        d.ProtocolKnown = c.protocolKnown;
        EXPECT_EQ(DetailsComplete(d, c.typed, c.chosen), c.complete)
            << c.addressKnown << c.protocolKnown << " [" << c.typed << "] " << c.chosen;
    }
}

TEST(RemoteServerDetails, TheKnownRowIsHiddenAndTheRestMovesUp) {
    RemoteServerDetails address;
    address.AddressKnown = true;
    // 2535 and 3165 are the tops of the address row and the protocol row. Hiding the address moves
    // what lies below 2535 up by 3165 - 2535 = 630.
    RemoteServerLayout a = ArrangeRemoteServer(address, 2535, 3165);
    EXPECT_TRUE(a.hideAddress);
    EXPECT_FALSE(a.hideProtocol);
    EXPECT_EQ(a.gap, 2535);
    EXPECT_EQ(a.distance, 630);

    RemoteServerDetails protocol;
    protocol.ProtocolKnown = true;
    RemoteServerLayout p = ArrangeRemoteServer(protocol, 2535, 3165);
    EXPECT_FALSE(p.hideAddress);
    EXPECT_TRUE(p.hideProtocol);
    // The gap is the top of the hidden row itself, so the address row at 2535 stays in place and
    // only controls below 3165 move, by the same 630.
    EXPECT_EQ(p.gap, 3165);
    EXPECT_EQ(p.distance, 630);

    // With nothing known both rows are needed, so the layout keeps its defaults and nothing moves.
    RemoteServerLayout none = ArrangeRemoteServer(RemoteServerDetails{}, 2535, 3165);
    EXPECT_FALSE(none.hideAddress || none.hideProtocol);
    EXPECT_EQ(none.distance, 0);
}

}  // namespace
}  // namespace rigwell
