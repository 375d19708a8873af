// Multi-edge wrapping, second step (after crossing minimisation): fold the chunk of layers after
// each cut below the first row. The layer of end breaking points goes to a new layer 0, the layers
// after it to 1, 2, ...; every cut edge is turned round between its two breaking points and routed
// back from the end of one row to the start of the next through wrap dummies. Then the breaking
// points of an edge that crossed several cuts are merged, and breaking points are pulled along
// their long edges so that wrapped edges do not run further than they need to.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/breaking_point_processor.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "alg_layered/processors/wrapping_support.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::breaking_point_processor {

namespace ip = internal_properties;
namespace ws = wrapping_support;
using ip::BPInfoId;

namespace {

// The reference points into the vector, so it must not be used after a record is appended;
// merge_chain copies the records for that reason.
const BPInfo& record(const std::vector<BPInfo>& infos, BPInfoId id) {
    if (id.value >= infos.size()) fail("breaking-point record " + ip::debug_text(id) + " is not in the store");
    return infos[id.value];
}

// The record a node names, when it names one by a BPInfoId.
std::optional<BPInfoId> record_of(const LGraphArena& store, const std::vector<BPInfo>& infos, LNodeId node) {
    const std::optional<BPInfoId> id = store.node(node).properties.try_get(ip::BREAKING_POINT_INFO);
    // Only the range check matters here: it lets the callers index the records directly with the
    // returned id.
    if (id) (void)record(infos, *id);
    return id;
}

// Unwraps a record field that stays empty until wrap has routed the edge, and fails with the
// field's name and the record when it is still empty.
template <class T>
T required(const std::optional<T>& value, const char* what, BPInfoId id) {
    if (!value) fail(std::string("breaking-point record ") + ip::debug_text(id) + " has no " + what);
    return *value;
}

// The other end of an edge at the node; none when that end has no port or the port no node.
std::optional<LNodeId> other_end(const LGraphArena& store, LEdgeId edge, LNodeId node) {
    const graph::LEdge& e = store.edge(edge);
    // The source is tried first and the target is the fallback, so for a self loop the answer is
    // the node itself; adjacent skips self loops before asking.
    if (e.source) {
        const std::optional<LNodeId> source = store.port(*e.source).node;
        if (source && *source != node) return source;
    }
    if (!e.target) return std::nullopt;
    return store.port(*e.target).node;
}

bool self_loop(const LGraphArena& store, LEdgeId edge) {
    const graph::LEdge& e = store.edge(edge);
    if (!e.source || !e.target) return false;
    const std::optional<LNodeId> source = store.port(*e.source).node;
    const std::optional<LNodeId> target = store.port(*e.target).node;
    return source && target && *source == *target;
}

std::optional<LayerId> layer_of(const LGraphArena& store, std::optional<LNodeId> node) {
    return node ? store.node(*node).layer : std::nullopt;
}

// The list is returned by reference, so it follows later changes to the layer; a caller that moves
// nodes while walking needs a copy.
const std::vector<LNodeId>& nodes_of_layer_of(const LGraphArena& store, LNodeId node) {
    const std::optional<LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " lies in no layer");
    return store.layer(*layer).nodes;
}

// A position equal to the size is allowed, because it is used for inserting: in a layer of 3
// nodes, 3 means behind the last one.
std::size_t checked_position(std::int32_t id, std::size_t size, LNodeId node) {
    if (id < 0 || static_cast<std::size_t>(id) > size) {
        fail("position " + std::to_string(id) + " of " + debug_text(node) + " lies outside its layer");
    }
    return static_cast<std::size_t>(id);
}

