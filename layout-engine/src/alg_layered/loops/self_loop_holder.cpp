/*
 * Records the self-loops of one node and derives from them what routing and label placement read
 * later. create() first makes a record for each self-loop edge and its end ports, then floods from
 * port to port over those edges, so that ports connected in either direction end up in one hyper
 * loop. The records point at each other by position in the holder's vectors, which here only grow
 * at the end, so an index stays valid once given out. compute_ports_per_side() works on the
 * finished port list of a loop, and two_sides() needs the occupied sides it stores.
 * apply_placement() needs a label block whose position and side are already set.
 */
#include "alg_layered/loops/self_loop_holder.hpp"

#include <cmath>
#include <deque>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/loops/nan_max.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::loops {

namespace {

using core::options_gen::Direction;

template <class T>
T& checked(std::vector<T>& list, std::size_t index, const char* what) {
    // NO_HYPER_LOOP is the largest std::size_t, so a lookup with the loop index of a record that
    // has no loop yet fails here instead of reading past the list.
    if (index >= list.size()) fail(std::string(what) + " index " + std::to_string(index) + " outside its list");
    return list[index];
}
template <class T>
const T& checked(const std::vector<T>& list, std::size_t index, const char* what) {
    if (index >= list.size()) fail(std::string(what) + " index " + std::to_string(index) + " outside its list");
    return list[index];
}

bool vertical_stack(Direction direction) { return direction == Direction::RIGHT || direction == Direction::LEFT; }

}  // namespace

bool is_self_loop(const LGraphArena& store, LEdgeId edge) {
    const graph::LEdge& e = store.edge(edge);
    // An edge with a loose end is no self-loop, and the ends must be known to exist before they
    // are dereferenced.
    if (!e.source || !e.target) return false;
    const std::optional<LNodeId> s = store.port(*e.source).node;
    const std::optional<LNodeId> t = store.port(*e.target).node;
    // Both owners must be present: two ports that belong to no node do not count as ends of a
    // self-loop.
    return s && t && *s == *t;
}

SelfHyperLoop& SelfLoopHolder::hyper_loop(std::size_t index) { return checked(hyper_loops, index, "hyper loop"); }
const SelfHyperLoop& SelfLoopHolder::hyper_loop(std::size_t index) const {
    return checked(hyper_loops, index, "hyper loop");
}
SelfLoopPort& SelfLoopHolder::port(std::size_t index) { return checked(ports, index, "self-loop port"); }
const SelfLoopPort& SelfLoopHolder::port(std::size_t index) const { return checked(ports, index, "self-loop port"); }
SelfLoopEdge& SelfLoopHolder::edge(std::size_t index) { return checked(edges, index, "self-loop edge"); }
const SelfLoopEdge& SelfLoopHolder::edge(std::size_t index) const { return checked(edges, index, "self-loop edge"); }

std::optional<std::size_t> SelfLoopHolder::find_port(LPortId p) const {
    const auto it = port_index.find(p);
    if (it == port_index.end()) return std::nullopt;
    return it->second;
}

bool SelfLoopHolder::needs_self_loop_processing(const LGraphArena& store, LNodeId node) {
    const graph::LNode& n = store.node(node);
    if (n.node_type != graph::NodeType::NORMAL) return false;
    for (const LPortId p : n.ports) {
        // Outgoing edges are enough, because a self-loop leaves through a port of the same node
        // that it enters.
        for (const LEdgeId e : store.port(p).outgoing_edges) {
            if (is_self_loop(store, e)) return true;
        }
    }
    return false;
}

