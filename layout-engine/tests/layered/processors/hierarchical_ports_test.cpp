// External ports of a nested graph through the pipeline: successor chains and north/south
// replacements before crossing minimisation, dummy widths and heights, the north/south routes after
// routing, and the parent node's size and ports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/hierarchical_node_resizer.hpp"
#include "alg_layered/processors/hierarchical_port_constraint_processor.hpp"
#include "alg_layered/processors/hierarchical_port_dummy_size_processor.hpp"
#include "alg_layered/processors/hierarchical_port_orthogonal_edge_router.hpp"
#include "alg_layered/processors/hierarchical_port_position_processor.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::PortConstraints;
using morvik::core::javacompat::JavaRandom;
using Nodes = std::vector<LNodeId>;
using Points = std::vector<KVector>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Hier : LGraphBuilder {
    explicit Hier(PortConstraints constraints = PortConstraints::FIXED_SIDE) {
        store.graph(graph).properties.set(copt::PORT_CONSTRAINTS, constraints);
        store.graph(graph).properties.set(ip::GRAPH_PROPERTIES, {lo::GraphProperties::EXTERNAL_PORTS});
    }
    // An external-port dummy on the side at the end of the layer (layerless without one), with one
    // port facing the graph.
    LNodeId dummy(std::optional<LayerId> l, PortSide side, double ratio_or_position = 0.0) {
        const LNodeId d = l ? node_in(*l, {}, NodeType::EXTERNAL_PORT) : node({}, NodeType::EXTERNAL_PORT);
        store.node(d).properties.set(ip::EXT_PORT_SIDE, side);
        store.node(d).properties.set(ip::PORT_RATIO_OR_POSITION, ratio_or_position);
        port(d, side == PortSide::WEST    ? PortSide::EAST
                : side == PortSide::EAST  ? PortSide::WEST
                : side == PortSide::NORTH ? PortSide::SOUTH
                                          : PortSide::NORTH);
        return d;
    }
    LPortId port_of(LNodeId n) { return store.node(n).ports.empty() ? port(n) : store.node(n).ports.front(); }
    LEdgeId link(LNodeId from, LNodeId to) { return edge(port_of(from), port_of(to)); }
    const Nodes& nodes_of(std::size_t layer) { return store.layer(store.graph(graph).layers[layer]).nodes; }
    Nodes successors(LNodeId n) const {
        return store.node(n).properties.try_get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS).value_or(Nodes{});
    }
    void constraints(PortConstraints c) { store.graph(graph).properties.set(copt::PORT_CONSTRAINTS, c); }
    std::optional<LNodeId> replaced_by(LNodeId n) const {
        return store.node(n).properties.try_get(ip::EXT_PORT_REPLACED_DUMMY);
    }
    LNodeId owner(std::optional<LPortId> p) const { return *store.port(*p).node; }
    void constrain() { ASSERT_TRUE(pr::hierarchical_port_constraint_processor::process(store, graph)); }
};

// ---- Port order and north/south replacement -------------------------------------------------------

TEST(HierarchicalPortConstraintProcessor, ChainsWestDummiesByPositionOnlyUnderAFixedOrder) {
    struct Case {
        PortConstraints constraints;
        bool chained;
    };
    for (const Case c : {Case{PortConstraints::UNDEFINED, false}, Case{PortConstraints::FREE, false},
                         Case{PortConstraints::FIXED_SIDE, false}, Case{PortConstraints::FIXED_ORDER, true},
                         Case{PortConstraints::FIXED_RATIO, true}, Case{PortConstraints::FIXED_POS, true}}) {
        Hier g(c.constraints);
        const LayerId first = g.layer();
        const LNodeId other = g.node_in(first);
        const LNodeId d30 = g.dummy(first, PortSide::WEST, 30.0);
        const LNodeId d10 = g.dummy(first, PortSide::WEST, 10.0);
        const LNodeId north = g.dummy(first, PortSide::NORTH, 15.0);
        const LNodeId d20 = g.dummy(first, PortSide::WEST, 20.0);
        const LNodeId d20b = g.dummy(first, PortSide::WEST, 20.0);
        const LNodeId last = g.node_in(g.layer());
        g.link(d10, last);
        g.constrain();
        const Nodes none;
        if (c.chained) {
            // 10 -> 20 -> 20b -> 30; the north dummy and the other node are skipped.
            EXPECT_EQ(g.successors(d10), Nodes{d20});
            EXPECT_EQ(g.successors(d20), Nodes{d20b});
            EXPECT_EQ(g.successors(d20b), Nodes{d30});
        } else {
            EXPECT_EQ(g.successors(d10), none);
            EXPECT_EQ(g.successors(d20), none);
        }
        EXPECT_EQ(g.successors(d30), none);
        EXPECT_EQ(g.successors(other), none);
        EXPECT_EQ(g.successors(north), none);
        // The layer keeps its order (without the north dummy when it was replaced).
        const bool replaced = c.constraints >= PortConstraints::FIXED_SIDE;
        EXPECT_EQ(g.nodes_of(0), replaced ? (Nodes{other, d30, d10, d20, d20b}) : (Nodes{other, d30, d10, north, d20, d20b}));
        EXPECT_EQ(g.store.graph(g.graph).properties.has(ip::EXT_PORT_REPLACED_DUMMIES), replaced);
    }
}

