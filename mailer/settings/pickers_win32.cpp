#include "settings/pickers_win32.h"

#include "base/files_win32.h"
#include "base/modal_window_win32.h"
#include "settings/dialog_ids.h"

#include <algorithm>
#include <functional>
#include <span>

namespace postvane {

// ---- The disk ---------------------------------------------------------------------------

namespace {

// Reading an empty or missing drive fails quietly instead of asking the user to insert a disk.
class QuietDriveErrors : public win::ThreadErrorMode {
public:
    QuietDriveErrors() : ThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX) {}
};

// Either attribute is enough to leave an entry out, so a system file without the hidden flag is
// skipped too.
bool Hidden(const WIN32_FIND_DATAA& found) {
    return found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

bool IsFolder(const WIN32_FIND_DATAA& found) { return found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }

// The names `pattern` finds that `keep` accepts, in the order of the system's comparison.
template <class Keep>
std::vector<std::string> Find(const std::string& pattern, Keep keep) {
    // Declared before the search so that it is still in place while FindNextFileA goes on reading
    // the drive.
    QuietDriveErrors quiet;
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE first = FindFirstFileA(pattern.c_str(), &found);
    // A folder that cannot be read and a pattern without matches both end here, so callers get an
    // empty list and no error.
    if (first == INVALID_HANDLE_VALUE) return names;
    win::FileSearch search(first);
    do {
        if (keep(found)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search.get(), &found));
    // The comparison ignores case: "a.txt" comes before "B.TXT", which plain byte order would put
    // first. The list boxes have no sort style, so this is the order the user sees.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    return names;
}

// Resolves relative parts and ".." against the current folder without changing it. Gives an empty
// string on failure.
std::string FullPath(const std::string& path) {
    char full[MAX_PATH] = {};
    DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    // On success the count leaves out the final zero. When the buffer is too small it is the size
    // needed, so a value of MAX_PATH or more means `full` holds no usable path.
    if (n == 0 || n >= MAX_PATH) return {};
    std::string result(full, n);
    // A folder is kept without its trailing backslash, a drive's root with it.
    if (result.size() > 3 && result.back() == '\\' && result[result.size() - 2] != ':') result.pop_back();
    return result;
}

}  // namespace

std::string Win32Disk::CurrentFolder() { return CurrentFolderPath(); }

std::vector<std::string> Win32Disk::Drives() {
    std::vector<std::string> drives;
    // Bit 0 stands for drive a, so a mask of binary 1100 gives "c:" and "d:". A failed call
    // returns 0 and gives an empty list.
    DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i)) drives.push_back(std::string(1, static_cast<char>('a' + i)) + ":");
    return drives;
}

std::optional<std::string> Win32Disk::ListableFolder(const std::string& path) {
    QuietDriveErrors quiet;
    std::string full = FullPath(path);
    if (full.empty()) return std::nullopt;
    DWORD attributes = GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    WIN32_FIND_DATAA found;
    win::FileSearch search(FindFirstFileA(JoinPath(full, "*").c_str(), &found));
    if (!search && GetLastError() != ERROR_FILE_NOT_FOUND) return std::nullopt;  // an empty root has not even "."
    return full;
}

// Takes only the first character of `drive`, so "c:" and a longer text that starts with c lead to
// the same drive. The result has an upper-case letter, while Drives lists lower-case ones.
std::optional<std::string> Win32Disk::DriveFolder(const std::string& drive) {
    std::string letter = drive.substr(0, 1);
    CharUpperBuffA(letter.data(), static_cast<DWORD>(letter.size()));
    // The drive's own current folder, kept by the system for each drive; its root if that is gone.
    if (auto folder = ListableFolder(letter + ":")) return folder;
    return ListableFolder(letter + ":\\");
}

// A search for "*" also reports "." and "..", which are folders and have to be dropped by name.
std::vector<std::string> Win32Disk::Subfolders(const std::string& folder) {
    return Find(JoinPath(folder, "*"), [](const WIN32_FIND_DATAA& f) {
        std::string name = f.cFileName;
        return IsFolder(f) && !Hidden(f) && name != "." && name != "..";
    });
}

std::vector<std::string> Win32Disk::Files(const std::string& folder, const std::string& pattern) {
    return Find(JoinPath(folder, pattern), [](const WIN32_FIND_DATAA& f) { return !IsFolder(f) && !Hidden(f); });
}

// ---- The windows --------------------------------------------------------------------------

