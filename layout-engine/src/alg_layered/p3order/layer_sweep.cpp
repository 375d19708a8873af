/*
 * Reorders the nodes of each layer, and the ports of those nodes, to lower edge crossings in a
 * graph and the graphs nested in it. process_with_type gives every graph a holder found through
 * the graph's id, then runs one method per bottom-up graph; nested graphs that are not bottom-up
 * are swept inside their parent's sweep. A try alternates forward and backward sweeps over the
 * holders' current orders and copies the good ones aside. Current order, currently best and best
 * must be filled in that sequence, and the chosen layer orders reach the store only at the very
 * end.
 */
#include "alg_layered/p3order/layer_sweep.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/repeat_watch.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::p3order::layer_sweep {

namespace ip = internal_properties;
using core::javacompat::JavaRandom;
using core::options_gen::PortConstraints;

namespace {

// Indices come from stack frames and from graph ids, which other code could have renumbered, so
// the range is checked on every access. The code after the check relies on fail not returning.
GraphInfoHolder& holder_at(LayerSweep& sweep, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sweep.graph_info_holders.size()) {
        fail("holder index " + std::to_string(index) + " outside the " +
             std::to_string(sweep.graph_info_holders.size()) + " graphs of the sweep");
    }
    return *sweep.graph_info_holders[static_cast<std::size_t>(index)];
}

// The holder index of a graph of the sweep, read from the graph's id.
std::int32_t holder_index_of(LayerSweep& sweep, const graph::LGraphArena& store, LGraphId graph) {
    // process_with_type sets the id to the graph's position in graph_info_holders. Comparing the
    // holder's graph as well catches an id that is in range but belongs to another graph.
    const std::int32_t index = store.graph(graph).id;
    if (holder_at(sweep, index).graph != graph) fail(debug_text(graph) + " has no holder in this sweep");
    return index;
}

bool flag(const graph::LGraphArena& store, LGraphId graph, const morvik::graph::Property<bool>& key) {
    return store.graph(graph).properties.get(key);
}

// The heuristic's first-layer order; the barycenter heuristic never reports a change.
std::expected<bool, std::string> set_first_layer_order(GraphInfoHolder& holder, graph::LGraphArena& store,
                                                       JavaRandom& random, bool forward) {
    // A holder has either a barycenter or a greedy heuristic, and this pointer decides which. The
    // greedy one is dereferenced without a check, so a holder with neither must not get here. Only
    // the barycenter path takes the random generator.
    if (BarycenterHeuristic* barycenter = holder.barycenter()) {
        return barycenter->set_first_layer_order(store, holder.current_node_order, *holder.port_distributor.barycenter(),
                                                 random, forward);
    }
    return holder.greedy()->set_first_layer_order(store, holder.current_node_order, forward);
}

// The best order to write back: the saved best for Barycenter, the currently best for the greedy types.
const std::optional<SweepCopy>& best_sweep(const GraphInfoHolder& holder) {
    // Only compare_tries fills best_node_order, and only the barycenter method runs it. The greedy
    // types do not compare tries, so what set_currently_best_node_orders stored last is already
    // their result.
    return holder.type == CrossMinType::Barycenter ? holder.best_node_order : holder.currently_best_node_order;
}

// Keeps the list free of duplicates, so that each graph is copied once per save however often it
// was swept.
void mark_changed(LayerSweep& sweep, std::int32_t holder) {
    for (const std::int32_t h : sweep.graphs_whose_node_order_changed) {
        if (h == holder) return;
    }
    sweep.graphs_whose_node_order_changed.push_back(holder);
}

using Frame = SweepFrame;

// Whether the end layer of a nested graph holds nothing but the external-port dummies of the
// parent's ports on the side, so that it can be rebuilt from those ports and they sorted by it. A
// layer that also holds an inner node constrained to the first or last layer, or the stand-ins
// of north or south ports, is ordered like any other and leaves the parent's ports alone.
bool holds_port_dummies_only(const graph::LGraphArena& store, const std::vector<LNodeId>& layer, PortSide side) {
    // An empty layer would pass this test, since all_of is true for no elements. Both callers
    // therefore fail on an empty end layer before they ask.
    return std::all_of(layer.begin(), layer.end(), [&](LNodeId node) {
        const graph::LNode& n = store.node(node);
        return n.node_type == NodeType::EXTERNAL_PORT && n.properties.get(ip::EXT_PORT_SIDE) == side;
    });
}