// Whether the nodes between `one` and `two` in one's layer let the pair move on: breaking points, or
// long-edge dummies with an edge that stays in their layer.
bool adjacent(const LGraphArena& store, LNodeId one, LNodeId two, bool forwards) {
    const std::vector<LNodeId>& nodes = nodes_of_layer_of(store, one);
    // Going forwards the wrap dummy's side is expected above the breaking point's side, going
    // backwards below it; the swap lets one loop serve both. With `two` at position 2 and `one` at
    // 5, going forwards, the nodes at 3 and 4 are examined. Neighbours leave an empty range and
    // pass at once.
    const LNodeId a = forwards ? two : one;
    const LNodeId b = forwards ? one : two;
    const std::int64_t from = std::int64_t{store.node(a).id} + 1;
    const std::int64_t to = std::int64_t{store.node(b).id} - 1;
    if (from > to) return true;
    if (from < 0 || to >= static_cast<std::int64_t>(nodes.size())) {
        fail("positions between " + debug_text(a) + " and " + debug_text(b) + " lie outside their layer");
    }
    for (std::int64_t k = from; k <= to; ++k) {
        const LNodeId node = nodes[static_cast<std::size_t>(k)];
        const graph::LNode& n = store.node(node);
        if (n.node_type == NodeType::BREAKING_POINT) continue;
        if (n.node_type != NodeType::LONG_EDGE) return false;
        bool in_layer_edge = false;
        for (LEdgeId edge : store.node_connected_edges(node)) {
            if (self_loop(store, edge)) continue;
            // A long-edge dummy with a neighbour in its own layer belongs to an edge that turns
            // within the layer. One whose edges all lead to other layers would be passed by the
            // moving pair, so it stops the move.
            if (layer_of(store, other_end(store, edge, node)) == n.layer) {
                in_layer_edge = true;
                break;
            }
        }
        if (!in_layer_edge) return false;
    }
    return true;
}

// Moves every node of one layer to the end of another; the source layer ends empty.
void move_all(LGraphArena& store, LayerId from, LayerId to, const std::vector<LNodeId>& nodes) {
    // Without this return the nodes would be appended to their own layer and then cleared with it.
    // The caller passes a copy of the node list, since the source list is emptied at the end.
    if (from == to) return;
    std::vector<LNodeId>& target = store.layer(to).nodes;
    for (LNodeId node : nodes) {
        store.node(node).layer = to;
        target.push_back(node);
    }
    store.layer(from).nodes.clear();
}

// Turns round the edges into the end breaking points just moved to layer 0 and routes them back to
// their start breaking points through wrap dummies.
void wrap(LGraphArena& store, LGraphId graph, std::vector<BPInfo>& infos, const std::vector<LNodeId>& moved) {
    const std::size_t c = moved.size();
    for (std::size_t k = c; k-- > 0;) {
        const LNodeId node = moved[k];
        for (LEdgeId edge : store.node_incoming_edges(node)) {
            // The reversed edge leaves the end breaking point. Splitting it leaves the edge itself
            // as the piece into the first wrap dummy, while the last of the new pieces comes from
            // the dummy before the start breaking point; the four in-layer fields are read off
            // these two ends.
            lgraph_util::edge_reverse(store, edge, true);
            store.graph(graph).properties.set(ip::CYCLIC, true);
            const std::vector<LEdgeId> pieces = ws::insert_dummies(store, graph, edge, c);
            if (pieces.empty()) fail("wrapped edge " + debug_text(edge) + " got no wrap dummies");
            const std::optional<BPInfoId> id = record_of(store, infos, node);
            if (!id) fail("end breaking point " + debug_text(node) + " without a record");
            BPInfo& r = infos[id->value];
            r.start_in_layer_dummy = store.edge_source_node(pieces.back());
            r.start_in_layer_edge = pieces.back();
            r.end_in_layer_dummy = store.edge_target_node(edge);
            r.end_in_layer_edge = edge;
        }
    }
}

