// Which names can be files and directories on the target system.
#pragma once

#include <string>

namespace rigwell {

// Why the name cannot be one file or directory name on the target ("" when it can): empty,
// longer than 255 characters, a character a file name cannot hold (below 32, and
// < > : " / \ | ? *), ending in a dot or a blank (the file system drops them), beginning with
// a blank (the setup information file loses it), or a device name (CON, PRN, AUX, NUL,
// COM1 to COM9, LPT1 to LPT9, also with an extension).
std::string TargetNameProblem(const std::string& name);

}  // namespace rigwell
