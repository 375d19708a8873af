// The phase-5 rule: the processors that the chosen edge router needs around the pipeline, as rows
// {routings, condition, processor, slot}.
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/p5edges.hpp"

namespace morvik::alg_layered::p5edges {

namespace {

using core::options_gen::EdgeRouting;
using options_gen::GraphProperties;
using P = IntermediateProcessorStrategy;
using S = ProcessorSlot;

// What the rules look at.
struct Facts {
    // Stays empty when the graph carries no GRAPH_PROPERTIES, so the rows that ask for one of them
    // do not apply.
    morvik::graph::EnumSet<GraphProperties> properties;
    // Read only by inverted_ports, so it changes the outcome for the ORTHOGONAL rows alone.
    bool feedback_edges = false;
    bool has(GraphProperties p) const { return properties.contains(p); }
};

using Routings = morvik::graph::EnumSet<EdgeRouting>;
// Used by the self-loop and label rows. A routing value missing from this set would get no
// processor from those rows.
constexpr Routings ALL{EdgeRouting::UNDEFINED, EdgeRouting::POLYLINE, EdgeRouting::ORTHOGONAL, EdgeRouting::SPLINES};
// UNDEFINED shares these rows, so a graph without a chosen routing gets the same processors as one
// set to ORTHOGONAL.
constexpr Routings ORTHOGONAL{EdgeRouting::UNDEFINED, EdgeRouting::ORTHOGONAL};
// Kept apart from SPLINES because the two differ in their rows: the north/south postprocessor runs
// after phase 5 here, but before phase 5 for splines.
constexpr Routings POLYLINE{EdgeRouting::POLYLINE};
constexpr Routings SPLINES{EdgeRouting::SPLINES};

// A row fires when its routing set holds the chosen routing and its condition holds. Rows are
// independent of each other, so an alternative condition for the same processor is written as a
// further row.
struct Rule {
    Routings routings;
    // A plain function pointer keeps the table constexpr. A condition therefore sees nothing but
    // Facts, and anything new it needs must be added there and filled in by
    // processor_configuration.
    bool (*applies)(const Facts&);
    P processor;
    S slot;
};

// For rows that depend on the routing alone.
bool always(const Facts&) { return true; }
bool self_loops(const Facts& f) { return f.has(GraphProperties::SELF_LOOPS); }
bool center_labels(const Facts& f) { return f.has(GraphProperties::CENTER_LABELS); }
bool end_labels(const Facts& f) { return f.has(GraphProperties::END_LABELS); }
// Under orthogonal routing this alone brings in INVERTED_PORT_PROCESSOR, even when inverted_ports
// is false.
bool hyperedges(const Facts& f) { return f.has(GraphProperties::HYPEREDGES); }
bool external_ports(const Facts& f) { return f.has(GraphProperties::EXTERNAL_PORTS); }
bool hypernodes(const Facts& f) { return f.has(GraphProperties::HYPERNODES); }
bool north_south_ports(const Facts& f) { return f.has(GraphProperties::NORTH_SOUTH_PORTS); }
// Under orthogonal routing the inverted ports, and with them the north/south ports, are handled only
// for non-free ports or feedback edges.
bool inverted_ports(const Facts& f) { return f.has(GraphProperties::NON_FREE_PORTS) || f.feedback_edges; }
// North/south ports alone are not enough here: without non-free ports or feedback edges neither of
// their two processors is added. The POLYLINE and SPLINES rows test north_south_ports by itself.
bool inverted_north_south_ports(const Facts& f) { return inverted_ports(f) && north_south_ports(f); }

// clang-format off
constexpr Rule RULES[] = {
    // Polyline and splines.
    {POLYLINE,               always,                     P::INVERTED_PORT_PROCESSOR,                  S::BEFORE_PHASE_3},
    {SPLINES,                always,                     P::INVERTED_PORT_PROCESSOR,                  S::BEFORE_PHASE_3},
    {SPLINES,                always,                     P::FINAL_SPLINE_BENDPOINTS_CALCULATOR,       S::AFTER_PHASE_5},
    {POLYLINE,               north_south_ports,          P::NORTH_SOUTH_PORT_PREPROCESSOR,            S::BEFORE_PHASE_3},
    {POLYLINE,               north_south_ports,          P::NORTH_SOUTH_PORT_POSTPROCESSOR,           S::AFTER_PHASE_5},
    {SPLINES,                north_south_ports,          P::NORTH_SOUTH_PORT_PREPROCESSOR,            S::BEFORE_PHASE_3},
    {SPLINES,                north_south_ports,          P::NORTH_SOUTH_PORT_POSTPROCESSOR,           S::BEFORE_PHASE_5},
    // Orthogonal.
    {ORTHOGONAL,             hyperedges,                 P::INVERTED_PORT_PROCESSOR,                  S::BEFORE_PHASE_3},
    {ORTHOGONAL,             hyperedges,                 P::HYPEREDGE_DUMMY_MERGER,                   S::BEFORE_PHASE_4},
    {ORTHOGONAL,             inverted_ports,             P::INVERTED_PORT_PROCESSOR,                  S::BEFORE_PHASE_3},
    {ORTHOGONAL,             inverted_north_south_ports, P::NORTH_SOUTH_PORT_PREPROCESSOR,            S::BEFORE_PHASE_3},
    {ORTHOGONAL,             inverted_north_south_ports, P::NORTH_SOUTH_PORT_POSTPROCESSOR,           S::AFTER_PHASE_5},
    {ORTHOGONAL,             external_ports,             P::HIERARCHICAL_PORT_CONSTRAINT_PROCESSOR,   S::BEFORE_PHASE_3},
    {ORTHOGONAL,             external_ports,             P::HIERARCHICAL_PORT_DUMMY_SIZE_PROCESSOR,   S::BEFORE_PHASE_4},
    {ORTHOGONAL,             external_ports,             P::HIERARCHICAL_PORT_ORTHOGONAL_EDGE_ROUTER, S::AFTER_PHASE_5},
    {ORTHOGONAL,             hypernodes,                 P::HYPERNODE_PROCESSOR,                      S::AFTER_PHASE_5},
    // Self-loops and center labels, the same for every router.
    {ALL,                    self_loops,                 P::SELF_LOOP_PREPROCESSOR,                   S::BEFORE_PHASE_1},
    {ALL,                    self_loops,                 P::SELF_LOOP_PORT_RESTORER,                  S::BEFORE_PHASE_4},
    {ALL,                    self_loops,                 P::SELF_LOOP_ROUTER,                         S::BEFORE_PHASE_4},
    {ALL,                    self_loops,                 P::SELF_LOOP_POSTPROCESSOR,                  S::AFTER_PHASE_5},
    {ALL,                    center_labels,              P::LABEL_DUMMY_INSERTER,                     S::BEFORE_PHASE_2},
    {ALL,                    center_labels,              P::LABEL_DUMMY_SWITCHER,                     S::BEFORE_PHASE_4},
    {ALL,                    center_labels,              P::LABEL_SIDE_SELECTOR,                      S::BEFORE_PHASE_4},
    {ALL,                    center_labels,              P::LABEL_DUMMY_REMOVER,                      S::AFTER_PHASE_5},
    // End labels.
    {ALL,                    end_labels,                 P::END_LABEL_PREPROCESSOR,                   S::BEFORE_PHASE_4},
    {ALL,                    end_labels,                 P::LABEL_SIDE_SELECTOR,                      S::BEFORE_PHASE_4},
    {ALL,                    end_labels,                 P::END_LABEL_POSTPROCESSOR,                  S::AFTER_PHASE_5},
};
// clang-format on

}  // namespace

// Collects the facts once, then walks the table from top to bottom, so the order of the rows is
// the order of the add calls. For POLYLINE with NORTH_SOUTH_PORTS and END_LABELS six rows fire:
// the inverted port processor and the north/south preprocessor before phase 3, the end label
// preprocessor and the side selector before phase 4, and the two postprocessors after phase 5.
StepResult processor_configuration(EdgeRouting edge_routing, const graph::LGraphArena& store, graph::LGraphId graph,
                                   ProcessorConfiguration& configuration) {
    const morvik::graph::PropertyMap& properties = store.graph(graph).properties;
    Facts facts;
    // The lookup may find nothing, and then the default empty set stays in place.
    if (const auto* found = properties.find(internal_properties::GRAPH_PROPERTIES)) facts.properties = *found;
    facts.feedback_edges = properties.get(options_gen::FEEDBACK_EDGES);
    for (const Rule& rule : RULES) {
        // The same pair can be passed to add twice: LABEL_SIDE_SELECTOR when a graph has both
        // center and end labels, and INVERTED_PORT_PROCESSOR under ORTHOGONAL when hyperedges meet
        // non-free ports or feedback edges. The configuration has to cope with such repeats.
        if (rule.routings.contains(edge_routing) && rule.applies(facts)) configuration.add(rule.slot, rule.processor);
    }
    return {};
}

}  // namespace morvik::alg_layered::p5edges
