// Edit > Find... and Find Next: the dialog frmFind and the part of the main window that keeps
// the search state for the run.
#pragma once

#include "editing/window_part.h"
#include "base/modal_window_win32.h"
#include "editing/find.h"

#include <functional>
#include <string>

namespace postvane {

// frmFind works on the search state directly: the options as they are clicked, the text when
// a button closes it. `search` runs the search while the dialog is still open.
class FindDialog : public win::ModalWindow {
public:
    FindDialog(FindState& state, std::function<void()> search);
    ~FindDialog() override;

    // Modal over `owner`, Text1 filled with `text`, until a search or Cancel closes it.
    void Run(HWND owner, const std::string& text);
    bool IsOpen() const { return hwnd() != nullptr; }
    void CloseAfterSearch() { Close(); }
    using ModalWindow::Boxes;

protected:
    void OnOpen() override;
    void OnCommand(int id, int notification, HWND control) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string Text() const;

    FindState& state_;
    std::function<void()> search_;
    std::string opening_;  // what Text1 opens with
    win::Font windowFont_;  // bold; nothing of the window's own is drawn with it
    win::Font elementFont_;
};

class FindPart : public WindowPart {
public:
    explicit FindPart(PartHost& window);
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OpenFind();
    void Search();

    PartHost& window_;
    FindState state_;
    FindDialog dialog_;
};

}  // namespace postvane
