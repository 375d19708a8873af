/*
 * Compiles the margin calculation for the arena-graph adapter, which the header declares extern.
 */
#include "alg_common/nodespacing/node_margin_calculator.hpp"

namespace morvik::alg_common::nodespacing {

template void NodeMarginCalculator::process<core::adapters::RuvGraphAdapter>(core::adapters::RuvGraphAdapter&) const;

}  // namespace morvik::alg_common::nodespacing
