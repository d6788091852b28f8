// Reads outside command lines and body files: the switches give the window, the usage, a
// refusal with its reason, or a send with exactly one kind of recipient and a subject the
// subject box would take; a body file gives one line for every line end but a last one, none
// holding a line feed. Input: the arguments split at NUL bytes, the whole of it also the body.
#include "core/command_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace postvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (size_t from = 0; from < input.size();) {
        size_t end = std::min(input.find('\0', from), input.size());
        args.emplace_back(input.substr(from, end - from));
        from = end + 1;
    }

    CommandLine line = ParseCommandLine(args);
    switch (line.action) {
    case CommandLine::Action::Window:
        if (!args.empty()) __builtin_trap();
        break;
    case CommandLine::Action::Usage:
        if (std::find(args.begin(), args.end(), "/?") == args.end()) __builtin_trap();
        break;
    case CommandLine::Action::Refuse:
        if (line.problem.empty()) __builtin_trap();
        break;
    case CommandLine::Action::Send: {
        const SendSwitches& s = line.send;
        if (s.subject.size() > kSubjectLength) __builtin_trap();
        if (s.kind == RecipientKind::UserList && s.recipient.empty()) __builtin_trap();
        int recipients = 0;
        for (const auto& arg : args)
            for (const char* name : {"/to=", "/profile=", "/list="})
                if (arg.size() >= std::string_view(name).size() &&
                    std::equal(arg.begin(), arg.begin() + static_cast<std::ptrdiff_t>(std::string_view(name).size()),
                               name, [](char a, char b) { return (a | 0x20) == (b | 0x20); }))
                    ++recipients;
        if (recipients != 1) __builtin_trap();
        break;
    }
    }

    std::string_view body = input;
    std::vector<std::string> lines = BodyFileLines(body);
    if (body.ends_with('\n')) body.remove_suffix(1);
    size_t breaks = static_cast<size_t>(std::count(body.begin(), body.end(), '\n'));
    if (lines.size() != (input.empty() ? 0 : breaks + 1)) __builtin_trap();
    for (const auto& l : lines)
        if (l.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
