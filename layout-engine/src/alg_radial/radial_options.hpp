// The radial algorithm's option enumerations, option keys and their registration.
#pragma once

#include <cstdint>

#include "core/data/option.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::alg_radial::options {

MORVIK_RUV_ENUM(SortingStrategy, NONE, POLAR_COORDINATE, ID)
MORVIK_RUV_ENUM(CompactionStrategy, NONE, RADIAL_COMPACTION, WEDGE_COMPACTION)
MORVIK_RUV_ENUM(AnnulusWedgeCriteria, LEAF_NUMBER, NODE_SIZE)
MORVIK_RUV_ENUM(RadialTranslationStrategy, NONE, EDGE_LENGTH, EDGE_LENGTH_BY_POSITION, CROSSING_MINIMIZATION_BY_POSITION)

// Appends the 12 radial option records, in their fixed order.
void register_radial_options(core::data::LayoutMetaDataRegistry& registry);

inline constinit const core::data::Option<bool> CENTER_ON_ROOT{
    "org.vedidiz.ruv.radial.centerOnRoot", core::data::TARGET_PARENTS, [] { return false; }};
// Set on nodes, not on the parent. The ID sorter reads it as input, ties keeping their list order;
// the POLAR_COORDINATE sorter overwrites it with its own numbering.
inline constinit const core::data::Option<std::int32_t> ORDER_ID{
    "org.vedidiz.ruv.radial.orderId", core::data::TARGET_NODES, [] { return 0; }};
// The distance between neighbouring circles. At 0 the layout derives a value and writes it back
// here.
inline constinit const core::data::Option<double> RADIUS{
    "org.vedidiz.ruv.radial.radius", core::data::TARGET_PARENTS, [] { return 0.0; }};
// Gates the rotation step, the reader of the target angle and of the additional wedge space.
inline constinit const core::data::Option<bool> ROTATE{
    "org.vedidiz.ruv.radial.rotate", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<CompactionStrategy> COMPACTOR{
    "org.vedidiz.ruv.radial.compactor", core::data::TARGET_PARENTS, [] { return CompactionStrategy::NONE; }};
inline constinit const core::data::Option<std::int32_t> COMPACTION_STEP_SIZE{
    "org.vedidiz.ruv.radial.compactionStepSize", core::data::TARGET_PARENTS, [] { return 1; }, [] { return 0; }};
// NONE keeps the successors in the order the tree lists them.
inline constinit const core::data::Option<SortingStrategy> SORTER{
    "org.vedidiz.ruv.radial.sorter", core::data::TARGET_PARENTS, [] { return SortingStrategy::NONE; }};
// Decides whether wedges are shared out by leaf count or by node diagonals.
inline constinit const core::data::Option<AnnulusWedgeCriteria> WEDGE_CRITERIA{
    "org.vedidiz.ruv.radial.wedgeCriteria", core::data::TARGET_PARENTS, [] { return AnnulusWedgeCriteria::NODE_SIZE; }};
// With NONE the tree is placed once, at start angle 0. Any other value tries 360 angles one degree
// apart and keeps the first with the lowest cost.
inline constinit const core::data::Option<RadialTranslationStrategy> OPTIMIZATION_CRITERIA{
    "org.vedidiz.ruv.radial.optimizationCriteria", core::data::TARGET_PARENTS,
    [] { return RadialTranslationStrategy::NONE; }};
// In radians, as it goes straight into cosine and sine: 1.5707963 takes a centre at (10, 0) to
// about (0, 10).
inline constinit const core::data::Option<double> ROTATION_TARGET_ANGLE{
    "org.vedidiz.ruv.radial.rotation.targetAngle", core::data::TARGET_PARENTS, [] { return 0.0; }};
// Aims the middle of the gap between the root's last and first edge targets at the target angle,
// instead of turning by that angle.
inline constinit const core::data::Option<bool> ROTATION_COMPUTE_ADDITIONAL_WEDGE_SPACE{
    "org.vedidiz.ruv.radial.rotation.computeAdditionalWedgeSpace", core::data::TARGET_PARENTS, [] { return false; }};
// Read after routing and independently of the rotate option.
inline constinit const core::data::Option<bool> ROTATION_OUTGOING_EDGE_ANGLES{
    "org.vedidiz.ruv.radial.rotation.outgoingEdgeAngles", core::data::TARGET_PARENTS, [] { return false; }};

}  // namespace morvik::alg_radial::options
