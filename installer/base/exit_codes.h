// The exit codes of the installer's programs, one table for scripts to test: SETUP.EXE ends
// with Rigwell's code (or one of its own from 90 up), RWUNINST.EXE with its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rigwell {

// SETUP.EXE and Rigwell.exe. An interactive run ends with 3, 4, 5 or 6 as the message it
// ends with says; the other codes are those of unattended runs (/quiet, /passive), where no
// box says why the run ended.
inline constexpr int16_t kExitRefused = 2;
inline constexpr int16_t kExitUserLeft = 3;
inline constexpr int16_t kExitAbort = 4;
inline constexpr int16_t kExitFailure = 5;
inline constexpr int16_t kExitSuccess = 6;
inline constexpr int16_t kExitFilesLeftOut = 7;
inline constexpr int16_t kExitNotUndone = 8;
inline constexpr int16_t kExitNoSpace = 10;
inline constexpr int16_t kExitSourceMissing = 11;
inline constexpr int16_t kExitCopyFailed = 12;
inline constexpr int16_t kExitRegistrationFailed = 13;
inline constexpr int16_t kExitRemoteDetailsMissing = 14;

// RWUNINST.EXE.
inline constexpr int kRemovalDone = 0;
inline constexpr int kRemovalIncomplete = 1;
inline constexpr int kRemovalRefused = 2;
inline constexpr int kRemovalCancelled = 3;
inline constexpr int kRemovalSharedKept = 7;

struct ExitCodeMeaning {
    int code;
    std::string_view meaning;
};

inline constexpr ExitCodeMeaning kSetupExitCodes[] = {
    {kExitSuccess, "installed"},
    {kExitFilesLeftOut, "installed, but a file was left out after a copy error (unattended)"},
    {kExitUserLeft, "cancelled by the user; undone"},
    {kExitAbort, "ended by the user after an error; undone"},
    {kExitFailure, "failed; undone"},
    {kExitRefused, "refused (unattended): a bad command line, no SETUP.LST, another installation running, no "
                   "usable destination; nothing was changed"},
    {kExitNoSpace, "not enough disk space (unattended); nothing was changed"},
    {kExitSourceMissing, "a source file or disk is missing (unattended); undone"},
    {kExitCopyFailed, "a file or directory could not be installed (unattended); undone"},
    {kExitRegistrationFailed, "a registration or the registry failed (unattended); undone"},
    {kExitRemoteDetailsMissing, "a remote component has no details in SETUP.LST (unattended); undone"},
    {kExitNotUndone, "failed, and the undo did not complete, or an interrupted installation could not be undone "
                     "(unattended)"},
    {90, "SETUP.EXE: a bad command line; nothing was changed"},
    {91, "SETUP.EXE: SETUP.LST could not be put in place"},
    {92, "SETUP.EXE: the installation log could not be made"},
    {93, "SETUP.EXE: Rigwell could not be started"},
    {94, "SETUP.EXE: the removal utility could not be put in place"},
    {95, "SETUP.EXE: the one-file setup is damaged; nothing was changed"},
    {96, "SETUP.EXE: the package could not be unpacked"},
    {97, "SETUP.EXE: another installation is running, or an interrupted one could not be undone; nothing was "
         "changed"},
};

inline constexpr ExitCodeMeaning kRemovalExitCodes[] = {
    {kRemovalDone, "removed: every change its installation log records was undone"},
    {kRemovalSharedKept, "removed, but shared files that no program is recorded as using any more were kept"},
    {kRemovalCancelled, "cancelled by the user; nothing was changed"},
    {kRemovalIncomplete, "removed in part: what could not be undone stays, and the log to run it again"},
    {kRemovalRefused, "refused: a bad command line, a log that cannot be read or is no installation log, or Setup "
                      "did not end; nothing was changed"},
};

// The codes as the usage lists them, one "code<tab>meaning" line each.
template <size_t N>
std::string ExitCodeLines(const ExitCodeMeaning (&codes)[N]) {
    std::string text;
    for (const ExitCodeMeaning& c : codes) text += std::to_string(c.code) + "\t" + std::string(c.meaning) + "\n";
    if (!text.empty()) text.pop_back();
    return text;
}

// The meaning of a code, "" for one not in the table.
template <size_t N>
std::string_view MeaningOf(const ExitCodeMeaning (&codes)[N], int code) {
    for (const ExitCodeMeaning& c : codes)
        if (c.code == code) return c.meaning;
    return "";
}

}  // namespace rigwell
