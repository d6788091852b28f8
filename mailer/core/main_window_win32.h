// MainScr, the window in which the operator writes a message.
#pragma once

#include "base/dialogue.h"
#include "core/main_menu_win32.h"
#include "core/startup.h"
#include "editing/toolbar_win32.h"
#include "editing/window_part.h"
#include "settings/settings_store.h"

#include <memory>
#include <string>
#include <vector>

namespace postvane {

class MainWindow : public PartHost, public StartupWindow {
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

    // PartHost
    HMENU Menu() const override { return menu_.bar; }
    SettingsBackend& Store() override { return store_; }
    MailerSettings& Settings() override { return settings_; }
    Dialogue& Dialogues() override { return dialogue_; }
    const std::string& AttachmentName() const override { return attachName_; }
    const std::string& AttachmentPath() const override { return attachPath_; }
    void SetAttachment(const std::string& name, const std::string& path) override;
    const std::string& HelpFile() const override { return helpFile_; }
    ToolbarStrip& Toolbar() override { return strip_; }
    void SetHelpOpen(bool open) override { helpOpen_ = open; }

    // A key of the menu's shortcuts, pressed in this window: sends its command when the item
    // is enabled and returns true; a disabled item's key goes on to the element with the focus.
    bool HandleShortcut(const MSG& message);

    // StartupWindow, and PartHost for the first two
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
