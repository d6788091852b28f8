// The screen as the installer's logic sees it: the mouse pointer, the screen's size, and the
// installer's windows, each known by its form name. Sizes and positions are in twips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

enum class Form {
    frmRigwell,
    frmWelcome,
    frmBegin,
    frmPath,
    frmDskSpace,
    frmCopy,
    frmRemoteServerDetails,
    frmMessage,
    // The removal utility's progress window and its question about a shared file.
    frmRemoval,
    frmSharedFile,
};

// The standard mouse pointers.
inline constexpr int16_t kPointerDefault = 0;
inline constexpr int16_t kPointerHourglass = 11;

// frmRemoteServerDetails' fields: what is known is set before it is shown; the typed address
// and the sequence of the protocol chosen are read back once the user has continued.
struct RemoteServerDetails {
    bool AddressKnown = false;
    bool ProtocolKnown = false;
    std::string ServerName;
    std::string NetworkAddress;
    std::string ProtocolSequence;
};

// frmPath's fields: the mode, and the directory it opens on; whether the user chose a directory
// with OK, and which, come back.
struct PathChoice {
    bool SourceMode = false;
    std::string Directory;
    bool Chosen = false;
};

// One row of frmDskSpace: a drive and its space in kilobytes ("12 K").
struct DiskSpaceRow {
    std::string drive;
    std::string required;
    std::string available;
    std::string needed;
    bool operator==(const DiskSpaceRow&) const = default;
};
// frmDskSpace's fields: the rows it lists; whether the user chose "&Install Now" comes back.
struct DiskSpaceChoice {
    std::vector<DiskSpaceRow> Rows;
    bool InstallNow = false;
};

struct FormBounds {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

class Screen {
public:
    virtual ~Screen() = default;

    virtual int16_t MousePointer() = 0;
    virtual void SetMousePointer(int16_t pointer) = 0;
    virtual double Width() = 0;
    virtual double Height() = 0;

    // Nothing happens for a form that is not loaded.
    virtual FormBounds Bounds(Form form) = 0;
    virtual void Move(Form form, double left, double top) = 0;
    virtual void Unload(Form form) = 0;

    // The backdrop: caption, shown without blocking, painted, repainted.
    virtual void ShowBackdrop(const std::string& caption) = 0;
    // frmWelcome, frmBegin, frmPath and frmDskSpace, each modal: they return when the dialog
    // has unloaded, the dialog's fields filled in.
    virtual void ShowWelcome() = 0;
    virtual void ShowBegin() = 0;
    virtual void ShowPath(PathChoice& choice) = 0;
    virtual void ShowDiskSpace(DiskSpaceChoice& choice) = 0;
    // frmMessage with one text, without blocking; painted at once.
    virtual void ShowStatus(const std::string& text) = 0;
    // frmRemoteServerDetails, modal: returns once Continue has hidden it, its fields read into
    // `details`.
    virtual void ShowRemoteServerDetails(RemoteServerDetails& details) = 0;
    // Paints a loaded form again at once; nothing happens for one that is not loaded.
    virtual void Repaint(Form form) = 0;
    // Brings the top-level window with this title to the front; an error when there is none.
    virtual void ActivateApplication(const std::string& title) = 0;

    // frmCopy, without blocking: centred, painted at once, the focus on its cmdExit.
    virtual void ShowCopy() = 0;
    // frmCopy's lblDestFile shows the path, repainted at once.
    virtual void ShowCopyFile(const std::string& path) = 0;
    // frmCopy's bar picStatus drawn for the fraction, with its text (see UpdateStatusBar).
    virtual void DrawCopyBar(double fraction, const std::string& text) = 0;
    // Handles the window events that are waiting, and returns.
    virtual void DoEvents() = 0;
};

}  // namespace rigwell
