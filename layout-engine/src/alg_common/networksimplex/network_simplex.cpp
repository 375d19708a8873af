#include "alg_common/networksimplex/network_simplex.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "alg_common/networksimplex/order_list.hpp"
#include "fail.hpp"

namespace morvik::alg_common::networksimplex {

namespace {

constexpr std::uint32_t NONE = 0xFFFFFFFFu;
// Graphs of this many nodes or more lose their tree-like fringe before the simplex runs.
constexpr std::size_t LEAF_REMOVAL_MIN_NODES = 40;
// A tree edge leaves the tree when its cut value is below this.
constexpr double NEGATIVE_CUT = -1e-10;
// Working layers stay within this magnitude, so that differences of two of them never overflow.
constexpr std::int64_t LAYER_BOUND = std::int64_t{1} << 61;

std::int64_t bounded_add(std::int64_t a, std::int64_t b) {
    std::int64_t r = a + b;
    if (r > LAYER_BOUND || r < -LAYER_BOUND) fail("Network simplex layers out of range");
    return r;
}

std::uint64_t mix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Minimum with its leftmost position over a range of layer occupancies, with point updates.
class OccupancyTree {
public:
    explicit OccupancyTree(const std::vector<std::uint32_t>& occupancy) : size_(1) {
        while (size_ < occupancy.size()) size_ *= 2;
        node_.assign(2 * size_, {std::numeric_limits<std::uint64_t>::max(), 0});
        for (std::size_t i = 0; i < occupancy.size(); ++i) node_[size_ + i] = {occupancy[i], i};
        for (std::size_t i = size_ - 1; i >= 1; --i) node_[i] = std::min(node_[2 * i], node_[2 * i + 1]);
    }

    void set(std::size_t i, std::uint32_t value) {
        std::size_t k = size_ + i;
        node_[k] = {value, i};
        for (k /= 2; k >= 1; k /= 2) node_[k] = std::min(node_[2 * k], node_[2 * k + 1]);
    }

    // (smallest occupancy, its first position) over [lo, hi].
    std::pair<std::uint64_t, std::size_t> min(std::size_t lo, std::size_t hi) const {
        std::pair<std::uint64_t, std::size_t> best{std::numeric_limits<std::uint64_t>::max(), 0};
        std::size_t l = lo + size_;
        std::size_t r = hi + size_ + 1;
        while (l < r) {
            if (l & 1) best = std::min(best, node_[l++]);
            if (r & 1) best = std::min(best, node_[--r]);
            l /= 2;
            r /= 2;
        }
        return best;
    }

private:
    std::size_t size_;
    std::vector<std::pair<std::uint64_t, std::size_t>> node_;
};

// One run of the solver. Nodes of the node list and edges of the edge list are addressed by their
// positions (`internal_id`) in flat arrays; the adjacency of node x is its incoming edges followed by
// its outgoing edges, as NNode::connected_edges gives them.
class Solver {
public:
    explicit Solver(NetworkSimplex& task) : task_(task), g_(task.graph) {}

    void run() {
        if (g_.nodes.empty()) return;
        for (NNodeId id : g_.nodes) g_.node(id).layer = 0;
        bool removed = false;
        if (g_.nodes.size() >= LEAF_REMOVAL_MIN_NODES) {
            remove_leaves();
            removed = true;
        }
        initialise();
        initial_layering();
        if (m_ > 0) {
            feasible_tree();
            root_tree();
            cutvalues();
            pivot();
            for (std::size_t k = 0; k < m_; ++k) g_.edge(edge_ids_[k]).tree_edge = is_tree_[k] != 0;
        }
        std::vector<std::int64_t> layer(g_.node_arena.size(), 0);
        for (std::size_t x = 0; x < n_; ++x) layer[index_of(node_ids_[x])] = lay_[x];
        if (removed) reattach_leaves(layer);
        normalize_and_balance(layer);
    }

private:
    // ---- leaf removal -------------------------------------------------------------------------

    void remove_leaves() {
        removed_leaves_.clear();
        std::vector<std::size_t> live(g_.node_arena.size(), 0);
        std::vector<std::uint8_t> gone_from_target(g_.edge_arena.size(), 0);
        std::vector<std::uint8_t> gone_from_source(g_.edge_arena.size(), 0);
        std::vector<std::uint8_t> removed(g_.node_arena.size(), 0);
        std::deque<NNodeId> queue;
        for (NNodeId id : g_.nodes) {
            live[index_of(id)] = g_.node(id).degree();
            if (live[index_of(id)] == 1) queue.push_back(id);
        }
        while (!queue.empty()) {
            NNodeId leaf = queue.front();
            queue.pop_front();
            if (live[index_of(leaf)] == 0) continue;
            const NNode& n = g_.node(leaf);
            NEdgeId edge{};
            bool found = false;
            for (NEdgeId e : n.incoming) {
                if (!gone_from_target[index_of(e)]) {
                    edge = e;
                    found = true;
                    break;
                }
            }
            if (!found) {
                for (NEdgeId e : n.outgoing) {
                    if (!gone_from_source[index_of(e)]) {
                        edge = e;
                        found = true;
                        break;
                    }
                }
            }
            if (!found) fail("Network simplex leaf without edge");
            NNodeId other = g_.other_end(edge, leaf);
            // The leaf's only edge is outgoing exactly when its outgoing list still holds an edge.
            if (g_.edge(edge).source == leaf) {
                gone_from_target[index_of(edge)] = 1;
            } else {
                gone_from_source[index_of(edge)] = 1;
            }
            live[index_of(leaf)] = 0;
            if (--live[index_of(other)] == 1) queue.push_back(other);
            removed_leaves_.emplace_back(leaf, edge);
            removed[index_of(leaf)] = 1;
        }
        for (NNodeId id : g_.nodes) {
            NNode& n = g_.node(id);
            std::erase_if(n.incoming, [&](NEdgeId e) { return gone_from_target[index_of(e)] != 0; });
            std::erase_if(n.outgoing, [&](NEdgeId e) { return gone_from_source[index_of(e)] != 0; });
        }
        std::erase_if(g_.nodes, [&](NNodeId id) { return removed[index_of(id)] != 0; });
    }

