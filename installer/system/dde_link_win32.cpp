#include "system/dde_link_win32.h"

#include "base/kept_failure_win32.h"
#include "base/paths.h"
#include "base/run_error.h"

namespace rigwell {

namespace {

constexpr int kErrNoDdeAnswer = 282;
constexpr int kErrDdeRefused = 285;
constexpr int kErrDdeTimeout = 286;
constexpr int kErrNoDdeChannel = 293;

// A client sees only what it asked for.
HDDEDATA CALLBACK Ignore(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// A string handle of the library, freed when it goes out of scope.
class StringHandle {
public:
    StringHandle(DWORD instance, const std::string& text)
        : instance_(instance), handle_(DdeCreateStringHandleA(instance, text.c_str(), CP_WINANSI)) {}
    StringHandle(const StringHandle&) = delete;
    StringHandle& operator=(const StringHandle&) = delete;
    // Runs during unwinding too, so a handle is released even when the transaction that used it
    // ends in Fail.
    ~StringHandle() {
        if (handle_) DdeFreeStringHandle(instance_, handle_);
    }
    HSZ get() const { return handle_; }

private:
    DWORD instance_;
    HSZ handle_;
};

}  // namespace

Win32DdeLink::~Win32DdeLink() {
    // The conversation belongs to the library instance, so it is ended before the instance is
    // given up.
    CloseLink();
    if (instance_) DdeUninitialize(instance_);
}

void Win32DdeLink::Fail(int number, const char* text) {
    // The library's error must be read before another DDEML call can replace it. A timeout takes
    // precedence over the number and text the caller passed.
    UINT error = instance_ ? DdeGetLastError(instance_) : DMLERR_NO_ERROR;
    if (error == DMLERR_EXECACKTIMEOUT || error == DMLERR_DATAACKTIMEOUT)
        throw RunError(kErrDdeTimeout, "Timeout occurred while waiting for DDE response");
    throw RunError(number, text);
}

void Win32DdeLink::SetLinkTopic(const std::string& applicationAndTopic) {
    if (conversation_) throw RunError(kErrDdeRefused, "The link is open");
    size_t bar = applicationAndTopic.find('|');
    // "PROGMAN|PROGMAN" splits at position 7 into two equal halves. Without a bar the whole string
    // becomes the application and the topic is empty; an empty string clears both.
    application_ = applicationAndTopic.substr(0, bar);
    topic_ = bar == std::string::npos ? "" : applicationAndTopic.substr(bar + 1);
}

void Win32DdeLink::OpenManualLink() {
    if (conversation_) return;
    // Initialization happens once per object; if it fails, the instance goes back to 0 so that a
    // later call tries again and the destructor has nothing to uninitialize.
    if (!instance_ && DdeInitializeA(&instance_, Ignore, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        instance_ = 0;
        throw RunError(kErrNoDdeAnswer, "No foreign application responded to a DDE initiate");
    }
    StringHandle application(instance_, application_);
    StringHandle topic(instance_, topic_);
    conversation_ = DdeConnect(instance_, application.get(), topic.get(), nullptr);
    // The instance survives a refused connection, so the next attempt only has to connect.
    if (!conversation_) throw RunError(kErrNoDdeAnswer, "No foreign application responded to a DDE initiate");
}

// The library counts in milliseconds: 100 tenths become 10000. Zero and negative values both give
// 0.
void Win32DdeLink::SetLinkTimeout(int32_t tenths) { timeoutMs_ = tenths > 0 ? static_cast<DWORD>(tenths) * 100 : 0; }

void Win32DdeLink::LinkExecute(const std::string& command) {
    if (!conversation_) throw RunError(kErrNoDdeChannel, "DDE method invoked with no channel open");
    // The transaction takes a pointer to writable bytes, hence the copy; the size sent includes
    // the terminating null.
    std::string data = command;
    DWORD result = 0;
    HDDEDATA done = DdeClientTransaction(reinterpret_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size() + 1),
                                         conversation_, nullptr, 0, XTYP_EXECUTE, timeoutMs_, &result);
    if (!done) Fail(kErrDdeRefused, "Foreign application won't perform DDE method or operation");
}

std::string Win32DdeLink::LinkRequest(const std::string& item) {
    if (!conversation_) throw RunError(kErrNoDdeChannel, "DDE method invoked with no channel open");
    StringHandle name(instance_, item);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation_, name.get(), CF_TEXT, XTYP_REQUEST, timeoutMs_,
                                         nullptr);
    if (!data) Fail(kErrDdeRefused, "Foreign application won't perform DDE method or operation");
    // The first call, with no buffer, only reports the size in bytes; the second fills the string.
    // For CF_TEXT that size covers the terminating null, so the result is cut there.
    std::string text(DdeGetData(data, nullptr, 0, 0), '\0');
    DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0);
    DdeFreeDataHandle(data);
    return CutAtNull(text);
}

void Win32DdeLink::CloseLink() {
    if (!conversation_) return;
    DdeDisconnect(conversation_);
    conversation_ = nullptr;
}

void Win32DdeLink::DoEvents() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // Checked after each message, so a failure raised here leaves the later messages in the
        // queue.
        RaiseWindowFailure();
    }
}

}  // namespace rigwell
