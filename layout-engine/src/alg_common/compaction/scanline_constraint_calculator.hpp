// Constraints from a sweep line: the sweep runs along y (in the coordinates of LEFT) and keeps the
// nodes it crosses ordered by the x centre of their hitboxes; two nodes become constrained when they
// were neighbours in that order at some point and one of them leaves the sweep.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "alg_common/compaction/one_dimensional_compactor.hpp"

namespace morvik::alg_common::compaction {

namespace scanline {

// One event of the sweep: a node entering it (`low`, at the top of its hitbox) or leaving it.
struct Timestamp {
    std::size_t node = 0;
    bool low = true;
};

// Sweeps over every node.
std::expected<void, std::string> scanline_constraints(OneDimensionalCompactor& compactor);
// Sweeps over the nodes the predicate accepts.
std::expected<void, std::string> sweep(OneDimensionalCompactor& compactor,
                                       const std::function<bool(const CNode&)>& accept);

// The two event handlers. `active` holds node indexes ordered by hitbox centre along x; `candidates`
// holds, per node id, the node that last became its left neighbour by an insertion (-1 for none).
std::expected<void, std::string> insert(OneDimensionalCompactor& compactor, std::vector<std::size_t>& active,
                                        std::vector<std::int32_t>& candidates, std::size_t node);
void remove(OneDimensionalCompactor& compactor, std::vector<std::size_t>& active,
            const std::vector<std::int32_t>& candidates, std::size_t node);

}  // namespace scanline

class ScanlineConstraintCalculator final : public ConstraintCalculationAlgorithm {
public:
    std::expected<void, std::string> calculate_constraints(OneDimensionalCompactor& compactor) override {
        return scanline::scanline_constraints(compactor);
    }
};

}  // namespace morvik::alg_common::compaction