// Steps 1 to 3 of sweeping into the nested graph of a node: its end layer is rebuilt from the
// parent's ports where it holds external-port dummies only, else the heuristic orders it.
std::expected<void, std::string> prepare_nested_graph(GraphInfoHolder& child, graph::LGraphArena& store,
                                                      JavaRandom& random, LNodeId parent, bool forward) {
    NodeOrder& order = child.current_node_order;
    if (order.empty()) fail("nested " + debug_text(child.graph) + " has no layers");
    // A forward sweep enters the nested graph at its first layer, which faces the parent's west
    // ports; a backward sweep enters at the last layer, facing the east ports.
    std::vector<LNodeId>& end_layer = forward ? order.front() : order.back();
    if (end_layer.empty()) fail("nested " + debug_text(child.graph) + " has an empty end layer");
    if (!holds_port_dummies_only(store, end_layer, forward ? PortSide::WEST : PortSide::EAST)) {
        auto changed = set_first_layer_order(child, store, random, forward);
        if (!changed) return std::unexpected(std::move(changed.error()));
        return {};
    }
    const std::span<const LPortId> ports = side_ports(store, parent, forward ? PortSide::WEST : PortSide::EAST);
    std::vector<LNodeId> dummies;
    const auto take = [&](LPortId port) {
        const graph::LPort& p = store.port(port);
        // Ports without inside connections, or without a dummy, have no node in the end layer and
        // are skipped.
        if (!p.properties.get(ip::INSIDE_CONNECTIONS)) return;
        if (const LNodeId* dummy = p.properties.find(ip::PORT_DUMMY)) dummies.push_back(*dummy);
    };
    // West ports stand in the node's port list in the opposite direction to the nodes of a layer,
    // east ports in the same direction. West ports p1, p2, p3 with dummies d1, d2, d3 thus give
    // the layer d3, d2, d1. sort_ports_by_dummy_positions_in_last_layer undoes this by walking a
    // west layer from its last node back.
    if (forward) {
        for (auto it = ports.rbegin(); it != ports.rend(); ++it) take(*it);
    } else {
        for (const LPortId port : ports) take(port);
    }
    // The rebuilt list replaces the whole layer, so a shorter one would silently drop nodes from
    // the nested graph's order.
    if (dummies.size() < end_layer.size()) {
        fail("Expected " + std::to_string(end_layer.size()) + " hierarchical ports, but found only " +
             std::to_string(dummies.size()) + ".");
    }
    end_layer = std::move(dummies);
    return {};
}

}  // namespace