void fold(LGraphArena& store, LGraphId graph, std::vector<BPInfo>& infos) {
    {
        // The empty layer in front gives the end breaking points a place to go and shifts the old
        // layers up by one, so the walk below starts at 1.
        const LayerId first = store.create_layer(graph);
        std::vector<LayerId>& layers = store.graph(graph).layers;
        layers.insert(layers.begin(), first);
    }
    ws::number_layers(store, graph);
    const std::vector<LayerId> layers = store.graph(graph).layers;
    // `p` is the layer read and `q` the layer its nodes go to; they stay equal until the first
    // cut, where moving is a no-op. With layers 1 and 2 before the cut, breaking points in 3 and
    // 4, and layers 5 and 6 after it, 4 goes to 0, 5 to 1 and 6 to 2.
    std::size_t p = 1;
    std::int64_t q = 1;
    bool wrapping = false;
    while (p < layers.size()) {
        if (q < 0 || static_cast<std::size_t>(q) >= layers.size()) fail("wrap target outside the layer list");
        // The copy holds just the nodes of this step. After a fold the target layer also holds
        // nodes of earlier rows, so neither the wrapping nor the test for breaking points could
        // use its list.
        const std::vector<LNodeId> copy = store.layer(layers[p]).nodes;
        move_all(store, layers[p], layers[static_cast<std::size_t>(q)], copy);
        // This case comes first because a layer of end breaking points would also pass the test
        // below and be taken for another cut.
        if (wrapping) {
            wrap(store, graph, infos, copy);
            wrapping = false;
        } else if (!copy.empty() && store.node(copy.front()).node_type == NodeType::BREAKING_POINT) {
            // The next layer, of end breaking points, goes to layer 0 and the ones after it behind.
            q = -1;
            wrapping = true;
        }
        ++p;
        ++q;
    }
    // Drops the layers emptied by the fold, and also the new layer 0 when there was no cut to fill
    // it.
    std::erase_if(store.graph(graph).layers, [&](LayerId layer) { return store.layer(layer).nodes.empty(); });
}

// Joins the chain of records that starts at `first` into one record per step.
void merge_chain(LGraphArena& store, std::vector<BPInfo>& infos, BPInfoId first) {
    // `c` is the record merged so far and `x` the next one to take in. With records 0, 1 and 2
    // chained, 0 and 1 give record 3, then 3 and 2 give record 4, which has the start of 0 and the
    // end of 2.
    BPInfoId c = first;
    std::optional<BPInfoId> x = record(infos, c).next;
    // Taken before the vector grows: a chain without a cycle needs fewer steps than there were
    // records at the start.
    const std::size_t limit = infos.size();
    for (std::size_t steps = 0; x; ++steps) {
        if (steps >= limit) fail("breaking-point records chained in a cycle");
        // Copies, because the push_back below may move the vector's storage.
        const BPInfo cr = record(infos, c);
        const BPInfo xr = record(infos, *x);
        const LNodeId x_start_dummy = required(xr.start_in_layer_dummy, "start in-layer dummy", *x);
        const LNodeId x_end_dummy = required(xr.end_in_layer_dummy, "end in-layer dummy", *x);
        const LEdgeId x_end_edge = required(xr.end_in_layer_edge, "end in-layer edge", *x);
        const LEdgeId c_end_edge = required(cr.end_in_layer_edge, "end in-layer edge", c);

        // Forced, so nodes lying between the pair do not stop it: the long-edge dummies leading to
        // the later start breaking point are removed all the way back, as far as both chains
        // reach.
        drop_dummies(store, xr.start, x_start_dummy, false, true);
        // The four nodes are about to leave their layers. The positions behind them are lowered
        // while they are still listed, because the helper finds its place in the list through the
        // node's own position.
        update_indexes_after(store, cr.end);
        update_indexes_after(store, xr.start);
        update_indexes_after(store, x_start_dummy);
        update_indexes_after(store, x_end_dummy);
        const std::optional<LPortId> target = store.edge(c_end_edge).target;
        if (!target) fail("end in-layer edge " + debug_text(c_end_edge) + " has no target port");
        // The later end breaking point now leads straight into the earlier record's wrap dummies,
        // so one way back serves the whole chain. The earlier edge gives up its target, which
        // would otherwise have two edges coming in.
        store.edge_set_target(x_end_edge, *target);
        store.edge_set_target(c_end_edge, std::nullopt);
        for (LNodeId node : {cr.end, xr.start, x_start_dummy, x_end_dummy}) store.node_set_layer(node, std::nullopt);

        const BPInfoId m{infos.size()};
        infos.push_back({.start = cr.start,
                         .end = xr.end,
                         .node_start_edge = cr.node_start_edge,
                         .start_end_edge = xr.start_end_edge,
                         .original_edge = xr.original_edge,
                         .start_in_layer_dummy = cr.start_in_layer_dummy,
                         .start_in_layer_edge = cr.start_in_layer_edge,
                         .end_in_layer_dummy = cr.end_in_layer_dummy,
                         .end_in_layer_edge = xr.end_in_layer_edge,
                         .prev = cr.prev,
                         .next = xr.next});
        // Only the two surviving breaking points are pointed at the merged record. The old records
        // stay in the vector, so existing ids keep their meaning.
        store.node(cr.start).properties.set(ip::BREAKING_POINT_INFO, m);
        store.node(xr.end).properties.set(ip::BREAKING_POINT_INFO, m);
        c = m;
        x = xr.next;
    }
}