TEST(HierarchicalPortConstraintProcessor, ASingleLayerIsChainedTwice) {
    Hier g(PortConstraints::FIXED_ORDER);
    const LayerId only = g.layer();
    const LNodeId a = g.dummy(only, PortSide::EAST, 2.0);
    const LNodeId b = g.dummy(only, PortSide::WEST, 1.0);
    g.constrain();
    EXPECT_EQ(g.successors(b), (Nodes{a, a}));
    EXPECT_EQ(g.successors(a), Nodes{});
    // Without north/south dummies the list is set, empty, and no layer is added.
    EXPECT_EQ(g.store.graph(g.graph).properties.get(ip::EXT_PORT_REPLACED_DUMMIES), Nodes{});
    EXPECT_EQ(g.store.graph(g.graph).layers.size(), 1u);
}

TEST(HierarchicalPortConstraintProcessor, ReplacementsStandInTheGapsNextToTheirNodes) {
    Hier g(PortConstraints::FIXED_SIDE);
    const auto nodes = g.layers({1, 0, 1, 2, 1, 1});
    const LayerId old1 = g.store.graph(g.graph).layers[1];
    const LayerId old2 = g.store.graph(g.graph).layers[2];
    const LayerId old4 = g.store.graph(g.graph).layers[4];
    // A north dummy in layer 1 with edges into layer 0, into both nodes of layer 3 and into layer 5.
    const LNodeId north = g.dummy(old1, PortSide::NORTH);
    const LEdgeId to0 = g.link(north, nodes[0][0]);
    const LEdgeId to3a = g.link(north, nodes[3][0]);
    const LEdgeId to3b = g.link(north, nodes[3][1]);
    const LEdgeId to5 = g.link(north, nodes[5][0]);
    // A south dummy fed by the last layer; one without edges; one linked only to the north dummy.
    const LNodeId south = g.dummy(old2, PortSide::SOUTH);
    const LEdgeId from5 = g.link(nodes[5][0], south);
    const LNodeId lonely = g.dummy(old2, PortSide::SOUTH);
    const LNodeId partner = g.dummy(old4, PortSide::SOUTH);
    const LEdgeId between = g.link(north, partner);
    g.constrain();

    const auto& layers = g.store.graph(g.graph).layers;
    ASSERT_EQ(layers.size(), 8u);  // a new first and a new last layer
    // The replacement for layer 0 is in the new first layer; the one for layer 3 carries both edges and
    // stands in the layer that was layer 2 (index 3 now); the one for layer 5 in the former layer 4.
    ASSERT_EQ(g.nodes_of(0).size(), 1u);
    const LNodeId r0 = g.nodes_of(0)[0];
    EXPECT_EQ(g.replaced_by(r0), north);
    EXPECT_EQ(g.owner(g.store.edge(to0).source), r0);
    EXPECT_EQ(g.store.edge(to0).source, g.store.node(r0).ports[1]);
    EXPECT_EQ(layers[3], old2);
    ASSERT_EQ(g.nodes_of(3).size(), 2u);  // the south dummies left the layer
    EXPECT_EQ(g.nodes_of(3)[0], nodes[2][0]);
    const LNodeId r3 = g.nodes_of(3)[1];
    EXPECT_EQ(g.owner(g.store.edge(to3a).source), r3);
    EXPECT_EQ(g.owner(g.store.edge(to3b).source), r3);
    EXPECT_EQ(layers[5], old4);
    ASSERT_EQ(g.nodes_of(5).size(), 2u);
    EXPECT_EQ(g.owner(g.store.edge(to5).source), g.nodes_of(5)[1]);
    // The south dummy's replacement is in the new last layer, entered through its port 0.
    ASSERT_EQ(g.nodes_of(7).size(), 1u);
    const LNodeId r7 = g.nodes_of(7)[0];
    EXPECT_EQ(g.replaced_by(r7), south);
    EXPECT_EQ(g.store.edge(from5).target, g.store.node(r7).ports[0]);
    // The former layer 1 held only the north dummy: it stays, empty.
    EXPECT_EQ(layers[2], old1);
    EXPECT_TRUE(g.nodes_of(2).empty());
    // The replaced dummies in the order met, unlinked; the edge between two of them stays.
    EXPECT_EQ(g.store.graph(g.graph).properties.get(ip::EXT_PORT_REPLACED_DUMMIES), (Nodes{north, south, lonely, partner}));
    for (const LNodeId d : {north, south, lonely, partner}) EXPECT_FALSE(g.store.node(d).layer);
    EXPECT_EQ(g.owner(g.store.edge(between).source), north);
    EXPECT_EQ(g.owner(g.store.edge(between).target), partner);
    // A replacement: a copy of the dummy's properties, fixed, centred, a west and an east port.
    const morvik::graph::PropertyMap& r = g.store.node(r3).properties;
    EXPECT_EQ(g.store.node(r3).node_type, NodeType::EXTERNAL_PORT);
    EXPECT_EQ(r.get(ip::EXT_PORT_SIDE), PortSide::NORTH);
    EXPECT_EQ(r.get(copt::PORT_CONSTRAINTS), PortConstraints::FIXED_POS);
    EXPECT_EQ(r.get(copt::ALIGNMENT), copt::Alignment::CENTER);
    ASSERT_EQ(g.store.node(r3).ports.size(), 2u);
    EXPECT_EQ(g.store.port(g.store.node(r3).ports[0]).side, PortSide::WEST);
    EXPECT_EQ(g.store.port(g.store.node(r3).ports[1]).side, PortSide::EAST);
}

