// The configurator: eight steps that turn a graph's options into its pipeline, and the rules that
// do not depend on a phase strategy, as one table.
#include "alg_layered/configurator.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "alg_layered/p3order/p3order.hpp"
#include "alg_layered/p5edges/p5edges.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::configurator {

namespace {

using core::options_gen::Direction;
using core::options_gen::EdgeRouting;
using core::options_gen::HierarchyHandling;
using options_gen::GraphProperties;
using options_gen::GreedySwitchType;
using P = IntermediateProcessorStrategy;
using S = ProcessorSlot;
namespace lo = options_gen;
namespace ip = internal_properties;

// An absent property reads as the empty set, so a graph on which no traits were recorded fails the
// comment, partition and external-port tests and gets none of their processors. The set comes back
// by value, so later changes in the store do not reach it.
morvik::graph::EnumSet<GraphProperties> graph_properties(const LGraphArena& store, LGraphId graph) {
    const auto* found = store.graph(graph).properties.find(ip::GRAPH_PROPERTIES);
    return found ? *found : morvik::graph::EnumSet<GraphProperties>{};
}

// What the phase-independent rules look at, read once from the graph.
struct GraphFacts {
    // Tested by the comment and partition rules; the external-port trait is looked up separately
    // in node_placement_configuration.
    morvik::graph::EnumSet<GraphProperties> properties;
    bool include_children = false;
    bool feedback_edges = false;
    bool constraints_wanted = false;
    // UNDEFINED survives here only if the facts are read before step 2 of prepare_graph_for_layout
    // has settled the direction; it then counts as not turned.
    Direction direction = Direction::UNDEFINED;
    bool node_promotion = false;
    bool post_compaction = false;
    bool high_degree_nodes = false;
    bool semi_interactive = false;
    // The finished decision of activate_greedy_switch_for rather than a plain option. While it is
    // false, greedy_switch_type has no effect, because both greedy-switch conditions test this
    // field first.
    bool greedy_switch = false;
    GreedySwitchType greedy_switch_type = GreedySwitchType::OFF;
    bool layer_unzipping = false;
    lo::WrappingStrategy wrapping = lo::WrappingStrategy::OFF;
    bool model_order = false;
};

// Takes a snapshot, so the rules judge one consistent state of the options. The defaults have to
// be settled first: with an aspect ratio of 0.5 and no direction, reading before step 2 would give
// UNDEFINED and no direction processors, while reading after it gives DOWN and both of them.
GraphFacts read_facts(const LGraphArena& store, LGraphId graph) {
    const morvik::graph::PropertyMap& p = store.graph(graph).properties;
    GraphFacts f;
    f.properties = graph_properties(store, graph);
    f.include_children = p.get(core::options_gen::HIERARCHY_HANDLING) == HierarchyHandling::INCLUDE_CHILDREN;
    f.feedback_edges = p.get(lo::FEEDBACK_EDGES);
    // Either option is enough to get the constraints postprocessor; asking for generated position
    // and layer ids does not need interactive layout as well.
    f.constraints_wanted = p.get(core::options_gen::INTERACTIVE_LAYOUT) || p.get(lo::GENERATE_POSITION_AND_LAYER_IDS);
    f.direction = p.get(lo::DIRECTION);
    f.node_promotion = p.get(lo::LAYERING_NODE_PROMOTION_STRATEGY) != lo::NodePromotionStrategy::NONE;
    // A compaction strategy alone is not enough: under POLYLINE routing the fact stays false and
    // the horizontal compactor is left out, whichever strategy is set.
    f.post_compaction = p.get(lo::COMPACTION_POST_COMPACTION_STRATEGY) != lo::GraphCompactionStrategy::NONE &&
                        p.get(lo::EDGE_ROUTING) != EdgeRouting::POLYLINE;
    f.high_degree_nodes = p.get(lo::HIGH_DEGREE_NODES_TREATMENT);
    f.semi_interactive = p.get(lo::CROSSING_MINIMIZATION_SEMI_INTERACTIVE);
    f.greedy_switch = activate_greedy_switch_for(store, graph);
    // The type comes from the same option that activate_greedy_switch_for consults, chosen by the
    // same hierarchy test. The two must stay in step; otherwise the switch could be activated by
    // one option and its one-sided or two-sided form picked from the other.
    f.greedy_switch_type = f.include_children ? p.get(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE)
                                              : p.get(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE);
    f.layer_unzipping = p.get(lo::LAYER_UNZIPPING_STRATEGY) != lo::LayerUnzippingStrategy::NONE;
    f.wrapping = p.get(lo::WRAPPING_STRATEGY);
    f.model_order = p.get(lo::CONSIDER_MODEL_ORDER_STRATEGY) != lo::OrderingStrategy::NONE;
    return f;
}

// One row of the table: a condition, and the processor to add in a slot when it holds. Rows that
// share a number form one rule, either because it needs processors in several slots, such as the
// three comment rows, or because it picks between cases, such as the two greedy-switch rows.
struct Rule {
    int number;
    // A plain function pointer, which lets the table be constexpr; a condition can therefore
    // depend on nothing but the facts passed to it.
    bool (*applies)(const GraphFacts&);
    IntermediateProcessorStrategy processor;
    ProcessorSlot slot;
};

// The conditions of the rules.
bool always(const GraphFacts&) { return true; }
bool include_children(const GraphFacts& f) { return f.include_children; }
bool feedback_edges(const GraphFacts& f) { return f.feedback_edges; }
// The exact opposite of feedback_edges, so the table adds the port side processor once for any
// graph: before phase 1 with feedback edges, before phase 3 without them.
bool no_feedback_edges(const GraphFacts& f) { return !f.feedback_edges; }
bool constraints_wanted(const GraphFacts& f) { return f.constraints_wanted; }
// RIGHT needs no turning and UNDEFINED is treated like it. The preprocessor and the postprocessor
// share this condition, so a graph gets both or neither.
bool turned(const GraphFacts& f) {
    return f.direction == Direction::LEFT || f.direction == Direction::DOWN || f.direction == Direction::UP;
}
bool comments(const GraphFacts& f) { return f.properties.contains(GraphProperties::COMMENTS); }
bool node_promotion(const GraphFacts& f) { return f.node_promotion; }
bool partitions(const GraphFacts& f) { return f.properties.contains(GraphProperties::PARTITIONS); }
bool post_compaction(const GraphFacts& f) { return f.post_compaction; }
bool high_degree_nodes(const GraphFacts& f) { return f.high_degree_nodes; }
bool semi_interactive(const GraphFacts& f) { return f.semi_interactive; }
bool one_sided_greedy_switch(const GraphFacts& f) {
    return f.greedy_switch && f.greedy_switch_type == GreedySwitchType::ONE_SIDED;
}
// Takes every type other than ONE_SIDED. OFF cannot slip through, since activate_greedy_switch_for
// returns false for it; a type added to the enum later would land here.
bool two_sided_greedy_switch(const GraphFacts& f) {
    return f.greedy_switch && f.greedy_switch_type != GreedySwitchType::ONE_SIDED;
}
bool layer_unzipping(const GraphFacts& f) { return f.layer_unzipping; }
// Compares the same single value as multi_edge_wrapping, so at most one of the two wrapping
// schemes enters a pipeline, and neither does when wrapping is OFF.
bool single_edge_wrapping(const GraphFacts& f) { return f.wrapping == lo::WrappingStrategy::SINGLE_EDGE; }
bool multi_edge_wrapping(const GraphFacts& f) { return f.wrapping == lo::WrappingStrategy::MULTI_EDGE; }
bool model_order(const GraphFacts& f) { return f.model_order; }

// clang-format off
constexpr Rule PHASE_INDEPENDENT_RULES[] = {
    // rule condition             processor                                  slot
    {1,  always,                  P::INNERMOST_NODE_MARGIN_CALCULATOR,       S::BEFORE_PHASE_4},
    {2,  always,                  P::LABEL_AND_NODE_SIZE_PROCESSOR,          S::BEFORE_PHASE_4},
    {3,  always,                  P::LAYER_SIZE_AND_GRAPH_HEIGHT_CALCULATOR, S::BEFORE_PHASE_5},
    {4,  always,                  P::END_LABEL_SORTER,                       S::AFTER_PHASE_5},
    {5,  include_children,        P::HIERARCHICAL_NODE_RESIZER,              S::AFTER_PHASE_5},
    {6,  feedback_edges,          P::PORT_SIDE_PROCESSOR,                    S::BEFORE_PHASE_1},
    {6,  no_feedback_edges,       P::PORT_SIDE_PROCESSOR,                    S::BEFORE_PHASE_3},
    {7,  constraints_wanted,      P::CONSTRAINTS_POSTPROCESSOR,              S::AFTER_PHASE_5},
    {8,  turned,                  P::DIRECTION_PREPROCESSOR,                 S::BEFORE_PHASE_1},
    {8,  turned,                  P::DIRECTION_POSTPROCESSOR,                S::AFTER_PHASE_5},
    {9,  comments,                P::COMMENT_PREPROCESSOR,                   S::BEFORE_PHASE_1},
    {9,  comments,                P::COMMENT_NODE_MARGIN_CALCULATOR,         S::BEFORE_PHASE_4},
    {9,  comments,                P::COMMENT_POSTPROCESSOR,                  S::AFTER_PHASE_5},
    {10, node_promotion,          P::NODE_PROMOTION,                         S::BEFORE_PHASE_3},
    {11, partitions,              P::PARTITION_PREPROCESSOR,                 S::BEFORE_PHASE_1},
    {11, partitions,              P::PARTITION_MIDPROCESSOR,                 S::BEFORE_PHASE_2},
    {11, partitions,              P::PARTITION_POSTPROCESSOR,                S::BEFORE_PHASE_3},
    {12, post_compaction,         P::HORIZONTAL_COMPACTOR,                   S::AFTER_PHASE_5},
    {13, high_degree_nodes,       P::HIGH_DEGREE_NODE_LAYER_PROCESSOR,       S::BEFORE_PHASE_3},
    {14, semi_interactive,        P::SEMI_INTERACTIVE_CROSSMIN_PROCESSOR,    S::BEFORE_PHASE_3},
    {15, one_sided_greedy_switch, P::ONE_SIDED_GREEDY_SWITCH,                S::BEFORE_PHASE_4},
    {15, two_sided_greedy_switch, P::TWO_SIDED_GREEDY_SWITCH,                S::BEFORE_PHASE_4},
    {16, layer_unzipping,         P::ALTERNATING_LAYER_UNZIPPER,             S::BEFORE_PHASE_4},
    {17, single_edge_wrapping,    P::SINGLE_EDGE_GRAPH_WRAPPER,              S::BEFORE_PHASE_4},
    {17, multi_edge_wrapping,     P::BREAKING_POINT_INSERTER,                S::BEFORE_PHASE_3},
    {17, multi_edge_wrapping,     P::BREAKING_POINT_PROCESSOR,               S::BEFORE_PHASE_4},
    {17, multi_edge_wrapping,     P::BREAKING_POINT_REMOVER,                 S::AFTER_PHASE_5},
    {18, model_order,             P::SORT_BY_INPUT_ORDER_OF_MODEL,           S::BEFORE_PHASE_3},
};
// clang-format on

// The phase-4 rule, the same for every node placer.
StepResult node_placement_configuration(const LGraphArena& store, LGraphId graph,
                                        ProcessorConfiguration& configuration) {
    // The choice depends on the graph's traits alone, which is why no strategy is passed in,
    // unlike for the other four phases.
    if (graph_properties(store, graph).contains(GraphProperties::EXTERNAL_PORTS)) {
        configuration.add(S::BEFORE_PHASE_5, P::HIERARCHICAL_PORT_POSITION_PROCESSOR);
    }
    return {};
}

}  // namespace

