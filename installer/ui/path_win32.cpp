#include "ui/path_win32.h"

#include "ui/path_dialog.h"
#include "base/drive_checks.h"
#include "base/paths.h"
#include "ui/screen_win32.h"
#include "base/run_error.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>

namespace rigwell {

namespace {

constexpr double kInnerWidth = 5490;
constexpr double kInnerHeight = 4320;
constexpr int kMaxPath = 240;
// Of the directory list, in pixels at 96 dots per inch: an entry's height, the indent of a
// level, the folder's size and the text's place after the folder.
constexpr int kEntryHeight = 18;
constexpr int kIndent = 12;
constexpr int kFolderHeight = 12;
constexpr int kTextAfter = 20;

// name, kind, id, left, top, width, height (twips)
const std::vector<Element> kElements = {
    {"lblPrompt", Kind::Label, kLblPrompt, 240, 180, 5010, 420},
    {"lblPath", Kind::KeyLabel, kLblPath, 240, 720, 2400, 210},
    {"txtPath", Kind::Edit, kTxtPath, 240, 945, 5010, 315},
    {"lblDirs", Kind::KeyLabel, kLblDirs, 240, 1395, 2400, 210},
    {"dirDirs", Kind::DirList, kDirDirs, 240, 1620, 3135, 1830},
    {"lblDrives", Kind::KeyLabel, kLblDrives, 240, 3555, 2400, 210},
    {"drvDrives", Kind::DropList, kDrvDrives, 240, 3780, 3135, 315},
    {"cmdOK", Kind::DefaultButton, kPathOK, 3600, 1620, 1650, 375},
    {"cmdCancel", Kind::Button, kPathCancel, 3600, 2100, 1650, 375},
};

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // The first test is needed because INVALID_FILE_ATTRIBUTES has every bit set, so a missing
    // path would otherwise pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The root of a path: "C:\" or "\\server\share\".
std::string RootOf(const std::string& path) {
    if (std::optional<std::string> share = UncShareOf(path)) return *share + "\\";
    return path.substr(0, 3);
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters for accented letters: tolower is undefined for a negative
    // char.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The sub-directories of a directory, sorted as the system's lists sort them.
std::vector<std::string> SubdirectoriesOf(const std::string& dir) {
    std::vector<std::string> names;
    std::string pattern = dir;
    WithBackslash(pattern);
    WIN32_FIND_DATAA found;
    FileSearch search(FindFirstFileA((pattern + "*").c_str(), &found));
    if (!search) return names;
    do {
        std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) &&
            name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search.get(), &found));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return names;
}

// A folder of 16 by 12 pixels at 96 dots per inch at (x, y), open or closed.
void DrawFolder(HDC dc, int x, int y, bool open) {
    auto at = [&](int dx, int dy) { return POINT{x + Scaled(dx), y + Scaled(dy)}; };
    Pen pen(CreatePen(PS_SOLID, 1, RGB(128, 96, 0)));
    Brush body(CreateSolidBrush(RGB(255, 214, 80)));
    Selection edge(dc, pen.get());
    {
        Selection fill(dc, body.get());
        POINT tab[] = {at(0, 2), at(1, 0), at(6, 0), at(7, 2)};
        Polygon(dc, tab, 4);
        POINT top = at(0, 2), bottom = at(15, 12);
        Rectangle(dc, top.x, top.y, bottom.x, bottom.y);
    }
    if (open) {
        Brush flap(CreateSolidBrush(RGB(255, 240, 160)));
        Selection fill(dc, flap.get());
        POINT front[] = {at(3, 5), at(16, 5), at(13, 11), at(0, 11)};
        Polygon(dc, front, 4);
    }
}

// The drive root of the running program, such as "C:\", used when the directory in the globals
// cannot be opened.
std::string InstallerRoot() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path).substr(0, 3);
}

}  // namespace

PathDialog::PathDialog(Win32Screen& screen, PathChoice& choice)
    : Dialog(screen, Form::frmPath, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME), choice_(choice) {}

