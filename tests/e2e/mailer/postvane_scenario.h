// A scenario with the real Postvane.exe: a fresh current folder, a board home folder with the
// stand-in runner and tools, an empty settings store and no job files in the user's folder for
// them; the program driven from outside.
#pragma once

#include "base/commands.h"
#include "driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace postvane::e2e_test {

extern const std::string kPostvane;  // the program under test

// A length of the layout (pixels at 96 dots per inch) on a screen of `dpi` dots per inch,
// and a rectangle of the layout there, edge by edge: where the program is to put them.
inline int AtDpi(int dpi, int layout) { return MulDiv(layout, dpi, 96); }
inline RECT AtDpi(int dpi, RECT layout) {
    return {AtDpi(dpi, layout.left), AtDpi(dpi, layout.top), AtDpi(dpi, layout.right), AtDpi(dpi, layout.bottom)};
}

class PostvaneScenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings are written to the store before the program starts (the password in plain text,
    // which the program reads as it is).
    static void Store(const char* section, const char* key, const std::string& value);
    static std::optional<std::string> Stored(const char* section, const char* key);
    // The user's local application data folder, as the system names it.
    static std::filesystem::path LocalAppData();
    void StoreLogon();  // "Sysop", "SECRET" and the scenario's board folder

    // Starts the program in the scenario's folder and waits for its main window; when a
    // message box comes first (first run, second instance), `main` stays empty.
    e2e::Process& Start();
    bool WaitMain();
    // Starts the program with the screen at `dpi` dots per inch for it and waits for its main
    // window. Wine reads the resolution (the prefix's LogPixels) when a process starts, so it is
    // set for the start and put back once the window is there: programs already running, the
    // driver included, keep theirs, and this one keeps `dpi`. No restart of the server is needed.
    bool StartAtDpi(int dpi);

    // Whether Alt+R opens the Run menu, which it does only while the menu is in the bar;
    // judged once the program has handled the keys. A screenshot of the open menu goes to
    // `shot` when one is named. Throws when the window cannot be brought to the front.
    bool RunMenuOpens(const std::string& shot = "");

    HWND Element(int id) const { return e2e::ControlById(main, id); }
    int FocusedId() const { return GetDlgCtrlID(e2e::Focused(main)); }
    void Shot(const std::string& name) const;

    std::filesystem::path work;   // the program's current folder
    std::filesystem::path board;  // the board's home folder (WcPath)
    std::filesystem::path jobs;   // where the job files go: Postvane in the user's local application data
    e2e::Process app;
    HWND main = nullptr;
};

}  // namespace postvane::e2e_test