// Walks the nested graphs with an explicit stack instead of recursion. A SWEEP frame goes through
// the layers of one graph; after each layer it pushes a nested frame, which looks for nodes whose
// graph must be swept now and pushes a SWEEP frame for each in turn. The stack lives in the sweep
// object and is cleared on entry, so two calls on one sweep must not overlap. The result tells
// whether any order changed.
std::expected<bool, std::string> sweep_reducing_crossings(LayerSweep& sweep, graph::LGraphArena& store,
                                                          JavaRandom& random, std::int32_t holder, bool forward,
                                                          bool first_sweep) {
    std::vector<Frame>& frames = sweep.frames;
    frames.clear();
    frames.push_back(Frame::sweep(holder));
    // Holds the result of the frame popped last. The frame below reads it on its next turn, before
    // anything else is popped.
    bool returned = false;
    const std::int32_t step = forward ? 1 : -1;
    while (!frames.empty()) {
        const std::size_t top = frames.size() - 1;
        GraphInfoHolder& h = holder_at(sweep, frames[top].holder);
        NodeOrder& order = h.current_node_order;
        const auto n = static_cast<std::int32_t>(order.size());
        if (frames[top].kind == Frame::Kind::SWEEP) {
            // This reference is valid only until the next push_back, which may move the frames.
            // Stage and layer are therefore updated before the push, and nothing touches f after
            // it.
            Frame& f = frames[top];
            switch (f.stage) {
                case Frame::Stage::START: {
                    ++sweep.statistics.sweeps;
                    if (n == 0) fail(debug_text(h.graph) + " has no layers to sweep");
                    // The first layer of the direction only gets its ports distributed here. Its
                    // node order must already be set, by the caller for the outer graph and by
                    // prepare_nested_graph for a nested one. With four layers a forward sweep
                    // visits 0, 1, 2, 3 and a backward one 3, 2, 1, 0.
                    f.layer = forward ? 0 : n - 1;
                    f.changed = h.port_distributor.distribute_ports_while_sweeping(store, order, f.layer, forward);
                    f.stage = Frame::Stage::AFTER_FIRST_LAYER;
                    frames.push_back(Frame::nested(f.holder, f.layer));
                    continue;
                }
                case Frame::Stage::AFTER_FIRST_LAYER:
                    f.changed = f.changed || returned;
                    // With a single layer this gives 1 going forward and -1 going backward; both
                    // are out of range, so the sweep ends at the next stage.
                    f.layer = forward ? 1 : n - 2;
                    f.stage = Frame::Stage::NEXT_LAYER;
                    continue;
                case Frame::Stage::NEXT_LAYER: {
                    if (f.layer < 0 || f.layer >= n) {
                        // The graph is listed even if nothing changed.
                        // set_currently_best_node_orders copies listed graphs only, so without
                        // this an unchanged graph would have no saved order.
                        mark_changed(sweep, f.holder);
                        returned = f.changed;
                        frames.pop_back();
                        continue;
                    }
                    // Both flags are read from the graph of this frame, which may be a nested one,
                    // not from the graph the sweep started on. The last argument below is true
                    // only in the first sweep of a try while neither flag is set.
                    const bool first_try = flag(store, h.graph, ip::FIRST_TRY_WITH_INITIAL_ORDER);
                    const bool second_try = flag(store, h.graph, ip::SECOND_TRY_WITH_INITIAL_ORDER);
                    bool ordered = false;
                    if (BarycenterHeuristic* barycenter = h.barycenter()) {
                        ordered = barycenter->minimize_crossings_in_sweep(store, order, *h.port_distributor.barycenter(),
                                                                          random, f.layer, forward,
                                                                          first_sweep && !first_try && !second_try);
                    } else {
                        auto result = h.greedy()->minimize_crossings(store, order, f.layer, forward);
                        if (!result) return std::unexpected(std::move(result.error()));
                        ordered = *result;
                    }
                    // Ports are distributed after the nodes are ordered, as the distributor reads
                    // the new order. The call has its own variable because writing it behind
                    // "ordered ||" would skip it whenever the nodes had moved.
                    const bool distributed = h.port_distributor.distribute_ports_while_sweeping(store, order, f.layer, forward);
                    f.layer_changed = ordered || distributed;
                    f.stage = Frame::Stage::AFTER_LAYER;
                    frames.push_back(Frame::nested(f.holder, f.layer));
                    continue;
                }
                case Frame::Stage::AFTER_LAYER:
                    f.changed = f.changed || f.layer_changed || returned;
                    f.layer += step;
                    f.stage = Frame::Stage::NEXT_LAYER;
                    continue;
            }
        }
        // The nested graphs of one layer's nodes that are swept inside this sweep.
        if (frames[top].descended) {
            // The child sweep has just finished. Its far end layer, the last one when going
            // forward, now dictates the order of the parent's ports on that side, which the
            // parent's next layer will see. Advancing next afterwards keeps the scan from
            // descending into the same node again.
            const LNodeId parent = *frames[top].descended;
            frames[top].changed = frames[top].changed || returned;
            const std::int32_t child = holder_index_of(sweep, store, *store.node(parent).nested_graph);
            sort_ports_by_dummy_positions_in_last_layer(store, holder_at(sweep, child).current_node_order, parent, forward);
            frames[top].descended.reset();
            ++frames[top].next;
        }
        const std::vector<LNodeId>& layer = order.at(static_cast<std::size_t>(frames[top].layer));
        std::optional<std::int32_t> descend;
        while (frames[top].next < layer.size()) {
            const LNodeId node = layer[frames[top].next];
            if (const std::optional<LGraphId> nested = store.node(node).nested_graph) {
                const std::int32_t child = holder_index_of(sweep, store, *nested);
                // Bottom-up graphs are passed over because process_with_type sweeps them on their
                // own, before the graph that contains them.
                if (!holder_at(sweep, child).bottom_up) {
                    // The child's entry layer has to be ready before its frame is pushed, since
                    // the START stage does not order it.
                    auto prepared = prepare_nested_graph(holder_at(sweep, child), store, random, node, forward);
                    if (!prepared) return std::unexpected(std::move(prepared.error()));
                    frames[top].descended = node;
                    descend = child;
                    break;
                }
            }
            ++frames[top].next;
        }
        if (descend) {
            frames.push_back(Frame::sweep(*descend));
            continue;
        }
        returned = frames[top].changed;
        frames.pop_back();
    }
    return returned;
}

