/*
 * Writes the message and its source position to stderr, then throws Abort.
 */
#include "fail.hpp"

#include <cstdio>

namespace morvik {

void fail(const std::string& message, std::source_location where) {
    std::fprintf(stderr, "morvik abort at %s:%u: %s\n", where.file_name(),
                 static_cast<unsigned>(where.line()), message.c_str());
    // Flushed before the throw: an uncaught Abort may end the process with output still buffered.
    std::fflush(stderr);
    throw Abort(message);
}

}  // namespace morvik
