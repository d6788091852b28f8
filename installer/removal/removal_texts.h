// The removal utility's texts: its questions, the progress window, the final message and the
// reasons it gives for what it could not remove.
#pragma once

#include "removal/log_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell::removal {

inline constexpr char kTitle[] = "Application Removal";
inline constexpr char kSharedFileTitle[] = "Remove Shared File?";
inline constexpr char kUndoingHeading[] = "Undoing the incomplete installation.";
// The buttons of the shared-file question, left to right.
inline constexpr const char* kSharedButtons[] = {"&Yes", "&No", "Yes to &All", "No to A&ll"};

// Reasons, each following the item it is about.
inline constexpr char kReasonInUse[] = "it is in use by another program";
inline constexpr char kReasonDenied[] = "access to it was denied";
inline constexpr char kReasonCountMissing[] =
    "its count of users under SharedDLLs is missing or unreadable, so it was kept in case other programs use it";
inline constexpr char kReasonNoProgramsFolder[] = "the Start-menu programs folder could not be found";
inline constexpr char kReasonNoProgramManager[] = "Program Manager does not answer";
inline constexpr char kReasonProgramManagerRefused[] = "Program Manager did not remove it";
inline constexpr char kReasonGroupNotListed[] =
    "Program Manager cannot say whether the group is empty, so it was kept";
inline constexpr char kReasonUnregisterNotEnded[] = "it was started with /UNREGSERVER and did not end within a minute";
inline constexpr char kReasonBackupMissing[] = "its copy from before the installation is missing, so it could not be put back";

// How much of a text from the log, the registry or the system a message quotes: a path whole,
// a field of any length shortened (the rest as "..."), so that no message box can be broken.
inline constexpr size_t kShownAtMost = 260;
inline constexpr size_t kProductAtMost = 100;
inline constexpr size_t kWordAtMost = 100;

std::string RemoveCaption(const std::string& product);
std::string ConfirmText(const std::string& product);
std::string SharedFileText(const std::string& path);
std::string RemovingHeading(const std::string& product);
std::string WaitingText(uint32_t process);
std::string WaitTimeoutText(uint32_t process);
std::string BadCommandLineText(const std::string& arguments);
// What RWUNINST /? shows: the command line, the switches and the exit codes.
std::string RemovalUsageText();
std::string LogUnreadableText(const std::string& log, const std::string& error);
std::string NotALogText(const std::string& file);
std::string DiagnosticLogText(const std::string& log, const std::string& error);

// Why a registration could not be undone: the result of DllUnregisterServer's call.
std::string UnregisterLibraryReason(int result);
std::string UnregisterProgramNotStarted(const std::string& error);
// A line or action of the log that was passed over.
std::string ProblemText(const LogProblem& problem);

// What the progress window and the final message call the things they remove.
std::string ValueName(const std::string& key, const std::string& name);
std::string ItemName(const std::string& group, const std::string& item);
std::string GroupName(const std::string& group);

struct Summary {
    std::string product;          // empty after a failed installation
    std::vector<std::string> failures;  // "item: reason", and the log's problems
    std::vector<std::string> kept;      // containers still holding what others put there
    std::string keptLog;               // the log, when it stays
    bool keptEntry = false;            // the uninstall entry stays with it
};
// The final message.
std::string SummaryText(const Summary& summary);

}  // namespace rigwell::removal
