// The message of the abort that a test action raises.
#pragma once

#include <string>

#include "fail.hpp"

// The message of the abort that f raises, or "<no abort>". Shared by the C++ tests of every library.
template <class F>
std::string abort_text(F&& f) {
    try {
        f();
    } catch (const morvik::Abort& e) {
        return e.what();
    }
    return "<no abort>";
}