// Rewrites only the slots of the parent's port list that hold ports of the given side with inside
// connections; other ports keep their place. If the east layer holds the dummies of p2 and p1 in
// that order, the list n, p1, x, p2, where x has no inside connections, becomes n, p2, x, p1. A
// layer with other nodes in it leaves the list untouched.
void sort_ports_by_dummy_positions_in_last_layer(graph::LGraphArena& store, const NodeOrder& order, LNodeId parent,
                                                 bool on_rightmost_layer) {
    if (order.empty()) fail("nested graph of " + debug_text(parent) + " has no layers");
    const std::vector<LNodeId>& end_layer = on_rightmost_layer ? order.back() : order.front();
    if (end_layer.empty()) fail("nested graph of " + debug_text(parent) + " has an empty end layer");
    // East layers are read from the first node on, west layers from the last node back, matching
    // the order in which prepare_nested_graph places the dummies.
    std::int64_t j = on_rightmost_layer ? 0 : static_cast<std::int64_t>(end_layer.size()) - 1;
    const std::int64_t step = on_rightmost_layer ? 1 : -1;
    if (store.node(end_layer[static_cast<std::size_t>(j)]).node_type != NodeType::EXTERNAL_PORT) return;
    const PortSide side = on_rightmost_layer ? PortSide::EAST : PortSide::WEST;
    if (!holds_port_dummies_only(store, end_layer, side)) return;
    // Works on a copy that is written back once every slot has been filled.
    std::vector<LPortId> ports = store.node(parent).ports;
    for (LPortId& port : ports) {
        const graph::LPort& p = store.port(port);
        if (p.side != side || !p.properties.get(ip::INSIDE_CONNECTIONS)) continue;
        // Each matching port uses up one dummy, so j leaves the layer when there are more such
        // ports than dummies.
        if (j < 0 || j >= static_cast<std::int64_t>(end_layer.size())) {
            fail(debug_text(parent) + " has more inside-connected ports than its nested graph has port dummies");
        }
        const ip::Origin* origin = store.node(end_layer[static_cast<std::size_t>(j)]).properties.find(ip::ORIGIN);
        const std::optional<LPortId> origin_port = origin ? origin->as_lport() : std::nullopt;
        if (!origin_port) {
            fail("expected LPort origin on external port dummy, got " +
                 (origin ? ip::debug_text(*origin) : std::string("None")));
        }
        port = *origin_port;
        j += step;
    }
    store.node(parent).ports = std::move(ports);
}