SelfLoopHolder SelfLoopHolder::create(LGraphArena& store, LNodeId node) {
    SelfLoopHolder holder;
    holder.node = node;
    for (const LEdgeId e : store.node_outgoing_edges(node)) {
        if (!is_self_loop(store, e)) continue;
        // When an edge starts and ends at the same port, the second call finds the record made by
        // the first, so s equals t and the edge index goes into both lists of that one port.
        const std::size_t s = holder.self_loop_port_for(store, *store.edge(e).source);
        const std::size_t t = holder.self_loop_port_for(store, *store.edge(e).target);
        const std::size_t index = holder.edges.size();
        // The edge starts out with NO_HYPER_LOOP so that add_self_loop_edge() does not take it for
        // one already added.
        holder.edges.push_back(SelfLoopEdge{NO_HYPER_LOOP, s, t, e});
        holder.ports[s].outgoing.push_back(index);
        holder.ports[t].incoming.push_back(index);
    }

    // The port ids mark the ports the grouping search has taken: 0 not yet, 1 taken.
    for (const SelfLoopPort& p : holder.ports) store.port(p.port).id = 0;
    std::deque<std::size_t> queue;
    for (std::size_t start = 0; start < holder.ports.size(); ++start) {
        // A port that is already marked was reached from an earlier start. With edges A->B, B->C
        // and D->D the records are A, B, C, D at 0 to 3: start 0 takes 0, 1 and 2 into hyper loop
        // 0, starts 1 and 2 are skipped, and start 3 opens hyper loop 1.
        if (store.port(holder.ports[start].port).id != 0) continue;
        const std::size_t h = holder.hyper_loops.size();
        holder.hyper_loops.emplace_back();
        queue.assign(1, start);
        while (!queue.empty()) {
            const std::size_t q = queue.front();
            queue.pop_front();
            graph::LPort& lport = store.port(holder.ports[q].port);
            // A port queued again before it was taken adds nothing the second time.
            if (lport.id == 1) continue;
            lport.id = 1;
            for (std::size_t i = 0; i < holder.ports[q].outgoing.size(); ++i) {
                const std::size_t e = holder.ports[q].outgoing[i];
                holder.add_self_loop_edge(store, h, e);
                const std::size_t target = holder.edges[e].target;
                if (store.port(holder.ports[target].port).id == 0) queue.push_back(target);
            }
            // Incoming edges are followed too, since grouping ignores edge direction. With A->C
            // and B->C, the search from A reaches C and then B through C's incoming list; outgoing
            // edges alone would leave B to open a second hyper loop. An edge is met once from each
            // end, and add_self_loop_edge() ignores the second meeting.
            for (std::size_t i = 0; i < holder.ports[q].incoming.size(); ++i) {
                const std::size_t e = holder.ports[q].incoming[i];
                holder.add_self_loop_edge(store, h, e);
                const std::size_t source = holder.edges[e].source;
                if (store.port(holder.ports[source].port).id == 0) queue.push_back(source);
            }
        }
    }
    // The self-loop ports keep id 1 from the search, so any numbering they had before is gone and
    // code that orders ports by id has to number them again.
    return holder;
}

std::size_t SelfLoopHolder::self_loop_port_for(const LGraphArena& store, LPortId p) {
    if (const std::optional<std::size_t> known = find_port(p)) return *known;
    // One edge to another node settles the answer. The flag is a snapshot and does not follow
    // later changes to the port's edges.
    bool only_self_loops = true;
    for (const LEdgeId e : store.port_connected_edges(p)) {
        if (!is_self_loop(store, e)) {
            only_self_loops = false;
            break;
        }
    }
    // Taken before the push, so it is the position the new record gets and the value stored in
    // port_index.
    const std::size_t index = ports.size();
    SelfLoopPort record;
    record.port = p;
    record.had_only_self_loops = only_self_loops;
    ports.push_back(std::move(record));
    port_index.emplace(p, index);
    return index;
}

void SelfLoopHolder::add_self_loop_edge(const LGraphArena& store, std::size_t h, std::size_t e) {
    SelfHyperLoop& loop = hyper_loop(h);
    SelfLoopEdge& record = edge(e);
    // An edge belongs to one hyper loop: the loop it names holds it.
    if (record.hyper_loop == h) return;
    loop.edges.push_back(e);
    record.hyper_loop = h;
    // The source comes before the target, which fixes the order of the loop's port list. For an
    // edge with both ends at one port, the second pass finds the port already in this loop and
    // does not list it twice.
    for (const std::size_t end : {record.source, record.target}) {
        SelfLoopPort& p = port(end);
        if (p.hyper_loop == h) continue;
        p.hyper_loop = h;
        loop.ports.push_back(end);
    }

    const std::vector<graph::LLabelId>& labels = store.edge(record.edge).labels;
    if (labels.empty()) return;
    // The block is made with the first label, so a loop without labels keeps an empty optional.
    // Direction and spacing are read once here and stay the same for later labels.
    if (!loop.labels) {
        const LGraphId owner = store.node_owning_graph(node);
        SelfHyperLoopLabels block;
        block.direction = store.graph(owner).properties.get(options_gen::DIRECTION);
        block.label_label_spacing =
            spacings::get_individual_or_default(store, node, core::options_gen::SPACING_LABEL_LABEL).value_or(0.0);
        loop.labels = std::move(block);
    }
    SelfHyperLoopLabels& block = *loop.labels;
    for (const graph::LLabelId label : labels) {
        block.labels.push_back(label);
        const morvik::graph::KVector size = store.label(label).size;
        // Read after the push, so the first label adds no gap and n labels get n - 1 gaps. Stacked
        // vertically with spacing 2, labels of 30x10 and 50x12 grow an empty block to 30x10 and
        // then to 50x24.
        const bool more_than_one = block.labels.size() > 1;
        if (vertical_stack(block.direction)) {
            block.size.x = max_keeping(block.size.x, size.x);
            block.size.y += size.y;
            if (more_than_one) block.size.y += block.label_label_spacing;
        } else {
            block.size.x += size.x;
            block.size.y = max_keeping(block.size.y, size.y);
            if (more_than_one) block.size.x += block.label_label_spacing;
        }
    }
}