// ---- Dummy widths and west/east heights -------------------------------------------------------

TEST(HierarchicalPortDummySizeProcessor, StaggersTheWidthsPerLayer) {
    struct Case {
        std::optional<double> spacing;
        std::vector<double> north;
        std::vector<double> south;
    };
    for (const Case& c : {Case{std::nullopt, {0.0, 20.0, 40.0}, {40.0, 20.0, 0.0}},
                          Case{7.0, {0.0, 14.0, 28.0}, {28.0, 14.0, 0.0}}}) {
        Hier g;
        if (c.spacing) g.store.graph(g.graph).properties.set(lo::SPACING_EDGE_EDGE_BETWEEN_LAYERS, *c.spacing);
        const LayerId l = g.layer();
        Nodes north, south;
        for (int i = 0; i < 3; ++i) {
            north.push_back(g.dummy(l, PortSide::NORTH));
            south.push_back(g.dummy(l, PortSide::SOUTH));
            g.port(north.back(), PortSide::EAST);
        }
        const LNodeId west = g.dummy(l, PortSide::WEST);
        const LNodeId single = g.dummy(g.layer(), PortSide::SOUTH);  // a layer of its own starts anew
        ASSERT_TRUE(pr::hierarchical_port_dummy_size_processor::process(g.store, g.graph));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(g.store.node(north[i]).size.x, c.north[i]);
            EXPECT_EQ(g.store.port(g.store.node(north[i]).ports[1]).position.x, c.north[i]);  // on the right border
            EXPECT_EQ(g.store.port(g.store.node(north[i]).ports[0]).position.x, 0.0);        // not an east port
            EXPECT_EQ(g.store.node(south[i]).size.x, c.south[i]);
            EXPECT_EQ(g.store.node(south[i]).properties.get(copt::ALIGNMENT), copt::Alignment::CENTER);
        }
        EXPECT_EQ(g.store.node(single).size.x, 0.0);
        EXPECT_FALSE(g.store.node(west).properties.has(copt::ALIGNMENT));
    }
}

TEST(HierarchicalPortPositionProcessor, WestAndEastDummiesTakeTheirPortsHeights) {
    struct Case {
        PortConstraints constraints;
        double ratio_or_position;
        double y;
    };
    // Height 100 with padding 12 above and below, anchor y 3, offset y 5.
    for (const Case c : {Case{PortConstraints::FIXED_RATIO, 0.5, 0.5 * 124.0 - 3.0 - 12.0 - 5.0},
                         Case{PortConstraints::FIXED_POS, 40.0, 40.0 - 3.0 - 12.0 - 5.0},
                         Case{PortConstraints::FIXED_ORDER, 0.5, 7.0}, Case{PortConstraints::FIXED_SIDE, 0.5, 7.0},
                         Case{PortConstraints::FREE, 0.5, 7.0}, Case{PortConstraints::UNDEFINED, 0.5, 7.0}}) {
        Hier g(c.constraints);
        g.store.graph(g.graph).size.y = 100.0;
        g.store.graph(g.graph).padding.top = g.store.graph(g.graph).padding.bottom = 12.0;
        g.store.graph(g.graph).offset.y = 5.0;
        const LayerId first = g.layer();
        g.layer();
        const LayerId last = g.layer();
        const LNodeId west = g.dummy(first, PortSide::WEST, c.ratio_or_position);
        const LNodeId north = g.dummy(first, PortSide::NORTH, c.ratio_or_position);
        const LNodeId east = g.dummy(last, PortSide::EAST, c.ratio_or_position);
        for (const LNodeId d : {west, north, east}) {
            g.store.node(d).position.y = 7.0;
            g.store.node(d).properties.set(copt::PORT_ANCHOR, KVector{1.0, 3.0});
        }
        ASSERT_TRUE(pr::hierarchical_port_position_processor::process(g.store, g.graph));
        EXPECT_EQ(g.store.node(west).position.y, c.y);
        EXPECT_EQ(g.store.node(east).position.y, c.y);
        EXPECT_EQ(g.store.node(north).position.y, 7.0);
    }
    // Under FIXED_RATIO with padding 12 and offset 0 the worked value is 47.
    Hier g(PortConstraints::FIXED_RATIO);
    g.store.graph(g.graph).size.y = 100.0;
    g.store.graph(g.graph).padding.top = g.store.graph(g.graph).padding.bottom = 12.0;
    const LNodeId west = g.dummy(g.layer(), PortSide::WEST, 0.5);
    g.store.node(west).properties.set(copt::PORT_ANCHOR, KVector{0.0, 3.0});
    ASSERT_TRUE(pr::hierarchical_port_position_processor::process(g.store, g.graph));
    EXPECT_EQ(g.store.node(west).position.y, 47.0);
}

