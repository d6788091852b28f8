/*
 * Drives ShowHelp with a recording viewer and a fake dialogue, once with help that works and once
 * with help that fails.
 */
#include "editing/help_menu.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

namespace postvane {
namespace {

// Notes the call before answering, so a failing viewer still shows which topic was asked for.
struct FakeViewer : HelpViewer {
    bool works = true;
    std::vector<std::string> calls;
    bool ShowContents() override {
        calls.push_back("contents");
        return works;
    }
    bool ShowPopup(int topic) override {
        calls.push_back("popup " + std::to_string(topic));
        return works;
    }
};

TEST(ShowHelp, ContentsAndTopic200OrTheOneErrorMessage) {
    for (bool works : {true, false}) {
        FakeViewer viewer;
        viewer.works = works;
        testing::FakeDialogue dialogue;
        EXPECT_EQ(ShowHelp(HelpRequest::Contents, viewer, dialogue), works);
        EXPECT_EQ(ShowHelp(HelpRequest::TechnicalSupport, viewer, dialogue), works);
        EXPECT_EQ(viewer.calls, (std::vector<std::string>{"contents", "popup 200"}));
        using Shown = std::vector<testing::FakeDialogue::Shown>;
        const testing::FakeDialogue::Shown error{"Error loading Postvane Help file", "Error", kIconStop};
        // One dialogue serves both requests, so failing help leaves two equal messages, one for
        // each call.
        EXPECT_EQ(dialogue.shown, works ? Shown{} : Shown(2, error));
    }
}

}  // namespace
}  // namespace postvane