    void reattach_leaves(std::vector<std::int64_t>& layer) {
        for (auto it = removed_leaves_.rbegin(); it != removed_leaves_.rend(); ++it) {
            auto [leaf, edge] = *it;
            const NEdge& e = g_.edge(edge);
            NNodeId other = g_.other_end(edge, leaf);
            if (e.target == leaf) {
                g_.node(other).outgoing.push_back(edge);
                layer[index_of(leaf)] = bounded_add(layer[index_of(other)], e.delta);
            } else {
                g_.node(other).incoming.push_back(edge);
                layer[index_of(leaf)] = bounded_add(layer[index_of(other)], -std::int64_t{e.delta});
            }
            g_.nodes.push_back(leaf);
        }
    }

    // ---- initialisation -----------------------------------------------------------------------

    void initialise() {
        n_ = g_.nodes.size();
        node_ids_ = g_.nodes;
        std::vector<std::uint32_t> internal(g_.node_arena.size(), NONE);
        for (std::size_t x = 0; x < n_; ++x) {
            NNode& n = g_.node(node_ids_[x]);
            n.tree_node = false;
            n.internal_id = x;
            internal[index_of(node_ids_[x])] = static_cast<std::uint32_t>(x);
        }
        edge_ids_.clear();
        for (NNodeId id : node_ids_) {
            const NNode& n = g_.node(id);
            edge_ids_.insert(edge_ids_.end(), n.outgoing.begin(), n.outgoing.end());
        }
        m_ = edge_ids_.size();
        esrc_.resize(m_);
        etgt_.resize(m_);
        edelta_.resize(m_);
        eweight_.resize(m_);
        for (std::size_t k = 0; k < m_; ++k) {
            NEdge& e = g_.edge(edge_ids_[k]);
            e.internal_id = k;
            e.tree_edge = false;
            esrc_[k] = internal[index_of(e.source)];
            etgt_[k] = internal[index_of(e.target)];
            if (etgt_[k] == NONE) fail("Node " + debug_text(e.target) + " not part of edge " + std::to_string(e.id));
            edelta_[k] = e.delta;
            eweight_[k] = e.weight;
        }

        adj_off_.assign(n_ + 1, 0);
        for (std::size_t x = 0; x < n_; ++x) adj_off_[x + 1] = adj_off_[x] + g_.node(node_ids_[x]).degree();
        adj_.resize(adj_off_[n_]);
        slot_at_source_.assign(m_, 0);
        slot_at_target_.assign(m_, 0);
        for (std::size_t x = 0; x < n_; ++x) {
            const NNode& n = g_.node(node_ids_[x]);
            std::size_t j = 0;
            for (NEdgeId id : n.incoming) {
                const NEdge& e = g_.edge(id);
                if (e.target != node_ids_[x] || internal[index_of(e.source)] == NONE) {
                    fail("Node " + debug_text(node_ids_[x]) + " not part of edge " + std::to_string(e.id));
                }
                adj_[adj_off_[x] + j] = static_cast<std::uint32_t>(e.internal_id);
                slot_at_target_[e.internal_id] = static_cast<std::uint32_t>(j);
                ++j;
            }
            for (NEdgeId id : n.outgoing) {
                const NEdge& e = g_.edge(id);
                if (e.source != node_ids_[x]) {
                    fail("Node " + debug_text(node_ids_[x]) + " not part of edge " + std::to_string(e.id));
                }
                adj_[adj_off_[x] + j] = static_cast<std::uint32_t>(e.internal_id);
                slot_at_source_[e.internal_id] = static_cast<std::uint32_t>(j);
                ++j;
            }
        }
        // An incoming list that names an edge twice, or an edge missing from its target's list, would
        // leave the flat adjacency inconsistent.
        for (std::size_t x = 0; x < n_; ++x) {
            for (std::size_t p = adj_off_[x]; p < adj_off_[x + 1]; ++p) {
                std::uint32_t k = adj_[p];
                std::size_t slot = p - adj_off_[x];
                bool ok = (etgt_[k] == x && slot_at_target_[k] == slot) || (esrc_[k] == x && slot_at_source_[k] == slot);
                if (!ok) fail("Network simplex edge lists are inconsistent");
            }
        }
        is_tree_.assign(m_, 0);
        lay_.assign(n_, 0);
    }