// ---- The parent node's size and ports ---------------------------------------------------------

struct Resized {
    Hier g;
    LNodeId parent;
    LGraphId outer;
    LGraphId inner;
    LNodeId west, east, south;
    LPortId west_port, east_port;
    LPortId free_port;

    // Content 80 x 30 with padding 10 all round: 100 x 50 with padding.
    explicit Resized(bool external_ports = true) {
        outer = g.graph;
        parent = g.node({1.0, 1.0});
        inner = g.nested(parent);
        auto& ig = g.store.graph(inner);
        ig.size = {80.0, 30.0};
        ig.padding = {10.0, 10.0, 10.0, 10.0};
        if (external_ports) ig.properties.set(ip::GRAPH_PROPERTIES, {lo::GraphProperties::EXTERNAL_PORTS});
        west_port = g.port(parent, PortSide::UNDEFINED, {4.0, 4.0});
        east_port = g.port(parent, PortSide::UNDEFINED, {4.0, 4.0});
        free_port = g.port(parent, PortSide::EAST, {2.0, 2.0}, {1.0, 0.5});
        const LayerId first = g.layer(inner);
        const LayerId last = g.layer(inner);
        west = typed(first, PortSide::WEST, west_port);
        g.node_in(first, {10.0, 10.0});
        east = typed(last, PortSide::EAST, east_port);
        south = typed(last, PortSide::SOUTH, std::nullopt);
        g.store.node(west).position = {-10.0, 5.0};
        g.store.node(east).position = {80.0, 5.0};
        g.store.node(south).position = {30.0, 40.0};
    }
    LNodeId typed(LayerId l, PortSide side, std::optional<LPortId> origin) {
        const LNodeId d = g.node_in(l, {}, NodeType::EXTERNAL_PORT);
        g.store.node(d).properties.set(ip::EXT_PORT_SIDE, side);
        if (origin) g.store.node(d).properties.set(ip::ORIGIN, ip::Origin::lport(*origin));
        return d;
    }
    void minimum(KVector size, morvik::graph::EnumSet<copt::ContentAlignment> alignment, bool default_minimum = true) {
        auto& p = g.store.graph(inner).properties;
        p.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
        p.set(copt::NODE_SIZE_MINIMUM, size);
        p.set(copt::CONTENT_ALIGNMENT, alignment);
        if (!default_minimum) p.set(copt::NODE_SIZE_OPTIONS, {});
    }
    void run() { ASSERT_TRUE(pr::hierarchical_node_resizer::process(g.store, inner)); }
};

