// Moves the rectangles of a CGraph as far as they can go in one direction without coming closer than
// a spacing, keeping each group rigid. Every direction is handled in the coordinates of LEFT (towards
// smaller x): the hitboxes are mirrored and transposed on a change of direction.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "alg_common/compaction/c_graph.hpp"

namespace morvik::alg_common::compaction {

class OneDimensionalCompactor;

// Decides which node must stay behind which: fills every node's `constraints` for the current
// direction. Fails with a message when the hitboxes do not allow it.
class ConstraintCalculationAlgorithm {
public:
    virtual ~ConstraintCalculationAlgorithm() = default;
    virtual std::expected<void, std::string> calculate_constraints(OneDimensionalCompactor& compactor) = 0;
};

// Assigns `start_pos` and moves the hitboxes.
class CompactionAlgorithm {
public:
    virtual ~CompactionAlgorithm() = default;
    virtual std::expected<void, std::string> compact(OneDimensionalCompactor& compactor) = 0;
};

// The spacing between two nodes.
class SpacingsHandler {
public:
    virtual ~SpacingsHandler() = default;
    virtual double horizontal_spacing(const CGraph& cgraph, std::size_t a, std::size_t b) const = 0;
    virtual double vertical_spacing(const CGraph& cgraph, std::size_t a, std::size_t b) const = 0;
};

// No spacing at all.
class DefaultSpacingsHandler final : public SpacingsHandler {
public:
    double horizontal_spacing(const CGraph&, std::size_t, std::size_t) const override { return 0.0; }
    double vertical_spacing(const CGraph&, std::size_t, std::size_t) const override { return 0.0; }
};

// True when the node must not move in the given direction.
using LockPredicate = std::function<bool(const CGraph& cgraph, std::size_t node, Direction direction)>;

class OneDimensionalCompactor {
public:
    // Completes the groups (a group of its own for every node without one) and records every
    // hitbox as it is now. The direction starts UNDEFINED, without constraints.
    explicit OneDimensionalCompactor(CGraph cgraph);

    CGraph cgraph;
    std::unique_ptr<SpacingsHandler> spacings_handler;
    std::unique_ptr<ConstraintCalculationAlgorithm> constraint_algorithm;
    std::unique_ptr<CompactionAlgorithm> compaction_algorithm;
    // Absent when empty.
    LockPredicate lock;
    // Set by the user when done; afterwards change_direction and compact abort.
    bool finished = false;
    Direction direction = Direction::UNDEFINED;

    // Switches to another direction, transforming the hitboxes and recalculating (on a change of
    // axis) or reversing (on a change of sense) the constraints. Fails with the constraint
    // calculation's message.
    std::expected<void, std::string> change_direction(Direction new_direction);
    // Compacts once in the current direction (LEFT when none is set yet).
    std::expected<void, std::string> compact();

    // Steps of the direction changes, also usable on their own.
    void mirror_hitboxes();
    void transpose_hitboxes();
    void calculate_group_offsets();
    std::expected<void, std::string> calculate_constraints();
    void reverse_constraints();
    void calculate_constraints_for_cgroups();

    // True for the directions along x.
    bool horizontal() const noexcept { return direction == Direction::RIGHT || direction == Direction::LEFT; }
};

}  // namespace morvik::alg_common::compaction
