// The first stage's command line:  SETUP.EXE [package folder] [switches]
// The package folder is the one argument that is no switch (none: the package lies beside
// SETUP.EXE, or inside it); switches ("/" and a word) are handed on to Rigwell as they came.
#pragma once

#include <string>
#include <string_view>

namespace rigwell::stage {

struct StageCommand {
    std::string package;  // "" when not given
    std::string passOn;   // the switches, each as typed, one blank between them
    std::string fault;    // why the command line cannot be used; "" when it can
};

StageCommand ParseStageCommand(std::string_view arguments);

}  // namespace rigwell::stage