// Bottom-up children are left out together with everything below them; their crossings belong to
// their own run. The stack is shared with write_sweep_state, and both reset it on entry.
std::int64_t count_current_number_of_crossings(LayerSweep& sweep, graph::LGraphArena& store, std::int32_t holder) {
    // The holder, then each graph swept inside it, depth first in child order.
    std::int64_t total = 0;
    std::vector<std::int32_t>& stack = sweep.count_stack;
    stack.assign(1, holder);
    while (!stack.empty()) {
        GraphInfoHolder& h = holder_at(sweep, stack.back());
        stack.pop_back();
        total += h.crossings_counter.count_all_crossings(store, h.current_node_order);
        // Pushed in reverse so that the first child is popped first.
        for (auto it = h.child_graphs.rbegin(); it != h.child_graphs.rend(); ++it) {
            const std::int32_t child = holder_index_of(sweep, store, *it);
            if (!holder_at(sweep, child).bottom_up) stack.push_back(child);
        }
    }
    return total;
}

double count_current_number_of_crossings_node_port_order(LayerSweep& sweep, graph::LGraphArena& store,
                                                         std::int32_t holder) {
    // The same count as a double, exact up to 2^53.
    return static_cast<double>(count_current_number_of_crossings(sweep, store, holder));
}

// Must run before the next sweep, which overwrites the current orders in place. It covers all
// graphs listed so far, nested ones included, so that the saved orders belong to one common state.
void set_currently_best_node_orders(LayerSweep& sweep, const graph::LGraphArena& store) {
    for (const std::int32_t index : sweep.graphs_whose_node_order_changed) {
        GraphInfoHolder& h = holder_at(sweep, index);
        if (!h.currently_best_node_order) h.currently_best_node_order.emplace();
        h.currently_best_node_order->assign(store, h.current_node_order);
    }
}

void save_all_node_orders_of_changed_graphs(LayerSweep& sweep) {
    for (const std::int32_t index : sweep.graphs_whose_node_order_changed) {
        GraphInfoHolder& h = holder_at(sweep, index);
        if (!h.currently_best_node_order) fail("currently best node order must have been saved");
        // A copy, because the next try overwrites the currently best order while this one has to
        // survive it.
        h.best_node_order = *h.currently_best_node_order;
    }
}

