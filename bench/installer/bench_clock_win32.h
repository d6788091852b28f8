// The benchmarks' clock: seconds from the performance counter, and how often each figure is
// measured (the best of these counts).
#pragma once

#include <windows.h>

namespace bench {

constexpr int kRepeats = 3;

inline double Seconds() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace bench
