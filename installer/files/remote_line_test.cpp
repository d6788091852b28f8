#include "files/remote_line.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;
using Shown = testing::FakeDialogue::Shown;

TEST(ReadRemoteLine, ReadsAddressProtocolAndLevel) {
    struct Case {
        std::string value;
        std::string address, protocol;
        int16_t level;
    };
    // Quotes protect the comma in "big, server", blanks around a field are dropped, and the first
    // two fields may be empty. 0 and 6 are the limits of the level.
    const Case cases[] = {
        {"server1,ncacn_ip_tcp,2", "server1", "ncacn_ip_tcp", 2},
        {",,0", "", "", 0},
        {"\"big, server\", ncalrpc ,6", "big, server", "ncalrpc", 6},
        {",ncacn_np,1", "", "ncacn_np", 1},
    };
    for (const auto& c : cases) {
        FakeWorld w;
        w.StartedUp();
        w.profile.keys[{w.run.g.SetupListFile, "Files", "Remote4"}] = c.value;
        RegEntry entry;
        EXPECT_TRUE(ReadRemoteLine(w.run, "Files", 4, entry)) << c.value;
        EXPECT_EQ(entry.NetworkAddress, c.address) << c.value;
        EXPECT_EQ(entry.ProtocolSequence, c.protocol) << c.value;
        EXPECT_EQ(entry.AuthLevel, c.level) << c.value;
        EXPECT_TRUE(w.dialogue.shown.empty());
    }
}

TEST(ReadRemoteLine, AMissingKeyIsNotAnError) {
    FakeWorld w;
    w.StartedUp();
    RegEntry entry;
    EXPECT_FALSE(ReadRemoteLine(w.run, "Files", 4, entry));
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(ReadRemoteLine, AMalformedValueEndsTheRunWithTheInvalidLineMessage) {
    // The level must be a single digit up to 6, so "7", "12", "a" and nothing fail. The others
    // lack a field, leave a quote open, have text after a closing quote or hold a quote within the
    // address.
    for (const std::string value : {"srv,tcp,7", "srv,tcp,12", "srv,tcp,a", "srv,tcp", "srv,tcp,", "\"srv,tcp,1",
                                    "srv", "srv,\"tcp\"x,1", "s\"rv,ncacn_ip_tcp,2", "srv\",ncacn_ip_tcp,2",
                                    "srv\" /p x,ncacn_ip_tcp,2"}) {
        FakeWorld w;
        w.StartedUp();
        w.profile.keys[{w.run.g.SetupListFile, "Files", "Remote4"}] = value;
        RegEntry entry;
        EXPECT_EQ(w.Ends([&] { ReadRemoteLine(w.run, "Files", 4, entry); }), kExitFailure) << value;
        ASSERT_FALSE(w.dialogue.shown.empty());
        EXPECT_EQ(w.dialogue.shown[0],
                  (Shown{"C:\\WINDOWS\\SETUP.LST\n\nInvalid line in setup information file!\n\nSection:  Files\n" + value,
                         16, "Tamsel Writer Setup"}));
    }
}

}  // namespace
}  // namespace rigwell
