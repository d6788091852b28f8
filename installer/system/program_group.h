// The program group and its icons: folders and shortcuts of the shell's program menu on the
// new shell, Program Manager groups and items through DDE on the old one. Each is a logged
// action unless the caller says otherwise.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <string>

namespace rigwell {

// Program Manager's DDE link, and how long each command may take in it (tenths of a second).
inline constexpr char kProgramManagerTopic[] = "PROGMAN|PROGMAN";
inline constexpr int32_t kProgramManagerTimeout = 100;

// The group for the icons that follow: a shell folder or a Program Manager group. The group
// file name is taken, but no command uses it.
void CreateProgramGroup(Run& run, const std::string& groupName, const std::string& groupFileName);
// An icon in the current group. On the old shell its command line is the program's short path,
// a blank and the arguments; a short path that cannot be had is error 53 to the caller.
void CreateProgramIcon(Run& run, const std::string& programPath, const std::string& arguments,
                       const std::string& caption, bool log = true);

void CreatePMGroup(Run& run, const std::string& groupName, const std::string& groupFileName, bool log = true);
void CreatePMItem(Run& run, const std::string& commandLine, const std::string& caption, bool log = true);

enum class PMKind : int16_t { Item = 1, Group = 2 };
// One group or one item through a DDE conversation of its own. Nothing that fails stops it; its
// action is committed whether or not Program Manager answered.
//   Item:  name is the group, second the command line, third the caption.
//   Group: name is the group, second its file name.
void SendPMCommand(Run& run, const std::string& name, const std::string& second, const std::string& third,
                   PMKind kind, bool log);
// A name or command line as a Program Manager command takes it: in double quotes when it holds
// ")", "," or "]", which would otherwise end the argument or the command.
std::string PMArgument(const std::string& text);
// What Program Manager is given by PMArgument: the text, with its double quotes made
// apostrophes when it goes inside quotes.
std::string PMName(const std::string& text);

void CreateShellFolder(Run& run, std::string folder, bool log = true);
void CreateShellLink(Run& run, const std::string& programPath, const std::string& arguments, std::string caption,
                     bool log = true);

void QuotesToApostrophes(std::string& text);
// The entry of the programs folder that the setup-toolkit library makes for a folder or caption:
// each character a file name cannot hold (below 32, and < > : " / \ | ? *) becomes "_", trailing
// dots and blanks go, and a name of dots and blanks alone becomes one "_" a character.
std::string ShellEntryName(std::string text);
// Brings Program Manager to the front when there is one.
void ActivateProgramManager(Run& run);

}  // namespace rigwell
