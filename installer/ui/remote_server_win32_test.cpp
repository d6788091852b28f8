// frmRemoteServerDetails as a real window over the backdrop, driven from a second thread the way
// a user would: typing the address, choosing the protocol, continuing or leaving. What the
// driver sees is checked on the test's own thread once the dialog has gone.
#include "ui/remote_server_win32.h"

#include "base/messages.h"
#include "driver.h"
#include "rigwell_fakes.h"
#include "system/remote_server.h"
#include "ui/screen_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using Shown = testing::FakeDialogue::Shown;

// The driver finds the dialog by this title, so it must equal the caption that OnLoad sets.
const char kCaption[] = "Remote OLE Server Configuration";
const std::string kVbr = "C:\\APP\\LEDGER.VBR";

// A fake installer world with one real part, the screen. The inherited fakes serve files, profile,
// RPC and messages, while `real` is a second run that uses the same fakes but opens true windows.
struct DialogWorld : testing::FakeWorld {
    DialogWorld() {
        StartedUp();
        files.contents[kVbr] = "[Remote]\r\nAppDescription=Tamsel Ledger Server\r\n";
        const char* protocols[] = {"ncacn_nb_nb,NetBIOS", "ncacn_np,Named Pipes", "ncadg_ipx,IPX"};
        // The keys are numbered from 1: Protocol1, Protocol2 and Protocol3.
        for (int n = 0; n < 3; ++n)
            profile.keys[{run.g.SetupListFile, "Setup", "Protocol" + std::to_string(n + 1)}] = protocols[n];
        // Only the second is there.
        rpc.status = {{"ncacn_nb_nb", kRpcProtseqNotSupported}, {"ncadg_ipx", kRpcProtseqNotSupported}};
        // The started-up state is copied into the run that the windows will use, so changes to
        // run.g after this point do not reach it.
        real.g = run.g;
        // Attach comes before the first window, because TheRun dereferences the pointer that
        // Attach sets.
        screen32.Attach(real);
        screen32.ShowBackdrop(run.g.AppTitle);
    }
    // Declared before `real`, whose Services take it: members are initialised in the order of
    // their declaration.
    Win32Screen screen32{GetModuleHandleA(nullptr)};
    Run real{Services{dialogue, screen32, files, processes, system, profile, toolkit, texts, registry, dde, rpc, versions}};
};

// What the driver saw of one control.
struct Seen {
    std::string text;
    RECT rect{};
    bool visible = false;
    bool enabled = false;
};

// Filled on the driver's thread and read on the test's thread after the join, so it needs no lock.
struct Observed {
    bool found = false;
    RECT client{};
    std::map<int, Seen> controls;
    std::vector<std::string> listed;
    std::vector<bool> continueEnabled;  // after each step of the user
};

// Records the dialog as it stands before the user's first step. The combo box belongs to another
// thread but to the same process, so it can write straight into the local buffer.
void Look(HWND dialog, Observed& seen) {
    seen.found = true;
    seen.client = e2e::ClientSize(dialog);
    for (const auto& c : e2e::Controls(dialog)) seen.controls[c.id] = {c.text, c.rect, c.visible, c.enabled};
    HWND list = GetDlgItem(dialog, kCboNetworkProtocol);
    auto count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size: 128 must hold the longest listed name and its
        // terminating null.
        char name[128] = {};
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        seen.listed.push_back(name);
    }
}

// CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE is sent by hand, as a real
// choice would do. Without it UpdateContinue would not run.
void Choose(HWND dialog, int item) {
    HWND list = GetDlgItem(dialog, kCboNetworkProtocol);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kCboNetworkProtocol, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

bool ContinueEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, kRemoteOK)) != FALSE; }

// Once the dialog has painted what the driver did.
void Shot(HWND dialog, const std::string& name) {
    // RDW_UPDATENOW has the dialog and its children painted before the call returns, so the
    // picture does not show an older state.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    e2e::Sync(dialog);
    Sleep(100);
    fs::path folder = fs::path(E2E_BUILD_DIR) / "e2e-shots";
    fs::create_directories(folder);
    e2e::Screenshot(folder / (name + ".png"));
}