    std::size_t degree(std::uint32_t x) const { return adj_off_[x + 1] - adj_off_[x]; }
    std::uint32_t other(std::uint32_t k, std::uint32_t x) const { return esrc_[k] == x ? etgt_[k] : esrc_[k]; }
    std::int64_t slack(std::uint32_t k) const { return lay_[etgt_[k]] - lay_[esrc_[k]] - edelta_[k]; }

    // ---- initial layering ---------------------------------------------------------------------

    void initial_layering() {
        std::vector<std::size_t> pending(n_);
        std::deque<std::uint32_t> queue;
        for (std::size_t x = 0; x < n_; ++x) {
            pending[x] = g_.node(node_ids_[x]).incoming.size();
            if (pending[x] == 0) queue.push_back(static_cast<std::uint32_t>(x));
        }
        while (!queue.empty()) {
            std::uint32_t x = queue.front();
            queue.pop_front();
            std::size_t in = g_.node(node_ids_[x]).incoming.size();
            for (std::size_t p = adj_off_[x] + in; p < adj_off_[x + 1]; ++p) {
                std::uint32_t k = adj_[p];
                std::uint32_t t = etgt_[k];
                lay_[t] = std::max(lay_[t], bounded_add(lay_[x], edelta_[k]));
                if (--pending[t] == 0) queue.push_back(t);
            }
        }
    }

    // ---- feasible tight tree ------------------------------------------------------------------
    //
    // The tree grows from the first node. Whenever it cannot grow along tight edges, the edge of
    // smallest slack with one end in the tree decides a shift of the whole tree; afterwards every
    // edge that became tight is taken in the order in which a depth-first walk of the tree, in
    // adjacency order, meets it, and the walk goes on from its new end. Instead of walking the whole
    // tree again after every shift, the walk's order is kept in an order list with one entry per
    // (node, adjacency slot), edges that cross the tree's border are kept in two sets ordered by
    // slack, and the shift is kept as one offset for all tree nodes.

    std::uint32_t token(std::uint32_t x, std::size_t slot) const {
        return static_cast<std::uint32_t>(adj_off_[x] + slot + 1);
    }

    std::int64_t current_layer(std::uint32_t x) const { return in_tree_[x] ? base_[x] + shift_ : lay_[x]; }

    // Crossing edges with their source in the tree have slack key - shift, those with their target
    // in the tree have slack key + shift.
    void enter_tree(std::uint32_t x) {
        in_tree_[x] = 1;
        ++tree_count_;
        base_[x] = lay_[x] - shift_;
        for (std::size_t p = adj_off_[x]; p < adj_off_[x + 1]; ++p) {
            std::uint32_t k = adj_[p];
            std::uint32_t o = other(k, x);
            if (in_tree_[o]) {
                (crossing_class_[k] == 1 ? cross_out_ : cross_in_).erase({crossing_key_[k], k});
                crossing_class_[k] = 0;
            } else if (esrc_[k] == x) {
                crossing_class_[k] = 1;
                crossing_key_[k] = lay_[o] - base_[x] - edelta_[k];
                cross_out_.insert({crossing_key_[k], k});
            } else {
                crossing_class_[k] = 2;
                crossing_key_[k] = base_[x] - lay_[o] - edelta_[k];
                cross_in_.insert({crossing_key_[k], k});
            }
        }
    }

