// Fakes of the sends' job folder and runner for unit tests, which note what the send does to
// the outside in one log, in the order it happens.
#pragma once

#include "base/run_error.h"
#include "core/mail_dispatch.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace postvane::testing {

using Log = std::vector<std::string>;

struct FakeFolder : JobFolder {
    explicit FakeFolder(Log& events) : log(events) {}
    Log& log;
    std::map<std::string, std::string> files;
    std::set<std::string> unwritable;
    std::string Path() override { return "C:\\Mail"; }
    void Write(const std::string& name, const std::string& bytes) override {
        log.push_back("write " + name);
        if (unwritable.count(name)) throw RunError(5, "cannot write " + name);
        files[name] = bytes;
    }
    void Claim() override { log.push_back("claim"); }
    void Release() override { log.push_back("release"); }
};

struct FakeRunner : ProcessRunner {
    explicit FakeRunner(Log& events) : log(events) {}
    Log& log;
    bool fails = false;
    std::vector<std::pair<std::string, int>> runs;
    std::vector<std::string> programs;
    unsigned long RunAndWait(const std::string& commandLine, int windowStyle, const std::string& program) override {
        log.push_back("run");
        runs.emplace_back(commandLine, windowStyle);
        programs.push_back(program);
        if (fails) throw RunError(2, "cannot start");
        return 42;
    }
};

}  // namespace postvane::testing