namespace {

using win::Element;

// The labels have consecutive ids from kLabel on, so ShowLabel can reach them by the index that
// the picker uses.
constexpr int Label(int i) { return picker::kLabel + i; }

constexpr DWORD kDrives = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// LBS_HASSTRINGS makes the list keep the names although the window paints the rows. There is no
// LBS_SORT, because sorting would break the match between a row and its index in `tree_`.
// LBS_NOTIFY is what makes the list report double clicks.
constexpr DWORD kTree = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                        LBS_NOINTEGRALHEIGHT;
constexpr DWORD kList = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// These labels show text that may contain an ampersand or be too long: SS_NOPREFIX keeps "&" as a
// character, and without word wrap a long text is cut off instead of moving to a second line.
constexpr DWORD kBoxLabel = SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr int kDropHeight = 160;  // a combo box is created with the height of its open list

// Size of a picker window and its controls. The span does not own the elements, so they must live
// as long as the layout; here both are constants of the whole program.
struct Layout {
    int width, height;
    std::span<const Element> elements;
};

// Frame " Selected File " at 17,171; the box inside it at 19,23.
constexpr Element kFileElements[] = {
    {"DrvBox", "COMBOBOX", picker::kDrvBox, 17, 8, 197, kDropHeight, "", kDrives},
    {"DirBox", "LISTBOX", picker::kDirBox, 17, 39, 197, 122, "", kTree, WS_EX_CLIENTEDGE},
    {"Label(0)", "STATIC", Label(0), 229, 9, 184, 20, "", kBoxLabel, WS_EX_STATICEDGE},
    {"FileListBox", "LISTBOX", picker::kFileListBox, 229, 39, 185, 95, "", kList, WS_EX_CLIENTEDGE},
    {"Label(1)", "STATIC", Label(1), 229, 141, 185, 20, "", kBoxLabel, WS_EX_STATICEDGE},
    {"Frame", "BUTTON", picker::kFrame, 17, 171, 321, 60, " Selected File ", BS_GROUPBOX},
    {"TextBox", "EDIT", picker::kTextBox, 17 + 19, 171 + 23, 285, 20, "", WS_TABSTOP | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE},
    {"Cmd(0)", "BUTTON", IDOK, 349, 176, 65, 23, "&Ok", kButton | BS_DEFPUSHBUTTON},
    {"Cmd(1)", "BUTTON", IDCANCEL, 350, 207, 65, 23, "&Cancel", kButton},
};
constexpr Layout kFileLayout{433, 248, kFileElements};

constexpr Element kFolderElements[] = {
    {"Label(1)", "STATIC", Label(1), 30, 13, 51, 16, "Look in", SS_LEFT},
    {"DrvBox", "COMBOBOX", picker::kDrvBox, 94, 10, 183, kDropHeight, "", kDrives},
    {"DirBox", "LISTBOX", picker::kDirBox, 18, 40, 329, 122, "", kTree, WS_EX_CLIENTEDGE},
    {"Label(0)", "STATIC", Label(0), 17, 173, 332, 20, "", kBoxLabel, WS_EX_STATICEDGE},
    {"Cmd(0)", "BUTTON", IDOK, 203, 207, 65, 23, "&Ok", kButton | BS_DEFPUSHBUTTON},
    {"Cmd(1)", "BUTTON", IDCANCEL, 284, 206, 65, 23, "&Cancel", kButton},
};
constexpr Layout kFolderLayout{364, 242, kFolderElements};

// In the layout: an entry's height, the indent of a level, and where its name begins.
constexpr int kTreeItemHeight = 16;
constexpr int kTreeIndent = 10;
constexpr int kTreeNameAt = 20;

// A small folder in the tree, open (with its front folded down) or closed, drawn in the layout's
// pixels from x, y on the screen.
void DrawFolder(HDC dc, int x, int y, bool open) {
    auto at = [&](int dx, int dy) { return POINT{x + win::Scaled(dx), y + win::Scaled(dy)}; };
    win::Brush body(CreateSolidBrush(RGB(0xF0, 0xD0, 0x60)));
    win::Pen edge(CreatePen(PS_SOLID, win::Scaled(1), RGB(0x80, 0x60, 0x00)));
    win::Selection pen(dc, edge.get());
    {
        win::Selection brush(dc, body.get());
        const POINT tab[] = {at(0, 2), at(5, 2), at(6, 3), at(6, 4), at(0, 4)};
        Polygon(dc, tab, 5);
        POINT from = at(0, 3), to = at(14, 12);
        Rectangle(dc, from.x, from.y, to.x, to.y);
    }
    if (open) {
        win::Brush front(CreateSolidBrush(RGB(0xFF, 0xF0, 0xA0)));
        win::Selection brush(dc, front.get());
        const POINT flap[] = {at(2, 6), at(16, 6), at(13, 11), at(0, 11)};
        Polygon(dc, flap, 4);
    }
}

class PickerWindow : public win::ModalWindow, public PickerView {
public:
    PickerWindow(const Layout& layout, const char* acceptCaption, bool selectAllOnFocus)
        : layout_(layout), acceptCaption_(acceptCaption), selectAllOnFocus_(selectAllOnFocus) {}