// Runs ShowServerDetails while `user` acts in the dialog; the run's end, if it ended.
std::optional<int16_t> WithUser(DialogWorld& w, std::string& address, std::string& sequence,
                                std::function<void(HWND)> user, Observed& seen) {
    // ShowServerDetails blocks in the dialog's modal loop, so the user's steps have to come from a
    // second thread.
    std::thread driver([&] {
        HWND dialog = e2e::WaitWindow(kCaption, GetCurrentProcessId());
        // Without a dialog `found` stays false, and the ASSERT_TRUE(seen.found) in each test
        // reports it.
        if (!dialog) return;
        e2e::Sync(dialog);
        Look(dialog, seen);
        user(dialog);
    });
    std::optional<int16_t> ended = w.Ends([&] { ShowServerDetails(w.real, kVbr, address, sequence); });
    // The driver holds references to `seen`, `user` and the caller's locals, so it must finish
    // before this function returns.
    driver.join();
    return ended;
}

// 15 twips make one pixel at 96 dpi, and adding 0.5 rounds to the nearest. 2535 gives 169, 3165
// gives 211 and 3930 gives 262.
int Px15(double twips) { return static_cast<int>(twips / 15 + 0.5); }

// Neither address nor protocol is known, so both rows show. The test follows the state of Continue
// through each step and then checks what came back, the texts and the unmoved layout.
TEST(RemoteServerDialog, AsksBothAndListsOnlyTheAvailableProtocols) {
    DialogWorld w;
    std::string address, sequence;
    Observed seen;
    bool stayedOnEnter = false;
    auto ended = WithUser(w, address, sequence, [&](HWND dialog) {
        seen.continueEnabled.push_back(ContinueEnabled(dialog));
        // Enter while Continue is disabled.
        e2e::Command(dialog, IDOK);
        e2e::Sync(dialog);
        stayedOnEnter = IsWindowVisible(dialog) != FALSE;
        // An address with quotes and spaces. It is tried without and then with a protocol chosen,
        // so the third `false` below can only come from the address.
        e2e::SetText(GetDlgItem(dialog, kTxtNetworkAddress), "ledger\" /s \"other");
        seen.continueEnabled.push_back(ContinueEnabled(dialog));
        Choose(dialog, 0);
        seen.continueEnabled.push_back(ContinueEnabled(dialog));
        e2e::SetText(GetDlgItem(dialog, kTxtNetworkAddress), "ledger.tamsel.example");
        seen.continueEnabled.push_back(ContinueEnabled(dialog));
        e2e::Sync(dialog);
        Shot(dialog, "remote-server-both");
        // Continue ends the modal loop, which lets ShowServerDetails return on the test's thread.
        e2e::Click(GetDlgItem(dialog, kRemoteOK));
    }, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(ended, std::nullopt);
    // Of the three protocols in the setup list only ncacn_np has no "not supported" status, so one
    // name remains and item 0 is Named Pipes.
    EXPECT_EQ(seen.listed, std::vector<std::string>{"Named Pipes"});
    // In order: nothing entered, a bad address, the bad address with a protocol, a good address
    // with a protocol.
    EXPECT_EQ(seen.continueEnabled, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(stayedOnEnter);
    EXPECT_EQ(address, "ledger.tamsel.example");
    EXPECT_EQ(sequence, "ncacn_np");
    EXPECT_EQ(seen.controls[kLblServerName].text, "Tamsel Ledger Server");
    EXPECT_EQ(seen.controls[kLblRemoteServerDetails].text,
              "Please fill in the requested configuration information about the following remote server:");
    EXPECT_EQ(seen.controls[kLblNetworkAddress].text, "Network &Address");
    EXPECT_EQ(seen.controls[kLblNetworkProtocol].text, "Network &Protocol");
    EXPECT_EQ(seen.controls[kRemoteOK].text, "&Continue");
    EXPECT_EQ(seen.controls[kRemoteCancel].text, "E&xit Setup");
    // Nothing is hidden, so the interior keeps its design size: 4545 twips are 303 pixels and 7800
    // are 520.
    EXPECT_EQ(seen.client.bottom, Px15(4545));
    EXPECT_EQ(seen.client.right, Px15(7800));
    EXPECT_EQ(seen.controls[kTxtNetworkAddress].rect.top, Px15(2535));
    EXPECT_EQ(seen.controls[kCboNetworkProtocol].rect.top, Px15(3165));
    EXPECT_EQ(seen.controls[kRemoteOK].rect.top, Px15(3930));
    // The two that are not there are logged, not shown.
    EXPECT_TRUE(w.dialogue.shown.empty());
    // One note for each of the two unsupported protocols.
    EXPECT_EQ(w.toolkit.CallsOf("LogNote").size(), 2u);
}

// Runs the dialog twice, once with the address known and once with the protocol known. The known
// value must come back unchanged, its row must be hidden, and what lies below must move up by 630
// twips, the distance between the rows (3165 - 2535).
TEST(RemoteServerDialog, AKnownRowIsHiddenAndWhatIsBelowMovesUp) {
    struct Case {
        const char* name;
        std::string address, sequence;
        int hidden[2];
        int moved[4];  // ids whose top is 630 twips higher
    };
    const Case cases[] = {
        {"remote-server-address-known", "ledger.tamsel", "", {kTxtNetworkAddress, kLblNetworkAddress},
         {kCboNetworkProtocol, kLblNetworkProtocol, kRemoteOK, kRemoteCancel}},
        {"remote-server-protocol-known", "", "ncacn_np", {kCboNetworkProtocol, kLblNetworkProtocol},
         {kRemoteOK, kRemoteCancel, 0, 0}},
    };
    // The design tops from the dialog's element table, before any row is hidden; a change there
    // has to be made here too.
    const std::map<int, double> tops = {{kCboNetworkProtocol, 3165}, {kLblNetworkProtocol, 3165},
                                        {kRemoteOK, 3930},           {kRemoteCancel, 3930},
                                        {kTxtNetworkAddress, 2535},  {kLblNetworkAddress, 2535}};
    // Each case gets a fresh world, so no window or state is carried over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWorld w;
        std::string address = c.address, sequence = c.sequence;
        Observed seen;
        auto ended = WithUser(w, address, sequence, [&](HWND dialog) {
            // Only the value still open is entered, since the other row is hidden.
            if (c.address.empty()) e2e::SetText(GetDlgItem(dialog, kTxtNetworkAddress), "typed.host");
            if (c.sequence.empty()) Choose(dialog, 0);
            e2e::Sync(dialog);
            Shot(dialog, c.name);
            e2e::Click(GetDlgItem(dialog, kRemoteOK));
        }, seen);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(ended, std::nullopt);
        EXPECT_EQ(address, c.address.empty() ? "typed.host" : c.address);
        EXPECT_EQ(sequence, c.sequence.empty() ? "ncacn_np" : c.sequence);
        for (int id : c.hidden) EXPECT_FALSE(seen.controls[id].visible) << id;
        for (int id : c.moved) {
            // Zeros fill the unused places of `moved` and are skipped.
            if (id) {
                // For the buttons this is 3930 - 630 = 3300 twips, or 220 pixels.
                EXPECT_EQ(seen.controls[id].rect.top, Px15(tops.at(id) - 630)) << id;
            }
        }
        EXPECT_EQ(seen.client.bottom, Px15(4545 - 630));
        // The address row lies above the hidden protocol row, so it keeps its place.
        if (c.address.empty()) {
            EXPECT_EQ(seen.controls[kTxtNetworkAddress].rect.top, Px15(2535));
        }
    }
}

// The user presses Exit twice and answers No, then Yes. After No the dialog must still be there;
// after Yes the run must end with kExitUserLeft.
TEST(RemoteServerDialog, ExitSetupAsksAndTheDialogStaysWhenTheUserDeclines) {
    DialogWorld w;
    std::string address, sequence;
    Observed seen;
    bool stayed = false;
    // Atomic because the question is counted on the thread that runs the dialog while the driver
    // polls the count.
    std::atomic<int> asked = 0;
    w.dialogue.answers = {kAnswerNo, kAnswerYes};
    w.dialogue.onShow = [&](const Shown&) { ++asked; };
    auto ended = WithUser(w, address, sequence, [&](HWND dialog) {
        e2e::Click(GetDlgItem(dialog, kRemoteCancel));
        // Without this wait the dialog could be found visible simply because the first click had
        // not been handled yet.
        e2e::WaitFor([&] { return asked == 1; });
        e2e::Sync(dialog);
        stayed = IsWindowVisible(dialog) != FALSE;
        e2e::Click(GetDlgItem(dialog, kRemoteCancel));
    }, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ended, kExitUserLeft);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_GE(w.dialogue.shown.size(), 2u);
    EXPECT_EQ(w.dialogue.shown[0], (Shown{"Are you sure you want to Exit?", 292, "Tamsel Writer Setup"}));
}

}  // namespace
}  // namespace rigwell
