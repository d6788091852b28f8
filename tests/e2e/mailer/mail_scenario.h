// Scenarios that send mail: writing the message, answering the prompt and the pickers, sending
// from the command line, and reading what the stand-in runner received.
#pragma once

#include "base/prompt_win32.h"
#include "postvane_scenario.h"
#include "settings/dialog_ids.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace postvane::e2e_test {

using ctl::TextBox;
using ctl::ChkBox;

// An element's place in its window's client area, and its text where one is given.
struct Place {
    int id;
    RECT rect;
    const char* text = nullptr;
};

inline void ExpectPlaces(HWND window, const std::vector<Place>& places) {
    for (const auto& p : places) {
        HWND element = e2e::ControlById(window, p.id);
        ASSERT_TRUE(element) << p.id;
        RECT r = e2e::ClientRectIn(element, window);
        EXPECT_EQ(r.left, p.rect.left) << p.id;
        EXPECT_EQ(r.top, p.rect.top) << p.id;
        EXPECT_EQ(r.right, p.rect.right) << p.id;
        EXPECT_EQ(r.bottom, p.rect.bottom) << p.id;
        if (p.text) {
            EXPECT_EQ(e2e::Text(element), p.text) << p.id;
        }
    }
}

// A text's lines between CR LF line ends (a text ending in CR LF has no empty line after it).
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class MailScenario : public PostvaneScenario {
protected:
    // What the stand-in runner recorded of its n-th start (from 1).
    struct Received {
        std::string commandLine;
        std::string job;
        std::string message;
        std::string startedAs;  // "flags F show S" from its own startup information
    };
    // A run of Postvane from the command line: its exit code (nothing when it did not end in
    // time) and what it wrote to standard output and error.
    struct Ended {
        std::optional<DWORD> code;
        std::string out;
        std::string err;
    };

    bool StartReady() {
        StoreLogon();
        Start();
        return WaitMain();
    }
    void Write(const std::string& subject, const std::string& body) {
        e2e::Type(Element(TextBox(1)), subject);
        e2e::Type(Element(TextBox(3)), body);
    }
    // Ticks or clears the check box with a click, as the operator does, unless it is so already.
    void SetChecked(int id, bool checked) {
        HWND box = Element(id);
        auto done = [&] { return (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked; };
        if (!done()) e2e::Click(box);
        ASSERT_TRUE(e2e::WaitFor(done)) << id;
    }
    HWND WaitPrompt(const std::string& title) {
        return e2e::WaitWindow(title, app.Id(), e2e::kWait, prompt::kClassName);
    }
    // Types the answer into the prompt with this title and presses OK.
    bool Answer(const std::string& title, const std::string& answer) {
        HWND prompt = WaitPrompt(title);
        if (!prompt) return false;
        e2e::Type(e2e::ControlById(prompt, prompt::kField), answer);
        e2e::Click(e2e::ControlById(prompt, IDOK));
        return e2e::WaitGone(prompt);
    }
    // Sends to a single user and presses OK on "Finished Sending Message".
    bool SendToUser(const std::string& name) {
        e2e::Command(main, cmd::mnu_SingleUser);
        if (!Answer("Send Message to a Single User", name)) return false;
        auto report = e2e::WaitMessageBox(app.Id());
        if (!report || report->text != "Finished Sending Message") return false;
        report->Press("OK");
        return e2e::WaitFor([&] { return e2e::Visible(main); });
    }
    std::filesystem::path ReceivedFolder(int n) const { return board / "received" / std::to_string(n); }
    Received Runner(int n) const {
        auto folder = ReceivedFolder(n);
        return {e2e::ReadFile(folder / "command-line.txt"), e2e::ReadFile(folder / "job.cfg"),
                e2e::ReadFile(folder / "message.msg"), e2e::ReadFile(folder / "started-as.txt")};
    }
    std::vector<std::string> JobLines(int n) const { return CrLfLines(Runner(n).job); }
    std::vector<std::string> MessageLines(int n) const { return CrLfLines(Runner(n).message); }
    bool RunnerStarted() const { return std::filesystem::exists(board / "received"); }
    std::string RunnerCommandLine() const {
        return board.string() + "\\WcRun.exe -r \"Postvane\" \"" + jobs.string() + "\\Temp.cfg\"";
    }
    // Postvane with these switches in the scenario's folder, its output caught in files.
    Ended RunPostvane(const std::string& switches) const {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const std::filesystem::path outFile = work / "stdout.txt", errFile = work / "stderr.txt";
        auto open = [&](const std::filesystem::path& file) {
            return CreateFileA(file.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = open(outFile);
        startup.hStdError = open(errFile);
        PROCESS_INFORMATION started{};
        std::string line = "\"" + kPostvane + "\" " + switches;
        std::string folder = work.string();
        Ended ended;
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                           &started)) {
            if (WaitForSingleObject(started.hProcess, static_cast<DWORD>(e2e::kWait.count())) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(started.hProcess, &code);
                ended.code = code;
            } else {
                TerminateProcess(started.hProcess, 1);
            }
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
        }
        CloseHandle(startup.hStdOutput);
        CloseHandle(startup.hStdError);
        ended.out = e2e::ReadFile(outFile);
        ended.err = e2e::ReadFile(errFile);
        return ended;
    }
    // The job files left in the user's folder.
    bool JobFilesLeft() const { return std::filesystem::exists(jobs / "Temp.cfg") || std::filesystem::exists(jobs / "Temp.msg"); }

    // The message box that must come now, with an OK button: checked, then closed with OK.
    void ExpectBox(const std::string& text, const std::string& title, e2e::Icon icon) {
        auto box = e2e::WaitMessageBox(app.Id());
        ASSERT_TRUE(box) << text;
        EXPECT_EQ(box->text, text);
        EXPECT_EQ(box->caption, title);
        EXPECT_EQ(box->icon, icon) << e2e::IconName(box->icon);
        EXPECT_EQ(box->buttons, std::vector<std::string>{"OK"});
        box->Press("OK");
    }

    // The picker, dialog or prompt of the program with this caption.
    HWND WaitDialog(const std::string& caption, const char* className) const {
        return e2e::WaitWindow(caption, app.Id(), e2e::kWait, className);
    }
};

}  // namespace postvane::e2e_test
