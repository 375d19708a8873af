/*
 * Feeds a registry with a fixed table of layout options. The table is constant data, and a single
 * loop turns each row into a fresh record, works out the option's group from its id, and hands the
 * record to the registry passed in by the caller. Rows are submitted from top to bottom, so the
 * position of a row decides when the registry sees it. Nothing is kept here between calls, so a
 * second call submits the whole table again. Adding an option means adding a row and raising the
 * array's length with it.
 */
#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"
#include "core/options_gen/core_options.hpp"

#include <array>

namespace morvik::core::options_gen {

namespace {

// Shared start of the ids in the table, including the closing dot. With it taken away, an id
// leaves either a bare name, as in "algorithm", or a name behind one qualifier, as in
// "spacing.nodeNode". A new id should begin with the same text, because the loop below passes this
// one prefix to option_group for every row.
constexpr std::string_view PREFIX = "org.vedidiz.ruv.";

// One table row. The rows are brace-initialized by position, so the order of these fields is part
// of the table's format: swapping or inserting a field means rewriting the rows to match. It holds
// only views, plain values and a parser that may be null, so the table needs no cleanup code of
// its own.
struct CoreOption {
    // Full id, prefix included. The view points at a string literal, which lives as long as the
    // program, so a registry that keeps only the view would still be reading valid text. The ids
    // in the table are all different; keep it so when adding a row, since nothing in the loop
    // checks for a repeat.
    std::string_view id;
    // Kind of value the option takes, and it has to agree with the parser beside it. Rows marked
    // Enum, EnumSet or Object name a parser, while String, Boolean, Int, Double and Unparseable
    // rows carry nullptr.
    data::OptionType type;
    // Null where the type alone describes the value, and also for the Unparseable rows such as
    // "labelManager". An enum parser is a template instantiated for one enum, so two rows of the
    // same type can still need different parsers: "direction" uses parse_enum<Direction>, while
    // "port.side" uses parse_enum<PortSide>. Naming the wrong enum here would still compile.
    data::ValueParser parser;
    // Kinds of graph element the option applies to, combined with |. For example, "position" joins
    // nodes, ports and labels, while "noLayout" joins nodes, edges, ports and labels but leaves
    // out parents.
    data::OptionTargets targets;
};

using data::OptionType;

// The core options in registration order.
const std::array<CoreOption, 94> CORE_OPTIONS{{
    {"org.vedidiz.ruv.algorithm", OptionType::String, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.resolvedAlgorithm", OptionType::Unparseable, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.alignment", OptionType::Enum, &data::parse_enum<Alignment>, data::TARGET_NODES},
    {"org.vedidiz.ruv.aspectRatio", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.bendPoints", OptionType::Object, &data::parse_kvectorchain, data::TARGET_EDGES},
    {"org.vedidiz.ruv.contentAlignment", OptionType::EnumSet, &data::parse_enumset<ContentAlignment>, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.debugMode", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.direction", OptionType::Enum, &data::parse_enum<Direction>, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.edgeRouting", OptionType::Enum, &data::parse_enum<EdgeRouting>, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.expandNodes", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.hierarchyHandling", OptionType::Enum, &data::parse_enum<HierarchyHandling>, data::TARGET_PARENTS | data::TARGET_NODES},
    {"org.vedidiz.ruv.padding", OptionType::Object, &data::parse_margin, data::TARGET_PARENTS | data::TARGET_NODES},
    {"org.vedidiz.ruv.interactive", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.interactiveLayout", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.omitNodeMicroLayout", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.portConstraints", OptionType::Enum, &data::parse_enum<PortConstraints>, data::TARGET_NODES},
    {"org.vedidiz.ruv.position", OptionType::Object, &data::parse_kvector, data::TARGET_NODES | data::TARGET_PORTS | data::TARGET_LABELS},
    {"org.vedidiz.ruv.priority", OptionType::Int, nullptr, data::TARGET_NODES | data::TARGET_EDGES},
    {"org.vedidiz.ruv.randomSeed", OptionType::Int, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.separateConnectedComponents", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.junctionPoints", OptionType::Object, &data::parse_kvectorchain, data::TARGET_EDGES},
    {"org.vedidiz.ruv.commentBox", OptionType::Boolean, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.hypernode", OptionType::Boolean, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.labelManager", OptionType::Unparseable, nullptr, data::TARGET_PARENTS | data::TARGET_LABELS},
    {"org.vedidiz.ruv.softwrappingFuzziness", OptionType::Double, nullptr, data::TARGET_LABELS},
    {"org.vedidiz.ruv.margins", OptionType::Object, &data::parse_margin, data::TARGET_NODES},
    {"org.vedidiz.ruv.noLayout", OptionType::Boolean, nullptr, data::TARGET_NODES | data::TARGET_EDGES | data::TARGET_PORTS | data::TARGET_LABELS},
    {"org.vedidiz.ruv.scaleFactor", OptionType::Double, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.childAreaWidth", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.childAreaHeight", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.topdownLayout", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.animate", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.animTimeFactor", OptionType::Int, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layoutAncestors", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.maxAnimTime", OptionType::Int, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.minAnimTime", OptionType::Int, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.progressBar", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.validateGraph", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.validateOptions", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.zoomToFit", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.box.packingMode", OptionType::Enum, &data::parse_enum<PackingMode>, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.json.shapeCoords", OptionType::Enum, &data::parse_enum<ShapeCoords>, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.json.edgeCoords", OptionType::Enum, &data::parse_enum<EdgeCoords>, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.commentComment", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.commentNode", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.componentComponent", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.edgeEdge", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.edgeLabel", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.edgeNode", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.labelLabel", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.labelNode", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.labelPortHorizontal", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.labelPortVertical", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.nodeNode", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.nodeSelfLoop", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.spacing.portPort", OptionType::Double, nullptr, data::TARGET_PARENTS | data::TARGET_NODES},
    {"org.vedidiz.ruv.spacing.individual", OptionType::Object, &data::parse_individual_spacings, data::TARGET_NODES | data::TARGET_EDGES | data::TARGET_PORTS | data::TARGET_LABELS},
    {"org.vedidiz.ruv.spacing.portsSurrounding", OptionType::Object, &data::parse_margin, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.partitioning.partition", OptionType::Int, nullptr, data::TARGET_PARENTS | data::TARGET_NODES},
    {"org.vedidiz.ruv.partitioning.activate", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.nodeLabels.padding", OptionType::Object, &data::parse_margin, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.nodeLabels.placement", OptionType::EnumSet, &data::parse_enumset<NodeLabelPlacement>, data::TARGET_NODES | data::TARGET_LABELS},
    {"org.vedidiz.ruv.portAlignment.default", OptionType::Enum, &data::parse_enum<PortAlignment>, data::TARGET_NODES},
    {"org.vedidiz.ruv.portAlignment.north", OptionType::Enum, &data::parse_enum<PortAlignment>, data::TARGET_NODES},
    {"org.vedidiz.ruv.portAlignment.south", OptionType::Enum, &data::parse_enum<PortAlignment>, data::TARGET_NODES},
    {"org.vedidiz.ruv.portAlignment.west", OptionType::Enum, &data::parse_enum<PortAlignment>, data::TARGET_NODES},
    {"org.vedidiz.ruv.portAlignment.east", OptionType::Enum, &data::parse_enum<PortAlignment>, data::TARGET_NODES},
    {"org.vedidiz.ruv.nodeSize.constraints", OptionType::EnumSet, &data::parse_enumset<SizeConstraint>, data::TARGET_NODES},
    {"org.vedidiz.ruv.nodeSize.options", OptionType::EnumSet, &data::parse_enumset<SizeOptions>, data::TARGET_NODES},
    {"org.vedidiz.ruv.nodeSize.minimum", OptionType::Object, &data::parse_kvector, data::TARGET_NODES},
    {"org.vedidiz.ruv.nodeSize.fixedGraphSize", OptionType::Boolean, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.edgeLabels.placement", OptionType::Enum, &data::parse_enum<EdgeLabelPlacement>, data::TARGET_LABELS},
    {"org.vedidiz.ruv.edgeLabels.inline", OptionType::Boolean, nullptr, data::TARGET_LABELS},
    {"org.vedidiz.ruv.font.name", OptionType::String, nullptr, data::TARGET_LABELS},
    {"org.vedidiz.ruv.font.size", OptionType::Int, nullptr, data::TARGET_LABELS},
    {"org.vedidiz.ruv.port.anchor", OptionType::Object, &data::parse_kvector, data::TARGET_PORTS},
    {"org.vedidiz.ruv.port.index", OptionType::Int, nullptr, data::TARGET_PORTS},
    {"org.vedidiz.ruv.port.side", OptionType::Enum, &data::parse_enum<PortSide>, data::TARGET_PORTS},
    {"org.vedidiz.ruv.port.borderOffset", OptionType::Double, nullptr, data::TARGET_PORTS},
    {"org.vedidiz.ruv.portLabels.placement", OptionType::EnumSet, &data::parse_enumset<PortLabelPlacement>, data::TARGET_NODES},
    {"org.vedidiz.ruv.portLabels.nextToPortIfPossible", OptionType::Boolean, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.portLabels.treatAsGroup", OptionType::Boolean, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.topdown.sizeCategories", OptionType::Int, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.topdown.sizeCategoriesHierarchicalNodeWeight", OptionType::Int, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.topdown.scaleFactor", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.topdown.sizeApproximator", OptionType::Unparseable, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.topdown.hierarchicalNodeWidth", OptionType::Double, nullptr, data::TARGET_PARENTS | data::TARGET_NODES},
    {"org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", OptionType::Double, nullptr, data::TARGET_PARENTS | data::TARGET_NODES},
    {"org.vedidiz.ruv.topdown.nodeType", OptionType::Enum, &data::parse_enum<TopdownNodeTypes>, data::TARGET_NODES},
    {"org.vedidiz.ruv.topdown.scaleCap", OptionType::Double, nullptr, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.insideSelfLoops.activate", OptionType::Boolean, nullptr, data::TARGET_NODES},
    {"org.vedidiz.ruv.insideSelfLoops.yo", OptionType::Boolean, nullptr, data::TARGET_EDGES},
    {"org.vedidiz.ruv.edge.thickness", OptionType::Double, nullptr, data::TARGET_EDGES},
    {"org.vedidiz.ruv.edge.type", OptionType::Enum, &data::parse_enum<EdgeType>, data::TARGET_EDGES},
}};

}  // namespace

// Walks the table once and makes one register_option call per row, 94 in all. No row depends on an
// earlier one here, so order matters only to the registry. The caller owns the registry, and no
// result is reported back from this function.
void register_core_options(data::LayoutMetaDataRegistry& registry) {
    for (const CoreOption& o : CORE_OPTIONS) {
        // Declared inside the loop so that each option starts from a new record and nothing set
        // for the previous row can leak into the next. A field that OptionData has beyond the five
        // assigned below keeps whatever its own declaration gives it.
        data::OptionData record;
        record.option_type = o.type;
        // Copied even when null, so the registry receives the absence of a parser as it stands in
        // the table, and no substitute is chosen here.
        record.parser = o.parser;
        record.id = o.id;
        // The group is derived from the id and not stored in the table, so the two cannot drift
        // apart when an option is renamed. It reads the row's own id, which makes the order of
        // these assignments irrelevant.
        record.group = data::option_group(o.id, PREFIX);
        record.targets = o.targets;
        // Has to come last, since the registry is given the record as it is at this moment and
        // fields set afterwards might not reach it.
        registry.register_option(record);
    }
}

}  // namespace morvik::core::options_gen