void SelfLoopHolder::compute_ports_per_side(const LGraphArena& store, std::size_t h) {
    SelfHyperLoop& loop = hyper_loop(h);
    // The lists are built locally and then replace the stored ones, so a repeated call does not
    // pile up ports from the previous one.
    PerSide<std::vector<std::size_t>> by_side;
    std::vector<PortSide> sides;
    for (const std::size_t p : loop.ports) {
        const PortSide side = store.port(port(p).port).side;
        if (side == PortSide::UNDEFINED) fail("self-loop port without a side");
        bool known = false;
        for (const PortSide s : sides) known = known || s == side;
        if (!known) sides.push_back(side);
        by_side[side_index(side)].push_back(p);
    }
    loop.ports_by_side = std::move(by_side);
    loop.occupied_sides = std::move(sides);
    const auto has = [&](PortSide side) {
        for (const PortSide s : loop.occupied_sides) {
            if (s == side) return true;
        }
        return false;
    };
    switch (loop.occupied_sides.size()) {
        case 1:
            loop.kind = LoopKind::ONE_SIDE;
            break;
        case 2:
            // The two sides are known to differ, so a pair that is not opposite must meet at a
            // corner, as EAST and SOUTH do.
            loop.kind = (has(PortSide::NORTH) && has(PortSide::SOUTH)) || (has(PortSide::EAST) && has(PortSide::WEST))
                            ? LoopKind::OPPOSING
                            : LoopKind::CORNER;
            break;
        case 3:
            loop.kind = LoopKind::THREE_SIDES;
            break;
        case 4:
            loop.kind = LoopKind::FOUR_SIDES;
            break;
        // Reached only by a loop without ports, since UNDEFINED is refused above and four sides
        // remain.
        default:
            loop.kind.reset();
            break;
    }
}

namespace self_hyper_loop_labels {

void apply_placement(const SelfHyperLoopLabels& block, LGraphArena& store, double node_x, double node_y) {
    const double s = block.label_label_spacing;
    if (vertical_stack(block.direction)) {
        // The cursor repeats the stacking by which add_self_loop_edge() measured the block. With
        // position.y 5, heights 10 and 12 and spacing 2, the labels start at 5 and 17 and the last
        // ends at 29, the block's lower edge.
        double cursor = block.position.y;
        for (const graph::LLabelId id : block.labels) {
            graph::LLabel& label = store.label(id);
            label.position.y = node_y + cursor;
            cursor += label.size.y + s;
            // The order of the tests matters: on the EAST side labels are flush left even if the
            // alignment is RIGHT. Only when neither test holds are they centred, so a label 30
            // wide in a block 50 wide is moved in by 10.
            if (block.alignment == LoopLabelAlignment::LEFT || block.side == PortSide::EAST) {
                label.position.x = node_x + block.position.x;
            } else if (block.alignment == LoopLabelAlignment::RIGHT || block.side == PortSide::WEST) {
                label.position.x = node_x + block.position.x + block.size.x - label.size.x;
            } else {
                label.position.x = node_x + block.position.x + (block.size.x - label.size.x) * 0.5;
            }
        }
    } else {
        double cursor = block.position.x;
        for (const graph::LLabelId id : block.labels) {
            graph::LLabel& label = store.label(id);
            label.position.x = node_x + cursor;
            cursor += label.size.x + s;
            // Labels of a NORTH block share their lower edge, the one towards the node; otherwise
            // they share the upper edge. In a block 12 high, a label 10 high is moved down by 2
            // for NORTH.
            label.position.y = block.side == PortSide::NORTH ? node_y + block.position.y + block.size.y - label.size.y
                                                             : node_y + block.position.y;
        }
    }
}

}  // namespace self_hyper_loop_labels

std::pair<PortSide, PortSide> two_sides(const SelfHyperLoop& loop) {
    if (loop.occupied_sides.size() != 2) fail("two-sided self hyper loop without two sides");
    const PortSide a = loop.occupied_sides[0];
    const PortSide b = loop.occupied_sides[1];
    // By ordinal NORTH would come before WEST, but clockwise around their shared corner WEST comes
    // first. The other pairs go by ordinal, so SOUTH and EAST give {EAST, SOUTH}.
    if ((a == PortSide::NORTH && b == PortSide::WEST) || (a == PortSide::WEST && b == PortSide::NORTH)) {
        return {PortSide::WEST, PortSide::NORTH};
    }
    return side_index(a) < side_index(b) ? std::pair{a, b} : std::pair{b, a};
}

}  // namespace morvik::alg_layered::loops
