// RunAndWait with real processes.
#include "core/run_and_wait_win32.h"

#include "base/run_error.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace postvane {
namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

// A window of this thread that sets an event when it handles WM_APP.
struct EventWindow {
    // The event's handle travels in lParam of the posted message, so the window needs no field for
    // it.
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) SetEvent(reinterpret_cast<HANDLE>(lParam));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    EventWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "RunAndWaitTestWindow";
        RegisterClassA(&wc);
        // A message-only window is never visible, yet messages posted to it still wait in this
        // thread's queue until a loop dispatches them.
        hwnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~EventWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// 259 is STILL_ACTIVE, so a wait that polled the exit code would never see this child end;
// RunAndWait waits on the process handle instead.
TEST(RunAndWait, HandlesMessagesWhileWaitingAndSeesAnExitCodeOf259AsTheEnd) {
    const std::string name = "RunAndWaitTest." + std::to_string(GetCurrentProcessId());
    // Manual reset keeps the event set once it has been signalled, so the child gets through even
    // if the message is handled before it starts waiting.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_TRUE(event);
    fs::path note = fs::temp_directory_path() / (name + ".txt");
    fs::remove(note);
    EventWindow window;
    // The child ends only once this message has been handled, which can only happen inside the wait.
    PostMessageA(window.hwnd, WM_APP, 0, reinterpret_cast<LPARAM>(event));
    std::string child = (ProgramFolder() / "run_and_wait_test_child.exe").string();
    unsigned long id = RunAndWait("\"" + child + "\" " + name + " \"" + note.string() + "\"", kShowNormal);
    EXPECT_NE(id, 0u);
    std::ifstream in(note);
    // The note is the proof: a child whose event never comes gives up after 20 seconds with code 2
    // and writes nothing.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "event came to run_and_wait_test_child.exe");
    in.close();
    fs::remove(note);
    CloseHandle(event);
}

TEST(RunAndWait, KeepsAQuitRequestForTheCallersLoop) {
    // The quit request is already waiting when the wait begins. If RunAndWait takes it from the
    // queue, KeptQuit posts it again on return, with the same code 7.
    PostQuitMessage(7);
    RunAndWait("cmd.exe /c exit 0");
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

TEST(RunAndWait, AProgramThatCannotBeStartedRaisesAnError) {
    std::string missing = (ProgramFolder() / "no such folder" / "WcRun.exe").string();
    try {
        RunAndWait(missing + " -r \"Postvane\"", kShowMaximized);
        FAIL() << "started " << missing;
    } catch (const RunError& error) {
        EXPECT_TRUE(error.Number() == ERROR_FILE_NOT_FOUND || error.Number() == ERROR_PATH_NOT_FOUND)
            << error.Number();
    }
}

TEST(RunAndWait, TheNamedProgramStartsEvenWhenItsUnquotedFolderHasABlank) {
    // "<temp>\\Board Host\\child.exe ..." unquoted reads first as "<temp>\\Board.exe", where a
    // copy of the same child stands.
    const std::string name = "RunAndWaitBlank." + std::to_string(GetCurrentProcessId());
    fs::path root = fs::temp_directory_path() / name;
    // A folder left by an earlier run with the same process number would make copy_file fail, as
    // it does not overwrite.
    fs::remove_all(root);
    fs::create_directories(root / "Board Host");
    fs::path child = ProgramFolder() / "run_and_wait_test_child.exe";
    fs::copy_file(child, root / "Board Host" / "child.exe");
    fs::copy_file(child, root / "Board.exe");
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_TRUE(event);
    fs::path note = root / "note.txt";
    EventWindow window;
    PostMessageA(window.hwnd, WM_APP, 0, reinterpret_cast<LPARAM>(event));
    std::string program = (root / "Board Host" / "child.exe").string();
    // Passing the program separately settles which file starts, while the command line keeps its
    // unquoted blank. The child still finds its event and note, because it counts its arguments
    // from the end.
    RunAndWait(program + " " + name + " \"" + note.string() + "\"", kShowNormal, program);
    std::ifstream in(note);
    // The child reports its own file name, so had the copy been started the note would end in
    // Board.exe.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "event came to child.exe");
    // Windows does not delete a file that is still open here, so the stream is closed before the
    // folder is removed.
    in.close();
    CloseHandle(event);
    fs::remove_all(root);
}

}  // namespace
}  // namespace postvane