void PathDialog::OnLoad() {
    Run& run = screen_.TheRun();
    SetBusyPointer(run, kPointerHourglass);
    PathTexts texts = LoadPathTexts(run, choice_.SourceMode);
    caption_ = texts.caption;
    SetWindowTextA(hwnd_, caption_.c_str());
    AddElements(kElements);
    SetTexts({{kLblPrompt, texts.lblPrompt},
              {kLblPath, texts.lblPath},
              {kLblDirs, texts.lblDirs},
              {kLblDrives, texts.lblDrives},
              {kPathOK, texts.cmdOK},
              {kPathCancel, texts.cmdCancel}});
    SendDlgItemMessageA(hwnd_, kTxtPath, EM_LIMITTEXT, kMaxPath, 0);
    SendDlgItemMessageA(hwnd_, kDirDirs, LB_SETITEMHEIGHT, 0, Scaled(kEntryHeight));
    SetClientSize(kInnerWidth, kInnerHeight);
    FillDrives();

    if (choice_.SourceMode) {
        cancelEndsSetup_ = true;
        if (!SetDirPath(choice_.Directory)) SetDirPath(InstallerRoot());
        mustExist_ = true;
        SetText(kTxtPath, dirPath_);
        SelectDrive(dirPath_.substr(0, 2));
    } else {
        cancelEndsSetup_ = false;
        const std::string dest = choice_.Directory;
        if (!SetDirPath(dest) && !(dest.size() > 2 && dest[1] == ':' && SetDirPath(dest.substr(0, 3))))
            SetDirPath(InstallerRoot());
        SetText(kTxtPath, dest);
        mustExist_ = false;
    }
    DriveChanged();
    SetBusyPointer(run, kPointerDefault);
    CenterForm(run, Form::frmPath);
    SendDlgItemMessageA(hwnd_, kTxtPath, EM_SETSEL, 0, -1);
    SetFocus(Item(kTxtPath));
}

void PathDialog::FillDrives() {
    HWND list = Item(kDrvDrives);
    char roots[512] = {};
    DWORD length = GetLogicalDriveStringsA(sizeof roots, roots);
    ThreadErrorMode quiet(SEM_FAILCRITICALERRORS);
    for (const char* root = roots; root < roots + length && *root; root += strlen(root) + 1) {
        std::string drive = Lower(std::string(root, 2));
        char label[MAX_PATH + 1] = {};
        std::string shown = drive;
        if (GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0) && *label)
            shown += " [" + std::string(label) + "]";
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        drives_.push_back(shown);
    }
}

bool PathDialog::SetDirPath(const std::string& path) {
    // The copy is needed: a double click passes a path held in entries_, which is cleared below.
    std::string dir = path;
    if (dir.size() == 2 && dir[1] == ':') {
        // A drive alone opens that drive's current directory.
        char full[MAX_PATH] = {};
        if (!GetFullPathNameA(dir.c_str(), MAX_PATH, full, nullptr)) return false;
        dir = full;
    }
    // "C:\APP\" becomes "C:\APP" but "C:\" keeps its backslash, so that one directory has one
    // spelling in the comparison with dirPath_.
    if (dir.size() > RootOf(dir).size() && dir.back() == '\\') dir.pop_back();
    if (dir.empty() || !IsDirectory(dir)) return false;
    // Nothing is refilled or announced for the directory already open, which also ends the circle
    // through the drive list.
    if (EqualNoCase(dir, dirPath_)) return true;

    std::string root = RootOf(dir);
    entries_.clear();
    entries_.push_back({root, root, 0, true});
    // Adds the open directories from the root down. For "C:\KIT\DISK1" the root is level 0,
    // "C:\KIT" follows at level 1 and the whole path at level 2; the children added later get
    // level 3.
    for (size_t at = root.size(); at < dir.size();) {
        size_t end = dir.find('\\', at);
        if (end == std::string::npos) end = dir.size();
        entries_.push_back({dir.substr(0, end), dir.substr(at, end - at), static_cast<int>(entries_.size()), true});
        at = end + 1;
    }
    int current = static_cast<int>(entries_.size()) - 1;
    for (const std::string& name : SubdirectoriesOf(dir)) {
        std::string child = dir;
        WithBackslash(child);
        entries_.push_back({child + name, name, current + 1, false});
    }
    HWND list = Item(kDirDirs);
    // Drawing is held back while the rows are replaced, then the whole list is repainted once.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const Entry& e : entries_) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // Set before DirChanged, which reads it, and before any nested SetDirPath compares against it.
    dirPath_ = dir;
    DirChanged();
    return true;
}

