// Longest-path placement: groups without incoming constraints go to the common start, every other
// group as far left as the nodes that constrain it allow.
#pragma once

#include <expected>
#include <string>

#include "alg_common/compaction/one_dimensional_compactor.hpp"

namespace morvik::alg_common::compaction {

namespace longest_path {

// Fails without moving anything when constraints between groups form a cycle.
std::expected<void, std::string> longest_path_compact(OneDimensionalCompactor& compactor);

}  // namespace longest_path

class LongestPathCompaction final : public CompactionAlgorithm {
public:
    std::expected<void, std::string> compact(OneDimensionalCompactor& compactor) override {
        return longest_path::longest_path_compact(compactor);
    }
};

}  // namespace morvik::alg_common::compaction
