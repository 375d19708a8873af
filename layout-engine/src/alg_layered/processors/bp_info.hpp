// The breaking-point record of multi-edge graph wrapping.
// Placeholder record: the breaking-point processors give it its fields.
#pragma once

#include <string>

namespace morvik::alg_layered::processors {

struct BPInfo {
    friend bool operator==(const BPInfo&, const BPInfo&) = default;
};

inline std::string debug_text(const BPInfo&) { return "BPInfo"; }

}  // namespace morvik::alg_layered::processors
