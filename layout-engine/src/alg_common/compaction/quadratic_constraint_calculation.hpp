// Constraints from testing every pair of nodes.
#pragma once

#include <expected>
#include <string>

#include "alg_common/compaction/one_dimensional_compactor.hpp"

namespace morvik::alg_common::compaction {

namespace quadratic {

// Node i constrains node j when i lies left of j and their y ranges, widened by the spacing between
// them, overlap by more than 1e-4.
void quadratic_constraints(OneDimensionalCompactor& compactor);

}  // namespace quadratic

class QuadraticConstraintCalculation final : public ConstraintCalculationAlgorithm {
public:
    std::expected<void, std::string> calculate_constraints(OneDimensionalCompactor& compactor) override {
        quadratic::quadratic_constraints(compactor);
        return {};
    }
};

}  // namespace morvik::alg_common::compaction
