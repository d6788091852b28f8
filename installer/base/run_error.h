// Run-time errors: a number and a text, thrown to the nearest routine that handles them.
#pragma once

#include <stdexcept>
#include <string>

namespace rigwell {

inline constexpr int kErrInvalidArgument = 5;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrSubscript = 9;
inline constexpr int kErrDivisionByZero = 11;
inline constexpr int kErrTypeMismatch = 13;
inline constexpr int kErrFileNotFound = 53;
// A text number missing from the text table.
inline constexpr int kErrTextNotFound = 1814;

class RunError : public std::runtime_error {
public:
    RunError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
    // One of the numbers above, with its usual text.
    explicit RunError(int number);
    int Number() const { return number_; }
    // What was being done when it happened, the outermost first ("installing A.DLL into
    // C:\APP\: reading A:\A.DLL"); "" when nothing said.
    const std::string& Where() const { return where_; }
    // Puts what was being done around what the error already says of where it happened.
    void Within(const std::string& doing) { where_ = where_.empty() ? doing : doing + ": " + where_; }
    // Where it happened, then its text: "installing A.DLL into C:\APP\: Access is denied."
    std::string Described() const { return where_.empty() ? what() : where_ + ": " + what(); }

private:
    int number_;
    std::string where_;
};

// Runs `body`; a run-time error out of it says that it happened while `doing`.
template <class Body>
decltype(auto) Doing(const std::string& doing, Body&& body) {
    try {
        return body();
    } catch (RunError& error) {
        error.Within(doing);
        throw;
    }
}

// Runs one step of a routine that ignores errors step by step: a run-time error abandons
// the step and nothing else. True when the step finished.
template <class Step>
bool IgnoreErrors(Step&& step) {
    try {
        step();
        return true;
    } catch (const RunError&) {
        return false;
    }
}

}  // namespace rigwell