// The order of the steps matters. Steps 1 to 3 write options that later steps read back from the
// same properties, above all the direction, which decides about the direction processors in step
// 7. The phases then add to one shared configuration, and the pipeline is built only after all of
// them have accepted.
std::expected<std::vector<PipelineStep>, std::string> prepare_graph_for_layout(LGraphArena& store, LGraphId graph,
                                                                               PortConstraintScope scope) {
    morvik::graph::PropertyMap& properties = store.graph(graph).properties;

    // 1. Edges keep at least 2 apart.
    if (properties.get(core::options_gen::SPACING_EDGE_EDGE) < 2.0) {
        // Raises small values only: 0.5 becomes 2, while 2 and 10 stay as they are.
        properties.set(core::options_gen::SPACING_EDGE_EDGE, 2.0);
    }
    // 2. An undefined direction follows the aspect ratio.
    if (properties.get(lo::DIRECTION) == Direction::UNDEFINED) {
        const double ratio = properties.get(lo::ASPECT_RATIO);
        // A square counts as wide: ratios of 1.0 and 1.6 give RIGHT, 0.5 gives DOWN. The result is
        // stored, so a second configuration of the same graph keeps it even if the aspect ratio
        // has changed since.
        properties.set(lo::DIRECTION, ratio >= 1.0 ? Direction::RIGHT : Direction::DOWN);
    }
    // 3. Straight edges are favoured under orthogonal routing unless the graph says otherwise.
    if (!properties.has(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES)) {
        // Presence is tested rather than the value, so an explicit false survives orthogonal
        // routing. Once filled in, the value counts as set and no longer follows a later change of
        // the edge routing.
        properties.set(lo::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, properties.get(lo::EDGE_ROUTING) == EdgeRouting::ORTHOGONAL);
    }
    // 4.
    if (scope == PortConstraintScope::OWN_NODES) {
        // Suits a caller that configures every level itself; walking the whole hierarchy at each
        // level would record the inner nodes again and again.
        copy_port_constraints_nodes(store, graph);
    } else {
        copy_port_constraints_graph(store, graph);
    }

    // 5. The five phase strategies.
    const morvik::graph::PropertyMap& options = store.graph(graph).properties;
    // Read once and used twice: each strategy selects what its phase adds to the configuration,
    // and the same values go to build_pipeline, so processors and phases cannot disagree.
    PhaseStrategies phases;
    phases.cycle_breaking = options.get(lo::CYCLE_BREAKING_STRATEGY);
    phases.layering = options.get(lo::LAYERING_STRATEGY);
    phases.crossing_minimization = options.get(lo::CROSSING_MINIMIZATION_STRATEGY);
    phases.node_placement = options.get(lo::NODE_PLACEMENT_STRATEGY);
    phases.edge_routing = options.get(lo::EDGE_ROUTING);

    // 6. What each phase needs.
    ProcessorConfiguration configuration;
    // The first phase to refuse ends the configuration with its own message; the later phases are
    // not asked and the processors gathered so far are dropped.
    if (StepResult r = p1cycles::processor_configuration(phases.cycle_breaking, store, graph, configuration); !r) {
        return std::unexpected(r.error());
    }
    if (StepResult r = p2layers::processor_configuration(phases.layering, store, graph, configuration); !r) {
        return std::unexpected(r.error());
    }
    if (StepResult r = p3order::processor_configuration(phases.crossing_minimization, store, graph, configuration);
        !r) {
        return std::unexpected(r.error());
    }
    if (StepResult r = node_placement_configuration(store, graph, configuration); !r) return std::unexpected(r.error());
    if (StepResult r = p5edges::processor_configuration(phases.edge_routing, store, graph, configuration); !r) {
        return std::unexpected(r.error());
    }

    // 7. What every graph needs.
    configuration.add_all(phase_independent_configuration(store, graph));

    // 8.
    return build_pipeline(configuration, phases);
}

