// RWPACK.EXE: makes a package that Rigwell installs, from a folder of files and a description.
//   RWPACK <source folder> <description file> <output> [/onefile]
// The output is a folder (SETUP.LST, the setup programs and the files, or DISK1, DISK2, ...
// when the description gives a disk size), or with /onefile the one program SETUP.EXE that
// carries the whole package. The setup programs are taken from RWPACK's own folder.
#include "pack/description.h"
#include "pack/pack_win32.h"
#include "pack/package_plan.h"

#include "base/text.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

using namespace rigwell::pack;

const char kUsage[] =
    "Usage: RWPACK <source folder> <description file> <output> [/onefile]\n"
    "Makes a package that Rigwell installs: the output folder gets SETUP.LST, the setup\n"
    "programs and the files (or DISK1, DISK2, ... when the description gives DiskSize).\n"
    "With /onefile the output is one program (SETUP.EXE) that carries the whole package.\n";

std::string ReadText(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw PackError(path, 0, "cannot be opened");
    std::string text;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) text.append(block, got);
    CloseHandle(file);
    return text;
}

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    return file.substr(0, file.find_last_of('\\'));
}

bool Inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && rigwell::EqualNoCase(path.substr(0, folder.size()), folder) &&
           path[folder.size()] == '\\';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool oneFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (rigwell::EqualNoCase(a, "/onefile") || rigwell::EqualNoCase(a, "-onefile")) {
            oneFile = true;
        } else if (!a.empty() && (a[0] == '/' || (a[0] == '-' && a.size() > 1))) {
            std::fprintf(stderr, "RWPACK: %s is not an option of RWPACK\n%s", a.c_str(), kUsage);
            return 2;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const std::string source = FullPath(args[0]), descriptionFile = args[1], out = FullPath(args[2]);
        DWORD attributes = GetFileAttributesA(source.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            throw PackError(source, 0, "is not a folder");
        if (Inside(out, source) || rigwell::EqualNoCase(out, source))
            throw PackError(out, 0, "lies in the source folder, whose files it would take in");
        Description d = ParseDescription(ReadText(descriptionFile), descriptionFile);
        if (oneFile && d.diskSize > 0)
            throw PackError(descriptionFile, d.diskSizeLine, "/onefile makes one program, DiskSize a set of disks: not both");
        Win32SourceFolder folder(source);
        std::vector<PackFile> files = CollectFiles(d, folder);
        const std::string kitFolder = OwnFolder();
        PackagePlan plan = PlanPackage(d, files, ReadKit(kitFolder));
        WritePackage(plan, source, kitFolder, out, oneFile);
        std::printf("RWPACK: %s: %zu files", out.c_str(), files.size());
        if (plan.disks > 1) std::printf(" on %d disks", plan.disks);
        std::printf("\n");
        return 0;
    } catch (const PackError& e) {
        std::fprintf(stderr, "RWPACK: %s\n", e.Text().c_str());
        return 1;
    }
}
