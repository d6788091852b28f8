// MainScr, the window in which the operator writes a message.
#pragma once

#include "base/dialogue.h"
#include "core/job_folder_win32.h"
#include "core/mail_dispatch.h"
#include "core/main_menu_win32.h"
#include "core/startup.h"
#include "editing/toolbar_win32.h"
#include "editing/window_part.h"
#include "settings/settings_store.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace postvane {

class MainWindow : public PartHost, public StartupWindow {
public:
    static constexpr int kClientWidth = 605;
    static constexpr int kClientHeight = 384;
    static constexpr UINT kBlinkTimer = 1;

    // `runner` starts the board's runner for the sends and waits for it; the sends write their
    // job files into `jobFiles`, and closing the window deletes them there.
    MainWindow(SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue, ProcessRunner& runner,
               UserJobFolder& jobFiles);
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
    ProcessRunner& Runner() { return runner_; }
    UserJobFolder& JobFiles() { return jobFiles_; }
    const std::string& AttachmentName() const override { return attachName_; }
    const std::string& AttachmentPath() const override { return attachPath_; }
    void SetAttachment(const std::string& name, const std::string& path) override;
    const std::string& HelpFile() const override { return helpFile_; }
    ToolbarStrip& Toolbar() override { return strip_; }
    void SetHelpOpen(bool open) override { helpOpen_ = open; }

    // File > Exit: closes the help file if it is open and destroys the window, which deletes
    // the job files and ends the message loop.
    void Leave();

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

    SettingsBackend& store_;
    MailerSettings& settings_;
    Dialogue& dialogue_;
    ProcessRunner& runner_;
    UserJobFolder& jobFiles_;

    MenuBar menu_;
    bool runMenuShown_ = true;  // the bar is built with it
    ToolbarStrip strip_;
    win::Font terminalFont_;
    win::Icon logoOpen_;
    win::Icon logoClosed_;
    int blinkPhase_ = 50;  // the picture the next tick shows
    COLORREF bodyText_ = RGB(0, 0, 0);
    COLORREF bodyBack_;
    win::Brush bodyBrush_;  // empty while the body stands on the system's window colour

    std::string attachName_;  // bare name, at most 12 characters
    std::string attachPath_;  // what AttachLabel shows
    std::string helpFile_;
    bool helpOpen_ = false;
    HWND lastFocus_ = nullptr;
    std::vector<std::unique_ptr<WindowPart>> parts_;
};

// Runs `start` (the rest of start-up; false when it could not start) and then the program's
// messages until the window has gone; the program's exit code. A failure that reaches this
// loop is reported ("Error" with its text) and the program ends as File > Exit ends it.
int RunMainWindow(MainWindow& window, const std::function<bool()>& start);

}  // namespace postvane
