// The Run menu: each item starts one of the board's programs from the board's home folder.
#pragma once

#include "base/dialogue.h"

#include <string>

namespace postvane {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program in a normal active window without waiting for it; false when it
    // cannot be started.
    virtual bool Start(const std::string& program) = 0;
};

inline constexpr int kRunMenuItems = 11;  // mnu_Run_Item(0..10), separators at 4 and 9
inline constexpr int kWcRepairItem = 10;

// Runs item `index`; WcRepair only after the operator confirms. A program that cannot be
// started is passed over.
void RunBoardProgram(int index, const std::string& wcPath, Dialogue& dialogue, ProgramStarter& starter);

}  // namespace postvane