    // Adds x and everything reachable from it along tight edges to nodes outside the tree, in
    // depth-first order, recording the walk after `cursor` in the order list.
    void tight_tree_dfs(std::uint32_t start, std::uint32_t cursor) {
        struct Frame {
            std::uint32_t node;
            std::size_t next;
        };
        std::vector<Frame> stack;
        enter_tree(start);
        stack.push_back({start, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            std::uint32_t x = top.node;
            if (top.next == degree(x)) {
                stack.pop_back();
                continue;
            }
            std::size_t slot = top.next++;
            std::uint32_t tok = token(x, slot);
            walk_order_->insert_after(cursor, tok);
            cursor = tok;
            std::uint32_t k = adj_[adj_off_[x] + slot];
            if (is_tree_[k]) continue;
            std::uint32_t o = other(k, x);
            if (in_tree_[o]) continue;
            if (current_layer(etgt_[k]) - current_layer(esrc_[k]) != edelta_[k]) continue;
            is_tree_[k] = 1;
            tree_sequence_.push_back(k);
            enter_tree(o);
            stack.push_back({o, 0});
        }
    }

    void feasible_tree() {
        in_tree_.assign(n_, 0);
        base_.assign(n_, 0);
        crossing_class_.assign(m_, 0);
        crossing_key_.assign(m_, 0);
        shift_ = 0;
        tree_count_ = 0;
        OrderList walk_order(adj_.size());
        walk_order_ = &walk_order;
        tight_tree_dfs(0, OrderList::HEAD);

        std::vector<std::pair<std::uint64_t, std::uint32_t>> tight;
        while (tree_count_ < n_) {
            // The crossing edge of smallest slack, the earliest one on ties.
            bool found = false;
            bool out_of_tree_target = false;
            std::int64_t best_slack = 0;
            std::uint32_t best = 0;
            if (!cross_out_.empty()) {
                auto [key, k] = *cross_out_.begin();
                best_slack = key - shift_;
                best = k;
                out_of_tree_target = true;
                found = true;
            }
            if (!cross_in_.empty()) {
                auto [key, k] = *cross_in_.begin();
                std::int64_t s = key + shift_;
                if (!found || s < best_slack || (s == best_slack && k < best)) {
                    best_slack = s;
                    best = k;
                    out_of_tree_target = false;
                }
                found = true;
            }
            if (!found) fail("no minimal slack edge found");
            shift_ = bounded_add(shift_, out_of_tree_target ? best_slack : -best_slack);

            // Every crossing edge that is tight now, in the order of the depth-first walk.
            tight.clear();
            for (auto it = cross_out_.lower_bound({shift_, 0}); it != cross_out_.end() && it->first == shift_; ++it) {
                std::uint32_t k = it->second;
                tight.emplace_back(walk_order.label(token(esrc_[k], slot_at_source_[k])), k);
            }
            for (auto it = cross_in_.lower_bound({-shift_, 0}); it != cross_in_.end() && it->first == -shift_; ++it) {
                std::uint32_t k = it->second;
                tight.emplace_back(walk_order.label(token(etgt_[k], slot_at_target_[k])), k);
            }
            std::sort(tight.begin(), tight.end());
            for (auto [label, k] : tight) {
                bool from_source = in_tree_[esrc_[k]] != 0;
                std::uint32_t inside = from_source ? esrc_[k] : etgt_[k];
                std::uint32_t outside = from_source ? etgt_[k] : esrc_[k];
                if (in_tree_[outside]) continue;
                is_tree_[k] = 1;
                tree_sequence_.push_back(k);
                tight_tree_dfs(outside, token(inside, from_source ? slot_at_source_[k] : slot_at_target_[k]));
            }
        }
        walk_order_ = nullptr;
        for (std::size_t x = 0; x < n_; ++x) {
            lay_[x] = bounded_add(base_[x], shift_);
            g_.node(node_ids_[x]).tree_node = true;
        }
        cross_out_.clear();
        cross_in_.clear();
    }

    // ---- rooted tree -------------------------------------------------------------------------
    //
    // The tree is kept rooted, each node knowing the edge to its parent and the weight of its
    // subtree (its nodes and their adjacency entries, what a walk of it costs). Which node is the
    // root does not matter for the results.

    std::uint64_t own_weight(std::uint32_t x) const { return degree(x) + 1; }

    // Hangs the part of the tree that holds `start` from the tree edge `via` (NONE for the root),
    // walking the part's tree edges depth-first, and weighs its subtrees.
    void hang(std::uint32_t start, std::uint32_t via) {
        struct Frame {
            std::uint32_t node;
            std::size_t next;
        };
        parent_edge_[start] = via;
        std::vector<std::uint32_t> reached{start};
        std::vector<Frame> stack{{start, 0}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            std::uint32_t x = top.node;
            if (top.next == degree(x)) {
                stack.pop_back();
                continue;
            }
            std::uint32_t k = adj_[adj_off_[x] + top.next++];
            if (!is_tree_[k] || k == parent_edge_[x]) continue;
            std::uint32_t o = other(k, x);
            parent_edge_[o] = k;
            reached.push_back(o);
            stack.push_back({o, 0});
        }
        for (std::uint32_t x : reached) subtree_weight_[x] = own_weight(x);
        for (std::size_t i = reached.size(); i-- > 1;) {
            std::uint32_t x = reached[i];
            subtree_weight_[other(parent_edge_[x], x)] += subtree_weight_[x];
        }
    }

    void root_tree() {
        parent_edge_.assign(n_, NONE);
        subtree_weight_.assign(n_, 0);
        hang(0, NONE);
        total_weight_ = subtree_weight_[0];
        path_mark_.assign(n_, 0);
        mark_.assign(n_, 0);
        stamp_ = 0;
    }

    // ---- cut values ---------------------------------------------------------------------------
    //
    // First computed from the leaves inwards; after that every exchange changes only the cut values
    // on the tree path that the entering edge closes into a cycle.

    void cutvalues() {
        cut_values_.assign(m_, 0.0);
        // Unknown tree edges of every node, in a slice of one flat array per node, with each edge's
        // position in the slices of its two ends for removal by swapping with the last entry.
        std::vector<std::uint32_t> unknown(adj_.size());
        std::vector<std::size_t> unknown_size(n_, 0);
        std::vector<std::size_t> pos_at_source(m_, 0);
        std::vector<std::size_t> pos_at_target(m_, 0);
        std::vector<std::uint32_t> leaves;
        for (std::size_t x = 0; x < n_; ++x) {
            g_.node(node_ids_[x]).unknown_cut_values.clear();
            for (std::size_t p = adj_off_[x]; p < adj_off_[x + 1]; ++p) {
                std::uint32_t k = adj_[p];
                if (!is_tree_[k]) continue;
                std::size_t pos = unknown_size[x]++;
                unknown[adj_off_[x] + pos] = k;
                (esrc_[k] == x ? pos_at_source[k] : pos_at_target[k]) = pos;
            }
            if (unknown_size[x] == 1) leaves.push_back(static_cast<std::uint32_t>(x));
        }
        auto forget = [&](std::uint32_t x, std::uint32_t k) {
            std::size_t pos = esrc_[k] == x ? pos_at_source[k] : pos_at_target[k];
            std::size_t last = --unknown_size[x];
            std::uint32_t moved = unknown[adj_off_[x] + last];
            unknown[adj_off_[x] + pos] = moved;
            (esrc_[moved] == x ? pos_at_source[moved] : pos_at_target[moved]) = pos;
        };
        for (std::uint32_t leaf : leaves) {
            std::uint32_t x = leaf;
            while (unknown_size[x] == 1) {
                std::uint32_t e = unknown[adj_off_[x]];
                std::uint32_t s = esrc_[e];
                std::uint32_t t = etgt_[e];
                double cut = eweight_[e];
                for (std::size_t p = adj_off_[x]; p < adj_off_[x + 1]; ++p) {
                    std::uint32_t f = adj_[p];
                    if (f == e) continue;
                    if (is_tree_[f]) {
                        if (esrc_[f] == s || etgt_[f] == t) {
                            cut -= cut_values_[f] - eweight_[f];
                        } else {
                            cut += cut_values_[f] - eweight_[f];
                        }
                    } else if ((x == s && x == esrc_[f]) || (x != s && x != esrc_[f])) {
                        cut += eweight_[f];
                    } else {
                        cut -= eweight_[f];
                    }
                }
                cut_values_[e] = cut;
                forget(s, e);
                forget(t, e);
                x = x == s ? t : s;
            }
        }
    }

    // ---- pivoting -----------------------------------------------------------------------------
    //
    // The tree edges keep their order of entry in a linked list; the ones with a negative cut value
    // are also kept in a set ordered by entry, so that the first of them is found at once.

    void link_tree_edges() {
        tree_prev_.assign(m_, NONE);
        tree_next_.assign(m_, NONE);
        entry_stamp_.assign(m_, 0);
        tree_head_ = NONE;
        tree_tail_ = NONE;
        order_hash_ = 0;
        next_stamp_ = 0;
        for (std::uint32_t k : tree_sequence_) append_tree_edge(k);
        for (std::uint32_t k : tree_sequence_) {
            if (cut_values_[k] < NEGATIVE_CUT) negative_.insert({entry_stamp_[k], k});
        }
    }

    static std::uint64_t pair_hash(std::uint32_t a, std::uint32_t b) {
        return mix64((std::uint64_t{a} << 32) | b);
    }

    void append_tree_edge(std::uint32_t k) {
        tree_prev_[k] = tree_tail_;
        tree_next_[k] = NONE;
        if (tree_tail_ == NONE) {
            tree_head_ = k;
        } else {
            tree_next_[tree_tail_] = k;
        }
        order_hash_ += pair_hash(tree_tail_, k);
        tree_tail_ = k;
        entry_stamp_[k] = next_stamp_++;
    }

    void unlink_tree_edge(std::uint32_t k) {
        std::uint32_t p = tree_prev_[k];
        std::uint32_t q = tree_next_[k];
        order_hash_ -= pair_hash(p, k);
        if (q != NONE) {
            order_hash_ -= pair_hash(k, q);
            order_hash_ += pair_hash(p, q);
            tree_prev_[q] = p;
        } else {
            tree_tail_ = p;
        }
        if (p != NONE) {
            tree_next_[p] = q;
        } else {
            tree_head_ = q;
        }
    }

    void set_cut_value(std::uint32_t k, double value) {
        bool was = cut_values_[k] < NEGATIVE_CUT;
        bool is = value < NEGATIVE_CUT;
        cut_values_[k] = value;
        if (was && !is) negative_.erase({entry_stamp_[k], k});
        if (!was && is) negative_.insert({entry_stamp_[k], k});
    }

    std::vector<std::uint32_t> tree_order_snapshot() const {
        std::vector<std::uint32_t> seq;
        seq.reserve(n_ - 1);
        for (std::uint32_t k = tree_head_; k != NONE; k = tree_next_[k]) seq.push_back(k);
        return seq;
    }

    bool tree_order_equals(const std::vector<std::uint32_t>& seq) const {
        std::size_t i = 0;
        for (std::uint32_t k = tree_head_; k != NONE; k = tree_next_[k], ++i) {
            if (i == seq.size() || seq[i] != k) return false;
        }
        return i == seq.size();
    }

    // Splits the tree at `leave` and marks its lighter part (by the subtree weights) with
    // `marked_stamp_`. Its nodes end up in `part_nodes_`, and in `part_candidates_` the non-tree
    // edges met on the walk that point the way an entering edge must (out of the part when it holds
    // the head of `leave`, into it otherwise). Returns the endpoint of `leave` inside the marked part.
    // Which part is marked changes no result: the two parts' layers move against each other, all
    // layers then differ by one constant that normalisation removes, and the entering edge, the cut
    // values and the tree do not depend on it.
    std::uint32_t mark_smaller_side(std::uint32_t leave) {
        std::uint32_t lower = parent_edge_[esrc_[leave]] == leave ? esrc_[leave] : etgt_[leave];
        std::uint32_t start = 2 * subtree_weight_[lower] <= total_weight_ ? lower : other(leave, lower);
        const bool head = start == etgt_[leave];
        const std::uint64_t stamp = ++stamp_;
        auto& stack = walk_stack_;
        stack.assign(1, {start, 0});
        part_nodes_.assign(1, start);
        part_candidates_.clear();
        mark_[start] = stamp;
        while (!stack.empty()) {
            auto& [x, next] = stack.back();
            if (next == degree(x)) {
                stack.pop_back();
                continue;
            }
            std::uint32_t k = adj_[adj_off_[x] + next++];
            if (!is_tree_[k]) {
                if ((esrc_[k] == x) == head) part_candidates_.push_back(k);
                continue;
            }
            if (k == leave) continue;
            std::uint32_t o = other(k, x);
            if (mark_[o] == stamp) continue;
            mark_[o] = stamp;
            part_nodes_.push_back(o);
            stack.emplace_back(o, 0);
        }
        marked_stamp_ = stamp;
        return start;
    }

    // The non-tree edge from the head part to the tail part of the leaving edge with the smallest
    // slack, the earliest on ties. Every such edge has one end in the marked part.
    struct Entering {
        std::uint32_t edge = NONE;
        std::int64_t slack = 0;
    };

    Entering enter_edge(bool marked_is_head) const {
        Entering best;
        // The source must lie in the head part, the target in the tail part: the candidates point
        // the right way, and their other end must lie outside the marked part.
        for (std::uint32_t k : part_candidates_) {
            if (mark_[marked_is_head ? etgt_[k] : esrc_[k]] == marked_stamp_) continue;
            std::int64_t s = slack(k);
            if (best.edge == NONE || s < best.slack || (s == best.slack && k < best.edge)) {
                best.edge = k;
                best.slack = s;
            }
        }
        return best;
    }

    // One exchange: `leave` goes out of the tree, the best entering edge comes in.
    void exchange(std::uint32_t leave) {
        std::uint32_t inside = mark_smaller_side(leave);
        bool marked_is_head = inside == etgt_[leave];
        Entering enter = enter_edge(marked_is_head);
        if (enter.edge == NONE) fail("no entering edge found");
        std::uint32_t e = enter.edge;
        if (!is_tree_[leave]) fail("Given leave edge is no tree edge.");
        if (is_tree_[e]) fail("Given enter edge is a tree edge already.");

        // The tail part moves by minus the slack; moving the marked part instead changes all layers
        // by one constant, which normalisation removes.
        if (enter.slack != 0) {
            std::int64_t amount = marked_is_head ? enter.slack : -enter.slack;
            for (std::uint32_t x : part_nodes_) lay_[x] = bounded_add(lay_[x], amount);
        }

        // The part below the leaving edge (away from the root) and the end of the entering edge in it.
        std::uint32_t lower = parent_edge_[esrc_[leave]] == leave ? esrc_[leave] : etgt_[leave];
        bool lower_marked = mark_[lower] == marked_stamp_;
        std::uint32_t below = (mark_[esrc_[e]] == marked_stamp_) == lower_marked ? esrc_[e] : etgt_[e];
        tree_path(below, other(e, below));

        double leave_cut = cut_values_[leave];
        if (exact_cut_updates_) {
            // Cut values along the cycle that the entering edge closes: walking from its target to
            // its source, edges pointing the way of the walk lose the leaving edge's cut value, the
            // others gain it. The walk climbs from the target's end to the meeting point and goes
            // down to the source's end; each edge's new value depends on that edge alone.
            for (int side = 0; side < 2; ++side) {
                const std::vector<std::uint32_t>& path = path_[side];
                const bool from_target = path.front() == etgt_[e];
                for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                    std::uint32_t x = path[i];
                    std::uint32_t f = parent_edge_[x];
                    bool along = from_target ? esrc_[f] == x : etgt_[f] == x;
                    set_cut_value(f, along ? cut_values_[f] - leave_cut : cut_values_[f] + leave_cut);
                }
            }
            if (cut_values_[leave] < NEGATIVE_CUT) negative_.erase({entry_stamp_[leave], leave});
        }
        cut_values_[leave] = leave_cut;
        is_tree_[leave] = 0;
        unlink_tree_edge(leave);
        is_tree_[e] = 1;
        append_tree_edge(e);
        if (exact_cut_updates_) {
            cut_values_[e] = 0.0;
            set_cut_value(e, -leave_cut);
        } else {
            // Sums of fractional weights depend on their order: compute them all again, in the same
            // order as the first time.
            cutvalues();
            negative_.clear();
            for (std::uint32_t k = tree_head_; k != NONE; k = tree_next_[k]) {
                if (cut_values_[k] < NEGATIVE_CUT) negative_.insert({entry_stamp_[k], k});
            }
        }

        // The part below the leaving edge now hangs from the entering edge. Subtree weights: on the
        // path from the entering edge's end up to the leaving edge, each node's subtree becomes its
        // old one without the branch it turned away from and with the next node's new one; above
        // the leaving edge, the old ancestors up to the meeting point lose the part, the new ones
        // gain it.
        {
            const std::vector<std::uint32_t>& up = path_[0];
            const std::uint64_t moved = subtree_weight_[lower];
            std::size_t at_lower = 0;
            while (up[at_lower] != lower) ++at_lower;
            std::uint64_t next_weight = 0;
            for (std::size_t i = at_lower; i >= 1; --i) {
                next_weight = subtree_weight_[up[i]] - subtree_weight_[up[i - 1]] + next_weight;
                subtree_weight_[up[i]] = next_weight;
            }
            subtree_weight_[up[0]] = moved;
            for (std::size_t i = at_lower + 1; i + 1 < up.size(); ++i) subtree_weight_[up[i]] -= moved;
            for (std::size_t i = 0; i + 1 < path_[1].size(); ++i) subtree_weight_[path_[1][i]] += moved;
        }
        // The parent edges on the path from the entering edge's end up to the leaving edge turn
        // round, the rest stays.
        std::uint32_t via = e;
        for (std::uint32_t x : path_[0]) {
            std::uint32_t up = parent_edge_[x];
            parent_edge_[x] = via;
            if (x == lower) break;
            via = up;
        }
    }

