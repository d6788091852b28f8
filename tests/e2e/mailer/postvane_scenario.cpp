#include "postvane_scenario.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

namespace postvane::e2e_test {

namespace fs = std::filesystem;

const std::string kPostvane = std::string(E2E_BUILD_DIR) + "\\mailer\\Postvane.exe";

namespace {

constexpr char kStoreKey[] = "Software\\Postvane";

std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A parameterised test has slashes in its name, which would split the folder name.
    for (char& ch : name)
        if (ch == '/') ch = '_';
    return name;
}

}  // namespace

void PostvaneScenario::SetUp() {
    work = fs::path(E2E_BUILD_DIR) / "e2e-work" / TestName();
    fs::remove_all(work);
    board = work / "board";
    fs::create_directories(board);
    for (const auto& entry : fs::directory_iterator(fs::path(E2E_BUILD_DIR) / "board"))
        if (entry.path().extension() == ".exe") fs::copy_file(entry.path(), board / entry.path().filename());
    RegDeleteTreeA(HKEY_CURRENT_USER, kStoreKey);
    jobs = LocalAppData() / "Postvane";
    fs::remove_all(jobs);
    // The pointer rests off the window, so no picture button starts raised under it.
    e2e::MouseMove({5, GetSystemMetrics(SM_CYSCREEN) - 5});
}

void PostvaneScenario::TearDown() {
    // The picture has to be taken before Kill closes the windows.
    if (HasFailure()) Shot(TestName() + "-failure");
    app.Kill();
    RegDeleteTreeA(HKEY_CURRENT_USER, kStoreKey);
}

void PostvaneScenario::Store(const char* section, const char* key, const std::string& value) {
    std::string path = std::string(kStoreKey) + "\\" + section;
    // REG_SZ data counts its closing null, hence the one extra byte: "Sysop" is stored as 6 bytes.
    RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), key, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

std::optional<std::string> PostvaneScenario::Stored(const char* section, const char* key) {
    std::string path = std::string(kStoreKey) + "\\" + section;
    char buffer[2048] = {};
    DWORD size = sizeof buffer;
    // A missing value, one of another type and one too long for the buffer all give nullopt; a
    // stored empty string gives "".
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(buffer);
}

fs::path PostvaneScenario::LocalAppData() {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
        throw std::runtime_error("the system names no local application data folder");
    return folder;
}

void PostvaneScenario::StoreLogon() {
    Store("Settings", "Default Login Name", "Sysop");
    Store("Settings", "Default Login Password", "SECRET");
    Store("Settings", "WcPath", board.string());
}

e2e::Process& PostvaneScenario::Start() {
    app = e2e::Process::Start("\"" + kPostvane + "\"", work);
    // A handle from an earlier process must not be used for the new one; WaitMain sets it again.
    main = nullptr;
    return app;
}

bool PostvaneScenario::WaitMain() {
    main = e2e::WaitWindow("Postvane", app.Id(), e2e::kWait, "PostvaneMainScr");
    return main && e2e::Sync(main);
}

bool PostvaneScenario::StartAtDpi(int dpi) {
    e2e::LogPixels resolution(dpi);
    Start();
    return WaitMain();
}

bool PostvaneScenario::RunMenuOpens(const std::string& shot) {
    if (!e2e::Activate(main)) throw std::runtime_error("the main window does not come to the front");
    e2e::Key('R', VK_MENU);
    if (!e2e::Settle(main)) throw std::runtime_error("the program does not settle");
    bool opened = e2e::OpenPopupMenu(app.Id()) != nullptr;
    if (opened && !shot.empty()) Shot(shot);
    // The first Esc closes an open menu, the second leaves the menu bar.
    e2e::Key(VK_ESCAPE);
    e2e::Key(VK_ESCAPE);
    if (!e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) == nullptr; }))
        throw std::runtime_error("the menu does not close");
    return opened;
}

void PostvaneScenario::Shot(const std::string& name) const {
    fs::path folder = fs::path(E2E_BUILD_DIR) / "e2e-shots";
    fs::create_directories(folder);
    e2e::Screenshot(folder / (name + ".png"));
}

}  // namespace postvane::e2e_test
