// One box moving by a fixed step along its ray from the root, move after move, evaluated on
// demand: the position after any number of moves is exactly the one that that many moves of
// `step_along_ray` give, but long runs of moves cost one check instead of one square root and one
// division each.
//
// Why runs can be skipped exactly: while the box's centre coordinate c stays inside one binade
// (all its values multiples of that binade's unit u, and the half size and the origin multiples of
// u too), every addition and subtraction of a move except `c + v * k` is exact, and that one rounds
// to c + (v * k rounded to a multiple of u). (A corner in a coarser binade than the centre, or a
// half size finer than u, add roundings that cancel in the same way; see LinearAxis.) As long as the computed v * k stays strictly inside
// the same rounding cell of width u, every move adds the same multiple of u, so the coordinate is
// an arithmetic sequence and n moves give start + n * increment (exact: the product and the sum are
// multiples of u below the binade's top). The computed v * k is within a few units in the last
// place of step * cos(angle of the centre seen from the origin); while the centre runs along a line
// inside one quadrant that angle is monotone, so the cosines at both ends of a run bound all moves
// in between. A coordinate that does not change on a move (a box on an axis) stays unchanged as
// long as the extremes of its v * k, which are monotone in the run, leave it unchanged.
//
// Where a check fails (a cell boundary too close, a binade crossed) the walk takes single moves.
#pragma once

#include <cstdint>

#include "graph/kvector.hpp"

namespace morvik::alg_radial::compaction {

class RayWalk {
public:
    // A box with top-left corner (x, y) and size (w, h); origin is the root's centre. Every level
    // move moves the box `repeat` times by `step` (outward, or inward when `inward`).
    RayWalk(double x, double y, double w, double h, graph::KVector origin, double step, bool inward,
            std::uint32_t repeat) noexcept;

    // The top-left corner after `moves` level moves. Calls must not go back in `moves`.
    graph::KVector at(std::int64_t moves) noexcept;
    // The number of single moves this walk computed one by one (for tests of the run logic).
    std::int64_t single_moves() const noexcept { return single_moves_; }

    // Whether the walks of a level, started at these boxes and moved at most `max_moves` times, may
    // be used in place of moving every box on every move: every value finite and not huge, so that
    // a box off the origin changes on every move and a box on it never moves, and the origin a
    // multiple of 2^-20, so that runs are possible.
    static bool suits(double x, double y, double w, double h, graph::KVector origin, double step,
                      std::uint32_t repeat, std::int64_t max_moves) noexcept;

private:
    // Makes the run cover the single move count `target`.
    void extend(std::int64_t target) noexcept;
    // The length (at most `reach`, 0 for none) of a run from the run start along which every move
    // adds (dx, dy), the first move having added them.
    std::int64_t run_length(std::int64_t reach, double dx, double dy) const noexcept;

    double w_, h_, ox_, oy_, step_;
    bool inward_;
    std::uint32_t repeat_;
    // Positions for single move counts start_ .. end_: (x_ + (n - start_) * dx_, y_ + ...).
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    double x_, y_;
    double dx_ = 0.0;
    double dy_ = 0.0;
    bool still_ = false;  // the box never moves again
    std::uint32_t skip_ = 0;      // single moves to make before looking for a run again
    std::uint32_t patience_ = 1;  // the next skip after a failed look
    std::int64_t single_moves_ = 0;
};

}  // namespace morvik::alg_radial::compaction
