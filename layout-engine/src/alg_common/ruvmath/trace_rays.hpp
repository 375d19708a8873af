// How far one segment can travel along a vector before it meets another.
#pragma once

#include <optional>

#include "graph/kvector.hpp"

namespace morvik::alg_common::ruvmath {

// The point where segment P (p1 to p2) meets segment Q (from q1 along dq), if they meet; collinear
// overlapping segments meet at the end of P nearer to Q's middle.
std::optional<graph::KVector> segment_intersection(const graph::KVector& p1, const graph::KVector& p2,
                                                   const graph::KVector& q1, const graph::KVector& dq) noexcept;

// How far segment B (b1, b2) can travel along v before it meets segment A (a1, a2), looking at
// most |v| far; +infinity when it does not meet it. Hits within 0.05 of exactly one end of A count
// only when B moved by v crosses A away from its ends.
double trace_rays(const graph::KVector& a1, const graph::KVector& a2, const graph::KVector& b1,
                  const graph::KVector& b2, const graph::KVector& v) noexcept;

}  // namespace morvik::alg_common::ruvmath
