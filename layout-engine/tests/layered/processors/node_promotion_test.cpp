// Node promotion: the dummy-count strategies with their width tests and pass limits, and the
// model-order strategies with their sweeps; each against a literal transcription on random graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/node_promotion.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"
#include "split_mix.hpp"

namespace {

using namespace lgraph_builder;
namespace np = morvik::alg_layered::processors::node_promotion;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lo::NodePromotionStrategy;
using Layers = std::vector<std::vector<LNodeId>>;

// Compares layers by their node lists, because promotion replaces the layer records and their ids
// change. Empty layers stay visible as empty lists.
Layers layers_of(const LGraphBuilder& b) {
    Layers out;
    for (LayerId l : b.store.graph(b.graph).layers) out.push_back(b.store.layer(l).nodes);
    return out;
}

// Writes both options each time, so a pass limit from an earlier call cannot linger. Just the two
// percentage strategies turn p into a bound.
void strategy(LGraphBuilder& b, NodePromotionStrategy s, std::int32_t p = 0) {
    b.store.graph(b.graph).properties.set(lo::LAYERING_NODE_PROMOTION_STRATEGY, s);
    b.store.graph(b.graph).properties.set(lo::LAYERING_NODE_PROMOTION_MAX_ITERATIONS, p);
}

np::RunStats promote(LGraphBuilder& b, NodePromotionStrategy s, std::int32_t p = 0) {
    strategy(b, s, p);
    return np::run(b.store, b.graph);
}

// a -> b, b -> c, a -> d in the layers [a], [b], [c, d].
struct Fork {
    LGraphBuilder b;
    LNodeId a, bb, c, d;
    Fork() {
        const auto l = b.layers({1, 1, 2});
        // The unpacking relies on creation order within a layer: c is listed before d.
        a = l[0][0], bb = l[1][0], c = l[2][0], d = l[2][1];
        b.connect(a, bb);
        b.connect(bb, c);
        b.connect(a, d);
    }
};

TEST(NodePromotion, TheForkPromotesDBesideBUnderBothBounds) {
    // NONE is included because calling run directly still promotes: in this graph it makes the
    // same move as NO_BOUNDARY.
    for (NodePromotionStrategy s : {NodePromotionStrategy::NO_BOUNDARY, NodePromotionStrategy::NIKOLOV,
                                    NodePromotionStrategy::NONE}) {
        Fork f;
        const np::RunStats stats = promote(f.b, s);
        // Raising d shortens a -> d to one layer and saves its dummy. Raising c instead would drag
        // b and a along: -1 for c, 0 for b and +2 for a gives +1, which is refused.
        EXPECT_EQ(layers_of(f.b), (Layers{{f.a}, {f.bb, f.d}, {f.c}}));
        EXPECT_EQ(stats.dummies_before, 1);
        EXPECT_EQ(stats.dummies_after, 0);
        // Every layer is a fresh record whose id is its number.
        const auto& layers = f.b.store.graph(f.b.graph).layers;
        // Numbers count from the back, so the first of three layers has id 2 and the last has 0.
        EXPECT_EQ(f.b.store.layer(layers[0]).id, 2);
        EXPECT_EQ(f.b.store.layer(layers[2]).id, 0);
    }
}

TEST(NodePromotion, GraphsWithoutIncomingEdgesMakeNoPassButGetFreshLayers) {
    LGraphBuilder b;
    const LayerId old_first = b.layer();
    b.layer();
    const LayerId third = b.layer();
    const LNodeId x = b.node_in(old_first), y = b.node_in(old_first), z = b.node_in(third);
    const np::RunStats stats = promote(b, NodePromotionStrategy::NO_BOUNDARY);
    // Nodes without incoming edges are no candidates, so the loop is never entered and not even an
    // empty pass is counted.
    EXPECT_EQ(stats.passes, 0);
    EXPECT_EQ(layers_of(b), (Layers{{x, y}, {z}}));
    // The layers are rebuilt even when nothing moved. Layer ids taken before the run are therefore
    // stale afterwards, and the empty middle layer is gone.
    EXPECT_NE(b.store.graph(b.graph).layers[0], old_first);
    EXPECT_TRUE(b.store.layer(old_first).nodes.empty());

    LGraphBuilder empty;
    promote(empty, NodePromotionStrategy::NIKOLOV);
    EXPECT_TRUE(empty.store.graph(empty.graph).layers.empty());
}

// The chain a -> b -> c and a lone z beside c: promoting c would drag b and a along and open a new
// front layer for a difference of exactly 0, which is refused.
TEST(NodePromotion, ADifferenceOfZeroIsUndone) {
    LGraphBuilder b;
    const auto l = b.layers({1, 1, 2});
    b.connect(l[0][0], l[1][0]);
    b.connect(l[1][0], l[2][0]);
    const np::RunStats stats = promote(b, NodePromotionStrategy::NO_BOUNDARY);
    EXPECT_EQ(layers_of(b), (Layers{{l[0][0]}, {l[1][0]}, {l[2][0], l[2][1]}}));
    // The pass that accepts nothing still counts; it is the one that ends the loop. The sum for c
    // is -1 + 0 + 1 = 0.
    EXPECT_EQ(stats.passes, 1);
    EXPECT_EQ(stats.accepted, 0);
}

// Four edges from a pass through two layers each; d has four predecessors in the front layer.
struct Fan {
    LGraphBuilder b;
    std::vector<LNodeId> sources;
    Fan() {
        const LayerId first = b.layer();
        b.layer();
        b.layer();
        const LayerId last = b.layer();
        const LNodeId d = b.node_in(last);
        // Two sources each send one edge across both empty middle layers, which gives 2 x 2 = 4
        // dummies.
        for (int i = 0; i < 2; ++i) {
            sources.push_back(b.node_in(first));
            b.connect(sources.back(), d);
        }
    }
};

TEST(NodePromotion, PercentagesWithZeroMakeOnePassAndTheProductWraps) {
    struct Case {
        NodePromotionStrategy strategy;
        std::int32_t p;
        std::int64_t passes;
    };
    // The fan has 4 dummies and 3 nodes. d rises twice by itself (2 dummies each time); a third rise
    // would drag both sources along for nothing. 2^30 x 4 wraps to 0, so that bound is 0.
    for (const Case c : {Case{NodePromotionStrategy::DUMMYNODE_PERCENTAGE, 0, 1},
                         Case{NodePromotionStrategy::NODECOUNT_PERCENTAGE, 0, 1},
                         Case{NodePromotionStrategy::DUMMYNODE_PERCENTAGE, 1 << 30, 1},
                         Case{NodePromotionStrategy::DUMMYNODE_PERCENTAGE, 100, 2},
                         Case{NodePromotionStrategy::DUMMYNODE_PERCENTAGE, 50, 1},
                         Case{NodePromotionStrategy::NODECOUNT_PERCENTAGE, 100, 3},
                         Case{NodePromotionStrategy::NODECOUNT_PERCENTAGE, 34, 2},
                         Case{NodePromotionStrategy::NO_BOUNDARY, 0, 3}}) {
        Fan f;
        const np::RunStats stats = promote(f.b, c.strategy, c.p);
        EXPECT_EQ(stats.dummies_before, 4);
        EXPECT_EQ(stats.passes, c.passes) << morvik::graph::enum_name(c.strategy) << " " << c.p;
    }
}

// The processor as the promotion was first written: a recursive promotion and whole copies of the
// saved state.
struct Literal {
    LGraphArena& store;
    LGraphId graph;
    // Candidates are the nodes with incoming edges, in front-to-back order, which is also the
    // order they are tried in. all_nodes has the same order and later decides the order inside the
    // rebuilt layers.
    std::vector<LNodeId> candidates, all_nodes;
    // Indexed by node id and by layer number, where 0 is the last layer. degrees holds three
    // entries per node: outgoing minus incoming, incoming, outgoing.
    std::vector<std::int32_t> node_layer, degrees, layer_width;
    std::vector<double> layer_width_pixel;
    // The maximum widths are measured once in init and then serve as fixed limits, so they are not
    // part of the saved state.
    std::int32_t max_width = 0, layer_count = 0, dummy_count = 0;
    double max_width_pixel = 0, node_spacing = 0, dummy_spacing = 0;
    // Selects the width test in promote_node. It can differ from the strategy given to passes,
    // because the improved strategies run in two phases with different modes.
    NodePromotionStrategy mode{};
    struct Saved {
        // Holds what a promotion can change. layer_count belongs here because a promotion may open
        // a new front layer, which a restore has to take away again together with its width
        // entries.
        std::vector<std::int32_t> node_layer, layer_width;
        std::vector<double> layer_width_pixel;
        std::int32_t dummy_count, layer_count;
    } saved{};