    // Stores the logic and the start function before the window opens, because OnOpen and
    // OnCommand use them while RunModal is still running. Both refer to the caller's locals, which
    // outlive the call. The result tells whether the window could be opened, not whether the user
    // accepted.
    template <class Start>
    bool Run(HWND owner, const char* caption, FolderBrowser& logic, Start start) {
        logic_ = &logic;
        start_ = start;
        return RunModal(owner, picker::kClassName, caption, layout_.width, layout_.height);
    }

    // PickerView
    void ShowDrives(const std::vector<std::string>& drives) override {
        HWND box = Item(picker::kDrvBox);
        SendMessageA(box, CB_RESETCONTENT, 0, 0);
        for (const auto& drive : drives) SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.c_str()));
    }
    void ShowDrive(const std::string& drive) override {
        HWND box = Item(picker::kDrvBox);
        // Searches from the first row for the whole text, ignoring case, so "C:" finds the entry
        // "c:".
        LRESULT at = SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(drive.c_str()));
        if (at != CB_ERR) SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        // Remembered even when the list has no such drive, as DriveChosen compares the user's
        // choice with it. Setting the selection by message sends no CBN_SELCHANGE, so this does
        // not come back as a choice.
        drive_ = drive;
    }
    void ShowTree(const std::vector<TreeEntry>& tree) override {
        HWND box = Item(picker::kDirBox);
        // Redrawing is off while the rows are replaced, which avoids flicker and keeps rows from
        // being painted half way through. It must be turned on again before the list is
        // invalidated.
        SendMessageA(box, WM_SETREDRAW, FALSE, 0);
        SendMessageA(box, LB_RESETCONTENT, 0, 0);
        tree_ = tree;
        int open = 0;
        for (size_t i = 0; i < tree.size(); ++i) {
            SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tree[i].name.c_str()));
            // With several open entries the last one gets the selection; with none, the first row
            // does.
            if (tree[i].open) open = static_cast<int>(i);
        }
        SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(open), 0);
        SendMessageA(box, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(box, nullptr, TRUE);
    }
    void ShowFiles(const std::vector<std::string>& files) override {
        HWND box = Item(picker::kFileListBox);
        SendMessageA(box, WM_SETREDRAW, FALSE, 0);
        SendMessageA(box, LB_RESETCONTENT, 0, 0);
        for (const auto& file : files) SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
        SendMessageA(box, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(box, nullptr, TRUE);
    }
    void ShowLabel(int index, const std::string& text) override { SetWindowTextA(Item(Label(index)), text.c_str()); }
    void SetSelectedText(const std::string& text) override { SetWindowTextA(Item(picker::kTextBox), text.c_str()); }
    std::string SelectedText() override { return win::TextOf(Item(picker::kTextBox)); }
    std::string SelectedFile() override {
        HWND box = Item(picker::kFileListBox);
        // The test for a missing list is needed: a message to a null window returns 0, which would
        // pass for row 0 being selected.
        LRESULT at = box ? SendMessageA(box, LB_GETCURSEL, 0, 0) : LB_ERR;
        if (at == LB_ERR) return {};
        // The length leaves out the final zero, which LB_GETTEXT writes over the string's own
        // terminator.
        std::string name(static_cast<size_t>(SendMessageA(box, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0)), '\0');
        SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name.data()));
        return name;
    }
    // The qualified name is needed, since a plain Close() would call this method again without
    // end.
    void Close() override { ModalWindow::Close(); }

