#include "base/run_error.h"

namespace rigwell {

namespace {

std::string StandardText(int number) {
    switch (number) {
    case kErrInvalidArgument: return "Invalid argument";
    case kErrOverflow: return "Overflow";
    case kErrSubscript: return "Subscript out of range";
    case kErrDivisionByZero: return "Division by zero";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrFileNotFound: return "File not found";
    case kErrTextNotFound: return "Text not found";
    default: return "Error " + std::to_string(number);
    }
}

}  // namespace

RunError::RunError(int number) : RunError(number, StandardText(number)) {}

}  // namespace rigwell
