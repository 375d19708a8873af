// Node spacing over the arena graph: 10,000 nodes with 8 ports (two per side, one label each) and
// 4 node labels each, sized and measured under three option sets; time per node. The node margin
// calculator, a single pass over the same elements, runs in the same process as the peer figure.

#include <chrono>
#include <cstdio>
#include <functional>

#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace {

namespace opt = morvik::core::options_gen;
namespace ns = morvik::alg_common::nodespacing;
using morvik::core::adapters::RuvGraphAdapter;
using morvik::graph::EnumSet;
using morvik::graph::LabelParent;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;

// Serves both as the number of nodes built and as the divisor in time_per_node, so the figures
// stay per node when it changes. At 10,000 a graph holds 80,000 ports and 120,000 labels.
constexpr int NODE_COUNT = 10000;

// One row of the result table: build() writes the three option values onto every node, and the
// name only labels the printed row.
struct Options {
    const char* name;
    EnumSet<opt::SizeConstraint> constraints;
    EnumSet<opt::PortLabelPlacement> port_labels;
    opt::PortConstraints port_constraints;
};

// Every size and position is computed from loop indices, with no randomness, so two calls with the
// same options give the same graph and their times can be compared.
RuvGraph build(const Options& o) {
    RuvGraph g;
    const EnumSet<opt::NodeLabelPlacement> placements[4] = {
        {opt::NodeLabelPlacement::INSIDE, opt::NodeLabelPlacement::V_TOP, opt::NodeLabelPlacement::H_CENTER},
        {opt::NodeLabelPlacement::INSIDE, opt::NodeLabelPlacement::V_CENTER, opt::NodeLabelPlacement::H_LEFT},
        {opt::NodeLabelPlacement::OUTSIDE, opt::NodeLabelPlacement::V_BOTTOM, opt::NodeLabelPlacement::H_CENTER},
        {opt::NodeLabelPlacement::OUTSIDE, opt::NodeLabelPlacement::V_TOP, opt::NodeLabelPlacement::H_RIGHT,
         opt::NodeLabelPlacement::H_PRIORITY}};
    for (int i = 0; i < NODE_COUNT; ++i) {
        NodeId n = g.create_node(g.root);
        auto& node = g.node(n);
        // Widths cycle through 40 to 46 and heights through 30 to 34, so the size pairs repeat
        // only every 35 nodes; node 36 gets 41 by 31.
        node.width = 40 + i % 7;
        node.height = 30 + i % 5;
        node.properties.set(opt::NODE_SIZE_CONSTRAINTS, o.constraints);
        node.properties.set(opt::PORT_LABELS_PLACEMENT, o.port_labels);
        node.properties.set(opt::PORT_CONSTRAINTS, o.port_constraints);
        // Runs from 0 to 7 over all four sides without restarting, so no two ports of a node share
        // a position: the first EAST port has k = 2 and sits at (10, 6).
        int k = 0;
        for (opt::PortSide side : {opt::PortSide::NORTH, opt::PortSide::EAST, opt::PortSide::SOUTH, opt::PortSide::WEST}) {
            for (int j = 0; j < 2; ++j, ++k) {
                auto p = g.create_port(n);
                auto& port = g.port(p);
                port.x = 5.0 * k;
                port.y = 3.0 * k;
                port.width = port.height = 6;
                port.properties.set(opt::PORT_SIDE, side);
                auto l = g.create_label("port", LabelParent::port(p));
                g.label(l).width = 18 + k;
                g.label(l).height = 8;
            }
        }
        for (int j = 0; j < 4; ++j) {
            auto l = g.create_label("node", LabelParent::node(n));
            g.label(l).width = 25 + 3 * j;
            g.label(l).height = 10;
            g.label(l).properties.set(opt::NODE_LABELS_PLACEMENT, placements[j]);
        }
    }
    return g;
}

// Best of three runs, in nanoseconds per node.
double time_per_node(const Options& o, const std::function<void(RuvGraphAdapter&)>& work) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        // Each run gets a fresh graph, built before the clock starts, so changes that work makes
        // cannot carry over into the next run or the next measurement.
        RuvGraph g = build(o);
        RuvGraphAdapter adapter(g, g.root);
        const auto start = std::chrono::steady_clock::now();
        work(adapter);
        const auto stop = std::chrono::steady_clock::now();
        const double ns_per_node = std::chrono::duration<double, std::nano>(stop - start).count() / NODE_COUNT;
        // The minimum is kept because interference from the rest of the machine mostly lengthens a
        // run.
        if (ns_per_node < best) best = ns_per_node;
    }
    return best;
}

}  // namespace

int main() {
    using SC = opt::SizeConstraint;
    using PLP = opt::PortLabelPlacement;
    // The last two sets differ in port constraints as well as in label placement, so a gap between
    // their times cannot be put down to placement alone.
    const Options option_sets[] = {
        {"no constraints, outside port labels", {}, {PLP::OUTSIDE}, opt::PortConstraints::UNDEFINED},
        {"all constraints, outside port labels", {SC::PORTS, SC::PORT_LABELS, SC::NODE_LABELS, SC::MINIMUM_SIZE},
         {PLP::OUTSIDE}, opt::PortConstraints::FIXED_ORDER},
        {"all constraints, inside port labels", {SC::PORTS, SC::PORT_LABELS, SC::NODE_LABELS, SC::MINIMUM_SIZE},
         {PLP::INSIDE}, opt::PortConstraints::FIXED_SIDE},
    };
    std::printf("node spacing, %d nodes, 8 ports and 4 node labels each (best of 3)\n", NODE_COUNT);
    std::printf("%-40s %12s %12s %12s %12s %8s\n", "options", "sort ns", "size ns", "measure ns", "margins ns",
                "size/mrg");
    for (const Options& o : option_sets) {
        // The four measurements are independent: sizing does not start from the graphs sorted
        // here, and the margins are computed on nodes that still have the sizes from build().
        const double sort = time_per_node(o, [](RuvGraphAdapter& a) { ns::sort_port_lists(a); });
        const double size = time_per_node(o, [](RuvGraphAdapter& a) {
            if (!ns::calculate_label_and_node_sizes(a)) std::fputs("sizing failed\n", stderr);
        });
        const double measure = time_per_node(o, [](RuvGraphAdapter& a) {
            for (NodeId n : a.nodes()) {
                if (!ns::process_node_size(a, n, false, true)) std::fputs("measuring failed\n", stderr);
            }
        });
        const double margins = time_per_node(o, [](RuvGraphAdapter& a) { ns::NodeMarginCalculator{}.process(a); });
        // The last column is a ratio of two per-node times: 600 ns for sizing against 200 ns for
        // margins prints 3.00.
        std::printf("%-40s %12.0f %12.0f %12.0f %12.0f %8.2f\n", o.name, sort, size, measure, margins, size / margins);
    }
    return 0;
}