// Starts from an empty configuration and changes nothing in the store, so it can be called alone
// to see what the table yields. The caller must have settled the direction beforehand.
ProcessorConfiguration phase_independent_configuration(const LGraphArena& store, LGraphId graph) {
    const GraphFacts facts = read_facts(store, graph);
    ProcessorConfiguration configuration;
    for (const Rule& rule : PHASE_INDEPENDENT_RULES) {
        // Each row is judged by itself; there is no first match that ends the search, so exclusive
        // cases have to be exclusive in their conditions.
        if (rule.applies(facts)) configuration.add(rule.slot, rule.processor);
    }
    return configuration;
}

// Decides in one of two ways. When children are laid out together, the hierarchical type alone
// counts, and neither the threshold nor the interactive options are looked at. Otherwise the plain
// type, the interactive options and the node count all have a say.
bool activate_greedy_switch_for(const LGraphArena& store, LGraphId graph) {
    const morvik::graph::PropertyMap& p = store.graph(graph).properties;
    if (p.get(core::options_gen::HIERARCHY_HANDLING) == HierarchyHandling::INCLUDE_CHILDREN) {
        // A nested graph of a joint layout gets no switch of its own; only the outermost graph,
        // which has no parent node, can carry the processor.
        if (store.graph(graph).parent_node) return false;
        return p.get(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE) != GreedySwitchType::OFF;
    }
    const GreedySwitchType type = p.get(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE);
    const bool interactive = p.get(lo::CROSSING_MINIMIZATION_SEMI_INTERACTIVE) ||
                             p.get(lo::CROSSING_MINIMIZATION_STRATEGY) == lo::CrossingMinimizationStrategy::INTERACTIVE;
    const std::int32_t threshold = p.get(lo::CROSSING_MINIMIZATION_GREEDY_SWITCH_ACTIVATION_THRESHOLD);
    if (type == GreedySwitchType::OFF || interactive) return false;
    // Zero means no limit. Otherwise the graph must have fewer nodes than the threshold: with 40,
    // a graph of 39 nodes qualifies and one of 40 does not. Both sides are widened to signed 64
    // bits, so a negative threshold is never met instead of turning into a huge unsigned number.
    // Only nodes outside layers are counted, so the question has to be asked before layering.
    return threshold == 0 ||
           static_cast<std::int64_t>(threshold) > static_cast<std::int64_t>(store.graph(graph).layerless_nodes.size());
}