    // The tree path between a node below the leaving edge and one above it: path_[0] climbs from
    // the first, path_[1] from the second, both up to their meeting point. The two climb in turns,
    // so that neither goes more than the other's length past the meeting point (cut off afterwards).
    void tree_path(std::uint32_t from_below, std::uint32_t from_above) {
        stamp_ += 2;
        const std::uint64_t stamps[2] = {stamp_ - 1, stamp_};
        path_[0].assign(1, from_below);
        path_[1].assign(1, from_above);
        path_mark_[from_below] = stamps[0];
        path_mark_[from_above] = stamps[1];
        int met_by = 0;
        for (int side = 0;; side ^= 1) {
            std::uint32_t x = path_[side].back();
            std::uint32_t f = parent_edge_[x];
            if (f == NONE) continue;  // at the root, which the other climb reaches
            std::uint32_t y = other(f, x);
            path_[side].push_back(y);
            if (path_mark_[y] == stamps[side ^ 1]) {
                met_by = side;
                break;
            }
            path_mark_[y] = stamps[side];
        }
        std::vector<std::uint32_t>& longer = path_[met_by ^ 1];
        const std::uint32_t meeting = path_[met_by].back();
        while (longer.back() != meeting) longer.pop_back();
    }

    // Cut values are sums of weights. When every weight is an integer and all of them together stay
    // below 2^52, every such sum is exact in any order, and an exchange may update them in place.
    bool integral_weights() const {
        double total = 0.0;
        for (double w : eweight_) {
            if (!std::isfinite(w) || w != std::floor(w)) return false;
            total += std::fabs(w);
        }
        return total < 4503599627370496.0;
    }