    Literal(LGraphArena& s, LGraphId g) : store(s), graph(g) {}

    void save() { saved = {node_layer, layer_width, layer_width_pixel, dummy_count, layer_count}; }
    void restore() {
        node_layer = saved.node_layer, layer_width = saved.layer_width, layer_width_pixel = saved.layer_width_pixel;
        dummy_count = saved.dummy_count, layer_count = saved.layer_count;
    }
    std::int32_t in(LNodeId n) const { return static_cast<std::int32_t>(store.node_incoming_edges(n).size()); }
    std::int32_t out(LNodeId n) const { return static_cast<std::int32_t>(store.node_outgoing_edges(n).size()); }
    // The height a node takes up in its layer, including one gap to a neighbour; the pixel widths
    // are sums of these.
    double extent(LNodeId n) const { return store.node(n).size.y + node_spacing; }

    void init() {
        node_spacing = store.graph(graph).properties.get(copt::SPACING_NODE_NODE);
        dummy_spacing = store.graph(graph).properties.get(lo::SPACING_EDGE_NODE_BETWEEN_LAYERS);
        const auto& layers = store.graph(graph).layers;
        const std::int32_t L = static_cast<std::int32_t>(layers.size());
        layer_count = L;
        layer_width.assign(static_cast<std::size_t>(L), 0);
        layer_width_pixel.assign(static_cast<std::size_t>(L), 0.0);
        std::int32_t id = 0;
        for (std::int32_t k = 0; k < L; ++k) {
            // Promotion raises a node's number by one towards the front. Numbering from the back
            // lets a new front layer be appended to the width lists without shifting the others.
            store.layer(layers[static_cast<std::size_t>(k)]).id = L - 1 - k;
            // Ids are consecutive from 0 over all layers, because they index node_layer and
            // degrees. Giving a node another id during the run would break these lookups.
            for (LNodeId n : store.layer(layers[static_cast<std::size_t>(k)]).nodes) store.node(n).id = id++;
        }
        node_layer.assign(static_cast<std::size_t>(id), 0);
        degrees.assign(3 * static_cast<std::size_t>(id), 0);
        // Counts the edges that are open at the current layer, walking from front to back.
        std::int32_t c = 0;
        for (LayerId layer : layers) {
            const std::int32_t k = store.layer(layer).id;
            std::int32_t I = 0, O = 0;
            double E = 0;
            for (LNodeId n : store.layer(layer).nodes) {
                const auto nid = static_cast<std::size_t>(store.node(n).id);
                node_layer[nid] = k;
                degrees[3 * nid] = out(n) - in(n), degrees[3 * nid + 1] = in(n), degrees[3 * nid + 2] = out(n);
                if (in(n) > 0) candidates.push_back(n);
                all_nodes.push_back(n);
                I += in(n), O += out(n), E += extent(n);
            }
            // Edges ending here are taken off before the width is read, and edges starting here
            // are added after it, so c then counts just the edges passing through, one dummy each.
            // In the fork, a opens 2 edges, b ends 1, and 1 dummy remains beside b.
            c -= I;
            layer_width[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(store.layer(layer).nodes.size()) + c;
            layer_width_pixel[static_cast<std::size_t>(k)] = E + c * dummy_spacing;
            max_width = std::max(max_width, layer_width[static_cast<std::size_t>(k)]);
            max_width_pixel = std::max(max_width_pixel, layer_width_pixel[static_cast<std::size_t>(k)]);
            dummy_count += c;
            c += O;
        }
    }
    // Raises n by one layer and pulls up the sources that would otherwise share its new layer.
    // Returns the change in the dummy count and whether the width limits held. It changes the
    // state directly, so the caller must save or restore afterwards.
    std::pair<std::int32_t, bool> promote_node(LNodeId n) {
        const auto nid = static_cast<std::size_t>(store.node(n).id);
        const std::int32_t l = node_layer[nid], i = degrees[3 * nid + 1], o = degrees[3 * nid + 2];
        const double e = extent(n);
        const auto lu = static_cast<std::size_t>(l);
        // The node leaves layer l, and each of its outgoing edges now passes through that layer
        // and needs a dummy there.
        layer_width[lu] += o - 1;
        layer_width_pixel[lu] += o * dummy_spacing - e;
        if (l + 1 < layer_count) {
            // The node enters the next layer, where its incoming edges no longer need dummies.
            layer_width[lu + 1] += 1 - i;
            layer_width_pixel[lu + 1] += e - i * dummy_spacing;
        } else {
            // A node in the front layer has no incoming edges, so the new layer starts with this
            // node alone and there are no dummies to take off.
            layer_count += 1;
            layer_width.push_back(1);
            layer_width_pixel.push_back(e);
        }
        // The widths are tested right after this node's own move, before its sources rise. A width
        // that is exceeded only in between therefore counts as a violation too.
        bool flag = true;
        if (mode == NodePromotionStrategy::NIKOLOV_PIXEL)
            flag = !(layer_width_pixel[lu + 1] > max_width_pixel || layer_width_pixel[lu] > max_width_pixel);
        if (mode == NodePromotionStrategy::NIKOLOV) flag = !(layer_width[lu + 1] > max_width || layer_width[lu] > max_width);
        std::int32_t total = 0;
        for (LEdgeId edge : store.node_incoming_edges(n)) {
            const LNodeId s = store.edge_source_node(edge);
            // Sources further to the front can stay. A source joined to n by several edges is
            // raised once, since after the first time its number is l + 2 and no longer matches.
            if (node_layer[static_cast<std::size_t>(store.node(s).id)] == l + 1) {
                const auto [d, f] = promote_node(s);
                total += d;
                // The recursive call has already run at this point, so its moves and its
                // difference count even when the flag was false before.
                flag = flag && f;
            }
        }
        node_layer[nid] = l + 1;
        // Each outgoing edge grows by one layer and each incoming edge shrinks by one. An edge
        // whose source rises as well cancels out, because the source's own result adds it back.
        return {total + o - i, flag};
    }
    void passes(NodePromotionStrategy s, std::int32_t bound) {
        // Has to come before the first attempt, since a refused promotion falls back on this
        // state. In a second phase it captures the result of the first.
        save();
        if (candidates.empty()) return;
        std::int32_t removed = 0, counter = 0;
        while (true) {
            int accepted = 0;
            for (LNodeId n : candidates) {
                const auto [d, flag] = promote_node(n);
                const bool width = mode == NodePromotionStrategy::NIKOLOV || mode == NodePromotionStrategy::NIKOLOV_PIXEL;
                // The difference must be strictly negative. The width flag matters in the two
                // width modes only; otherwise it is ignored.
                if (d < 0 && (!width || flag)) {
                    dummy_count += d;
                    removed -= d;
                    ++accepted;
                    // Saved after each success, so a later refusal undoes just the one attempt and
                    // not the promotions accepted before it.
                    save();
                } else {
                    restore();
                }
            }
            // Each accepted promotion removes at least one dummy, so a pass without success must
            // come eventually and the loop ends.
            if (accepted == 0) return;
            if (s == NodePromotionStrategy::DUMMYNODE_PERCENTAGE && !(removed < bound)) return;
            // The counter rises for this strategy alone, because the condition before it stops the
            // evaluation for the others.
            if (s == NodePromotionStrategy::NODECOUNT_PERCENTAGE && !(++counter < bound)) return;
        }
    }
    void run(NodePromotionStrategy s, std::int32_t p) {
        init();
        auto bound = [&](std::int32_t count) {
            // The division is done on doubles and rounded up, so a small positive share still
            // gives at least 1: 30 percent of 3 nodes is 0.9 and becomes 1.
            return static_cast<std::int32_t>(std::ceil(static_cast<double>(p * count) / 100.0));
        };
        switch (s) {
            case NodePromotionStrategy::NIKOLOV_IMPROVED:
            case NodePromotionStrategy::NIKOLOV_IMPROVED_PIXEL: {
                mode = NodePromotionStrategy::NO_BOUNDARY;
                // The first phase ignores the widths. It passes s, which is neither percentage
                // strategy, so it ends when a pass accepts nothing.
                passes(s, 0);
                const bool pixel = s == NodePromotionStrategy::NIKOLOV_IMPROVED_PIXEL;
                // Compares the widest layer after the first phase with the limit measured before
                // it.
                const bool wider = pixel ? *std::max_element(layer_width_pixel.begin(), layer_width_pixel.end()) > max_width_pixel
                                         : *std::max_element(layer_width.begin(), layer_width.end()) > max_width;
                if (wider) {
                    // The second phase goes on from the promoted state; it does not start over
                    // from the original layers.
                    mode = pixel ? NodePromotionStrategy::NIKOLOV_PIXEL : NodePromotionStrategy::NIKOLOV;
                    passes(s, 0);
                }
                break;
            }
            // The bound is computed from the dummy count of the initial layering, before passes
            // starts to lower it.
            case NodePromotionStrategy::DUMMYNODE_PERCENTAGE: mode = s, passes(s, bound(dummy_count)); break;
            case NodePromotionStrategy::NODECOUNT_PERCENTAGE:
                mode = s, passes(s, bound(static_cast<std::int32_t>(all_nodes.size())));
                break;
            default: mode = s, passes(s, 0); break;
        }
        std::vector<LayerId> fresh;
        // Creates one layer more than the count, so a node's index is layer_count minus its
        // number. With 3 layers a node numbered 2 goes to index 1, index 0 receives no node, and
        // the extra layer falls away with the other empty ones.
        for (std::int32_t j = 0; j <= layer_count; ++j) {
            fresh.push_back(store.create_layer(graph));
            store.layer(fresh.back()).id = layer_count - j;
        }
        // Nodes are inserted in their original front-to-back order, so risen nodes stand behind
        // those that came from layers further forward. The fork's second layer is b, then d.
        for (LNodeId n : all_nodes) {
            store.node_set_layer(n, fresh[static_cast<std::size_t>(layer_count - node_layer[static_cast<std::size_t>(store.node(n).id)])]);
        }
        std::erase_if(fresh, [&](LayerId l) { return store.layer(l).nodes.empty(); });
        store.graph(graph).layers = fresh;
    }
};

// A random layered DAG: edges run from a layer to a later one; some edges pass a LABEL dummy in a
// layer between their ends; nodes get heights and (some) model orders.
void random_layered_dag(LGraphBuilder& b, std::uint64_t seed, bool labels) {
    // The seed alone decides the graph, so two builders filled with equal arguments hold the same
    // nodes under the same ids and their results can be compared directly.
    SplitMix random{seed};
    const std::uint32_t layer_count = 1 + random.below(7);
    std::vector<LayerId> layers;
    std::vector<std::vector<LNodeId>> nodes;
    std::int32_t order = 0;
    for (std::uint32_t l = 0; l < layer_count; ++l) {
        layers.push_back(b.layer());
        nodes.emplace_back();
        // A count of 0 is possible, so empty layers occur and both implementations have to cope
        // with them.
        const std::uint32_t count = random.below(5);
        for (std::uint32_t k = 0; k < count; ++k) {
            const LNodeId n = b.node_in(layers.back(), {10, static_cast<double>(10 * random.below(4))});
            // The order grows along with creation but scatters by 0 to 11, which yields nodes out
            // of order and duplicates. About one node in six gets none.
            if (random.below(6) != 0) b.store.node(n).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(random.below(12)) + order);
            ++order;
            nodes.back().push_back(n);
        }
    }
    const std::uint32_t edges = random.below(3 * layer_count + 3);
    for (std::uint32_t k = 0; k < edges; ++k) {
        const std::uint32_t from = random.below(layer_count), to = random.below(layer_count);
        // Pairs that do not run forward are dropped, which keeps the graph acyclic. The number of
        // edges drawn is therefore an upper limit.
        if (from >= to || nodes[from].empty() || nodes[to].empty()) continue;
        const LNodeId s = nodes[from][random.below(static_cast<std::uint32_t>(nodes[from].size()))];
        const LNodeId t = nodes[to][random.below(static_cast<std::uint32_t>(nodes[to].size()))];
        if (labels && to - from >= 2 && random.below(2) == 0) {
            // The label lands strictly between the ends: from 1 to 4 it may take layer 2 or 3. It
            // is not added to nodes, so it keeps exactly one incoming and one outgoing edge.
            const LNodeId label = b.node_in(layers[from + 1 + random.below(to - from - 1)], {}, NodeType::LABEL);
            b.connect(s, label);
            b.connect(label, t);
        } else {
            b.connect(s, t);
        }
    }
}

TEST(NodePromotion, TheJournalEndsAsWholeCopiesEnd) {
    const NodePromotionStrategy strategies[] = {
        NodePromotionStrategy::NIKOLOV,          NodePromotionStrategy::NIKOLOV_PIXEL,
        NodePromotionStrategy::NIKOLOV_IMPROVED, NodePromotionStrategy::NIKOLOV_IMPROVED_PIXEL,
        NodePromotionStrategy::DUMMYNODE_PERCENTAGE, NodePromotionStrategy::NODECOUNT_PERCENTAGE,
        NodePromotionStrategy::NO_BOUNDARY};
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        for (NodePromotionStrategy s : strategies) {
            for (std::int32_t p : {0, 30, 100}) {
                // Both runs change their graph, so each needs its own copy.
                LGraphBuilder mended, literal;
                random_layered_dag(mended, seed, true);
                random_layered_dag(literal, seed, true);
                promote(mended, s, p);
                Literal{literal.store, literal.graph}.run(s, p);
                // Compares the order within the layers as well as the membership.
                ASSERT_EQ(layers_of(mended), layers_of(literal)) << "seed " << seed << " " << morvik::graph::enum_name(s) << " " << p;
            }
        }
    }
}