TEST(HierarchicalNodeResizer, GrowsToTheMinimumAndMovesEastAndSouthDummies) {
    using CA = copt::ContentAlignment;
    struct Case {
        std::optional<KVector> minimum;
        morvik::graph::EnumSet<CA> alignment;
        bool default_minimum;
        KVector size;    // with padding
        KVector offset;
    };
    for (const Case& c : {
             Case{std::nullopt, {}, true, {100.0, 50.0}, {0.0, 0.0}},
             Case{KVector{300.0, 0.0}, {CA::H_CENTER}, true, {300.0, 50.0}, {100.0, 0.0}},
             Case{KVector{300.0, 0.0}, {CA::H_CENTER, CA::H_RIGHT}, true, {300.0, 50.0}, {100.0, 0.0}},
             Case{KVector{300.0, 0.0}, {CA::H_RIGHT}, true, {300.0, 50.0}, {200.0, 0.0}},
             Case{KVector{0.0, 90.0}, {CA::V_CENTER, CA::V_BOTTOM}, true, {100.0, 90.0}, {0.0, 20.0}},
             Case{KVector{0.0, 90.0}, {CA::V_BOTTOM}, false, {100.0, 90.0}, {0.0, 40.0}},
             Case{KVector{NaN, -std::numeric_limits<double>::infinity()}, {CA::H_CENTER}, false, {100.0, 50.0}, {0.0, 0.0}},
         }) {
        Resized r;
        if (c.minimum) r.minimum(*c.minimum, c.alignment, c.default_minimum);
        r.run();
        const auto& ig = r.g.store.graph(r.inner);
        EXPECT_TRUE(ig.layers.empty());
        EXPECT_EQ(ig.layerless_nodes.size(), 4u);
        EXPECT_EQ(ig.size, (KVector{c.size.x - 20.0, c.size.y - 20.0}));
        EXPECT_EQ(ig.offset, c.offset);
        // East dummies move by the growth in width, south ones by the growth in height, west ones stay.
        // (Then the parent's ports are placed, which puts each dummy onto the border.)
        EXPECT_EQ(r.g.store.node(r.parent).size, c.size);
        EXPECT_EQ(r.g.store.port(r.west_port).position, (KVector{-4.0, 5.0 + 10.0 + c.offset.y - 2.0}));
        EXPECT_EQ(r.g.store.port(r.east_port).position, (KVector{c.size.x, 5.0 + 10.0 + c.offset.y - 2.0}));
        EXPECT_EQ(r.g.store.node(r.south).position.y, 40.0 + c.size.y - 50.0);
    }
}

TEST(HierarchicalNodeResizer, HCenterGrowthMovesEastDummiesByTheWholeGrowth) {
    Resized r;
    r.g.store.graph(r.inner).parent_node.reset();  // the top graph: only size and offset change
    r.minimum({300.0, 0.0}, {copt::ContentAlignment::H_CENTER});
    r.run();
    EXPECT_EQ(r.g.store.graph(r.inner).offset.x, 100.0);
    EXPECT_EQ(r.g.store.node(r.east).position.x, 280.0);
    EXPECT_EQ(r.g.store.node(r.west).position.x, -10.0);
    EXPECT_EQ(r.g.store.node(r.south).position.y, 40.0);  // no growth in height
    EXPECT_EQ(r.g.store.node(r.parent).size, (KVector{1.0, 1.0}));
    EXPECT_EQ(r.g.store.port(r.east_port).position, (KVector{}));
}

TEST(HierarchicalNodeResizer, FixesTheParentsPortsOnlyWithExternalPorts) {
    for (const bool external : {true, false}) {
        Resized r(external);
        r.g.store.graph(r.outer).properties.set(ip::GRAPH_PROPERTIES, {lo::GraphProperties::SELF_LOOPS});
        r.run();
        const auto& parent = r.g.store.node(r.parent);
        EXPECT_EQ(parent.size, (KVector{100.0, 50.0}));
        EXPECT_EQ(r.g.store.port(r.west_port).side, PortSide::WEST);
        EXPECT_EQ(r.g.store.port(r.west_port).anchor, (KVector{0.0, 2.0}));
        EXPECT_EQ(r.g.store.port(r.east_port).side, PortSide::EAST);
        EXPECT_EQ(r.g.store.port(r.east_port).anchor, (KVector{4.0, 2.0}));
        const auto properties = r.g.store.graph(r.outer).properties.get(ip::GRAPH_PROPERTIES);
        EXPECT_TRUE(properties.contains(lo::GraphProperties::SELF_LOOPS));
        EXPECT_EQ(properties.contains(lo::GraphProperties::NON_FREE_PORTS), external);
        EXPECT_EQ(parent.properties.has(copt::PORT_CONSTRAINTS), external);
        // The port without a dummy moves with the resize only when the ports are not fixed.
        EXPECT_EQ(r.g.store.port(r.free_port).position, external ? (KVector{1.0, 0.5}) : (KVector{100.0, 25.0}));
    }
}

// ---- North/south routes around the graph and the border -----------------------------------------

