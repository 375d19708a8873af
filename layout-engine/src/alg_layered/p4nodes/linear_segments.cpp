// The linear segments placer. A node and the chain of long-edge and north/south-port dummies that
// continues it to the right form one linear segment, which always moves as a whole, so long edges
// stay straight. Segments are ordered consistently with the node order of every layer (a segment
// that swaps places with another between two layers is split there), stacked from the top, and
// then balanced: each segment is pulled towards the nodes it is connected to, and segments that
// would overlap are merged into regions that move together. A last pass shifts each segment once
// more where that makes one of its edges straight without touching a neighbour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/linear_segments.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes::linear_segments {

namespace {

using core::javacompat::math_max;
using core::javacompat::math_min;
using graph::LNode;

struct SegmentTag { static constexpr const char* name = "SegmentId"; };
// A segment's place in the segment list: its creation index while segments are formed and split,
// its rank once they are ordered.
using SegmentId = morvik::graph::Id<SegmentTag>;
struct NumberTag {};
// The running number of a node in the layers of the placed graph, layer by layer, top to bottom.
using NodeNumber = morvik::graph::Id<NumberTag>;

constexpr std::int32_t NO_PRIORITY = std::numeric_limits<std::int32_t>::min();
constexpr double UNSET_TOTAL = 2147483647.0;
// Balancing iterations beyond the pendulum's bound that no ordinary graph reaches; they only stop a
// rubber phase whose total keeps falling by less and less.
constexpr std::int64_t ITERATION_SAFETY_MARGIN = 10000;

struct LinearSegment {
    // The segment whose region this one joined in the current balancing iteration.
    std::optional<SegmentId> region_link;
    std::vector<NodeNumber> nodes;
    double deflection = 0.0;
    std::int32_t id = 0;
    std::int32_t index_in_last_layer = -1;
    std::int32_t last_layer = -1;
    // Nodes that contributed to the deflection; for a region's representative, the region's sum.
    std::int32_t weight = 0;
    // Nodes met so far while the dependency graph is built: the index of the current node in `nodes`.
    std::size_t visited = 0;
};

// The dependency graph of the segments: per segment its outgoing dependencies in insertion order
// (duplicates allowed) and its count of incoming ones. A dependency A -> B: A is placed above B.
// Removing a dependency takes the first live occurrence of the pair, found through a per-pair chain
// of occurrences rather than a scan of the list.
class Dependencies {
public:
    struct Entry {
        SegmentId target;
        bool removed = false;
        // The next occurrence of the same pair in the same list.
        std::optional<std::uint32_t> next_same;
    };

    void add_segment() {
        outgoing_.emplace_back();
        incoming.push_back(0);
    }

    void add(SegmentId from, SegmentId to) {
        std::vector<Entry>& list = outgoing_[morvik::graph::to_index(from)];
        const auto position = static_cast<std::uint32_t>(list.size());
        list.push_back(Entry{to, false, std::nullopt});
        auto [it, inserted] = occurrences_.try_emplace(key(from, to), Chain{position, position});
        if (!inserted) {
            list[it->second.last].next_same = position;
            it->second.last = position;
        }
    }

    void remove_first(SegmentId from, SegmentId to) {
        const auto it = occurrences_.find(key(from, to));
        if (it == occurrences_.end()) fail("linear segments: no dependency from " + debug_text(from) + " to " + debug_text(to));
        Entry& entry = outgoing_[morvik::graph::to_index(from)][it->second.first];
        entry.removed = true;
        if (entry.next_same) {
            it->second.first = *entry.next_same;
        } else {
            occurrences_.erase(it);
        }
    }

    const std::vector<Entry>& outgoing(SegmentId from) const { return outgoing_[morvik::graph::to_index(from)]; }

    std::vector<std::int32_t> incoming;

private:
    struct Chain {
        std::uint32_t first;
        std::uint32_t last;
    };
    static std::uint64_t key(SegmentId from, SegmentId to) {
        return (std::uint64_t{from.value} << 32) | std::uint64_t{to.value};
    }

