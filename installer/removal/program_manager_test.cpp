#include "removal/program_manager.h"

#include "removal_fakes.h"
#include "removal/removal_texts.h"

#include <gtest/gtest.h>

namespace rigwell::removal {
namespace {

using testing::FakeMachine;
using testing::FakeProgramManager;

TEST(ProgramManagerTest, AGroupsListingNamesItsItems) {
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
        EXPECT_EQ(session.DeleteItem("Tamsel (old)", "read me"), Result{});
        EXPECT_EQ(session.DeleteItem("Tamsel (old)", "Gone"), (Result{Outcome::Missing, ""}));
        EXPECT_EQ(session.DeleteItem("Other", "Tamsel"), (Result{Outcome::Missing, ""}));
    }
    EXPECT_EQ(dde.Executed(), (std::vector<std::string>{"[ShowGroup(\"Tamsel (old)\", 1)]", "[DeleteItem(read me)]"}));
    // One conversation, opened as the installer opens it, and closed at the end.
    EXPECT_EQ(dde.Count("OpenManualLink()"), 1u);
    EXPECT_EQ(dde.calls.front(), "SetLinkTopic(PROGMAN|PROGMAN)");
    EXPECT_EQ(dde.calls[2], "SetLinkTimeout(100)");
    EXPECT_EQ(dde.calls.back(), "CloseLink()");
}

TEST_F(Session, NamesAreSentAsTheInstallerSentThem) {
    // Made from "Tamsel, \"Pro\"" and "Read \"me\", first": inside quotes, apostrophes.
    dde.groups["Tamsel, 'Pro'"] = {"Read 'me', first"};
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteItem("Tamsel, \"Pro\"", "Read \"me\", first"), Result{});
    EXPECT_EQ(session.DeleteGroup("Tamsel, \"Pro\""), Result{});
    EXPECT_EQ(dde.Executed(),
              (std::vector<std::string>{"[ShowGroup(\"Tamsel, 'Pro'\", 1)]", "[DeleteItem(\"Read 'me', first\")]",
                                        "[DeleteGroup(\"Tamsel, 'Pro'\")]"}));
}

TEST_F(Session, AGroupGoesOnlyWhenEmpty) {
    dde.groups["Full"] = {"Tamsel"};
    dde.groups["Empty"] = {};
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteGroup("Full"), (Result{Outcome::NotEmpty, ""}));
    EXPECT_EQ(session.DeleteGroup("Empty"), Result{});
    EXPECT_EQ(dde.Executed(), std::vector<std::string>{"[DeleteGroup(Empty)]"});
}

TEST_F(Session, AProgramManagerThatListsNoGroupIsAnsweredByTheGroupsFolder) {
    dde.lists = false;
    dde.groups["Tamsel"] = {"Read Me"};
    dde.groups["A/B"] = {"X"};
    machine.AddFile(machine.programs + "\\Tamsel\\Read Me.lnk");
    machine.AddFile(machine.programs + "\\Tamsel\\desktop.ini");
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteItem("Tamsel", "Gone"), (Result{Outcome::Missing, ""}));
    EXPECT_EQ(session.DeleteItem("Tamsel", "Read Me"), Result{});
    EXPECT_EQ(session.DeleteGroup("Tamsel"), (Result{Outcome::NotEmpty, ""}));
    EXPECT_EQ(session.DeleteGroup("Nowhere"), (Result{Outcome::Missing, ""}));
    // A group whose name is no folder's: nobody can tell.
    EXPECT_EQ(session.DeleteGroup("A/B"), (Result{Outcome::Failed, kReasonGroupNotListed}));
    EXPECT_EQ(session.DeleteItem("A/B", "X"), Result{});
    machine.programs.clear();
    EXPECT_EQ(session.DeleteGroup("Tamsel"), (Result{Outcome::Failed, kReasonGroupNotListed}));
}

TEST_F(Session, WithoutProgramManagerNothingIsSentAndEachStepSaysSo) {
    dde.answering = false;
    {
        ProgramManagerSession session(dde, machine);
        EXPECT_EQ(session.DeleteItem("G", "I"), (Result{Outcome::Failed, kReasonNoProgramManager}));
        EXPECT_EQ(session.DeleteGroup("G"), (Result{Outcome::Failed, kReasonNoProgramManager}));
    }
    EXPECT_EQ(dde.Count("OpenManualLink()"), 1u);
    EXPECT_TRUE(dde.Executed().empty());
    EXPECT_EQ(dde.Count("CloseLink()"), 0u);
}

TEST_F(Session, ACommandProgramManagerRefusesIsListed) {
    dde.groups["Tamsel"] = {};
    dde.refused = {"[DeleteGroup(Tamsel)]"};
    ProgramManagerSession session(dde, machine);
    EXPECT_EQ(session.DeleteGroup("Tamsel"), (Result{Outcome::Failed, kReasonProgramManagerRefused}));
}

}  // namespace
}  // namespace rigwell::removal