// A graph of one or two layers whose replaced north/south dummies the router puts back. The replacement
// dummies stand in the first layer; the router gives them their origin ports.
struct Routed : Hier {
    LayerId first;
    JavaRandom random{1};
    explicit Routed(PortConstraints c, std::size_t layer_count = 1) : Hier(c) {
        first = layer();
        for (std::size_t i = 1; i < layer_count; ++i) layer();
        store.graph(graph).size = {200.0, 100.0};
        store.graph(graph).properties.set(ip::EXT_PORT_REPLACED_DUMMIES, Nodes{});
    }
    // A replaced dummy on the side (layerless), listed in the graph.
    LNodeId replaced(PortSide side, double ratio_or_position = 0.0, KVector size = {}) {
        const LNodeId d = dummy(std::nullopt, side, ratio_or_position);
        store.graph(graph).layerless_nodes.pop_back();
        store.node(d).size = size;
        auto& props = store.graph(graph).properties;
        Nodes list = props.get(ip::EXT_PORT_REPLACED_DUMMIES);
        list.push_back(d);
        props.set(ip::EXT_PORT_REPLACED_DUMMIES, list);
        return d;
    }
    // A replacement for the dummy at (x, y) in the first layer, fed by a new node at `from`.
    LNodeId replacement(LNodeId of, KVector at, std::optional<KVector> from = std::nullopt) {
        const LNodeId r = pr::hierarchical_port_constraint_processor::create_dummy(store, graph, of);
        store.node_set_layer(r, first);
        store.node(r).position = at;
        if (from) {
            const LNodeId source = node({});
            store.node(source).position = *from;
            edge(port(source, PortSide::EAST), store.node(r).ports[0]);
        }
        return r;
    }
    morvik::alg_layered::StepResult run() {
        return pr::hierarchical_port_orthogonal_edge_router::process(store, graph, random);
    }
};

TEST(HierarchicalPortOrthogonalEdgeRouter, RoutesNorthThenSouthAndGrowsTheGraph) {
    Routed g(PortConstraints::FIXED_POS);
    // Three north routes that overlap each other need three slots; one south route needs one.
    Nodes north;
    for (int i = 0; i < 3; ++i) {
        north.push_back(g.replaced(PortSide::NORTH, 100.0 + 10.0 * i));
        g.replacement(north.back(), {10.0 * i, 50.0}, KVector{-30.0, 50.0});
    }
    const LNodeId south = g.replaced(PortSide::SOUTH, 150.0);
    g.replacement(south, {40.0, 60.0}, KVector{-30.0, 60.0});
    ASSERT_TRUE(g.run());
    const auto& graph = g.store.graph(g.graph);
    EXPECT_EQ(graph.offset.y, 40.0);
    EXPECT_EQ(graph.size.y, 100.0 + 40.0 + 20.0);
    // The replacements are gone; the restored dummies are in the last layer, on the border.
    EXPECT_EQ(g.nodes_of(0), (Nodes{north[0], north[1], north[2], south}));
    for (const LNodeId d : north) EXPECT_EQ(g.store.node(d).position.y, -40.0);
    EXPECT_EQ(g.store.node(south).position.y, 160.0 - 40.0);
    // Each dummy's edge comes from its feeding node, through the replacement's corner, up to the slot.
    for (std::size_t i = 0; i < 3; ++i) {
        const LPortId p = g.store.node(north[i]).ports[0];
        EXPECT_EQ(g.store.port(p).side, PortSide::SOUTH);
        ASSERT_EQ(g.store.port(p).incoming_edges.size(), 1u);
        const Points& bends = g.store.edge(g.store.port(p).incoming_edges[0]).bend_points;
        ASSERT_EQ(bends.size(), 3u);
        EXPECT_EQ(bends[0], (KVector{10.0 * i, 50.0}));
        EXPECT_EQ(bends[1].x, 10.0 * i);
        EXPECT_EQ(bends[2].x, 100.0 + 10.0 * i);
        EXPECT_EQ(bends[1].y, bends[2].y);
    }
    // The southern slot lies below the height that the northern routing left: 140 + 20 - offset 40.
    const LPortId sp = g.store.node(south).ports[0];
    const Points& bends = g.store.edge(g.store.port(sp).incoming_edges[0]).bend_points;
    ASSERT_EQ(bends.size(), 3u);
    EXPECT_EQ(bends[1].y, 120.0);
}

TEST(HierarchicalPortOrthogonalEdgeRouter, PlacesRestoredDummiesByTheirConstraints) {
    struct Case {
        PortConstraints constraints;
        std::vector<double> x;
        double width;
    };
    // Dummies 20 wide with margins 1 and 2 and anchor x 5, positions 200 and 100 (FIXED_POS) or ratios
    // 0.5 and 0.25 of width 200 with padding 5 + 5 (FIXED_RATIO), less padding 5 and offset 5; the
    // edges come from x 50 and 50.
    for (const Case& c : {
             Case{PortConstraints::FIXED_POS, {200.0 - 5.0 - 10.0, 100.0 - 5.0 - 10.0}, 200.0},
             Case{PortConstraints::FIXED_RATIO, {105.0 - 5.0 - 10.0, 52.5 - 5.0 - 10.0}, 200.0},
             // Both on x 50 minus the anchor 5: the second one pushed right of the first's margin.
             Case{PortConstraints::FIXED_SIDE, {45.0, 45.0 + 20.0 + 2.0 + 10.0 + 1.0}, 200.0},
             // Ordered by position first: the second one (position 100) goes left.
             Case{PortConstraints::FIXED_ORDER, {45.0 + 20.0 + 2.0 + 10.0 + 1.0, 45.0}, 200.0},
         }) {
        Routed g(c.constraints);
        g.store.graph(g.graph).padding = {5.0, 5.0, 5.0, 5.0};
        g.store.graph(g.graph).offset.x = 5.0;
        const bool ratio = c.constraints == PortConstraints::FIXED_RATIO;
        const LNodeId a = g.replaced(PortSide::NORTH, ratio ? 0.5 : 200.0, {20.0, 0.0});
        const LNodeId b = g.replaced(PortSide::NORTH, ratio ? 0.25 : 100.0, {20.0, 0.0});
        for (const LNodeId d : {a, b}) {
            g.store.node(d).margin.left = 1.0;
            g.store.node(d).margin.right = 2.0;
            g.store.node(d).properties.set(copt::PORT_ANCHOR, KVector{5.0, 0.0});
            g.replacement(d, {50.0, 50.0});
        }
        ASSERT_TRUE(g.run());
        EXPECT_EQ(g.store.node(a).position.x, c.x[0]) << static_cast<int>(c.constraints);
        EXPECT_EQ(g.store.node(b).position.x, c.x[1]) << static_cast<int>(c.constraints);
        EXPECT_EQ(g.store.graph(g.graph).size.x, c.width);
    }
}