    std::vector<std::vector<Entry>> outgoing_;
    // Looked up only, never iterated.
    std::unordered_map<std::uint64_t, Chain> occurrences_;
};

bool is_chain_dummy(NodeType type) { return type == NodeType::LONG_EDGE || type == NodeType::NORTH_SOUTH_PORT; }

std::int32_t straightness(const LGraphArena& store, graph::LEdgeId edge) {
    return store.edge(edge).properties.get(options_gen::PRIORITY_STRAIGHTNESS);
}

const graph::LPort& end_port(const LGraphArena& store, std::optional<graph::LPortId> port, graph::LEdgeId edge) {
    if (!port || !store.port(*port).node) fail("linear segments: " + debug_text(edge) + " has an open end");
    return store.port(*port);
}

// The absolute anchor y of a port: node y, then port y, then anchor y.
double anchor_y(double node_y, double port_y, double anchor) { return node_y + port_y + anchor; }

enum class Mode : std::uint8_t { FORWARD_PENDULUM, BACKWARD_PENDULUM, RUBBER };

// The far end of one edge as balancing reads it.
struct Pull {
    LNodeId node;
    double port_y;
    double anchor;
    std::int32_t edge_priority;
    // The larger of the far node's two priorities (0 when unset).
    std::int32_t node_priority;
};

// A port of a placed node: its own offsets and its pulls, outgoing edges first.
struct PortPulls {
    double port_y;
    double anchor;
    std::uint32_t outgoing_begin;
    std::uint32_t incoming_begin;
    std::uint32_t end;
};

class Placer {
public:
    Placer(LGraphArena& store, graph::LGraphId graph) : store_(store), graph_(graph) {}

    StepResult run() {
        number_nodes();
        set_edge_priorities();
        collect_pulls();
        create_segments();
        build_dependencies();
        order_segments();
        if (StepResult r = place_unbalanced(); !r) return r;
        balance();
        return post_process();
    }

private:
    LGraphArena& store_;
    graph::LGraphId graph_;
    std::vector<LinearSegment> segments_;
    Dependencies dependencies_;

    // Per node number: the node, its layer's place in the graph's layer list, its place in that
    // layer, its two priorities, the within-layer spacing to the node above and its ports' range.
    std::vector<LNodeId> nodes_;
    std::vector<std::uint32_t> layer_position_;
    std::vector<std::uint32_t> position_;
    std::vector<std::int32_t> input_prio_;
    std::vector<std::int32_t> output_prio_;
    std::vector<double> spacing_above_;
    std::vector<std::uint32_t> ports_begin_;
    std::vector<PortPulls> ports_;
    std::vector<Pull> pulls_;
    // Looked up only, never iterated.
    std::unordered_map<LNodeId, NodeNumber> number_of_;

    LinearSegment& segment(SegmentId id) { return segments_[morvik::graph::to_index(id)]; }
    LNode& node(NodeNumber n) { return store_.node(nodes_[morvik::graph::to_index(n)]); }

    SegmentId segment_of(LNodeId node) const {
        const std::int32_t id = store_.node(node).id;
        if (id < 0 || static_cast<std::size_t>(id) >= segments_.size()) {
            fail("linear segments: " + debug_text(node) + " belongs to no segment");
        }
        return SegmentId{static_cast<std::uint32_t>(id)};
    }

    void number_nodes() {
        const std::vector<graph::LayerId>& layers = store_.graph(graph_).layers;
        for (std::size_t l = 0; l < layers.size(); ++l) {
            const std::vector<LNodeId>& nodes = store_.layer(layers[l]).nodes;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                number_of_.emplace(nodes[i], morvik::graph::from_index<NodeNumber>(nodes_.size()));
                nodes_.push_back(nodes[i]);
                layer_position_.push_back(static_cast<std::uint32_t>(l));
                position_.push_back(static_cast<std::uint32_t>(i));
            }
        }
        input_prio_.assign(nodes_.size(), NO_PRIORITY);
        output_prio_.assign(nodes_.size(), NO_PRIORITY);
        spacing_above_.assign(nodes_.size(), 0.0);
    }

    // ---- 1. edge priorities

