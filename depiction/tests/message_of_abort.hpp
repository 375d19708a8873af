// The message of the abort that a test action raises.
#pragma once

#include <functional>
#include <string>

#include "fail.hpp"

// The message of the abort that f raises, or "(no abort)".
inline std::string message_of_abort(const std::function<void()>& f) {
    try {
        f();
    } catch (const morvik::Abort& e) {
        return e.what();
    }
    return "(no abort)";
}