// ---- model order ----

void model_order(LGraphBuilder& b, LNodeId n, std::int32_t order) { b.store.node(n).properties.set(ip::MODEL_ORDER, order); }

TEST(ModelOrderPromotion, PQRBothWays) {
    for (bool left_to_right : {true, false}) {
        LGraphBuilder b;
        const auto l = b.layers({2, 1});
        const LNodeId p = l[0][0], r = l[0][1], q = l[1][0];
        model_order(b, p, 0);
        model_order(b, q, 1);
        model_order(b, r, 2);
        b.connect(p, q);
        np::run_model_order(b.store, b.graph, left_to_right);
        // Left to right, r has order 2 and moves back beside q with order 1. Right to left, q
        // moves forward behind r, which has the higher order, and pushes its source p into a new
        // front layer.
        EXPECT_EQ(layers_of(b), left_to_right ? (Layers{{p}, {q, r}}) : (Layers{{p}, {r, q}}));
    }
}

TEST(ModelOrderPromotion, OneLayerIsOnlySorted) {
    for (bool left_to_right : {true, false}) {
        LGraphBuilder b;
        const auto l = b.layers({3});
        model_order(b, l[0][0], 5);
        model_order(b, l[0][1], 3);
        model_order(b, l[0][2], 9);
        const np::RunStats stats = np::run_model_order(b.store, b.graph, left_to_right);
        EXPECT_EQ(stats.accepted, 0);
        // The first sort runs opposite to the later reading direction: descending for left to
        // right, ascending for right to left, so the node that may move first is visited first.
        EXPECT_EQ(layers_of(b), left_to_right ? (Layers{{l[0][2], l[0][0], l[0][1]}}) : (Layers{{l[0][1], l[0][0], l[0][2]}}));
    }
}

