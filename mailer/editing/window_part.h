// The main window as its parts see it. A part is a piece of the window's behaviour kept in a
// file of its own (the sends, the editor commands, ...); it sees each message of the window
// before the window does and says whether it handled it. The window is the top of the
// program and creates its parts; they reach it only through this view.
#pragma once

#include "base/dialogue.h"
#include "base/window_win32.h"
#include "editing/toolbar_win32.h"
#include "settings/settings_store.h"

#include <string>

namespace postvane {

class WindowPart {
public:
    virtual ~WindowPart() = default;
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

class PartHost : public win::Window {
public:
    HWND Item(int id) const { return GetDlgItem(hwnd(), id); }
    virtual HMENU Menu() const = 0;
    virtual SettingsBackend& Store() = 0;
    virtual MailerSettings& Settings() = 0;
    virtual Dialogue& Dialogues() = 0;
    virtual const std::string& AttachmentName() const = 0;
    virtual const std::string& AttachmentPath() const = 0;
    // Sets or clears (both empty) the attachment; AttachLabel shows the path.
    virtual void SetAttachment(const std::string& name, const std::string& path) = 0;
    virtual const std::string& HelpFile() const = 0;
    virtual void SetHelpOpen(bool open) = 0;
    virtual ToolbarStrip& Toolbar() = 0;
    // Modal; returns when it is closed.
    virtual void OpenSetupDialog() = 0;
    virtual void ShowRunMenu(bool shown) = 0;
};

}  // namespace postvane
