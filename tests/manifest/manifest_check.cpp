// Reads a program's manifest as the system reads it when it starts the program (an activation
// context made from the program's manifest resource) and checks what the system got from it:
//   manifest_check PROGRAM EXECUTION_LEVEL DPI_AWARE
// EXECUTION_LEVEL is asInvoker, highestAvailable or requireAdministrator; DPI_AWARE is the
// dpiAware setting's text, or - for none. Prints each difference; the exit code is their count.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Windows 7, 8, 8.1, and 10 and 11.
const GUID kSupportedOs[] = {
    {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}},
    {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}},
    {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}},
    {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}},
};

int failures = 0;

void Expect(bool holds, const std::string& what) {
    if (holds) return;
    std::printf("manifest: %s\n", what.c_str());
    ++failures;
}

ACTCTX_REQUESTED_RUN_LEVEL LevelNamed(const std::string& name) {
    if (name == "asInvoker") return ACTCTX_RUN_LEVEL_AS_INVOKER;
    if (name == "highestAvailable") return ACTCTX_RUN_LEVEL_HIGHEST_AVAILABLE;
    if (name == "requireAdministrator") return ACTCTX_RUN_LEVEL_REQUIRE_ADMIN;
    return ACTCTX_RUN_LEVEL_UNSPECIFIED;
}

// An entry of the compatibility information. Its record grew a maximum version tested (and
// with it an alignment of 8) after Windows 8; the size the system returns tells which it wrote.
struct Element {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
};

std::vector<Element> Elements(const std::vector<char>& buffer, SIZE_T size) {
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    if (count == 0) return {};
    const SIZE_T record = size >= 8 + 32 * static_cast<SIZE_T>(count) ? 32 : 20;
    const SIZE_T first = record == 32 ? 8 : 4;
    std::vector<Element> elements(count);
    for (DWORD i = 0; i < count; ++i) {
        const char* at = buffer.data() + first + i * record;
        std::memcpy(&elements[i].id, at, sizeof(GUID));
        std::memcpy(&elements[i].type, at + sizeof(GUID), sizeof(elements[i].type));
    }
    return elements;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out += static_cast<char>(*text);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: manifest_check PROGRAM EXECUTION_LEVEL DPI_AWARE\n");
        return 100;
    }
    ACTCTXA wanted{};
    wanted.cbSize = sizeof wanted;
    wanted.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    wanted.lpSource = argv[1];
    wanted.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE context = CreateActCtxA(&wanted);
    if (context == INVALID_HANDLE_VALUE) {
        std::printf("manifest: %s has no manifest the system can read (error %lu)\n", argv[1], GetLastError());
        return 1;
    }

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T size = 0;
    Expect(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level, sizeof level, &size),
           "no execution level");
    Expect(level.RunLevel == LevelNamed(argv[2]),
           "execution level " + std::to_string(level.RunLevel) + ", not " + argv[2]);
    Expect(level.UiAccess == 0, "asks for UI access");

    wchar_t setting[64] = {};
    BOOL found = QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                      L"dpiAware", setting, 64, &size);
    const std::string dpiAware = found ? Narrow(setting) : "-";
    Expect(dpiAware == argv[3], "dpiAware is " + dpiAware + ", not " + argv[3]);

    std::vector<char> buffer(4096);
    Expect(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                        buffer.size(), &size),
           "no supported Windows versions");
    std::vector<GUID> systems;
    for (const Element& element : Elements(buffer, size))
        if (element.type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) systems.push_back(element.id);
    Expect(systems.size() == std::size(kSupportedOs),
           std::to_string(systems.size()) + " supported Windows versions, not " + std::to_string(std::size(kSupportedOs)));
    for (size_t i = 0; i < systems.size() && i < std::size(kSupportedOs); ++i)
        Expect(IsEqualGUID(systems[i], kSupportedOs[i]), "supported Windows version " + std::to_string(i + 1) + " differs");

    ReleaseActCtx(context);
    if (!failures) std::printf("manifest: %s asks for %s, dpiAware %s, Windows 7 to 11\n", argv[1], argv[2], argv[3]);
    return failures;
}