// Children [b, a] with the edge a -> b: a shifts into b's layer and drags b on, in every sweep.
TEST(ModelOrderPromotion, TheRunawayPairStopsAfterOneSweep) {
    LGraphBuilder b;
    const auto l = b.layers({1, 1});
    const LNodeId a = l[0][0], bb = l[1][0];
    model_order(b, bb, 0);
    model_order(b, a, 1);
    b.connect(a, bb);
    const np::RunStats stats = np::run_model_order(b.store, b.graph, true);
    // The sweep leaves a at 1 and b at 2 with nothing at 0. Dropping the empty layer gives the
    // same lists as before, so further sweeps would change numbers only.
    EXPECT_EQ(layers_of(b), (Layers{{a}, {bb}}));
    EXPECT_EQ(stats.passes, 1);
    EXPECT_EQ(stats.end, np::SweepEnd::DRIFT);
}

// n (order 5) in the first layer, a target layer holding one dummy, n's edge to p two layers on.
// A LABEL dummy on another edge keeps n home while its NORMAL partner is near; any other dummy lets it go.
TEST(ModelOrderPromotion, LabelDummiesAndTheDistanceRule) {
    struct Case {
        NodeType dummy_type;
        bool on_ns_edge;    // the label sits on n's own edge, n -> label -> q
        int q_distance;     // layers from n to q
        bool n_moves;
    };
    // With the label on its own edge, n may move once q is at least 3 layers away: n goes to 1,
    // the label to 2, and q stays at 3. At distance 2, q would have to move too.
    for (const Case c : {Case{NodeType::LABEL, false, 0, false}, Case{NodeType::LONG_EDGE, false, 0, true},
                         Case{NodeType::LABEL, true, 2, false}, Case{NodeType::LABEL, true, 3, true}}) {
        LGraphBuilder b;
        std::vector<LayerId> layers;
        for (int i = 0; i < 4; ++i) layers.push_back(b.layer());
        const LNodeId n = b.node_in(layers[0]);
        model_order(b, n, 5);
        const LNodeId dummy = b.node_in(layers[1], {}, c.dummy_type);
        if (c.on_ns_edge) {
            const LNodeId q = b.node_in(layers[static_cast<std::size_t>(c.q_distance)]);
            model_order(b, q, 9);
            b.connect(n, dummy);
            b.connect(dummy, q);
        } else {
            // Here x owns the dummy's edge. n's own partner p is 2 layers away, which is near
            // enough for a label in the target layer to hold n back.
            const LNodeId x = b.node_in(layers[0]), y = b.node_in(layers[2]), p = b.node_in(layers[2]);
            model_order(b, x, 1);
            model_order(b, y, 8);
            model_order(b, p, 9);
            b.connect(n, p);
            b.connect(x, dummy);
            b.connect(dummy, y);
        }
        np::run_model_order(b.store, b.graph, true);
        // Reads the layer's id and not its index: when n is alone in the first layer and leaves
        // it, that layer disappears and n's layer becomes the front one, yet its id is not 0.
        EXPECT_EQ(b.store.layer(*b.store.node(n).layer).id != 0, c.n_moves)
            << static_cast<int>(c.dummy_type) << " " << c.on_ns_edge << " " << c.q_distance;
    }
}

