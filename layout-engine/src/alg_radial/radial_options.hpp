// The radial algorithm's option enumerations, option keys and their registration.
#pragma once

#include <cstdint>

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

inline constinit const graph::Property<bool> CENTER_ON_ROOT{"org.vedidiz.ruv.radial.centerOnRoot", [] { return false; }};
inline constinit const graph::Property<std::int32_t> ORDER_ID{"org.vedidiz.ruv.radial.orderId", [] { return 0; }};
inline constinit const graph::Property<double> RADIUS{"org.vedidiz.ruv.radial.radius", [] { return 0.0; }};
inline constinit const graph::Property<bool> ROTATE{"org.vedidiz.ruv.radial.rotate", [] { return false; }};
inline constinit const graph::Property<CompactionStrategy> COMPACTOR{
    "org.vedidiz.ruv.radial.compactor", [] { return CompactionStrategy::NONE; }};
inline constinit const graph::Property<std::int32_t> COMPACTION_STEP_SIZE{
    "org.vedidiz.ruv.radial.compactionStepSize", [] { return 1; }, [] { return 0; }};
inline constinit const graph::Property<SortingStrategy> SORTER{
    "org.vedidiz.ruv.radial.sorter", [] { return SortingStrategy::NONE; }};
inline constinit const graph::Property<AnnulusWedgeCriteria> WEDGE_CRITERIA{
    "org.vedidiz.ruv.radial.wedgeCriteria", [] { return AnnulusWedgeCriteria::NODE_SIZE; }};
inline constinit const graph::Property<RadialTranslationStrategy> OPTIMIZATION_CRITERIA{
    "org.vedidiz.ruv.radial.optimizationCriteria", [] { return RadialTranslationStrategy::NONE; }};
inline constinit const graph::Property<double> ROTATION_TARGET_ANGLE{
    "org.vedidiz.ruv.radial.rotation.targetAngle", [] { return 0.0; }};
inline constinit const graph::Property<bool> ROTATION_COMPUTE_ADDITIONAL_WEDGE_SPACE{
    "org.vedidiz.ruv.radial.rotation.computeAdditionalWedgeSpace", [] { return false; }};
inline constinit const graph::Property<bool> ROTATION_OUTGOING_EDGE_ANGLES{
    "org.vedidiz.ruv.radial.rotation.outgoingEdgeAngles", [] { return false; }};

}  // namespace morvik::alg_radial::options