protected:
    void OnOpen() override {
        win::CreateElements(hwnd(), layout_.elements, win::DefaultFont());
        SetWindowTextA(Item(IDOK), acceptCaption_);
        SendMessageA(Item(picker::kDirBox), LB_SETITEMHEIGHT, 0, win::Scaled(kTreeItemHeight));
        start_();
    }
    HWND FirstFocus() override {
        HWND files = Item(picker::kFileListBox);
        return files ? files : Item(picker::kDirBox);
    }
    void OnCommand(int id, int notification, HWND) override {
        switch (id) {
        case IDOK:
            logic_->Accept();
            return;
        case IDCANCEL:
            logic_->Cancel();
            return;
        case picker::kDrvBox:
            // While its list is open the selection follows the keys; the drive changes once it closes.
            if (notification == CBN_CLOSEUP ||
                (notification == CBN_SELCHANGE && !SendMessageA(Item(id), CB_GETDROPPEDSTATE, 0, 0)))
                DriveChosen();
            return;
        case picker::kDirBox:
            if (notification == LBN_DBLCLK) OpenHighlightedFolder();
            return;
        case picker::kOpenFolder:
            OpenHighlightedFolder();
            return;
        case picker::kFileListBox:
            if (notification == LBN_SELCHANGE) logic_->ClickFile(SelectedFile());
            return;
        case picker::kTextBox:
            if (notification == EN_SETFOCUS && selectAllOnFocus_) SendMessageA(Item(id), EM_SETSEL, 0, -1);
            return;
        }
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case DM_GETDEFID:
            // Enter on a folder of the tree opens it, as a double click does; anywhere else it
            // is the accept button's, as ever.
            if (GetFocus() == Item(picker::kDirBox)) return MAKELRESULT(picker::kOpenFolder, DC_HASDEFID);
            break;
        case WM_DRAWITEM:
            if (wParam == picker::kDirBox) {
                DrawTreeEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_CTLCOLORSTATIC:
            // The labels with a border stand on the window colour.
            if (GetWindowLongA(reinterpret_cast<HWND>(lParam), GWL_EXSTYLE) & WS_EX_STATICEDGE) {
                SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        }
        return ModalWindow::HandleMessage(message, wParam, lParam);
    }

private:
    void OpenHighlightedFolder() {
        LRESULT at = SendMessageA(Item(picker::kDirBox), LB_GETCURSEL, 0, 0);
        if (at != LB_ERR) logic_->OpenTreeEntry(static_cast<size_t>(at));
    }
    void DriveChosen() {
        HWND box = Item(picker::kDrvBox);
        LRESULT at = SendMessageA(box, CB_GETCURSEL, 0, 0);
        if (at == CB_ERR) return;
        std::string drive(static_cast<size_t>(SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0)), '\0');
        SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(drive.data()));
        if (drive != drive_) logic_->ChangeDrive(drive);
    }

    void DrawTreeEntry(const DRAWITEMSTRUCT& item) {
        if (item.itemID == static_cast<UINT>(-1) || item.itemID >= tree_.size()) return;
        const TreeEntry& entry = tree_[item.itemID];
        bool selected = item.itemState & ODS_SELECTED;
        HDC dc = item.hDC;
        FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        int x = item.rcItem.left + win::Scaled(2 + entry.depth * kTreeIndent);
        DrawFolder(dc, x, item.rcItem.top + win::Scaled(2), entry.open);
        RECT text = item.rcItem;
        text.left = x + win::Scaled(kTreeNameAt);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
    }

    // Held by reference, like the caption by pointer: both must outlive the window.
    const Layout& layout_;
    const char* acceptCaption_;
    bool selectAllOnFocus_;
    // Null until Run sets it, so no command may arrive earlier.
    FolderBrowser* logic_ = nullptr;
    std::function<void()> start_;
    // A copy of the entries, in row order, for painting after ShowTree has returned.
    std::vector<TreeEntry> tree_;
    std::string drive_;
};

// An empty optional from Run means that the window did not open; otherwise the picker's own result
// decides.
std::optional<std::string> PickFolder(HWND owner, const char* caption) {
    Win32Disk disk;
    PickerWindow window(kFolderLayout, "&Ok", false);
    FolderPicker picker(disk, window.Boxes(), window);
    if (!window.Run(owner, caption, picker, [&] { picker.Start(); })) return std::nullopt;
    return picker.Result();
}

}  // namespace

std::optional<Attachment> BrowseFiles(HWND owner, SettingsBackend& store, MailerSettings& settings) {
    Win32Disk disk;
    PickerWindow window(kFileLayout, "&Ok", false);
    AttachmentPicker picker(disk, window.Boxes(), window, store, settings);
    if (!window.Run(owner, "Browse Files", picker, [&] { picker.Start(); })) return std::nullopt;
    return picker.Result();
}

// Here the text box selects its content on focus, so typing replaces it. The picker writes to
// `choice` by reference, which is why only the outcome of Run is returned.
bool BrowseFileList(HWND owner, SettingsBackend& store, UserListChoice& choice) {
    Win32Disk disk;
    PickerWindow window(kFileLayout, "&Send Now", true);
    UserListPicker picker(disk, window.Boxes(), window, store, choice);
    return window.Run(owner, "Browse for List of Users", picker, [&] { picker.Start(); });
}

std::optional<std::string> BrowseFolders(HWND owner) { return PickFolder(owner, "Browse Folders"); }
std::optional<std::string> UploadFolder(HWND owner) { return PickFolder(owner, "Upload Folder"); }

}  // namespace postvane