TEST(ModelOrderPromotion, ALabelDummyWhoseEdgeLostAnEndCountsAsALabelOnAnotherEdge) {
    // A label dummy on the edge of a node that the layer constraints took out for the time being has
    // no edge on that side; it does not measure n's edge, so it keeps the target layer open.
    LGraphBuilder b;
    const auto l = b.layers({1, 0});
    const LNodeId n = l[0][0];
    model_order(b, n, 1);
    const LNodeId label = b.node_in(b.store.graph(b.graph).layers[1], {}, NodeType::LABEL);
    np::run_model_order(b.store, b.graph, true);
    // n is appended behind the label, because a moved node goes to the end of its new layer's
    // list.
    EXPECT_EQ(layers_of(b), (Layers{{label, n}}));
}

// The model-order promotion as first written, with plain lists and scans, ending by the same rules.
struct LiteralModelOrder {
    LGraphArena& store;
    bool ltr;
    // Layer numbers in the order of their first use. Numbers stay listed after their layer
    // empties, and moving right to left can add negative ones.
    std::vector<std::int32_t> numbers;
    std::map<std::int32_t, std::vector<LNodeId>> by_layer;
    std::map<std::uint32_t, std::int32_t> of_node;
    std::optional<std::int32_t> mo(LNodeId n) const {
        if (!store.node(n).properties.has(ip::MODEL_ORDER)) return std::nullopt;
        // A property that is present without a value counts as order 0, whereas an absent property
        // means the node has no order.
        return store.node(n).properties.try_get(ip::MODEL_ORDER).value_or(0);
    }
    std::int32_t layer(LNodeId n) const { return of_node.at(n.value); }
    // Keeps by_layer and of_node in step: the node is taken out of its old list, if it had one,
    // and appended to the new one. A number is recorded on first use.
    void put(std::int32_t l, LNodeId n) {
        if (of_node.contains(n.value)) {
            auto& list = by_layer[layer(n)];
            list.erase(std::find(list.begin(), list.end(), n));
        }
        if (!by_layer.contains(l)) numbers.push_back(l), by_layer[l];
        by_layer[l].push_back(n);
        of_node[n.value] = l;
    }
    // Moves n by one layer in the sweep's direction and returns the neighbours ahead that now
    // share its layer. They are listed once each and are not moved here; the caller has to do that
    // to keep the edges running forward.
    std::vector<LNodeId> promote(LNodeId n) {
        const std::int32_t t = layer(n) + (ltr ? 1 : -1);
        put(t, n);
        std::vector<LNodeId> r;
        for (LEdgeId e : ltr ? store.node_outgoing_edges(n) : store.node_incoming_edges(n)) {
            const LNodeId o = ltr ? store.edge_target_node(e) : store.edge_source_node(e);
            if (o != n && layer(o) == t && std::find(r.begin(), r.end(), o) == r.end()) r.push_back(o);
        }
        return r;
    }
    bool decide(LNodeId n, std::int32_t L) {
        const auto m = mo(n);
        // Nodes without an order, such as dummies, do not start a move. They change layer only
        // when a neighbour drags them.
        if (!m) return false;
        // The outermost layer has nothing beyond it, so a node there cannot choose to move; being
        // dragged is the only way a new layer opens.
        if (std::none_of(numbers.begin(), numbers.end(), [&](std::int32_t k) { return ltr ? k > L : k < L; })) return false;
        for (LNodeId o : by_layer[L]) {
            // Only the node with the extreme order in its layer may leave: the highest for left to
            // right, the lowest for right to left.
            if (mo(o) && (ltr ? *mo(o) > *m : *mo(o) < *m)) return false;
        }
        const std::int32_t T = ltr ? L + 1 : L - 1;
        if (!by_layer.contains(T) || by_layer[T].empty()) return true;
        // ooo: a node in the target layer is out of order with n, which is a reason to move. open:
        // nothing found there closes the layer. seen: a label was examined while the layer was
        // still open.
        bool ooo = false, open = true, seen = false;
        for (LNodeId t : by_layer[T]) {
            if (mo(t)) {
                if (ltr ? *mo(t) < *m : *mo(t) > *m) ooo = true;
                open = false;
            } else if (!ooo && open && store.node(t).node_type == NodeType::LABEL) {
                seen = true;
                const auto ins = store.node_incoming_edges(t), outs = store.node_outgoing_edges(t);
                // A label without an edge on one side cannot be measured, so it leaves open as it
                // was.
                if (ins.empty() || outs.empty()) continue;
                const LEdgeId in = ins.front(), out = outs.front();
                // Only a label on n's own edge can close the layer by distance; at 3 or more
                // layers both n and the label can shift without touching the far end.
                if (ltr && store.edge_source_node(in) == n) open = layer(store.edge_target_node(out)) - layer(n) >= 3;
                if (!ltr && store.edge_target_node(out) == n) open = layer(n) - layer(store.edge_source_node(in)) >= 3;
            }
        }
        if (seen && open) {
            const auto edges = ltr ? store.node_outgoing_edges(n) : store.node_incoming_edges(n);
            if (!edges.empty()) {
                const LNodeId p = ltr ? store.edge_target_node(edges[0]) : store.edge_source_node(edges[0]);
                const std::int32_t d = ltr ? layer(p) - layer(n) : layer(n) - layer(p);
                // Holds n back when its first neighbour is a NORMAL node less than 3 layers away,
                // even if ooo is set. A neighbour that is a dummy does not trigger this.
                if (d < 3 && store.node(p).node_type == NodeType::NORMAL) return false;
            }
        }
        return ooo || open;
    }
    void run(LGraphId g) {
        // A copy, because the graph's own list is cleared and refilled at the end.
        const auto layers = store.graph(g).layers;
        std::size_t node_count = 0;
        for (std::size_t k = 0; k < layers.size(); ++k) {
            auto sorted = store.layer(layers[k]).nodes;
            node_count += sorted.size();
            // Plain insertion: each node moves left past every node it comes before.
            auto before = [&](LNodeId a, LNodeId b) {
                const auto ma = store.node(a).properties.try_get(ip::MODEL_ORDER), mb = store.node(b).properties.try_get(ip::MODEL_ORDER);
                return ma && mb && (ltr ? *ma > *mb : *ma < *mb);
            };
            // Insertion by neighbour swaps is used because nodes without an order compare as
            // neither before nor after. Such a node acts as a barrier that others do not pass,
            // which a general sort would not respect.
            for (std::size_t i = 1; i < sorted.size(); ++i) {
                for (std::size_t j = i; j > 0 && before(sorted[j], sorted[j - 1]); --j) std::swap(sorted[j], sorted[j - 1]);
            }
            // Layers without nodes get no number here, so an empty layer at the edge does not
            // count as a place to move to.
            for (LNodeId n : sorted) put(static_cast<std::int32_t>(k), n);
        }
        const std::size_t backstop = 2 * (node_count + layers.size());
        for (std::size_t sweeps = 1;; ++sweeps) {
            // A whole copy of the layers before the sweep, needed for the drift comparison below.
            const auto before = by_layer;
            const std::size_t count_before = numbers.size();
            bool shifted = false;
            auto visit = [&](std::int32_t L) {
                if (!by_layer.contains(L)) return;
                for (std::size_t i = 0; i < by_layer[L].size();) {
                    // After a move the list closes up and the next node slides to index i, so i
                    // advances only when a node stays.
                    const LNodeId n = by_layer[L][i];
                    if (!decide(n, L)) {
                        ++i;
                        continue;
                    }
                    shifted = true;
                    std::deque<LNodeId> queue;
                    for (LNodeId x : promote(n)) queue.push_back(x);
                    while (!queue.empty()) {
                        const LNodeId x = queue.front();
                        queue.pop_front();
                        for (LNodeId y : promote(x)) {
                            // Duplicates are avoided among waiting nodes only. A node that was
                            // already handled may be queued again and move another layer when a
                            // later shift catches up with it.
                            if (std::find(queue.begin(), queue.end(), y) == queue.end()) queue.push_back(y);
                        }
                    }
                }
            };
            if (ltr) {
                // Starts at the second outermost layer. The signed arithmetic matters: with one
                // layer the start is -1 and with none it is -2, so the loop does not run.
                for (std::int32_t L = static_cast<std::int32_t>(numbers.size()) - 2; L >= 0; --L) visit(L);
            } else {
                // The size is read again on each round, so a layer added during the sweep raises
                // the upper limit; visit ignores numbers that have no list.
                for (std::int32_t L = 1; L < static_cast<std::int32_t>(numbers.size()); ++L) visit(L);
            }
            // A sweep without a move ends the loop in both directions. Only left to right goes on
            // to the drift test and the sweep limit.
            if (!shifted || !ltr) {
                if (!shifted) break;
                continue;
            }
            // Drift means that exactly one number was added and each filled layer equals the one a
            // step earlier before the sweep. For the runaway pair, 0:[a], 1:[b] becomes 1:[a],
            // 2:[b].
            bool drift = numbers.size() == count_before + 1;
            for (const auto& [k, list] : by_layer) {
                if (!list.empty() && (!before.contains(k - 1) || before.at(k - 1) != list)) drift = false;
            }
            if (drift || sweeps >= backstop) break;
        }
        store.graph(g).layers.clear();
        auto sorted = numbers;
        // Numbers were recorded by first use, so without sorting a front layer opened as -1 would
        // end up behind the others.
        std::sort(sorted.begin(), sorted.end());
        for (std::int32_t k : sorted) {
            if (by_layer[k].empty()) continue;
            const LayerId l = store.create_layer(g);
            for (LNodeId n : by_layer[k]) store.node_set_layer(n, l);
            store.graph(g).layers.push_back(l);
        }
    }
};

