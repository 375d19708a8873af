// Aborts: broken invariants and the few input checks that stop a call.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace morvik {

// Thrown by fail(); the binding layer turns it into the abort exception.
class Abort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the message and the source position to standard error, then throws Abort.
[[noreturn]] void fail(const std::string& message,
                       std::source_location where = std::source_location::current());

}  // namespace morvik