    void pivot() {
        exact_cut_updates_ = integral_weights();
        link_tree_edges();
        if (negative_.empty() || task_.iteration_limit <= 0) return;
        const std::int64_t limit = task_.iteration_limit;

        // Exchanges without progress can repeat a tree exactly; the run would then go round the same
        // cycle of trees until the limit. Such a cycle is found (Brent's method on the ordered tree
        // edges) and the remaining exchanges are cut down to the same place in the cycle.
        std::vector<std::uint32_t> saved = tree_order_snapshot();
        std::uint64_t saved_hash = order_hash_;
        std::int64_t power = 1;
        std::int64_t since_saved = 0;
        std::int64_t stop_at = limit;
        bool cycle_found = false;

        std::int64_t count = 0;
        while (true) {
            std::uint32_t leave = negative_.begin()->second;
            exchange(leave);
            ++count;
            if (!cycle_found) {
                ++since_saved;
                if (order_hash_ == saved_hash && tree_order_equals(saved)) {
                    cycle_found = true;
                    stop_at = count + (limit - count) % since_saved;
                } else if (since_saved == power) {
                    saved = tree_order_snapshot();
                    saved_hash = order_hash_;
                    power *= 2;
                    since_saved = 0;
                }
            }
            if (negative_.empty()) break;
            if (count >= stop_at) break;
        }
        task_.exchanges = count;
    }

