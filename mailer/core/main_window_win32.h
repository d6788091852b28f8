// MainScr, the window in which the operator writes a message.
#pragma once

#include "core/dialogue.h"
#include "core/main_menu_win32.h"
#include "core/startup.h"
#include "core/window_win32.h"
#include "editing/toolbar_win32.h"
#include "settings/settings_store.h"

#include <memory>
#include <string>
#include <vector>

namespace postvane {

// A part of the main window's behaviour kept in a file of its own (the sends, the editor
// commands, ...). It sees each message of the window before the window does and says
// whether it handled it.
class WindowPart {
public:
    virtual ~WindowPart() = default;
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

class MainWindow : public win::Window, public StartupWindow {
public:
    static constexpr int kClientWidth = 605;
    static constexpr int kClientHeight = 384;
    static constexpr UINT kBlinkTimer = 1;

    MainWindow(SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue);
    ~MainWindow() override;

    // Steps 2 to 4 of start-up: the window with its elements, the logo with open eyes, the
    // system menu without Close. Hidden until CentreOnScreen.
    bool Create();
    void CentreOnScreen();
    void SetHelpFile(std::string path) { helpFile_ = std::move(path); }
    void AddPart(std::unique_ptr<WindowPart> part) { parts_.push_back(std::move(part)); }

    // What the parts work with.
    HWND Item(int id) const { return GetDlgItem(hwnd(), id); }
    HMENU Menu() const { return menu_.bar; }
    SettingsBackend& Store() { return store_; }
    MailerSettings& Settings() { return settings_; }
    Dialogue& Dialogues() { return dialogue_; }
    const std::string& AttachmentName() const { return attachName_; }
    const std::string& AttachmentPath() const { return attachPath_; }
    // Sets or clears (both empty) the attachment; AttachLabel shows the path.
    void SetAttachment(const std::string& name, const std::string& path);
    const std::string& HelpFile() const { return helpFile_; }
    ToolbarStrip& Toolbar() { return strip_; }
    void SetHelpOpen(bool open) { helpOpen_ = open; }

    // A key of the menu's shortcuts, pressed in this window: sends its command when the item
    // is enabled and returns true; a disabled item's key goes on to the element with the focus.
    bool HandleShortcut(const MSG& message);

    // StartupWindow
    void OpenSetupDialog() override;
    void ShowRunMenu(bool shown) override;
    void FocusSubject() override;
    void ShowBodyColors(const ColorScheme& scheme) override;
    void TickColorItem(int index) override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreate();
    void OnCommand(int id);
    void OnPaint();
    LRESULT OnControlColor(UINT message, HDC dc, HWND control);
    void BlinkLogo();
    void NewMessage();
    void AskAndLeave();
    void Leave();
    void DeleteJobFiles();

    SettingsBackend& store_;
    MailerSettings& settings_;
    Dialogue& dialogue_;

    MenuBar menu_;
    bool runMenuShown_ = true;  // the bar is built with it
    ToolbarStrip strip_;
    HFONT terminalFont_ = nullptr;
    HICON logoOpen_ = nullptr;
    HICON logoClosed_ = nullptr;
    int blinkPhase_ = 50;  // the picture the next tick shows
    COLORREF bodyText_ = RGB(0, 0, 0);
    COLORREF bodyBack_;
    HBRUSH bodyBrush_ = nullptr;  // owned unless it is a system brush
    bool ownsBodyBrush_ = false;

    std::string attachName_;  // bare name, at most 12 characters
    std::string attachPath_;  // what AttachLabel shows
    std::string helpFile_;
    bool helpOpen_ = false;
    HWND lastFocus_ = nullptr;
    std::vector<std::unique_ptr<WindowPart>> parts_;
};

}  // namespace postvane
