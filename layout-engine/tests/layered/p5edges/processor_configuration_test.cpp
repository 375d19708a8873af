// The processors each edge router requests, cell by cell of its table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/p5edges.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered;
using morvik::core::options_gen::EdgeRouting;
using morvik::graph::EnumSet;
using GP = options_gen::GraphProperties;
using P = IntermediateProcessorStrategy;
using S = ProcessorSlot;
using Added = std::vector<std::pair<S, P>>;

// Runs the configuration on a fresh, otherwise empty graph and flattens the result into (slot,
// processor) pairs, so that a case can be compared as one list. Pairs come out by ascending slot
// index and, within a slot, in the order the slot itself iterates. With feedback_edges false the
// option stays unset instead of being stored as false, so those cases also cover a graph that
// never mentions it.
Added configure(EdgeRouting routing, EnumSet<GP> properties, bool feedback_edges = false) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(internal_properties::GRAPH_PROPERTIES, properties);
    if (feedback_edges) b.store.graph(b.graph).properties.set(options_gen::FEEDBACK_EDGES, true);
    ProcessorConfiguration configuration;
    // The non-fatal check is needed because gtest's ASSERT macros only work in functions returning
    // void. After a failure the flattening still runs on whatever the configuration holds.
    EXPECT_TRUE(p5edges::processor_configuration(routing, b.store, b.graph, configuration).has_value());
    Added added;
    // The index is cast straight to ProcessorSlot, so this relies on slots being indexed by the
    // numeric value of that enum.
    for (std::size_t slot = 0; slot < configuration.slots.size(); ++slot) {
        for (P p : configuration.slots[slot]) added.emplace_back(static_cast<S>(slot), p);
    }
    return added;
}

// Used only in the failure message: each pair becomes "slot:processor " and an empty list gives an
// empty string.
std::string text(const Added& added) {
    std::string out;
    for (const auto& [slot, p] : added) {
        out += std::string(morvik::graph::enum_name(slot)) + ":" + std::string(morvik::graph::enum_name(p)) + " ";
    }
    return out;
}

// Rows expected on top of a router's base rows when the graph has self loops; the same four apply
// to all four routings.
const Added SELF_LOOP = {{S::BEFORE_PHASE_1, P::SELF_LOOP_PREPROCESSOR},
                         {S::BEFORE_PHASE_4, P::SELF_LOOP_PORT_RESTORER},
                         {S::BEFORE_PHASE_4, P::SELF_LOOP_ROUTER},
                         {S::AFTER_PHASE_5, P::SELF_LOOP_POSTPROCESSOR}};
const Added CENTER_LABEL = {{S::BEFORE_PHASE_2, P::LABEL_DUMMY_INSERTER},
                            {S::BEFORE_PHASE_4, P::LABEL_DUMMY_SWITCHER},
                            {S::BEFORE_PHASE_4, P::LABEL_SIDE_SELECTOR},
                            {S::AFTER_PHASE_5, P::LABEL_DUMMY_REMOVER}};
// Shares its LABEL_SIDE_SELECTOR row with CENTER_LABEL, so joining the two lists whole would
// expect that processor twice.
const Added END_LABEL = {{S::BEFORE_PHASE_4, P::END_LABEL_PREPROCESSOR},
                         {S::BEFORE_PHASE_4, P::LABEL_SIDE_SELECTOR},
                         {S::AFTER_PHASE_5, P::END_LABEL_POSTPROCESSOR}};