TEST(HierarchicalPortOrthogonalEdgeRouter, FixedPositionsWidenTheGraph) {
    Routed g(PortConstraints::FIXED_POS);
    const LNodeId a = g.replaced(PortSide::NORTH, 250.0, {100.0, 0.0});
    const LNodeId b = g.replaced(PortSide::SOUTH, 225.0, {50.0, 0.0});
    g.replacement(a, {0.0, 0.0});
    g.replacement(b, {0.0, 0.0});
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.store.graph(g.graph).size.x, 300.0);
}

TEST(HierarchicalPortOrthogonalEdgeRouter, ADummyWithoutEdgesGetsXZeroInTheLastLayer) {
    for (const PortConstraints c : {PortConstraints::FREE, PortConstraints::FIXED_SIDE, PortConstraints::FIXED_ORDER}) {
        Routed g(c, 2);
        const LNodeId a = g.replaced(PortSide::SOUTH);
        g.store.node(a).position.x = 77.0;
        const LPortId p = g.store.node(a).ports[0];
        g.store.port(p).size = {4.0, 2.0};
        g.store.port_set_side(p, PortSide::WEST);
        ASSERT_TRUE(g.run());
        EXPECT_EQ(g.store.node(a).position.x, 0.0);
        EXPECT_EQ(g.store.node(a).layer, g.store.graph(g.graph).layers[1]);
        // A south dummy's port faces up, its anchor in the middle of its top.
        EXPECT_EQ(g.store.port(p).side, PortSide::NORTH);
        EXPECT_EQ(g.store.port(p).anchor, (KVector{2.0, 0.0}));
    }
}

TEST(HierarchicalPortOrthogonalEdgeRouter, PortLabelsFailAfterTheFirstDummyTurned) {
    Routed g(PortConstraints::FIXED_SIDE);
    g.store.graph(g.graph).properties.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::PORT_LABELS});
    const LNodeId a = g.replaced(PortSide::NORTH);
    const LNodeId b = g.replaced(PortSide::SOUTH);
    const LNodeId r = g.replacement(a, {0.0, 0.0});
    for (const LNodeId d : {a, b}) g.store.port_set_side(g.store.node(d).ports[0], PortSide::WEST);
    const auto result = g.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet");
    EXPECT_EQ(g.store.port(g.store.node(a).ports[0]).side, PortSide::SOUTH);
    EXPECT_EQ(g.store.port(g.store.node(b).ports[0]).side, PortSide::WEST);  // untouched
    EXPECT_EQ(g.store.node(r).ports.size(), 2u);
    EXPECT_FALSE(g.store.node(a).layer);
}

TEST(HierarchicalPortOrthogonalEdgeRouter, OutgoingEdgesStartAtTheReplacementsCorner) {
    Routed g(PortConstraints::FIXED_POS);
    const LNodeId a = g.replaced(PortSide::NORTH, 100.0);
    const LNodeId r = g.replacement(a, {30.0, 50.0});
    const LNodeId target = g.node({});
    const LEdgeId out = g.edge(g.store.node(r).ports[1], g.port(target, PortSide::WEST));
    g.store.edge(out).bend_points = {{70.0, 50.0}};
    g.store.port(g.store.node(r).ports[1]).position = {20.0, 0.0};
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.store.edge(out).source, g.store.node(a).ports[0]);
    const Points& bends = g.store.edge(out).bend_points;
    ASSERT_EQ(bends.size(), 4u);
    // Backwards from the slot to the corner (30, 50), then the old bend point.
    EXPECT_EQ(bends[0].x, 100.0);
    EXPECT_EQ(bends[1].x, 30.0);
    EXPECT_EQ(bends[2], (KVector{30.0, 50.0}));
    EXPECT_EQ(bends[3], (KVector{70.0, 50.0}));
}

