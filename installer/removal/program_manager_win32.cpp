/*
 * Runs one synchronous DDE conversation as a client. Connect creates the library instance and then
 * the conversation, Execute and Request fail at once without one, and Disconnect undoes both and
 * may be called at any time.
 */
#include "removal/program_manager_win32.h"

namespace rigwell::removal {

namespace {

// Each command and request waits this long for Program Manager's answer.
constexpr DWORD kTimeoutMs = 10000;

// The library demands a callback, but a client using synchronous transactions has nothing to
// answer in it.
HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

}  // namespace

Win32ProgramManager::~Win32ProgramManager() { Disconnect(); }

bool Win32ProgramManager::Connect() {
    // A repeated Connect starts afresh instead of losing the earlier handles.
    Disconnect();
    if (DdeInitializeA(&instance_, Callback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        instance_ = 0;
        return false;
    }
    HSZ name = DdeCreateStringHandleA(instance_, "PROGMAN", CP_WINANSI);
    conversation_ = DdeConnect(instance_, name, name, nullptr);
    DdeFreeStringHandle(instance_, name);
    if (!conversation_) Disconnect();
    return conversation_ != nullptr;
}

bool Win32ProgramManager::Execute(const std::string& command) {
    if (!conversation_) return false;
    std::string text = command;
    // The length includes the terminating null. For an execute the result only tells success and
    // is no data handle to free.
    HDDEDATA done = DdeClientTransaction(reinterpret_cast<BYTE*>(text.data()), static_cast<DWORD>(text.size() + 1),
                                         conversation_, nullptr, 0, XTYP_EXECUTE, kTimeoutMs, nullptr);
    return done != nullptr;
}

std::optional<std::string> Win32ProgramManager::Request(const std::string& item) {
    if (!conversation_) return std::nullopt;
    HSZ name = DdeCreateStringHandleA(instance_, item.c_str(), CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation_, name, CF_TEXT, XTYP_REQUEST, kTimeoutMs, nullptr);
    DdeFreeStringHandle(instance_, name);
    if (!data) return std::nullopt;
    DWORD size = 0;
    const BYTE* bytes = DdeAccessData(data, &size);
    std::string text(reinterpret_cast<const char*>(bytes), size);
    DdeUnaccessData(data);
    DdeFreeDataHandle(data);
    // The data block may be longer than its text, so the text ends at the first null.
    return text.substr(0, text.find('\0'));
}

void Win32ProgramManager::Disconnect() {
    // The conversation belongs to the instance and ends before it.
    if (conversation_) DdeDisconnect(conversation_);
    conversation_ = nullptr;
    if (instance_) DdeUninitialize(instance_);
    instance_ = 0;
}

}  // namespace rigwell::removal
