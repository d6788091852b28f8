// The installer's own process and the programs it starts.
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

class Processes {
public:
    virtual ~Processes() = default;
    // The arguments of the installer's command line (without its own program name).
    virtual std::string CommandLine() = 0;
    virtual uint32_t CurrentProcessId() = 0;
    // Starts a program in a normal window without waiting for it; a run-time error when it fails.
    virtual void Start(const std::string& commandLine) = 0;
    // Starts a program hidden and waits until it has ended: its exit code; a run-time error
    // when it cannot be started.
    virtual uint32_t StartAndWait(const std::string& commandLine) = 0;
    // Ends the installer with the exit code; every window closes with it.
    [[noreturn]] virtual void Exit(int16_t code) = 0;
};

}  // namespace rigwell
