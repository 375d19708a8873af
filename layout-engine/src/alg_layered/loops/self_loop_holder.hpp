// The self-loop data a node carries while its self-loops are ordered and routed.
// Placeholder record: the self-loop processors give it its fields.
#pragma once

namespace morvik::alg_layered::loops {

struct SelfLoopHolder {
    friend bool operator==(const SelfLoopHolder&, const SelfLoopHolder&) = default;
};

}  // namespace morvik::alg_layered::loops
