// A failure while running a command: a number (the system's error code where there is one)
// and a text. Sequences that go on past a failed step run each step through IgnoreErrors.
#pragma once

#include <stdexcept>
#include <string>

namespace postvane {

class RunError : public std::runtime_error {
public:
    RunError(long number, const std::string& text) : std::runtime_error(text), number_(number) {}
    long Number() const { return number_; }

private:
    long number_;
};

// Runs one step; a RunError abandons the step and is reported as false.
template <class Step>
bool IgnoreErrors(Step&& step) {
    try {
        step();
        return true;
    } catch (const RunError&) {
        return false;
    }
}

}  // namespace postvane