TEST(ModelOrderPromotion, RandomGraphsEndAsTheLiteralSweepsEndWithEdgesForward) {
    // Indexed by SweepEnd, to show afterwards which endings the random graphs reached.
    int ended[3] = {0, 0, 0};
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        for (bool left_to_right : {true, false}) {
            LGraphBuilder mended, literal;
            random_layered_dag(mended, seed, true);
            random_layered_dag(literal, seed, true);
            const np::RunStats stats = np::run_model_order(mended.store, mended.graph, left_to_right);
            ended[static_cast<int>(stats.end)] += 1;
            LiteralModelOrder{literal.store, left_to_right, {}, {}, {}}.run(literal.graph);
            ASSERT_EQ(layers_of(mended), layers_of(literal)) << "seed " << seed << " " << left_to_right;
            std::map<std::uint32_t, std::size_t> index;
            const auto layers = layers_of(mended);
            for (std::size_t k = 0; k < layers.size(); ++k) {
                for (LNodeId n : layers[k]) index[n.value] = k;
            }
            for (std::size_t e = 0; e < mended.store.edges.size(); ++e) {
                const LEdgeId id{static_cast<std::uint32_t>(e)};
                // The strict comparison also rules out edges inside a layer, so it would notice a
                // neighbour that was not dragged along.
                EXPECT_LT(index.at(mended.store.edge_source_node(id).value), index.at(mended.store.edge_target_node(id).value));
            }
        }
    }
    // Ensures that at least one random graph ends by drift; otherwise the comparison would say
    // nothing about that rule.
    EXPECT_GT(ended[static_cast<int>(np::SweepEnd::DRIFT)], 0);
}

}  // namespace