    // ---- normalisation and balancing ----------------------------------------------------------

    void normalize_and_balance(std::vector<std::int64_t>& layer) {
        std::int64_t lo = std::numeric_limits<std::int64_t>::max();
        std::int64_t hi = std::numeric_limits<std::int64_t>::min();
        for (NNodeId id : g_.nodes) {
            lo = std::min(lo, layer[index_of(id)]);
            hi = std::max(hi, layer[index_of(id)]);
        }
        if (hi - lo > std::numeric_limits<std::int32_t>::max()) fail("Network simplex layers out of range");
        for (NNodeId id : g_.nodes) layer[index_of(id)] -= lo;

        if (task_.balance) balance(layer, static_cast<std::size_t>(hi - lo) + 1);
        for (NNodeId id : g_.nodes) g_.node(id).layer = static_cast<std::int32_t>(layer[index_of(id)]);
    }

    void balance(std::vector<std::int64_t>& layer, std::size_t layer_count) {
        std::vector<std::uint32_t> occupancy(layer_count, 0);
        for (NNodeId id : g_.nodes) ++occupancy[static_cast<std::size_t>(layer[index_of(id)])];
        if (task_.previous_layer_counts) {
            const auto& previous = *task_.previous_layer_counts;
            for (std::size_t i = 0; i < std::min(previous.size(), occupancy.size()); ++i) occupancy[i] += previous[i];
        }
        OccupancyTree tree(occupancy);

        const std::vector<NNodeId> order = g_.nodes;
        constexpr std::int64_t MAX = std::numeric_limits<std::int32_t>::max();
        for (NNodeId id : order) {
            const NNode& n = g_.node(id);
            if (n.incoming.size() != n.outgoing.size()) continue;
            std::int64_t min_in = MAX;
            std::int64_t min_out = MAX;
            for (std::size_t i = 0; i < n.degree(); ++i) {
                const NEdge& e = g_.edge(n.connected_edge(i));
                std::int64_t span = layer[index_of(e.target)] - layer[index_of(e.source)];
                if (e.target == id && span < min_in) {
                    min_in = span;
                } else if (span < min_out) {
                    min_out = span;
                }
            }
            if (min_in == MAX) min_in = -1;
            if (min_out == MAX) min_out = -1;
            std::int64_t own = layer[index_of(id)];
            std::int64_t first = own - min_in + 1;
            std::int64_t last = own + min_out - 1;
            if (first > last) continue;
            if (first < 0 || last >= static_cast<std::int64_t>(layer_count)) {
                fail("Network simplex balancing reached beyond the layers");
            }
            auto [fewest, at] = tree.min(static_cast<std::size_t>(first), static_cast<std::size_t>(last));
            std::size_t from = static_cast<std::size_t>(own);
            if (fewest < occupancy[from]) {
                --occupancy[from];
                ++occupancy[at];
                tree.set(from, occupancy[from]);
                tree.set(at, occupancy[at]);
                layer[index_of(id)] = static_cast<std::int64_t>(at);
            }
        }
    }