namespace {

// One try, counting with `Count` (the plain count, or its float form).
template <class Count>
std::expected<Count, std::string> try_once(LayerSweep& sweep, graph::LGraphArena& store, JavaRandom& random,
                                           std::int32_t holder) {
    const auto count = [&]() -> Count {
        if constexpr (std::is_same_v<Count, double>) {
            return count_current_number_of_crossings_node_port_order(sweep, store, holder);
        } else {
            return count_current_number_of_crossings(sweep, store, holder);
        }
    };
    GraphInfoHolder& h = holder_at(sweep, holder);
    morvik::graph::PropertyMap& properties = store.graph(h.graph).properties;
    ++sweep.statistics.tries;
    // Drawn before the early return and before a flag can override the direction, so every try
    // takes this number from the generator.
    bool forward = random.next_boolean();
    Count crossings = count();
    // The order the graph came with has no crossings, so it is kept without sweeping. No graph is
    // listed as changed in a first try at this point, so nothing gets saved and the final
    // write-back leaves the graph alone.
    if (crossings == 0 && properties.get(ip::FIRST_TRY_WITH_INITIAL_ORDER)) return Count{0};
    const bool keep_first_layer =
        (properties.get(ip::FIRST_TRY_WITH_INITIAL_ORDER) || properties.get(ip::SECOND_TRY_WITH_INITIAL_ORDER)) &&
        properties.get(options_gen::CONSIDER_MODEL_ORDER_STRATEGY) != options_gen::OrderingStrategy::NONE;
    if (keep_first_layer) {
        forward = properties.get(ip::FIRST_TRY_WITH_INITIAL_ORDER);
    } else {
        // Whether the first layer changed does not matter here, as a try is judged by its
        // crossings; only an error is passed on.
        auto ignored = set_first_layer_order(h, store, random, forward);
        if (!ignored) return std::unexpected(std::move(ignored.error()));
    }
    auto swept = sweep_reducing_crossings(sweep, store, random, holder, forward, true);
    if (!swept) return std::unexpected(std::move(swept.error()));
    // Both flags are one entry of the graph: clearing the second clears the first as well, so after
    // the first try neither reads true and later tries start from a heuristic first layer. There is
    // no try that keeps the order and sweeps backward.
    if (properties.get(ip::SECOND_TRY_WITH_INITIAL_ORDER)) properties.set(ip::SECOND_TRY_WITH_INITIAL_ORDER, false);
    if (properties.get(ip::FIRST_TRY_WITH_INITIAL_ORDER)) {
        properties.set(ip::FIRST_TRY_WITH_INITIAL_ORDER, false);
        properties.set(ip::SECOND_TRY_WITH_INITIAL_ORDER, true);
    }
    // Replaces the count taken before the sweep: improvement is measured from the result of the
    // first sweep on.
    crossings = count();
    // Saves, sweeps the other way and goes on only while the count strictly falls, so the loop
    // must end. With counts 9, 6, 7 the orders are saved at 9 and at 6, the sweep to 7 is not
    // saved, and 6 is returned. The current orders then hold the worse state, so callers must read
    // the saved ones.
    while (true) {
        set_currently_best_node_orders(sweep, store);
        if (crossings == 0) return Count{0};
        forward = !forward;
        auto again = sweep_reducing_crossings(sweep, store, random, holder, forward, false);
        if (!again) return std::unexpected(std::move(again.error()));
        const Count next = count();
        if (!(next < crossings)) return crossings;
        crossings = next;
    }
}

template <class Count>
std::expected<void, std::string> compare_tries(LayerSweep& sweep, graph::LGraphArena& store, JavaRandom& random,
                                               std::int32_t holder, std::int32_t thoroughness, Count best) {
    // A thoroughness of 0 or less runs no try and saves nothing.
    for (std::int32_t i = 0; i < thoroughness; ++i) {
        auto crossings = try_once<Count>(sweep, store, random, holder);
        if (!crossings) return std::unexpected(std::move(crossings.error()));
        // On a tie the earlier try wins. The save has to happen now, while the currently best
        // orders are still those of this try.
        if (*crossings < best) {
            save_all_node_orders_of_changed_graphs(sweep);
            best = *crossings;
            sweep.statistics.crossings = static_cast<std::int64_t>(best);
            if (best == 0) break;
        }
    }
    return {};
}

std::expected<void, std::string> barycenter_method(LayerSweep& sweep, graph::LGraphArena& store, JavaRandom& random,
                                                   std::int32_t holder) {
    // Each bottom-up graph starts from the same seed, so its result does not depend on how many
    // numbers the graphs before it drew.
    random.set_seed(sweep.random_seed);
    // Without this, graphs listed by an earlier holder's run would be saved again during this one,
    // and their best orders replaced.
    sweep.graphs_whose_node_order_changed.clear();
    morvik::graph::PropertyMap& properties = store.graph(holder_at(sweep, holder).graph).properties;
    if (properties.get(options_gen::CONSIDER_MODEL_ORDER_STRATEGY) != options_gen::OrderingStrategy::NONE) {
        properties.set(ip::FIRST_TRY_WITH_INITIAL_ORDER, true);
    }
    const std::int32_t thoroughness = properties.get(options_gen::THOROUGHNESS);
    const double influence = properties.get(options_gen::CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE);
    if (influence == 0.0) {
        // Counts are 64-bit, so the first best is the largest 64-bit count: a graph with more than
        // 2^31 - 1 crossings still keeps its best try.
        return compare_tries<std::int64_t>(sweep, store, random, holder, thoroughness,
                                           std::numeric_limits<std::int64_t>::max());
    }
    return compare_tries<double>(sweep, store, random, holder, thoroughness, std::numeric_limits<double>::max());
}

void write_positions(const PortPositions& positions, std::vector<std::int64_t>& state) {
    // The length keeps neighbouring lists apart: the lists 1 and 2, 3 would otherwise read the
    // same as 1, 2 and 3.
    state.push_back(static_cast<std::int64_t>(positions->size()));
    state.insert(state.end(), positions->begin(), positions->end());
}

// Everything a round of the two-sided method reads that an earlier round may have written, as numbers,
// each list after its length: the direction and, for the holder's graph and every graph swept inside
// it, the node order, each node's port order and the port positions that the greedy switch and the
// greedy port distributor keep between their counts.
void write_sweep_state(LayerSweep& sweep, const graph::LGraphArena& store, std::int32_t holder, bool forward,
                       std::vector<std::int64_t>& state) {
    // Starts the list afresh, so the caller can reuse one vector for all rounds.
    state.assign(1, forward ? 1 : 0);
    std::vector<std::int32_t>& stack = sweep.count_stack;
    stack.assign(1, holder);
    while (!stack.empty()) {
        GraphInfoHolder& h = holder_at(sweep, stack.back());
        stack.pop_back();
        state.push_back(static_cast<std::int64_t>(h.current_node_order.size()));
        for (const std::vector<LNodeId>& layer : h.current_node_order) {
            state.push_back(static_cast<std::int64_t>(layer.size()));
            for (const LNodeId node : layer) {
                const std::vector<LPortId>& ports = store.node(node).ports;
                state.push_back(node.value);
                state.push_back(static_cast<std::int64_t>(ports.size()));
                for (const LPortId port : ports) state.push_back(port.value);
            }
        }
        if (const GreedySwitchHeuristic* greedy = h.greedy()) write_positions(greedy->port_positions(), state);
        if (const GreedyPortDistributor* distributor = h.port_distributor.greedy()) {
            write_positions(distributor->port_positions(), state);
        }
        for (auto it = h.child_graphs.rbegin(); it != h.child_graphs.rend(); ++it) {
            const std::int32_t child = holder_index_of(sweep, store, *it);
            if (!holder_at(sweep, child).bottom_up) stack.push_back(child);
        }
    }
}

// Repeats first-layer ordering and sweeping in alternating directions until a round changes
// nothing or a state comes back. If round one changes something and round two does not, it stops
// after two. Crossings are not compared between rounds; the orders after the last round are the
// result.
std::expected<void, std::string> two_sided_method(LayerSweep& sweep, graph::LGraphArena& store, JavaRandom& random,
                                                  std::int32_t holder) {
    bool forward = random.next_boolean();
    bool changed = true;
    // Each round draws nothing and reads only what write_sweep_state writes down, so a state met again
    // would repeat for ever; a layering that leaves edges the counts cannot follow (an edge into its
    // own layer, an edge back to an earlier layer) can make the exchanges go round.
    RepeatWatch<std::vector<std::int64_t>> watch;
    std::vector<std::int64_t> state;
    while (changed) {
        auto first = set_first_layer_order(holder_at(sweep, holder), store, random, forward);
        if (!first) return std::unexpected(std::move(first.error()));
        auto swept = sweep_reducing_crossings(sweep, store, random, holder, forward, false);
        if (!swept) return std::unexpected(std::move(swept.error()));
        // Flipped before the state is written down, so the state holds the direction the next
        // round will use.
        forward = !forward;
        changed = *first || *swept;
        if (changed) {
            write_sweep_state(sweep, store, holder, forward, state);
            // The random state too: should a round ever draw, a repeat of the rest alone would not
            // mean the rounds go round.
            state.push_back(static_cast<std::int64_t>(random.state()));
            if (watch.seen_before(state)) break;
        }
    }
    set_currently_best_node_orders(sweep, store);
    return {};
}

}  // namespace

