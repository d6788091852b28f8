#include "removal/removal_screen_win32.h"

#include "base/platform_win32.h"
#include "removal/removal_system_win32.h"
#include "removal/removal_texts.h"
#include "ui/window_win32.h"

#include <commctrl.h>

#include <algorithm>

namespace rigwell::removal {

// The progress window: a heading, the bar and the item being removed. It cannot be closed: the
// removal is not stopped half-way.
class ProgressWindow : public Dialog {
public:
    ProgressWindow(Win32Screen& host, std::string caption, std::string heading)
        : Dialog(host, Form::frmRemoval, WS_POPUP | WS_CAPTION | DS_MODALFRAME),
          caption_(std::move(caption)),
          heading_(std::move(heading)) {}

    void Show() {
        CreateModeless(nullptr);
        if (!hwnd_) return;
        // Above the middle, where the questions asked while it works leave it in sight.
        PlaceOnScreen(0.3);
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
        UpdateWindow(hwnd_);
    }

    void Set(size_t done, size_t total, const std::string& item) {
        if (!hwnd_) return;
        HWND bar = Item(kBar);
        SendMessageA(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(std::max<size_t>(total, 1)));
        SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(total == 0 ? 1 : done), 0);
        SetText(kItem, item);
        UpdateWindow(hwnd_);
    }

private:
    void OnLoad() override {
        // name, kind, id, left, top, width, height (twips)
        AddElements({{"lblHeading", Kind::Label, kHeading, 240, 210, 6120, 450},
                     {"prgBar", Kind::Progress, kBar, 240, 750, 6120, 270},
                     {"lblItem", Kind::PathLabel, kItem, 240, 1200, 6120, 270}});
        SetWindowTextA(hwnd_, caption_.c_str());
        SetText(kHeading, heading_);
        SendMessageA(Item(kBar), PBM_SETRANGE32, 0, 1);
        SetClientSize(6600, 1770);
    }

    std::string caption_;
    std::string heading_;
};

namespace {

// The shared-file question: a dialog laid out as a message box (its text the static 0xFFFF,
// as a message box has it), with No as the default, which keeps the file.
class SharedFileQuestion : public Dialog {
public:
    SharedFileQuestion(Win32Screen& host, std::string caption, std::string text)
        : Dialog(host, Form::frmSharedFile, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
          caption_(std::move(caption)),
          text_(std::move(text)) {}

    // Also the answer when the dialog cannot be created, so a question that was not asked keeps
    // the file.
    SharedAnswer answer = SharedAnswer::No;

private:
    static constexpr int kIconId = 0x14;
    static constexpr int kTextId = 0xFFFF;
    static constexpr double kMargin = 240, kTextLeft = 960, kTextWidth = 5700, kGap = 120;

    void OnLoad() override {
        const double textHeight = std::max(480.0, WrappedHeight(text_, kTextWidth));
        const double top = kMargin + textHeight + 300, height = 360;
        // The buttons end at the text's right edge: Yes, No, Yes to All, No to All.
        const int ids[] = {IDYES, IDNO, kYesToAll, kNoToAll};
        const double widths[] = {1200, 1200, 1320, 1320};
        double x = kTextLeft + kTextWidth - (1200 + 1200 + 1320 + 1320 + 3 * kGap);
        // name, kind, id, left, top, width, height (twips)
        std::vector<Element> elements = {{"imgQuestion", Kind::Icon, kIconId, kMargin, kMargin, 480, 480},
                                         {"lblText", Kind::Label, kTextId, kTextLeft, kMargin, kTextWidth, textHeight}};
        for (size_t i = 0; i < std::size(ids); ++i) {
            elements.push_back({"cmdAnswer", ids[i] == IDNO ? Kind::DefaultButton : Kind::Button, ids[i], x, top,
                                widths[i], height});
            x += widths[i] + kGap;
        }
        AddElements(elements);
        SetWindowTextA(hwnd_, caption_.c_str());
        ShowIcon(kIconId, LoadIconA(nullptr, IDI_QUESTION));
        SetText(kTextId, text_);
        for (size_t i = 0; i < std::size(ids); ++i) SetText(ids[i], kSharedButtons[i]);
        SetClientSize(kTextLeft + kTextWidth + kMargin, top + height + kMargin);
        PlaceOnScreen(0.5);
        SetFocus(Item(IDNO));
        MessageBeep(MB_ICONQUESTION);
    }

    void OnCommand(int id) override {
        switch (id) {
        case IDYES: answer = SharedAnswer::Yes; break;
        case kYesToAll: answer = SharedAnswer::YesToAll; break;
        case kNoToAll: answer = SharedAnswer::NoToAll; break;
        case IDNO:
        case IDCANCEL: answer = SharedAnswer::No; break;
        default: return;
        }
        Unload();
    }

    void OnClose() override {
        answer = SharedAnswer::No;
        Unload();
    }

    std::string caption_;
    std::string text_;
};

}  // namespace

Win32RemovalScreen::Win32RemovalScreen(HINSTANCE instance) : host_(instance) {
    // The progress bar's library, which a quiet removal does without.
    static const auto initialize = SystemRoutine<decltype(&InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    if (initialize) initialize(&controls);
}

Win32RemovalScreen::~Win32RemovalScreen() { CloseProgress(); }

void Win32RemovalScreen::ShowProgress(const std::string& caption, const std::string& heading) {
    CloseProgress();
    progress_ = std::make_unique<ProgressWindow>(host_, caption, heading);
    progress_->Show();
    // The hourglass over it while the removal works.
    host_.SetMousePointer(kPointerHourglass);
    HandleWaitingMessages();
}

void Win32RemovalScreen::SetProgress(size_t done, size_t total, const std::string& item) {
    if (!progress_) return;
    progress_->Set(done, total, item);
    HandleWaitingMessages();
}

void Win32RemovalScreen::CloseProgress() {
    progress_.reset();
    host_.SetMousePointer(kPointerDefault);
}

SharedAnswer Win32RemovalScreen::AskSharedFile(const std::string& caption, const std::string& text) {
    SharedFileQuestion question(host_, caption, text);
    // The question is answered under the arrow.
    const int16_t pointer = host_.MousePointer();
    host_.SetMousePointer(kPointerDefault);
    question.ShowModal(host_.Handle(Form::frmRemoval));
    host_.SetMousePointer(pointer);
    return question.answer;
}

}  // namespace rigwell::removal