    NetworkSimplex& task_;
    NGraph& g_;
    std::vector<std::pair<NNodeId, NEdgeId>> removed_leaves_;

    std::size_t n_ = 0;
    std::size_t m_ = 0;
    std::vector<NNodeId> node_ids_;
    std::vector<NEdgeId> edge_ids_;
    std::vector<std::uint32_t> esrc_, etgt_;
    std::vector<std::int32_t> edelta_;
    std::vector<double> eweight_;
    std::vector<std::size_t> adj_off_;
    std::vector<std::uint32_t> adj_;
    std::vector<std::uint32_t> slot_at_source_, slot_at_target_;
    std::vector<std::int64_t> lay_;
    std::vector<std::uint8_t> is_tree_;
    std::vector<std::uint32_t> tree_sequence_;

    // Tree growth.
    std::vector<std::uint8_t> in_tree_;
    std::vector<std::int64_t> base_;
    std::int64_t shift_ = 0;
    std::size_t tree_count_ = 0;
    std::vector<std::uint8_t> crossing_class_;
    std::vector<std::int64_t> crossing_key_;
    std::set<std::pair<std::int64_t, std::uint32_t>> cross_out_, cross_in_;
    OrderList* walk_order_ = nullptr;

    // Rooted tree and the parts of an exchange.
    std::vector<std::uint32_t> parent_edge_;
    // Stamps of the two walks towards the root that find the tree path an entering edge closes.
    std::vector<std::uint64_t> path_mark_;
    std::vector<std::uint32_t> path_[2];
    std::vector<std::uint64_t> mark_;
    std::uint64_t stamp_ = 0;
    std::uint64_t marked_stamp_ = 0;
    std::vector<std::pair<std::uint32_t, std::size_t>> walk_stack_;
    std::vector<std::uint64_t> subtree_weight_;
    std::uint64_t total_weight_ = 0;
    std::vector<std::uint32_t> part_nodes_;
    std::vector<std::uint32_t> part_candidates_;

    // Cut values and pivoting.
    std::vector<double> cut_values_;
    bool exact_cut_updates_ = true;
    std::vector<std::uint32_t> tree_prev_, tree_next_;
    std::uint32_t tree_head_ = NONE, tree_tail_ = NONE;
    std::vector<std::uint64_t> entry_stamp_;
    std::uint64_t next_stamp_ = 0;
    std::uint64_t order_hash_ = 0;
    std::set<std::pair<std::uint64_t, std::uint32_t>> negative_;
};

}  // namespace

void NetworkSimplex::execute() {
    Solver(*this).run();
}

}  // namespace morvik::alg_common::networksimplex
