#include "editing/run_menu.h"

#include "base/board_host.h"

namespace postvane {

namespace {

// The board program of each Run item, by its place in kBoardTools; -1 for the separators.
constexpr int kToolOfItem[kRunMenuItems] = {0, 1, 2, 3, -1, 4, 5, 6, 7, -1, 8};

}  // namespace

void RunBoardProgram(int index, const std::string& wcPath, Dialogue& dialogue, ProgramStarter& starter) {
    if (index < 0 || index >= kRunMenuItems || kToolOfItem[index] < 0) return;
    if (index == kWcRepairItem &&
        dialogue.Message("WcServer must be down to run WcRepair.\rAre you sure you want to run WcRepair?", "WcRepair",
                         kIconQuestion | kYesNo) != kAnswerYes)
        return;
    starter.Start(BoardToolCommandLine(wcPath, kBoardTools[static_cast<size_t>(kToolOfItem[index])]));
}

}  // namespace postvane
