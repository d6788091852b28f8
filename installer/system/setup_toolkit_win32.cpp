#include "system/setup_toolkit_win32.h"

#include "base/platform_win32.h"

namespace rigwell {

namespace {

using Text = const char*;
using NoArguments = int32_t WINAPI();
using OneText = int32_t WINAPI(Text);
using TwoTexts = int32_t WINAPI(Text, Text);
using ThreeTexts = int32_t WINAPI(Text, Text, Text);
using FourTexts = int32_t WINAPI(Text, Text, Text, Text);
using ShortResult = int16_t WINAPI();
using RegisterRoutine = int16_t WINAPI(Text);
using ShellRoutine = int32_t WINAPI(Text, int32_t);
using LongPathRoutine = int32_t WINAPI(Text, char*, int32_t);
using CopyRoutine = int32_t WINAPI(void*, const void*, int32_t);

}  // namespace

template <class Signature>
Signature* SetupToolkitLibrary::Routine(const char* name) {
    auto it = routines_.find(name);
    if (it == routines_.end()) {
        if (!module_) module_.Reset(LoadLibraryA(name_.c_str()));
        if (!module_) throw SystemError(GetLastError());
        FARPROC routine = GetProcAddress(module_.get(), name);
        if (!routine) throw SystemError(GetLastError());
        it = routines_.emplace(name, routine).first;
    }
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<Signature*>(reinterpret_cast<void (*)()>(it->second));
}

int32_t SetupToolkitLibrary::EnableLogging(const std::string& logFile) {
    return Routine<OneText>("EnableLogging")(logFile.c_str());
}
int32_t SetupToolkitLibrary::DisableLogging() { return Routine<NoArguments>("DisableLogging")(); }
int32_t SetupToolkitLibrary::NewAction(const std::string& key, const std::string& data) {
    return Routine<TwoTexts>("NewAction")(key.c_str(), data.c_str());
}
int32_t SetupToolkitLibrary::CommitAction() { return Routine<NoArguments>("CommitAction")(); }
int32_t SetupToolkitLibrary::AbortAction() { return Routine<NoArguments>("AbortAction")(); }
int32_t SetupToolkitLibrary::fWithinAction() { return Routine<NoArguments>("fWithinAction")(); }
int32_t SetupToolkitLibrary::LogError(const std::string& heading, const std::string& during,
                                      const std::string& message) {
    return Routine<ThreeTexts>("LogError")(heading.c_str(), during.c_str(), message.c_str());
}
int32_t SetupToolkitLibrary::LogWarning(const std::string& heading, const std::string& during,
                                        const std::string& message) {
    return Routine<ThreeTexts>("LogWarning")(heading.c_str(), during.c_str(), message.c_str());
}
int32_t SetupToolkitLibrary::LogNote(const std::string& message) { return Routine<OneText>("LogNote")(message.c_str()); }
int32_t SetupToolkitLibrary::AddActionNote(const std::string& note) {
    return Routine<OneText>("AddActionNote")(note.c_str());
}
// The routine returns 16 bits. Declared as 32, the result would take in the upper half of the
// register, which the callee need not set.
int16_t SetupToolkitLibrary::DLLSelfRegister(const std::string& dllPath) {
    return Routine<RegisterRoutine>("DLLSelfRegister")(dllPath.c_str());
}
int32_t SetupToolkitLibrary::SyncShell(const std::string& commandLine, int32_t showMode) {
    return Routine<ShellRoutine>("SyncShell")(commandLine.c_str(), showMode);
}
int32_t SetupToolkitLibrary::fCreateShellFolder(const std::string& folder) {
    return Routine<OneText>("fCreateShellFolder")(folder.c_str());
}
int32_t SetupToolkitLibrary::fCreateShellLink(const std::string& folder, const std::string& caption,
                                              const std::string& target, const std::string& arguments) {
    return Routine<FourTexts>("fCreateShellLink")(folder.c_str(), caption.c_str(), target.c_str(), arguments.c_str());
}
int32_t SetupToolkitLibrary::GetWinPlatform() { return Routine<NoArguments>("GetWinPlatform")(); }
int16_t SetupToolkitLibrary::fNTWithShell() { return Routine<ShortResult>("fNTWithShell")(); }
int32_t SetupToolkitLibrary::GetLongPathName(const std::string& path, std::string& buffer, int32_t size) {
    // Grows the buffer so that the library can write size characters, but never shrinks it: 300
    // characters with a size of 5 stay 300. The size must not be negative. The string keeps its
    // full length afterwards, so the path ends at the first null and is read through c_str().
    if (buffer.size() < static_cast<size_t>(size)) buffer.resize(static_cast<size_t>(size));
    return Routine<LongPathRoutine>("GetLongPathName")(path.c_str(), buffer.data(), size);
}
int32_t SetupToolkitLibrary::DISKSPACEFREE() { return Routine<NoArguments>("DISKSPACEFREE")(); }
int32_t SetupToolkitLibrary::AllocUnit() { return Routine<NoArguments>("AllocUnit")(); }
// Raw pointers go straight through; both blocks must hold at least count bytes.
int32_t SetupToolkitLibrary::lmemcpy(void* destination, const void* source, int32_t count) {
    return Routine<CopyRoutine>("lmemcpy")(destination, source, count);
}

}  // namespace rigwell
