// The option value that records which algorithm the engine chose for a node.
#pragma once

#include <string>

#include "core/data/option.hpp"

namespace morvik::core {

// The full identifier of the chosen algorithm. Equal only to another ResolvedAlgorithm with a
// byte-for-byte equal identifier.
struct ResolvedAlgorithm {
    std::string identifier;

    friend bool operator==(const ResolvedAlgorithm&, const ResolvedAlgorithm&) = default;
};

// "Layout Algorithm: " followed by the identifier (the text the JSON export writes).
std::string java_text(const ResolvedAlgorithm& value);
// ResolvedAlgorithm("org.vedidiz.ruv.layered").
std::string debug_text(const ResolvedAlgorithm& value);

namespace options {

// Set by the engine's resolution on every resolved node; registered among the core options as a
// kind whose text never parses, so input cannot set it.
inline constinit const data::Option<ResolvedAlgorithm> RESOLVED_ALGORITHM{"org.vedidiz.ruv.resolvedAlgorithm",
                                                                   data::TARGET_PARENTS};

}  // namespace options

}  // namespace morvik::core
