#include "files/shared_files.h"

#include "core/paths.h"
#include "core/run_error.h"

namespace rigwell {

bool CanWriteDir(Run& run, const std::string& directory) {
    std::string dir = directory;
    WithBackslash(dir);
    std::string probe = dir + kTempFileName;
    int16_t number = 0;
    if (!IgnoreErrors([&] { number = run.os.files.OpenForOutput(probe); })) return false;
    IgnoreErrors([&] { run.os.files.Close(number); });
    IgnoreErrors([&] { run.os.files.Delete(probe); });
    return true;
}

}  // namespace rigwell