// The table is built in three parts: 6 literal rows for polyline and splines, 10 rows for each of
// the two orthogonal routings, and 4 label or self-loop rows for each of the four routings, 6 + 20
// + 16 = 42 cases in all. They are then checked by one loop.
TEST(EdgeRoutingConfiguration, EveryCell) {
    struct Case {
        EdgeRouting routing;
        EnumSet<GP> properties;
        bool feedback_edges;
        // May be written in any order, since it is sorted before the comparison, but a duplicate
        // entry would survive the sort and fail the case.
        Added expected;
    };
    // UNDEFINED goes through the same rows as ORTHOGONAL, which pins down that an unset routing is
    // configured like the orthogonal one.
    const EdgeRouting orthogonal_routings[] = {EdgeRouting::ORTHOGONAL, EdgeRouting::UNDEFINED};
    std::vector<Case> cases = {
        // Polyline.
        {EdgeRouting::POLYLINE, {}, false, {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}}},
        {EdgeRouting::POLYLINE, {GP::NORTH_SOUTH_PORTS}, false,
         {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::BEFORE_PHASE_3, P::NORTH_SOUTH_PORT_PREPROCESSOR},
          {S::AFTER_PHASE_5, P::NORTH_SOUTH_PORT_POSTPROCESSOR}}},
        // Splines: the north/south port postprocessor runs before phase 5.
        {EdgeRouting::SPLINES, {}, false,
         {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::AFTER_PHASE_5, P::FINAL_SPLINE_BENDPOINTS_CALCULATOR}}},
        {EdgeRouting::SPLINES, {GP::NORTH_SOUTH_PORTS}, false,
         {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::BEFORE_PHASE_3, P::NORTH_SOUTH_PORT_PREPROCESSOR},
          {S::BEFORE_PHASE_5, P::NORTH_SOUTH_PORT_POSTPROCESSOR},
          {S::AFTER_PHASE_5, P::FINAL_SPLINE_BENDPOINTS_CALCULATOR}}},
        // Polyline and splines take nothing from these.
        {EdgeRouting::POLYLINE,
         {GP::COMMENTS, GP::PARTITIONS, GP::EXTERNAL_PORTS, GP::HYPEREDGES, GP::HYPERNODES, GP::NON_FREE_PORTS},
         true,
         {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}}},
        {EdgeRouting::SPLINES,
         {GP::COMMENTS, GP::PARTITIONS, GP::EXTERNAL_PORTS, GP::HYPEREDGES, GP::HYPERNODES, GP::NON_FREE_PORTS},
         true,
         {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::AFTER_PHASE_5, P::FINAL_SPLINE_BENDPOINTS_CALCULATOR}}},
    };
    for (const EdgeRouting routing : orthogonal_routings) {
        const std::vector<Case> orthogonal = {
            {routing, {}, false, {}},
            {routing, {GP::COMMENTS, GP::PARTITIONS}, false, {}},
            {routing, {GP::HYPEREDGES}, false,
             {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::BEFORE_PHASE_4, P::HYPEREDGE_DUMMY_MERGER}}},
            {routing, {GP::NON_FREE_PORTS}, false, {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}}},
            {routing, {}, true, {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}}},
            // North/south ports alone add nothing ...
            {routing, {GP::NORTH_SOUTH_PORTS}, false, {}},
            // ... with feedback edges or non-free ports both north/south port processors.
            {routing, {GP::NORTH_SOUTH_PORTS}, true,
             {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::BEFORE_PHASE_3, P::NORTH_SOUTH_PORT_PREPROCESSOR},
              {S::AFTER_PHASE_5, P::NORTH_SOUTH_PORT_POSTPROCESSOR}}},
            {routing, {GP::NORTH_SOUTH_PORTS, GP::NON_FREE_PORTS}, false,
             {{S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR}, {S::BEFORE_PHASE_3, P::NORTH_SOUTH_PORT_PREPROCESSOR},
              {S::AFTER_PHASE_5, P::NORTH_SOUTH_PORT_POSTPROCESSOR}}},
            {routing, {GP::EXTERNAL_PORTS}, false,
             {{S::BEFORE_PHASE_3, P::HIERARCHICAL_PORT_CONSTRAINT_PROCESSOR},
              {S::BEFORE_PHASE_4, P::HIERARCHICAL_PORT_DUMMY_SIZE_PROCESSOR},
              {S::AFTER_PHASE_5, P::HIERARCHICAL_PORT_ORTHOGONAL_EDGE_ROUTER}}},
            {routing, {GP::HYPERNODES}, false, {{S::AFTER_PHASE_5, P::HYPERNODE_PROCESSOR}}},
        };
        cases.insert(cases.end(), orthogonal.begin(), orthogonal.end());
    }
    for (const EdgeRouting routing :
         {EdgeRouting::POLYLINE, EdgeRouting::SPLINES, EdgeRouting::ORTHOGONAL, EdgeRouting::UNDEFINED}) {
        // What the router requests without any graph property: one row for polyline, two for
        // splines, none for the orthogonal pair. It has to agree with the rows above whose
        // property set is empty.
        Added base;
        if (routing == EdgeRouting::POLYLINE || routing == EdgeRouting::SPLINES) {
            base.emplace_back(S::BEFORE_PHASE_3, P::INVERTED_PORT_PROCESSOR);
        }
        if (routing == EdgeRouting::SPLINES) base.emplace_back(S::AFTER_PHASE_5, P::FINAL_SPLINE_BENDPOINTS_CALCULATOR);
        for (const auto& [property, rows] : {std::pair{GP::SELF_LOOPS, SELF_LOOP}, std::pair{GP::CENTER_LABELS, CENTER_LABEL},
                                             std::pair{GP::END_LABELS, END_LABEL}}) {
            // A fresh copy for each property, so that the rows of one don't leak into the next.
            // Splines with end labels, for example, expect 2 + 3 = 5 entries.
            Added expected = base;
            expected.insert(expected.end(), rows.begin(), rows.end());
            cases.push_back({routing, {property}, false, expected});
        }
        // Center and end labels share the label side selector.
        Added both = base;
        // CENTER_LABEL already brings the selector, so only the other two END_LABEL rows are added
        // by hand. For polyline that makes 1 + 4 + 2 = 7 entries, not 8.
        both.insert(both.end(), CENTER_LABEL.begin(), CENTER_LABEL.end());
        both.emplace_back(S::BEFORE_PHASE_4, P::END_LABEL_PREPROCESSOR);
        both.emplace_back(S::AFTER_PHASE_5, P::END_LABEL_POSTPROCESSOR);
        cases.push_back({routing, {GP::CENTER_LABELS, GP::END_LABELS}, false, both});
    }
    for (const Case& c : cases) {
        Added expected = c.expected;
        // Pairs sort by slot and then by processor, both by enum value. This is needed because
        // base rows come first in the list: for splines with self loops the AFTER_PHASE_5 row
        // stands before the BEFORE_PHASE_1 one. The actual list is left unsorted, so the
        // comparison also demands that each slot yields its processors in ascending enum order and
        // without repeats.
        std::stable_sort(expected.begin(), expected.end());
        const Added added = configure(c.routing, c.properties, c.feedback_edges);
        // A mismatch doesn't stop the loop, so one run reports every failing case. The message
        // names the routing and both lists but not the properties, which have to be found from the
        // expected rows.
        EXPECT_EQ(added, expected) << morvik::graph::enum_name(c.routing) << " got " << text(added) << " expected "
                                   << text(expected);
    }
}

}  // namespace