    void set_edge_priorities() {
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            LNode& v = store_.node(nodes_[n]);
            v.id = -1;
            for (const graph::LPortId port : v.ports) {
                for (const graph::LEdgeId e : store_.port(port).incoming_edges) {
                    input_prio_[n] = std::max(input_prio_[n], straightness(store_, e));
                }
                for (const graph::LEdgeId e : store_.port(port).outgoing_edges) {
                    output_prio_[n] = std::max(output_prio_[n], straightness(store_, e));
                }
            }
            v.properties.set(INPUT_PRIO, input_prio_[n]);
            v.properties.set(OUTPUT_PRIO, output_prio_[n]);
        }
    }

    // What balancing reads of the edges, gathered once: ports, far ends and priorities do not change.
    void collect_pulls() {
        ports_begin_.reserve(nodes_.size() + 1);
        for (const LNodeId id : nodes_) {
            ports_begin_.push_back(static_cast<std::uint32_t>(ports_.size()));
            for (const graph::LPortId port : store_.node(id).ports) {
                const graph::LPort& p = store_.port(port);
                PortPulls entry{p.position.y, p.anchor.y, static_cast<std::uint32_t>(pulls_.size()), 0, 0};
                for (const graph::LEdgeId e : p.outgoing_edges) add_pull(e, store_.edge(e).target);
                entry.incoming_begin = static_cast<std::uint32_t>(pulls_.size());
                for (const graph::LEdgeId e : p.incoming_edges) add_pull(e, store_.edge(e).source);
                entry.end = static_cast<std::uint32_t>(pulls_.size());
                ports_.push_back(entry);
            }
        }
        ports_begin_.push_back(static_cast<std::uint32_t>(ports_.size()));
    }

    void add_pull(graph::LEdgeId edge, std::optional<graph::LPortId> far) {
        const graph::LPort& p = end_port(store_, far, edge);
        const morvik::graph::PropertyMap& far_node = store_.node(*p.node).properties;
        pulls_.push_back(Pull{*p.node, p.position.y, p.anchor.y, straightness(store_, edge),
                              std::max(far_node.get(INPUT_PRIO), far_node.get(OUTPUT_PRIO))});
    }

    // ---- 2. segments

    void create_segments() {
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            if (store_.node(nodes_[n]).id >= 0) continue;
            LinearSegment segment;
            segment.id = static_cast<std::int32_t>(segments_.size());
            fill_segment(morvik::graph::from_index<NodeNumber>(n), segment);
            segments_.push_back(std::move(segment));
        }
    }

    // Takes the node and, while it is a chain dummy, the first dummy successor in another layer that
    // is still free. Each step goes on only from the node just taken, so a loop visits the nodes in
    // the order a recursive walk would.
    void fill_segment(NodeNumber first, LinearSegment& segment) {
        std::optional<NodeNumber> next = first;
        while (next) {
            const NodeNumber current = *next;
            next.reset();
            LNode& v = node(current);
            v.id = segment.id;
            segment.nodes.push_back(current);
            if (!is_chain_dummy(v.node_type)) break;
            for (const graph::LPortId port : v.ports) {
                for (const graph::LEdgeId e : store_.port(port).outgoing_edges) {
                    const LNodeId target = store_.edge_target_node(e);
                    const LNode& t = store_.node(target);
                    if (t.layer == v.layer || !is_chain_dummy(t.node_type) || t.id >= 0) continue;
                    const auto found = number_of_.find(target);
                    if (found == number_of_.end()) {
                        fail("linear segments: " + debug_text(target) + " is not in a layer of the placed graph");
                    }
                    next = found->second;
                    break;
                }
                if (next) break;
            }
        }
    }

    // ---- 3. dependency graph

    SegmentId new_segment() {
        const SegmentId id = morvik::graph::from_index<SegmentId>(segments_.size());
        LinearSegment segment;
        segment.id = static_cast<std::int32_t>(segments_.size());
        segments_.push_back(std::move(segment));
        dependencies_.add_segment();
        return id;
    }

    // For each node of the layer: whether a later node's segment has the same last layer as the
    // node's segment and stood above it there. The segments of later nodes do not change while the
    // layer is walked, so one right-to-left pass with the least index seen per last layer answers it
    // for every node. `least` and `stamp` are indexed by last layer; an entry is valid where its
    // stamp is `mark`.
    std::vector<std::uint8_t> swapped_later(const std::vector<LNodeId>& nodes, std::vector<std::int32_t>& least,
                                            std::vector<std::size_t>& stamp, std::size_t mark) const {
        std::vector<std::uint8_t> swapped(nodes.size(), 0);
        for (std::size_t p = nodes.size(); p-- > 0;) {
            const LinearSegment& s = segments_[morvik::graph::to_index(segment_of(nodes[p]))];
            if (s.index_in_last_layer < 0 || s.last_layer < 0) continue;
            const auto slot = static_cast<std::size_t>(s.last_layer);
            if (stamp[slot] == mark) {
                swapped[p] = least[slot] < s.index_in_last_layer;
                least[slot] = std::min(least[slot], s.index_in_last_layer);
            } else {
                stamp[slot] = mark;
                least[slot] = s.index_in_last_layer;
            }
        }
        return swapped;
    }

    void build_dependencies() {
        for (std::size_t i = 0; i < segments_.size(); ++i) dependencies_.add_segment();
        const std::vector<graph::LayerId>& layers = store_.graph(graph_).layers;
        std::vector<std::int32_t> least(layers.size(), 0);
        std::vector<std::size_t> stamp(layers.size(), 0);
        // Counts non-empty layers only.
        std::int32_t layer_index = 0;
        for (const graph::LayerId layer : layers) {
            const std::vector<LNodeId>& nodes = store_.layer(layer).nodes;
            if (nodes.empty()) continue;
            const std::vector<std::uint8_t> swapped =
                swapped_later(nodes, least, stamp, static_cast<std::size_t>(layer_index) + 1);
            for (std::size_t p = 0; p < nodes.size(); ++p) {
                const LNodeId c = nodes[p];
                SegmentId s = segment_of(c);
                if (swapped[p]) s = split(s, c, p > 0 ? std::optional<LNodeId>(nodes[p - 1]) : std::nullopt);
                if (p + 1 < nodes.size()) {
                    const SegmentId below = segment_of(nodes[p + 1]);
                    dependencies_.add(s, below);
                    ++dependencies_.incoming[morvik::graph::to_index(below)];
                }
                LinearSegment& current = segment(s);
                current.last_layer = layer_index;
                current.index_in_last_layer = static_cast<std::int32_t>(p);
                ++current.visited;
            }
            ++layer_index;
        }
    }

    // Moves the segment's nodes from c on into a new segment that depends on the previous node's
    // segment instead; returns the new segment.
    SegmentId split(SegmentId s, LNodeId c, std::optional<LNodeId> previous) {
        std::optional<SegmentId> above;
        if (previous) {
            above = segment_of(*previous);
            --dependencies_.incoming[morvik::graph::to_index(s)];
            dependencies_.remove_first(*above, s);
        }
        // The nodes of a segment are met in their order, so c follows the ones met so far.
        const NodeNumber number = number_of_.at(c);
        std::size_t k = segment(s).visited;
        {
            const std::vector<NodeNumber>& nodes = segment(s).nodes;
            if (k >= nodes.size() || nodes[k] != number) {
                k = 0;
                while (k < nodes.size() && nodes[k] != number) ++k;
                if (k == nodes.size()) fail("linear segments: " + debug_text(c) + " is not in its segment");
            }
        }
        const SegmentId s2 = new_segment();
        LinearSegment& from = segment(s);
        LinearSegment& to = segment(s2);
        to.nodes.assign(from.nodes.begin() + static_cast<std::ptrdiff_t>(k), from.nodes.end());
        from.nodes.resize(k);
        for (const NodeNumber moved : to.nodes) node(moved).id = to.id;
        if (above) {
            dependencies_.add(*above, s2);
            dependencies_.incoming[morvik::graph::to_index(s2)] = 1;
        }
        return s2;
    }

    // ---- 4. order

    void order_segments() {
        const std::size_t count = segments_.size();
        std::vector<SegmentId> queue;
        queue.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (dependencies_.incoming[i] == 0) queue.push_back(morvik::graph::from_index<SegmentId>(i));
        }
        std::vector<std::size_t> rank(count, 0);
        // An edge that leads back against the layer order (unzipping can part an edge within a layer
        // over two sub-layers) can close a cycle of segments that the splitting does not open. When
        // the queue runs dry with such segments left, the first of them in segment order comes next.
        std::size_t next_unreached = 0;
        for (std::size_t head = 0; head < queue.size() || next_unreached < count; ++head) {
            if (head == queue.size()) {
                while (next_unreached < count && dependencies_.incoming[next_unreached] <= 0) ++next_unreached;
                if (next_unreached == count) break;
                dependencies_.incoming[next_unreached] = 0;
                queue.push_back(morvik::graph::from_index<SegmentId>(next_unreached));
            }
            const SegmentId s = queue[head];
            rank[morvik::graph::to_index(s)] = head;
            for (const Dependencies::Entry& entry : dependencies_.outgoing(s)) {
                if (entry.removed) continue;
                if (--dependencies_.incoming[morvik::graph::to_index(entry.target)] == 0) queue.push_back(entry.target);
            }
        }
        if (queue.size() != count) fail("linear segments: the segment dependencies form a cycle");
        std::vector<LinearSegment> ordered(count);
        for (std::size_t i = 0; i < count; ++i) {
            LinearSegment& s = segments_[i];
            s.id = static_cast<std::int32_t>(rank[i]);
            for (const NodeNumber n : s.nodes) node(n).id = s.id;
            ordered[rank[i]] = std::move(s);
        }
        segments_ = std::move(ordered);
    }

    // ---- 5. unbalanced placement

    StepResult place_unbalanced() {
        const std::vector<graph::LayerId>& layers = store_.graph(graph_).layers;
        const double edge_edge = store_.graph(graph_).properties.get(core::options_gen::SPACING_EDGE_EDGE);
        // Per layer: the node placed in it most recently, which is always the node right above.
        std::vector<std::optional<LNodeId>> recent(layers.size());
        for (const LinearSegment& segment : segments_) {
            double uppermost = 0.0;
            for (const NodeNumber n : segment.nodes) {
                const std::size_t l = layer_position_[morvik::graph::to_index(n)];
                double spacing = edge_edge;
                if (recent[l]) {
                    const std::expected<double, std::string> s =
                        vertical_spacing(store_, *recent[l], nodes_[morvik::graph::to_index(n)]);
                    if (!s) return std::unexpected(s.error());
                    spacing = *s;
                    spacing_above_[morvik::graph::to_index(n)] = spacing;
                }
                uppermost = math_max(uppermost, store_.layer(layers[l]).size.y + spacing);
            }
            for (const NodeNumber n : segment.nodes) {
                const std::size_t l = layer_position_[morvik::graph::to_index(n)];
                LNode& v = node(n);
                v.position.y = v.margin.top + uppermost;
                store_.layer(layers[l]).size.y = v.margin.top + uppermost + v.size.y + v.margin.bottom;
                recent[l] = nodes_[morvik::graph::to_index(n)];
            }
        }
        return {};
    }

    // ---- 6. balancing

    void balance() {
        const morvik::graph::PropertyMap& options = store_.graph(graph_).properties;
        const double dampening = options.get(options_gen::NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING);
        const std::int32_t thoroughness = options.get(options_gen::THOROUGHNESS);
        const double threshold = 20.0 / thoroughness;
        const double tolerance = options.get(core::options_gen::SPACING_NODE_NODE) * 0.0001;

        std::int64_t pendulum_left = 4;
        std::int64_t final_left = 3;
        Mode mode = Mode::FORWARD_PENDULUM;
        double last_total = UNSET_TOTAL;
        bool ready = false;
        const std::int64_t cap = 5 + std::max<std::int64_t>(thoroughness, 0) + ITERATION_SAFETY_MARGIN;
        for (std::int64_t iteration = 0; !(ready && final_left <= 0) && iteration < cap; ++iteration) {
            const double total =
                compute_deflections(mode != Mode::BACKWARD_PENDULUM, mode != Mode::FORWARD_PENDULUM, dampening);
            merge_regions(tolerance);
            move_segments();
            // A total that is not a number ends the pendulum and makes the rubber phase ready.
            const bool no_total = std::isnan(total) || std::isnan(last_total);
            if (mode != Mode::RUBBER) {
                --pendulum_left;
                if (pendulum_left <= 0 && (total < last_total || no_total || -pendulum_left > thoroughness)) {
                    mode = Mode::RUBBER;
                    last_total = UNSET_TOTAL;
                } else {
                    mode = mode == Mode::FORWARD_PENDULUM ? Mode::BACKWARD_PENDULUM : Mode::FORWARD_PENDULUM;
                    last_total = total;
                }
            } else {
                ready = no_total || total >= last_total || last_total - total < threshold;
                last_total = total;
                if (ready) --final_left;
            }
        }
    }

    // Every segment's wish to move towards the nodes it is connected to; returns the sum of the
    // wishes' absolute values.
    double compute_deflections(bool incoming, bool outgoing, double dampening) {
        double total = 0.0;
        for (LinearSegment& segment : segments_) {
            segment.region_link.reset();
            double sum = 0.0;
            std::int32_t node_count = 0;
            for (const NodeNumber n : segment.nodes) {
                const std::size_t i = morvik::graph::to_index(n);
                const std::int32_t own =
                    std::max(incoming ? input_prio_[i] : NO_PRIORITY, outgoing ? output_prio_[i] : NO_PRIORITY);
                const double node_y = node(n).position.y;
                double deflection = 0.0;
                std::int32_t edges = 0;
                const auto pull = [&](const Pull& far, double y) {
                    const LNode& m = store_.node(far.node);
                    if (m.id == segment.id) return;
                    if (far.edge_priority >= own && far.edge_priority >= far.node_priority) {
                        deflection += anchor_y(m.position.y, far.port_y, far.anchor) - y;
                        ++edges;
                    }
                };
                for (std::uint32_t p = ports_begin_[i]; p < ports_begin_[i + 1]; ++p) {
                    const PortPulls& port = ports_[p];
                    const double y = anchor_y(node_y, port.port_y, port.anchor);
                    if (outgoing) {
                        for (std::uint32_t k = port.outgoing_begin; k < port.incoming_begin; ++k) pull(pulls_[k], y);
                    }
                    if (incoming) {
                        for (std::uint32_t k = port.incoming_begin; k < port.end; ++k) pull(pulls_[k], y);
                    }
                }
                if (edges > 0) {
                    sum += deflection / edges;
                    ++node_count;
                }
            }
            if (node_count > 0) {
                segment.deflection = (sum * dampening) / node_count;
                segment.weight = node_count;
            } else {
                segment.deflection = 0.0;
                segment.weight = 0;
            }
            total += std::fabs(segment.deflection);
        }
        return total;
    }

    // The representative of the segment's region; the links walked are shortened to it.
    SegmentId region(SegmentId s) {
        SegmentId root = s;
        while (const std::optional<SegmentId> link = segment(root).region_link) root = *link;
        while (s != root) {
            const SegmentId next = *segment(s).region_link;
            segment(s).region_link = root;
            s = next;
        }
        return root;
    }

    // Merges the regions of neighbours that would overlap after moving, until none would.
    void merge_regions(double tolerance) {
        const std::vector<graph::LayerId>& layers = store_.graph(graph_).layers;
        bool merged = true;
        while (merged) {
            merged = false;
            std::size_t number = 0;
            for (const graph::LayerId layer : layers) {
                const std::vector<LNodeId>& nodes = store_.layer(layer).nodes;
                const std::size_t first = number;
                number += nodes.size();
                if (nodes.size() < 2) continue;
                SegmentId r1 = region(segment_of(nodes[0]));
                for (std::size_t i = 1; i < nodes.size(); ++i) {
                    const LNode& u = store_.node(nodes[i - 1]);
                    const LNode& w = store_.node(nodes[i]);
                    const SegmentId r2 = region(segment_of(nodes[i]));
                    if (r1 != r2) {
                        LinearSegment& a = segment(r1);
                        LinearSegment& b = segment(r2);
                        const double spacing = spacing_above_[first + i];
                        const double bottom = u.position.y + u.size.y + u.margin.bottom + a.deflection + spacing;
                        const double top = w.position.y - w.margin.top + b.deflection + tolerance;
                        if (bottom > top) {
                            const std::int32_t weight = a.weight + b.weight;
                            // Regions without pull meet only under a negative tolerance; together
                            // they stay without pull.
                            b.deflection =
                                weight == 0 ? 0.0 : (a.deflection * a.weight + b.deflection * b.weight) / weight;
                            b.weight = weight;
                            a.region_link = r2;
                            merged = true;
                        }
                    }
                    r1 = r2;
                }
            }
        }
    }

    void move_segments() {
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const double deflection = segment(region(morvik::graph::from_index<SegmentId>(i))).deflection;
            if (deflection == 0.0) continue;
            for (const NodeNumber n : segments_[i].nodes) node(n).position.y += deflection;
        }
    }

    // ---- 7. post-processing

    StepResult post_process() {
        const std::vector<graph::LayerId>& layers = store_.graph(graph_).layers;
        for (const LinearSegment& segment : segments_) {
            if (segment.nodes.empty()) continue;
            double room_above = UNSET_TOTAL;
            double room_below = UNSET_TOTAL;
            for (const NodeNumber n : segment.nodes) {
                const std::size_t number = morvik::graph::to_index(n);
                const LNodeId id = nodes_[number];
                const LNode& v = store_.node(id);
                const std::vector<LNodeId>& layer = store_.layer(layers[layer_position_[number]]).nodes;
                const std::size_t i = position_[number];
                double above = v.position.y - v.margin.top;
                if (i > 0) {
                    const LNode& upper = store_.node(layer[i - 1]);
                    const std::expected<double, std::string> s = vertical_spacing(store_, id, layer[i - 1]);
                    if (!s) return std::unexpected(s.error());
                    above = (v.position.y - v.margin.top) -
                            (upper.position.y + upper.size.y + upper.margin.bottom + *s);
                }
                // The last node of a layer sees twice its y as room below.
                double below = 2 * v.position.y;
                if (i + 1 < layer.size()) {
                    const LNode& lower = store_.node(layer[i + 1]);
                    const std::expected<double, std::string> s = vertical_spacing(store_, id, layer[i + 1]);
                    if (!s) return std::unexpected(s.error());
                    below = (lower.position.y - lower.margin.top) -
                            (v.position.y + v.size.y + v.margin.bottom + *s);
                }
                room_above = math_min(room_above, above);
                room_below = math_min(room_below, below);
            }

            double best = UNSET_TOTAL;
            bool found = false;
            const auto consider = [&](graph::LPortId own, std::optional<graph::LPortId> far, graph::LEdgeId e) {
                const graph::LPort& o = end_port(store_, far, e);
                const graph::LPort& p = store_.port(own);
                const double dy = anchor_y(store_.node(*o.node).position.y, o.position.y, o.anchor.y) -
                                  anchor_y(store_.node(*p.node).position.y, p.position.y, p.anchor.y);
                if (std::fabs(dy) < std::fabs(best) && std::fabs(dy) < (dy < 0 ? room_above : room_below)) {
                    best = dy;
                    found = true;
                }
            };
            for (const graph::LPortId port : node(segment.nodes.front()).ports) {
                for (const graph::LEdgeId e : store_.port(port).incoming_edges) consider(port, store_.edge(e).source, e);
            }
            for (const graph::LPortId port : node(segment.nodes.back()).ports) {
                for (const graph::LEdgeId e : store_.port(port).outgoing_edges) consider(port, store_.edge(e).target, e);
            }
            if (found && best != 0.0) {
                for (const NodeNumber n : segment.nodes) node(n).position.y += best;
            }
        }
        return {};
    }
};

}  // namespace

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) { return Placer(store, graph).run(); }

}  // namespace morvik::alg_layered::p4nodes::linear_segments
