// Sends the sample message through a Postvane window that is already open, the way an
// operator would, saves a screenshot and leaves Postvane.
//
//   postvane_demo_send SCREENSHOT.png [MESSAGE.txt]
//
// The message file's first line is the subject, the rest the body (the sample by default).
#include "base/commands.h"
#include "base/prompt_win32.h"
#include "driver.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace postvane;

constexpr char kSingleUserPrompt[] = "Send Message to a Single User";

int Fail(const char* what) {
    std::fprintf(stderr, "demo: %s\n", what);
    return 1;
}

// Alt+letter opens a menu of the bar, then each letter chooses an item; `fallback` is the
// command the keys choose, posted when the keys did not reach the window.
template <class Done>
void ChooseFromMenu(HWND main, const char* letters, int fallback, Done done) {
    e2e::Activate(main);
    e2e::Key(static_cast<WORD>(letters[0]), VK_MENU);
    for (const char* l = letters + 1; *l; ++l) e2e::Key(static_cast<WORD>(*l));
    if (e2e::WaitFor(done, 3s)) return;
    for (int i = 0; i < 3 && e2e::OpenPopupMenu(0); ++i) e2e::Key(VK_ESCAPE);
    std::printf("(the menu keys did not reach the window; choosing the command directly)\n");
    e2e::Command(main, fallback);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: postvane_demo_send SCREENSHOT.png [MESSAGE.txt]");
    std::string sample = argc > 2 ? argv[2] : DEMO_SAMPLE_MESSAGE;
    std::string text;
    for (char ch : e2e::ReadFile(sample))
        if (ch != '\r') text += ch;
    if (text.empty()) return Fail(("no message in " + sample).c_str());
    size_t firstBreak = text.find('\n');
    std::string subject = text.substr(0, firstBreak);
    std::string body = firstBreak == std::string::npos ? std::string() : text.substr(firstBreak + 1);
    while (!body.empty() && body.back() == '\n') body.pop_back();

    HWND main = e2e::WaitWindow("Postvane", 0, 20s, "PostvaneMainScr");
    if (!main) return Fail("no Postvane window");
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);

    std::printf("Writing the message \"%s\"\n", subject.c_str());
    HWND subjectBox = e2e::ControlById(main, ctl::kTextBox + 1);
    HWND bodyBox = e2e::ControlById(main, ctl::kTextBox + 3);
    e2e::SetText(subjectBox, "");
    e2e::SetText(bodyBox, "");
    e2e::Type(subjectBox, subject);
    e2e::Type(bodyBox, body);

    std::printf("File > Send To > Single User: John Doe\n");
    HWND prompt = nullptr;
    ChooseFromMenu(main, "FSU", cmd::mnu_SingleUser,
                   [&] { return (prompt = e2e::FindTopWindow(kSingleUserPrompt, pid, prompt::kClassName)) != nullptr; });
    prompt = e2e::WaitWindow(kSingleUserPrompt, pid, 10s, prompt::kClassName);
    if (!prompt) return Fail("the Single User prompt did not open");
    e2e::Type(e2e::ControlById(prompt, prompt::kField), "John Doe");
    e2e::Click(e2e::ControlById(prompt, IDOK));

    auto report = e2e::WaitMessageBox(pid, 120s);
    if (!report) return Fail("no report from the send");
    std::printf("Postvane says: %s\n", report->text.c_str());
    bool finished = report->text == "Finished Sending Message";
    report->Press("OK");
    e2e::WaitFor([&] { return e2e::Visible(main); });
    e2e::Sync(main);
    Sleep(300);  // let the window paint before the picture is taken
    if (!e2e::Screenshot(argv[1])) return Fail("cannot save the screenshot");
    std::printf("Screenshot: %s\n", argv[1]);

    std::printf("File > Exit\n");
    ChooseFromMenu(main, "FX", cmd::mnu_Exit, [&] { return !IsWindow(main); });
    if (!e2e::WaitFor([&] { return !IsWindow(main); }, 10s)) return Fail("Postvane did not end");
    return finished ? 0 : 2;
}