// A single try with the integer count, which is the whole run of the one-sided greedy switch for a
// graph.
std::expected<std::int64_t, std::string> minimize_crossings_with_counter(LayerSweep& sweep, graph::LGraphArena& store,
                                                                         JavaRandom& random, std::int32_t holder) {
    return try_once<std::int64_t>(sweep, store, random, holder);
}

Result process_with_type(graph::LGraphArena& store, LGraphId graph, JavaRandom& random, CrossMinType type,
                         SweepStatistics* statistics) {
    const std::vector<graph::LayerId>& layers = store.graph(graph).layers;
    bool any_node = false;
    for (const graph::LayerId layer : layers) any_node = any_node || !store.layer(layer).nodes.empty();
    if (!any_node) return {};
    // One node in one layer leaves nothing to order, unless children are included, as that node
    // may then hold a graph that needs sweeping.
    if (layers.size() == 1 && store.layer(layers.front()).nodes.size() == 1 &&
        store.graph(graph).properties.get(core::options_gen::HIERARCHY_HANDLING) !=
            core::options_gen::HierarchyHandling::INCLUDE_CHILDREN) {
        return {};
    }
    if (type == CrossMinType::Median) {
        return std::unexpected("TODO: cross minimizer " + std::string(morvik::graph::enum_name(type)) +
                               " not implemented yet");
    }

    LayerSweep sweep;
    // Drawn for every type, though only the barycenter method seeds from it, so the caller's
    // generator advances by the same step here.
    sweep.random_seed = random.next_long();
    // The list grows while it is walked, which numbers the graphs breadth first. If the given
    // graph has children A and B, and A has a child C, the indices are 0, 1, 2 and 3. Graph id,
    // position in this list and position in graph_info_holders must agree, so exactly one holder
    // is added per round.
    std::vector<LGraphId> work{graph};
    std::vector<std::int32_t> graphs_to_sweep_on;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const LGraphId g = work[i];
        store.graph(g).id = static_cast<std::int32_t>(i);
        auto holder = GraphInfoHolder::create(store, g, type, random);
        if (!holder) return std::unexpected(std::move(holder.error()));
        work.insert(work.end(), (*holder)->child_graphs.begin(), (*holder)->child_graphs.end());
        if ((*holder)->bottom_up) graphs_to_sweep_on.push_back(static_cast<std::int32_t>(i));
        sweep.graph_info_holders.push_back(std::move(*holder));
    }

    // Bottom-up graphs in reverse creation order: the deepest first, the given graph last.
    for (auto it = graphs_to_sweep_on.rbegin(); it != graphs_to_sweep_on.rend(); ++it) {
        const std::int32_t h = *it;
        // A graph without layers would make sweep_reducing_crossings fail.
        if (holder_at(sweep, h).current_node_order.empty()) continue;
        std::expected<void, std::string> done;
        switch (type) {
            case CrossMinType::Barycenter: done = barycenter_method(sweep, store, random, h); break;
            case CrossMinType::OneSidedGreedySwitch: {
                auto count = minimize_crossings_with_counter(sweep, store, random, h);
                if (!count) done = std::unexpected(std::move(count.error()));
                if (count) sweep.statistics.crossings = *count;
                break;
            }
            case CrossMinType::TwoSidedGreedySwitch: done = two_sided_method(sweep, store, random, h); break;
            // Never reached, since this type was turned away before any holder was made.
            case CrossMinType::Median: break;
        }
        if (!done) return done;
        GraphInfoHolder& holder = holder_at(sweep, h);
        // A finished nested graph passes its port order up to its parent node, first for the east
        // side, then for the west. The saved order is used because the current one may come from a
        // sweep that made things worse. The constraint marks that order as fixed for the sweep
        // over the parent's graph, which has a lower index and so comes later in this loop.
        if (holder.parent_node && holder.has_external_ports) {
            if (const std::optional<SweepCopy>& best = best_sweep(holder)) {
                sort_ports_by_dummy_positions_in_last_layer(store, best->node_order(), *holder.parent_node, true);
                sort_ports_by_dummy_positions_in_last_layer(store, best->node_order(), *holder.parent_node, false);
                store.node(*holder.parent_node).properties.set(core::options_gen::PORT_CONSTRAINTS,
                                                               PortConstraints::FIXED_ORDER);
            }
        }
    }

    // Layer orders stay in the holders until here, so an error return above leaves the layers in
    // the store as they were. A holder without a saved order is skipped and its graph keeps the
    // order it has.
    for (const std::unique_ptr<GraphInfoHolder>& holder : sweep.graph_info_holders) {
        if (const std::optional<SweepCopy>& best = best_sweep(*holder)) {
            best->transfer_node_and_port_orders_to_graph(store, holder->graph, true);
        }
    }
    // Filled only after a full run; the early returns leave the caller's object untouched. The
    // crossings are those recorded last, not a sum over the graphs.
    if (statistics) *statistics = sweep.statistics;
    return {};
}

}  // namespace morvik::alg_layered::p3order::layer_sweep