void merge_chained_records(LGraphArena& store, LGraphId graph, std::vector<BPInfo>& infos) {
    const std::vector<LayerId> layers = store.graph(graph).layers;
    for (LayerId layer : layers) {
        // Walks a copy, since merging takes nodes out of layers, possibly out of this one.
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            const std::optional<BPInfoId> id = record_of(store, infos, node);
            if (!id) continue;
            const BPInfo& r = infos[id->value];
            // Starts only at the head of a chain, from its start breaking point, so each chain is
            // merged once; later members have a `prev` and are skipped. `r` must not be used after
            // the merge, which appends to the vector.
            if (r.start != node || r.prev || !r.next) continue;
            merge_chain(store, infos, *id);
        }
    }
}

}  // namespace

// Follows the first edge in the given direction that leads to a long-edge dummy in another layer.
// Dummies in the node's own layer are passed over, which keeps the walk off the in-layer wrap
// edges.
std::optional<LNodeId> next_long_edge_dummy(const LGraphArena& store, LNodeId node, bool forwards) {
    const std::optional<LayerId> own = store.node(node).layer;
    for (LEdgeId edge : forwards ? store.node_outgoing_edges(node) : store.node_incoming_edges(node)) {
        LNodeId other = store.edge_source_node(edge);
        if (other == node) other = store.edge_target_node(edge);
        const graph::LNode& o = store.node(other);
        if (o.node_type == NodeType::LONG_EDGE && o.layer != own) return other;
    }
    return std::nullopt;
}

// Closes the gap in the stored positions that the node will leave, without touching the list
// itself. In a layer numbered 0 to 3, calling it for the node at 1 turns 2 and 3 into 1 and 2. It
// relies on the node's id being its index, so it has to run before the node is taken out.
void update_indexes_after(LGraphArena& store, LNodeId node) {
    const std::optional<LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " lies in no layer");
    const std::int64_t from = std::int64_t{store.node(node).id} + 1;
    if (from < 0) fail("position " + std::to_string(from - 1) + " of " + debug_text(node) + " lies outside its layer");
    const std::vector<LNodeId>& nodes = store.layer(*layer).nodes;
    for (auto k = static_cast<std::size_t>(from); k < nodes.size(); ++k) {
        graph::LNode& n = store.node(nodes[k]);
        n.id = core::javacompat::wrap_sub(n.id, 1);
    }
}

// Walks two long edges in step, `one` on the breaking point's and `two` on the dummy's. Each round
// puts the breaking point and its wrap dummy in the places of those two nodes, one layer further
// on, which shortens both edges by a dummy. The result tells whether at least one round was done.
bool drop_dummies(LGraphArena& store, LNodeId breaking_point, LNodeId dummy, bool forwards, bool force) {
    std::optional<LNodeId> one = next_long_edge_dummy(store, breaking_point, forwards);
    std::optional<LNodeId> two = next_long_edge_dummy(store, dummy, forwards);
    if (!one || !two) return false;
    bool did = false;
    while (true) {
        if (!force && !adjacent(store, *one, *two, forwards)) return did;
        // Looked up before the joins, while the edges still run through `one` and `two`.
        const std::optional<LNodeId> next_one = next_long_edge_dummy(store, *one, forwards);
        const std::optional<LNodeId> next_two = next_long_edge_dummy(store, *two, forwards);
        // Both moved nodes still lie in their old layer here, so the positions behind them can be
        // lowered before they leave it.
        update_indexes_after(store, dummy);
        update_indexes_after(store, breaking_point);
        const std::optional<LayerId> layer = store.node(*one).layer;
        if (!layer) fail(debug_text(*one) + " lies in no layer");
        long_edge_joiner::join_at(store, *one, false);
        long_edge_joiner::join_at(store, *two, false);
        const std::int32_t i1 = store.node(*one).id;
        const std::int32_t i2 = store.node(*two).id;
        // Inserting takes each node out of its former layer first.
        const auto insert = [&](LNodeId node, std::int32_t position, std::int32_t id) {
            store.node_set_layer(node, std::nullopt);
            const std::size_t size = store.layer(*layer).nodes.size();
            store.node_set_layer_at(node, *layer, checked_position(position, size, node));
            store.node(node).id = id;
        };
        // The upper node goes in first and pushes the lower part down by one, hence the 1 added
        // for the second. With `two` at 1 and `one` at 3, the dummy enters at 1 and the breaking
        // point at 4; once `one` and `two` are gone they stand at 1 and 3, the ids they were
        // given.
        if (forwards) {
            insert(dummy, i2, i2);
            insert(breaking_point, core::javacompat::wrap_add(i1, 1), i1);
        } else {
            insert(breaking_point, i1, i1);
            insert(dummy, core::javacompat::wrap_add(i2, 1), i2);
        }
        store.node_set_layer(*one, std::nullopt);
        store.node_set_layer(*two, std::nullopt);
        did = true;
        // When either edge has no further long-edge dummy the pair cannot move on together, so the
        // walk ends here.
        if (!next_one || !next_two) return true;
        one = next_one;
        two = next_two;
    }
}