void PathDialog::DirChanged() {
    if (dirBusy_) return;
    dirBusy_ = true;
    Run& run = screen_.TheRun();
    // The text and the drive follow only when the change succeeds; on an error both keep what they
    // showed.
    if (IgnoreErrors([&] { run.os.files.ChangeDirectory(dirPath_); })) {
        SetText(kTxtPath, dirPath_);
        SelectDrive(dirPath_.substr(0, 2));
    }
    dirBusy_ = false;
}

std::string PathDialog::SelectedDrive() const {
    auto index = SendDlgItemMessageA(hwnd_, kDrvDrives, CB_GETCURSEL, 0, 0);
    // With nothing selected the index is negative and the result is empty, which callers treat as
    // no drive.
    return index >= 0 && static_cast<size_t>(index) < drives_.size() ? drives_[static_cast<size_t>(index)] : "";
}

void PathDialog::SelectDrive(const std::string& drive) {
    // Only the first two characters count, so "c: [WORK]" matches "C:\APP".
    auto same = [&](const std::string& d) { return EqualNoCase(d.substr(0, 2), drive.substr(0, 2)); };
    auto it = std::find_if(drives_.begin(), drives_.end(), same);
    if (it == drives_.end() || same(SelectedDrive())) return;
    SendDlgItemMessageA(hwnd_, kDrvDrives, CB_SETCURSEL, static_cast<WPARAM>(it - drives_.begin()), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the change has to be passed on by hand.
    DriveChanged();
}

void PathDialog::DriveChanged() {
    if (driveBusy_) return;
    driveBusy_ = true;
    std::string drive = SelectedDrive();
    if (!drive.empty()) {
        if (IsDriveReady(screen_.TheRun(), drive, caption_)) {
            lastGoodDrive_ = drive;
            std::string letter = drive.substr(0, 2);
            letter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
            SetDirPath(letter);
        } else if (!lastGoodDrive_.empty()) {
            // Goes back to the last drive that was ready. driveBusy_ is still set, so the nested
            // DriveChanged returns at once and only the selection moves.
            SelectDrive(lastGoodDrive_);
        }
    }
    driveBusy_ = false;
}

void PathDialog::OnCommand(int id) {
    Run& run = screen_.TheRun();
    if (id == kPathOK && !PathDialogOK(run, choice_, mustExist_, TextOf(kTxtPath))) SetFocus(Item(kTxtPath));
    if (id == kPathCancel) PathDialogCancel(run, choice_, cancelEndsSetup_);
    if (id == kOpenFolder) OpenHighlightedFolder();
}

void PathDialog::OnControlCommand(int id, int code) {
    if (id == kDirDirs && code == LBN_DBLCLK) OpenHighlightedFolder();
    if (id == kDrvDrives && code == CBN_SELCHANGE) DriveChanged();
}

int PathDialog::EnterCommand() const {
    // Enter on a folder of the list opens it, as a double click does; anywhere else it is the
    // OK button's, as ever.
    return GetFocus() == Item(kDirDirs) ? kOpenFolder : 0;
}

void PathDialog::OpenHighlightedFolder() {
    auto index = SendDlgItemMessageA(hwnd_, kDirDirs, LB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<size_t>(index) < entries_.size()) SetDirPath(entries_[static_cast<size_t>(index)].path);
}

void PathDialog::OnClose() { PathDialogCancel(screen_.TheRun(), choice_, cancelEndsSetup_); }

void PathDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != kDirDirs || item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) return;
    const Entry& e = entries_[item.itemID];
    HDC dc = item.hDC;
    bool selected = item.itemState & ODS_SELECTED;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int x = item.rcItem.left + Scaled(2 + e.level * kIndent);
    int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - Scaled(kFolderHeight)) / 2;
    DrawFolder(dc, x, y, e.open);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = item.rcItem;
    text.left = x + Scaled(kTextAfter);
    DrawTextA(dc, e.name.c_str(), static_cast<int>(e.name.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace rigwell