// Overwrites any value recorded earlier, so it has to run before a processor changes the port
// constraints; afterwards the original would be lost.
void copy_port_constraints_nodes(LGraphArena& store, LGraphId graph) {
    for (const graph::LNodeId node : store.graph_all_nodes(graph)) {
        morvik::graph::PropertyMap& properties = store.node(node).properties;
        properties.set(ip::ORIGINAL_PORT_CONSTRAINTS, properties.get(core::options_gen::PORT_CONSTRAINTS));
    }
}

// Walks the hierarchy depth first with its own stack instead of recursion, so deep nesting does
// not use up the call stack. If A contains a1 and is followed by B, the order is A, a1, B.
void copy_port_constraints_graph(LGraphArena& store, LGraphId graph) {
    // One frame per graph on the path down the hierarchy: its nodes and the next one to visit.
    struct Frame {
        std::vector<graph::LNodeId> nodes;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{store.graph_all_nodes(graph)});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.nodes.size()) {
            stack.pop_back();
            continue;
        }
        // The position moves on before a nested graph is pushed, so the walk resumes with the
        // following node once that graph is done. The push may move the frames in memory, so
        // `frame` must not be used after it.
        const graph::LNodeId node = frame.nodes[frame.next++];
        morvik::graph::PropertyMap& properties = store.node(node).properties;
        properties.set(ip::ORIGINAL_PORT_CONSTRAINTS, properties.get(core::options_gen::PORT_CONSTRAINTS));
        if (const std::optional<LGraphId> nested = store.node(node).nested_graph) {
            // A path without repeats has at most one frame per graph, so a deeper stack proves a
            // loop, which would otherwise grow without end. The test comes before the push: with 3
            // graphs the stack can reach 4 frames, and the next nested graph found then fails.
            if (stack.size() > store.graphs.size()) fail("nested graphs form a cycle");
            stack.push_back(Frame{store.graph_all_nodes(*nested)});
        }
    }
}

}  // namespace morvik::alg_layered::configurator
