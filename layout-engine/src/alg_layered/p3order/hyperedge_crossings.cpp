/*
 * Counts the crossings of one gap by joining edges that share a port into hyperedges. The ports of
 * both sides are numbered first; then a union-find over the ports' scratch ids merges the edges,
 * and each surviving hyperedge is reduced to its topmost and lowest position per side. Pairs in
 * reversed order and pairs whose extents overlap are counted from these extents and added up.
 * Later steps read what earlier ones left in the working lists and the position list, so their
 * order is fixed. Edges within a layer take no part.
 */
#include "alg_layered/p3order/hyperedge_crossings.hpp"

#include <algorithm>
#include <string>
#include <tuple>

#include "alg_layered/p3order/counting_support.hpp"

namespace morvik::alg_layered::p3order {

namespace {

// The first loop finds the root, the second hangs each entry on the way directly under it, which
// shortens later lookups. With 3 under 2 and 2 under 0, a call for 3 returns 0 and leaves both 3
// and 2 under 0.
std::int32_t find_set(HyperedgeCounting& work, std::int32_t x) {
    std::int32_t root = x;
    while (work.parent[static_cast<std::size_t>(root)] != root) root = work.parent[static_cast<std::size_t>(root)];
    while (work.parent[static_cast<std::size_t>(x)] != root) {
        const std::int32_t next = work.parent[static_cast<std::size_t>(x)];
        work.parent[static_cast<std::size_t>(x)] = root;
        x = next;
    }
    return root;
}

// The hyperedge the port belongs to, -1 for none.
std::int32_t hyperedge_of(HyperedgeCounting& work, const LGraphArena& store, LPortId port) {
    // A port keeps the id it was first given even after that hyperedge is absorbed, so the current
    // one has to be read from the root of its set.
    const std::int32_t set = port_slot(work.set_of_port, store, port);
    return set < 0 ? -1 : work.surviving[static_cast<std::size_t>(find_set(work, set))];
}

void map_port(HyperedgeCounting& work, const LGraphArena& store, LPortId port, std::int32_t hyperedge) {
    port_slot(work.set_of_port, store, port) = hyperedge;
    work.mapped_ports.push_back(port);
}

// Whether one of the port's incoming edges starts at a node of another layer than the node's.
bool has_input_from_other_layer(const LGraphArena& store, LNodeId node, LPortId port) {
    for (const LEdgeId edge : store.port(port).incoming_edges) {
        if (!same_layer(store, node, node_of_port(store, store.edge_source_port(edge)))) return true;
    }
    return false;
}

}  // namespace

// Extents 0..2 and 1..3 open at 0 and 1; the lower corner at 2 finds one still open and adds 1,
// the one at 3 finds none. A nested pair also counts once, a disjoint pair not at all.
std::int64_t count_extent_overlaps(HyperedgeCounting& work, bool left_side) {
    work.corners.clear();
    for (const std::int32_t h : work.live) {
        const HyperedgeCounting::Extent& x = work.extents[static_cast<std::size_t>(h)];
        const std::int32_t upper = left_side ? x.upper_left : x.upper_right;
        const std::int32_t lower = left_side ? x.lower_left : x.lower_right;
        work.corners.push_back({upper, lower, h, false});
        work.corners.push_back({lower, upper, h, true});
    }
    // An extent of a single port has two corners that agree in position, opposite and id; the flag
    // then sorts the upper one first, so the extent opens before it closes.
    std::sort(work.corners.begin(), work.corners.end(), [](const auto& a, const auto& b) {
        return std::tie(a.position, a.opposite, a.hyperedge, a.lower) <
               std::tie(b.position, b.opposite, b.hyperedge, b.lower);
    });
    std::int64_t crossings = 0;
    std::int64_t open = 0;
    for (const HyperedgeCounting::Corner& corner : work.corners) {
        if (!corner.lower) {
            ++open;
        } else {
            --open;
            crossings += open;
        }
    }
    return crossings;
}

std::int64_t count_hyperedge_crossings(const LGraphArena& store, std::vector<std::int32_t>& port_positions,
                                       std::span<const LNodeId> left, std::span<const LNodeId> right,
                                       HyperedgeCounting& work) {
    // A gap with an empty side has nothing to count.
    if (left.empty() || right.empty()) return 0;

    // Left positions: the ports with an edge leaving the layer, in node and port-list order.
    std::int32_t source_count = 0;
    for (const LNodeId node : left) {
        for (const LPortId port : store.node(node).ports) {
            for (const LEdgeId edge : store.port(port).outgoing_edges) {
                if (!same_layer(store, node, node_of_port(store, store.edge_target_port(edge)))) {
                    port_slot(port_positions, store, port) = source_count++;
                    // A port takes one position however many of its edges leave the layer.
                    break;
                }
            }
        }
    }

    // Right positions: per node its input ports north first, then west, south and east counter-clockwise.
    std::int32_t target_count = 0;
    for (const LNodeId node : right) {
        const std::vector<LPortId>& ports = store.node(node).ports;
        std::int32_t north_inputs = 0;
        for (const LPortId port : ports) {
            if (store.port(port).side != PortSide::NORTH) break;
            if (has_input_from_other_layer(store, node, port)) ++north_inputs;
        }
        std::int32_t other_inputs = 0;
        for (std::size_t k = ports.size(); k > 0; --k) {
            const LPortId port = ports[k - 1];
            if (!has_input_from_other_layer(store, node, port)) continue;
            if (store.port(port).side == PortSide::NORTH) {
                port_slot(port_positions, store, port) = target_count++;
            } else {
                // Positions are held back for the north ports, which the backward walk reaches
                // last. With target_count 5 and input ports listed north, north, east, west, the
                // west port gets 7 and the east port 8, then the second north port 5 and the first
                // 6; target_count ends at 9.
                port_slot(port_positions, store, port) = target_count + north_inputs + other_inputs;
                ++other_inputs;
            }
        }
        target_count += other_inputs;
    }

    // Hyperedges: edges that share a port join one; a merge keeps the first hyperedge's id.
    if (work.set_of_port.size() < port_positions.size()) work.set_of_port.resize(port_positions.size(), -1);
    // set_of_port is not cleared here: its entries must be -1 on entry, which the loop over
    // mapped_ports restores in each count.
    work.mapped_ports.clear();
    work.parent.clear();
    work.set_size.clear();
    work.surviving.clear();
    work.absorbed.clear();
    for (const LNodeId node : left) {
        for (const LPortId source : store.node(node).ports) {
            for (const LEdgeId edge : store.port(source).outgoing_edges) {
                const LPortId target = store.edge_target_port(edge);
                if (same_layer(store, node, node_of_port(store, target))) continue;
                const std::int32_t a = hyperedge_of(work, store, source);
                const std::int32_t b = hyperedge_of(work, store, target);
                // A new hyperedge's id is also its index in parent, set_size, surviving and
                // absorbed, so these four lists must grow together.
                if (a < 0 && b < 0) {
                    const auto id = static_cast<std::int32_t>(work.parent.size());
                    work.parent.push_back(id);
                    work.set_size.push_back(1);
                    work.surviving.push_back(id);
                    work.absorbed.push_back(0);
                    map_port(work, store, source, id);
                    map_port(work, store, target, id);
                } else if (b < 0) {
                    map_port(work, store, target, a);
                } else if (a < 0) {
                    map_port(work, store, source, b);
                } else if (a != b) {
                    std::int32_t root_a = find_set(work, a);
                    std::int32_t root_b = find_set(work, b);
                    // The smaller set goes under the larger one's root to keep lookups short. The
                    // root may therefore come from b's set, yet a is still recorded as the
                    // survivor and b as absorbed.
                    if (work.set_size[static_cast<std::size_t>(root_a)] < work.set_size[static_cast<std::size_t>(root_b)]) {
                        std::swap(root_a, root_b);
                    }
                    work.parent[static_cast<std::size_t>(root_b)] = root_a;
                    work.set_size[static_cast<std::size_t>(root_a)] += work.set_size[static_cast<std::size_t>(root_b)];
                    work.surviving[static_cast<std::size_t>(root_a)] = a;
                    work.absorbed[static_cast<std::size_t>(b)] = 1;
                }
            }
        }
    }

    // Extents on both sides.
    const std::optional<graph::LayerId> left_layer = store.node(left.front()).layer;
    const std::optional<graph::LayerId> right_layer = store.node(right.front()).layer;
    const std::size_t created = work.parent.size();
    // The upper ends start one past the last position and the lower ends at 0, so the first real
    // position replaces or equals them.
    work.extents.assign(created, {source_count, 0, target_count, 0});
    work.live.clear();
    for (std::size_t h = 0; h < created; ++h) {
        if (!work.absorbed[h]) work.live.push_back(static_cast<std::int32_t>(h));
    }
    for (const LPortId port : work.mapped_ports) {
        const std::int32_t h = hyperedge_of(work, store, port);
        port_slot(work.set_of_port, store, port) = -1;
        HyperedgeCounting::Extent& x = work.extents[static_cast<std::size_t>(h)];
        const std::optional<graph::LayerId> layer = store.node(node_of_port(store, port)).layer;
        if (layer == left_layer) {
            const std::int32_t p = port_slot(port_positions, store, port);
            x.upper_left = std::min(x.upper_left, p);
            x.lower_left = std::max(x.lower_left, p);
        } else if (layer == right_layer) {
            const std::int32_t p = port_slot(port_positions, store, port);
            x.upper_right = std::min(x.upper_right, p);
            x.lower_right = std::max(x.lower_right, p);
        }
    }
    // Ties on the left are ordered by the right position, so two hyperedges with the same upper
    // left end are not counted as reversed.
    std::sort(work.live.begin(), work.live.end(), [&](std::int32_t a, std::int32_t b) {
        const HyperedgeCounting::Extent& x = work.extents[static_cast<std::size_t>(a)];
        const HyperedgeCounting::Extent& y = work.extents[static_cast<std::size_t>(b)];
        return std::tie(x.upper_left, x.upper_right, a) < std::tie(y.upper_left, y.upper_right, b);
    });

    // Straight-line crossings: pairs whose order on the right reverses their order on the left, counted
    // on the densely renumbered right positions with a tree of counters.
    std::int64_t crossings = 0;
    // The extra entry is for a hyperedge without a port in the right layer, whose upper_right is
    // still target_count.
    work.compress.assign(static_cast<std::size_t>(target_count) + 1, 0);
    work.south_sequence.clear();
    for (const std::int32_t h : work.live) {
        const std::int32_t v = work.extents[static_cast<std::size_t>(h)].upper_right;
        if (v < 0 || v > target_count) {
            fail("hyperedge position " + std::to_string(v) + " outside the " + std::to_string(target_count) +
                 " positions of its layer");
        }
        work.south_sequence.push_back(v);
        work.compress[static_cast<std::size_t>(v)] = 1;
    }
    // Each used position receives minus the number of unused ones before it. With 1 and 4 used,
    // their entries become -1 and -3, which renumbers them to 0 and 1.
    std::int32_t delta = 0;
    for (std::int32_t& flag : work.compress) {
        if (flag == 1) {
            flag = delta;
        } else {
            --delta;
        }
    }
    std::int32_t q = 0;
    for (std::int32_t& v : work.south_sequence) {
        v += work.compress[static_cast<std::size_t>(v)];
        q = std::max(q, v + 1);
    }
    std::size_t first = 1;
    while (first < static_cast<std::size_t>(q)) first *= 2;
    work.tree.assign(2 * first - 1, 0);
    for (const std::int32_t v : work.south_sequence) {
        std::size_t index = static_cast<std::size_t>(v) + first - 1;
        ++work.tree[index];
        while (index > 0) {
            // An odd index is a left child; its right sibling counts the hyperedges inserted
            // earlier with larger right positions. For the sequence 2, 0, 1 both 0 and 1 meet the
            // 2 this way, which gives 2 crossings. Equal positions share a leaf and add nothing.
            if (index % 2 == 1) crossings += work.tree[index + 1];
            index = (index - 1) / 2;
            ++work.tree[index];
        }
    }

    // If left port 0 leads to right ports 0 and 2 and left port 1 to right port 1, no pair is
    // reversed, but the right extents 0..2 and 1..1 overlap, so the total is 1.
    crossings += count_extent_overlaps(work, true);
    crossings += count_extent_overlaps(work, false);
    return crossings;
}

std::int64_t count_hyperedge_crossings(const LGraphArena& store, std::vector<std::int32_t>& port_positions,
                                       std::span<const LNodeId> left, std::span<const LNodeId> right) {
    HyperedgeCounting work;
    return count_hyperedge_crossings(store, port_positions, left, right, work);
}

}  // namespace morvik::alg_layered::p3order