void improve_unnecessarily_long_edges(LGraphArena& store, LGraphId graph, const std::vector<BPInfo>& infos,
                                      bool forwards) {
    bool did = true;
    while (did) {
        std::vector<LayerId> layers = store.graph(graph).layers;
        if (layers.empty()) return;
        // Layers are visited against the direction of the pull: end breaking points move to later
        // layers, so the last layer comes first. A moved node thus lands in a layer this pass has
        // already visited.
        if (forwards) std::reverse(layers.begin(), layers.end());
        did = false;
        for (LayerId layer : layers) {
            std::vector<LNodeId> nodes = store.layer(layer).nodes;
            if (!forwards) std::reverse(nodes.begin(), nodes.end());
            for (LNodeId node : nodes) {
                const std::optional<BPInfoId> id = record_of(store, infos, node);
                if (!id) continue;
                const BPInfo& r = infos[id->value];
                // Going forwards moves end breaking points and going backwards start ones, each
                // with the wrap dummy that its record names on the same side.
                if (node != (forwards ? r.end : r.start)) continue;
                const LNodeId partner = forwards ? required(r.end_in_layer_dummy, "end in-layer dummy", *id)
                                                 : required(r.start_in_layer_dummy, "start in-layer dummy", *id);
                // Overwritten by every call: a pass repeats only when its last call moved something.
                did = drop_dummies(store, node, partner, forwards, false);
            }
        }
    }
}

StepResult process(LGraphArena& store, LGraphId graph) {
    // The records are worked on as a copy and stored back at the end, with the in-layer fields and
    // the merged records. A graph without a store is folded with an empty list.
    std::vector<BPInfo> infos;
    if (const ip::BPInfoStore* found = store.graph(graph).properties.find(ip::BP_INFO_STORE)) infos = found->infos;
    fold(store, graph, infos);
    if (store.graph(graph).properties.get(options_gen::WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES)) {
        // From here on a node's id must equal its index in its layer; the merging and both pulls
        // read positions from it and keep it up to date. It is set after the fold, which changes
        // the layers' lists.
        for (LayerId layer : store.graph(graph).layers) {
            const std::vector<LNodeId>& nodes = store.layer(layer).nodes;
            for (std::size_t i = 0; i < nodes.size(); ++i) store.node(nodes[i]).id = static_cast<std::int32_t>(i);
        }
        // Merging comes first so that the pulls see one record per wrapped edge; the breaking
        // points it removes lie in no layer and are not visited any more.
        merge_chained_records(store, graph, infos);
        improve_unnecessarily_long_edges(store, graph, infos, true);
        improve_unnecessarily_long_edges(store, graph, infos, false);
    }
    store.graph(graph).properties.set(ip::BP_INFO_STORE, ip::BPInfoStore{std::move(infos)});
    return {};
}

}  // namespace morvik::alg_layered::processors::breaking_point_processor
