/*
 * Checks the quoting of names, the parsing of group listings and the session's decisions against a
 * fake Program Manager and a fake machine. The Session tests fill the fakes, call DeleteItem or
 * DeleteGroup, then compare the returned Result and often the exact commands sent. A command's
 * absence matters as much as its text, since a refused deletion must send nothing.
 */
#include "removal/program_manager.h"

#include "removal_fakes.h"
#include "removal/removal_texts.h"

#include <gtest/gtest.h>

namespace rigwell::removal {
namespace {

using testing::FakeMachine;
using testing::FakeProgramManager;

TEST(ProgramManagerTest, ANameThatWouldEndItsArgumentIsQuoted) {
    EXPECT_EQ(ProgManArgument("Tamsel Tools"), "Tamsel Tools");
    EXPECT_EQ(ProgManArgument("Tamsel (32-bit)"), "\"Tamsel (32-bit)\"");
    EXPECT_EQ(ProgManArgument("A, B"), "\"A, B\"");
    EXPECT_EQ(ProgManArgument("[x]"), "\"[x]\"");
    // A double quote alone does no harm, so the name goes out as it is. With a comma as well it
    // would need quoting, which its own quotes rule out.
    EXPECT_EQ(ProgManArgument("Say \"hi\""), "Say \"hi\"");
    EXPECT_EQ(ProgManArgument("Say \"hi\", then go"), std::nullopt);
}

TEST(ProgramManagerTest, AGroupsListingNamesItsItems) {
    // The first line is the group's own and is skipped. The comma in "Read Me, First" lies inside
    // quotes and must not end the field.
    EXPECT_EQ(GroupItems("\"Tamsel\",C:\\WINDOWS\\TAMSEL.GRP,3,7,0,0,640,480,0\r\n"
                         "\"Read Me, First\",\"NOTEPAD.EXE README.TXT\",C:\\APP,NOTEPAD.EXE,0,0,0,0,0\r\n"
                         "Tamsel,\"C:\\APP\\TAMSEL.EXE\",C:\\APP,C:\\APP\\TAMSEL.EXE,0,0,0,0,0\r\n"
                         "\r\n"),
              (std::vector<std::string>{"Read Me, First", "Tamsel"}));
    EXPECT_TRUE(GroupItems("\"Tamsel\",C:\\WINDOWS\\TAMSEL.GRP,0").empty());
}

class Session : public ::testing::Test {
protected:
    FakeMachine machine;
    FakeProgramManager dde;
};

TEST_F(Session, AnItemGoesOnlyWhenItsGroupHoldsIt) {
    dde.groups["Tamsel (old)"] = {"Read Me", "Tamsel"};
    {
        ProgramManagerSession session(dde, machine);
        // Items match without regard to case, and the command carries the caller's spelling.
        EXPECT_EQ(session.DeleteItem("Tamsel (old)", "read me"), Result{});
        EXPECT_EQ(session.DeleteItem("Tamsel (old)", "Gone"), (Result{Outcome::Missing, ""}));
        EXPECT_EQ(session.DeleteItem("Other", "Tamsel"), (Result{Outcome::Missing, ""}));
    }
    // ShowGroup comes first because DeleteItem acts on the active group. The two Missing answers
    // sent nothing.
    EXPECT_EQ(dde.executed, (std::vector<std::string>{"[ShowGroup(\"Tamsel (old)\", 1)]", "[DeleteItem(read me)]"}));
    EXPECT_EQ(dde.connects, 1);
}

TEST_F(Session, AGroupGoesOnlyWhenEmpty) {
    dde.groups["Full"] = {"Tamsel"};
    dde.groups["Empty"] = {};
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteGroup("Full"), (Result{Outcome::NotEmpty, ""}));
    EXPECT_EQ(session.DeleteGroup("Empty"), Result{});
    EXPECT_EQ(dde.executed, std::vector<std::string>{"[DeleteGroup(Empty)]"});
}

TEST_F(Session, AProgramManagerThatListsNoGroupIsAnsweredByTheGroupsFolder) {
    dde.lists = false;
    dde.groups["Tamsel"] = {"Read Me"};
    dde.groups["A/B"] = {"X"};
    // The session reads the group's items from this folder, so Read Me is found and Gone is
    // missing.
    machine.AddFile(machine.programs + "\\Tamsel\\Read Me.lnk");
    machine.AddFile(machine.programs + "\\Tamsel\\desktop.ini");
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteItem("Tamsel", "Gone"), (Result{Outcome::Missing, ""}));
    EXPECT_EQ(session.DeleteItem("Tamsel", "Read Me"), Result{});
    EXPECT_EQ(session.DeleteGroup("Tamsel"), (Result{Outcome::NotEmpty, ""}));
    EXPECT_EQ(session.DeleteGroup("Nowhere"), (Result{Outcome::Missing, ""}));
    // A group whose name is no folder's: nobody can tell.
    EXPECT_EQ(session.DeleteGroup("A/B"), (Result{Outcome::Failed, kReasonGroupNotListed}));
    // An unknown listing blocks the deletion of a group but not of an item.
    EXPECT_EQ(session.DeleteItem("A/B", "X"), Result{});
    machine.programs.clear();
    EXPECT_EQ(session.DeleteGroup("Tamsel"), (Result{Outcome::Failed, kReasonGroupNotListed}));
}

TEST_F(Session, WithoutProgramManagerNothingIsSentAndEachStepSaysSo) {
    dde.answers = false;
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteItem("G", "I"), (Result{Outcome::Failed, kReasonNoProgramManager}));
    EXPECT_EQ(session.DeleteGroup("G"), (Result{Outcome::Failed, kReasonNoProgramManager}));
    // The failed connection is remembered, so the second step does not try again.
    EXPECT_EQ(dde.connects, 1);
    EXPECT_TRUE(dde.executed.empty());
    EXPECT_EQ(session.DeleteGroup("A, \"B\""), (Result{Outcome::Failed, kReasonCannotSendName}));
}

}  // namespace
}  // namespace rigwell::removal