TEST(HierarchicalPortOrthogonalEdgeRouter, FixesTheBorderOnceOrTwiceBySingleOrSeveralLayers) {
    struct Case {
        std::size_t layers;
        double height;
    };
    // Ratio 1.0 with a port 10 high and anchor y 0 needs 10 more each time its layer is fixed.
    for (const Case c : {Case{1, 120.0}, Case{2, 110.0}}) {
        Routed g(PortConstraints::FIXED_RATIO, c.layers);
        g.store.graph(g.graph).properties.unset(ip::EXT_PORT_REPLACED_DUMMIES);
        const LNodeId west = g.dummy(g.first, PortSide::WEST, 1.0);
        g.store.node(west).properties.set(ip::EXT_PORT_SIZE, KVector{10.0, 10.0});
        ASSERT_TRUE(g.run());
        EXPECT_EQ(g.store.graph(g.graph).size.y, c.height);
        EXPECT_EQ(g.store.node(west).position.x, 0.0);
    }
}

TEST(HierarchicalPortOrthogonalEdgeRouter, StraightensTheBendPointsNextToWestAndEastDummies) {
    Routed g(PortConstraints::FIXED_SIDE, 2);
    g.store.graph(g.graph).properties.unset(ip::EXT_PORT_REPLACED_DUMMIES);
    g.store.graph(g.graph).padding = {3.0, 4.0, 5.0, 6.0};
    const LNodeId west = g.dummy(g.first, PortSide::WEST);
    const LNodeId east = g.dummy(g.store.graph(g.graph).layers[1], PortSide::EAST);
    g.store.node(west).position = {50.0, 20.0};
    g.store.node(east).position = {50.0, 30.0};
    g.store.port(g.store.node(east).ports[0]).anchor = {0.0, 1.5};
    const LNodeId inner = g.node({});
    const LEdgeId from_west = g.edge(g.store.node(west).ports[0], g.port(inner));
    const LEdgeId to_east = g.edge(g.port(inner), g.store.node(east).ports[0]);
    const LEdgeId straight = g.edge(g.port(inner), g.store.node(east).ports[0]);
    g.store.edge(from_west).bend_points = {{60.0, 0.0}, {70.0, 0.0}};
    g.store.edge(to_east).bend_points = {{60.0, 0.0}, {70.0, 0.0}};
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.store.node(west).position, (KVector{-5.0, 20.0}));
    EXPECT_EQ(g.store.node(east).position, (KVector{206.0, 30.0}));
    EXPECT_EQ(g.store.edge(from_west).bend_points, (Points{{60.0, 20.0}, {70.0, 0.0}}));
    EXPECT_EQ(g.store.edge(to_east).bend_points, (Points{{60.0, 0.0}, {70.0, 31.5}}));
    EXPECT_TRUE(g.store.edge(straight).bend_points.empty());
}

// The processors in pipeline order on one graph: a north dummy under FIXED_SIDE is replaced, sized,
// routed around the top and put back.
TEST(HierarchicalPorts, ANorthDummyGoesRoundTheTopAndComesBack) {
    Hier g(PortConstraints::FIXED_SIDE);
    const auto nodes = g.layers({1, 1});
    const LNodeId north = g.dummy(g.store.graph(g.graph).layers[1], PortSide::NORTH);
    const LEdgeId e = g.link(north, nodes[1][0]);
    g.constrain();
    ASSERT_EQ(g.store.graph(g.graph).layers.size(), 2u);
    const LNodeId r = g.nodes_of(0)[1];
    ASSERT_TRUE(pr::hierarchical_port_dummy_size_processor::process(g.store, g.graph));
    g.store.node(nodes[0][0]).position = {0.0, 0.0};
    g.store.node(r).position = {40.0, 10.0};
    g.store.node(nodes[1][0]).position = {80.0, 0.0};
    g.store.graph(g.graph).size = {100.0, 30.0};
    ASSERT_TRUE(pr::hierarchical_port_position_processor::process(g.store, g.graph));
    JavaRandom random(3);
    ASSERT_TRUE(pr::hierarchical_port_orthogonal_edge_router::process(g.store, g.graph, random));
    EXPECT_EQ(g.store.edge(e).source, g.store.node(north).ports[0]);
    EXPECT_EQ(g.nodes_of(0), Nodes{nodes[0][0]});
    EXPECT_EQ(g.nodes_of(1), (Nodes{nodes[1][0], north}));
    // The dummy's x: the edge's other end, the replacement's east port at its right border (width 0).
    EXPECT_EQ(g.store.node(north).position.x, 40.0);
    EXPECT_EQ(g.store.node(north).position.y, -g.store.graph(g.graph).offset.y);
}

}  // namespace
