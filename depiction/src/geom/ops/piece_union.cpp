#include "geom/ops/piece_union.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "geom/ops/grid_exact.hpp"

namespace morvik::geom::ops::piece_union {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Cell lists and pair tests beyond this many per edge (plus a fixed allowance) mean the pieces
// are crowded on one spot: the overlay's sweep then does better.
constexpr std::size_t WORK_PER_EDGE = 48;
constexpr std::size_t WORK_ALLOWANCE = 4096;
// Cells per side at most.
constexpr double MAX_CELLS_PER_SIDE = 2048.0;
// Crossings closer than this along one edge (as a fraction of its length) are too close to
// order with confidence.
constexpr double SAME_PLACE = 1e-9;
// Overlapping pieces with at most this many pairs of edges near their overlap are tested pair by
// pair; more are swept.
constexpr std::size_t SMALL_PAIR = 256;
using grid_exact::cross;
using grid_exact::cross_small;
using grid_exact::inside;
using grid_exact::sign;
using grid_exact::within;

struct Box {
    cInt xmin = std::numeric_limits<cInt>::max();
    cInt ymin = std::numeric_limits<cInt>::max();
    cInt xmax = std::numeric_limits<cInt>::min();
    cInt ymax = std::numeric_limits<cInt>::min();

    void include(const IntPoint& p) {
        xmin = std::min(xmin, p.X);
        xmax = std::max(xmax, p.X);
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
    }
    bool holds(const IntPoint& p) const {
        return xmin <= p.X && p.X <= xmax && ymin <= p.Y && p.Y <= ymax;
    }
    // Grows to hold the other box (an empty box adds nothing).
    void include_box(const Box& o) {
        xmin = std::min(xmin, o.xmin);
        xmax = std::max(xmax, o.xmax);
        ymin = std::min(ymin, o.ymin);
        ymax = std::max(ymax, o.ymax);
    }
    bool meets(const Box& o) const {
        return xmin <= o.xmax && o.xmin <= xmax && ymin <= o.ymax && o.ymin <= ymax;
    }
};

struct Edge {
    IntPoint a;
    IntPoint b;
    std::uint32_t piece;
    std::uint32_t next;  // the edges after and before this one in its ring
    std::uint32_t prev;
};

// A crossing of edge e by edge f; `entering` tells whether e passes into f's piece there.
struct Hit {
    std::uint32_t edge;
    std::uint32_t crossing;
    double t;  // place along the edge, 0 at its start, 1 at its end
    bool entering;
};

struct Crossing {
    IntPoint at;
    std::uint32_t hit_e = 0;  // positions of its two hits in the sorted hit list
    std::uint32_t hit_f = 0;
    std::uint32_t e = 0;
};

// A uniform grid of cells over a box; items are listed, with their boxes, in every cell their
// box covers.
class Cells {
public:
    // An item's box relative to the grid's corner (the grid spans at most 2^31 steps) and its id.
    struct Entry {
        std::int32_t xmin, ymin, xmax, ymax;
        std::uint32_t id;
        std::uint32_t group;
        bool one_cell;  // the box lies in this one cell

        bool meets(const Entry& o) const {
            return xmin <= o.xmax && o.xmin <= xmax && ymin <= o.ymax && o.ymin <= ymax;
        }
    };

    Cells(const Box& all, std::size_t items) : origin_x_(all.xmin), origin_y_(all.ymin) {
        const double width = static_cast<double>(all.xmax - all.xmin) + 1.0;
        const double height = static_cast<double>(all.ymax - all.ymin) + 1.0;
        const double per_item = width * height / static_cast<double>(std::max<std::size_t>(items, 1));
        const double side = std::max(std::sqrt(per_item), 1.0);
        nx_ = static_cast<std::size_t>(std::clamp(std::ceil(width / side), 1.0, MAX_CELLS_PER_SIDE));
        ny_ = static_cast<std::size_t>(std::clamp(std::ceil(height / side), 1.0, MAX_CELLS_PER_SIDE));
        per_x_ = static_cast<double>(nx_) / width;
        per_y_ = static_cast<double>(ny_) / height;
    }

    std::size_t column(cInt x) const {
        const double c = static_cast<double>(x - origin_x_) * per_x_;
        return std::min(static_cast<std::size_t>(std::max(c, 0.0)), nx_ - 1);
    }
    std::size_t row(cInt y) const {
        const double r = static_cast<double>(y - origin_y_) * per_y_;
        return std::min(static_cast<std::size_t>(std::max(r, 0.0)), ny_ - 1);
    }
    std::size_t cell_of(const IntPoint& p) const { return row(p.Y) * nx_ + column(p.X); }
    // The cell of a point given relative to the grid's corner.
    std::size_t cell_of_relative(std::int32_t x, std::int32_t y) const {
        return cell_of({origin_x_ + x, origin_y_ + y});
    }

    // Lists the items by cell (group[i] travels with item i; none gives 0); false when that
    // takes more than `limit` entries.
    bool fill(std::span<const Box> boxes, std::span<const std::uint32_t> groups, std::size_t limit) {
        start_.assign(nx_ * ny_ + 1, 0);
        spans_.clear();
        spans_.reserve(boxes.size());
        std::size_t total = 0;
        for (const Box& b : boxes) {
            const Span span{static_cast<std::uint32_t>(column(b.xmin)), static_cast<std::uint32_t>(column(b.xmax)),
                            static_cast<std::uint32_t>(row(b.ymin)), static_cast<std::uint32_t>(row(b.ymax))};
            total += std::size_t{span.c1 - span.c0 + 1} * (span.r1 - span.r0 + 1);
            if (total > limit) return false;
            for (std::size_t r = span.r0; r <= span.r1; ++r) {
                for (std::size_t c = span.c0; c <= span.c1; ++c) ++start_[r * nx_ + c + 1];
            }
            spans_.push_back(span);
        }
        for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
        entries_.resize(total);
        std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const Entry entry{static_cast<std::int32_t>(b.xmin - origin_x_),
                              static_cast<std::int32_t>(b.ymin - origin_y_),
                              static_cast<std::int32_t>(b.xmax - origin_x_),
                              static_cast<std::int32_t>(b.ymax - origin_y_),
                              static_cast<std::uint32_t>(i), groups.empty() ? 0 : groups[i],
                              spans_[i].c0 == spans_[i].c1 && spans_[i].r0 == spans_[i].r1};
            const Span& span = spans_[i];
            for (std::size_t r = span.r0; r <= span.r1; ++r) {
                for (std::size_t c = span.c0; c <= span.c1; ++c) entries_[next[r * nx_ + c]++] = entry;
            }
        }
        return true;
    }

    std::size_t count() const { return nx_ * ny_; }
    std::span<const Entry> in(std::size_t cell) const {
        return {entries_.data() + start_[cell], start_[cell + 1] - start_[cell]};
    }

private:
    cInt origin_x_;
    cInt origin_y_;
    std::size_t nx_ = 1;
    std::size_t ny_ = 1;
    double per_x_ = 1.0;  // cells per grid step
    double per_y_ = 1.0;
    // The cells an item's box covers: columns c0..c1, rows r0..r1.
    struct Span {
        std::uint32_t c0, c1, r0, r1;
    };

    std::vector<std::uint32_t> start_;
    std::vector<Span> spans_;
    std::vector<Entry> entries_;
};

class Tracer {
public:
    Tracer(Keep keep, const Paths& rings, std::span<const std::size_t> piece_first,
           std::span<const std::uint32_t> piece_group)
        : keep_(keep), rings_(rings), piece_first_(piece_first), piece_group_(piece_group) {}

    std::optional<std::vector<Paths>> run() {
        if (!collect_edges() || !find_overlaps()) return std::nullopt;
        switch (crossings_by_pairs()) {
            case Search::DONE: break;
            case Search::REFUSED: return std::nullopt;
            case Search::TOO_MUCH:
                // Large pieces overlapping widely: the grid of edges finds their crossings.
                hits_.clear();
                crossings_.clear();
                if (!crossings_by_cells()) return std::nullopt;
                break;
        }
        if (!order_hits() || !mark_stretches()) return std::nullopt;
        return chain();
    }

private:
    enum class Search { DONE, REFUSED, TOO_MUCH };

    // How a stretch of boundary takes part in the result.
    enum Use : std::uint8_t { DROPPED, FORWARD, BACKWARD };

    std::size_t pieces() const { return piece_first_.size() - 1; }

    bool collect_edges() {
        std::size_t count = 0;
        for (const Path& ring : rings_) {
            if (ring.size() < 3) return false;
            count += ring.size();
        }
        if (count >= std::numeric_limits<std::uint32_t>::max() / 4) return false;
        for (std::size_t p = 1; p < pieces(); ++p) {
            // The pieces of a group must stand together.
            if (piece_group_[p] < piece_group_[p - 1]) return false;
        }
        // Filled through plain pointers and local boxes: the stores into the arrays cannot then
        // be taken for changes of the rings or of the boxes being grown.
        edges_.resize(count);
        edge_boxes_.resize(count);
        ring_first_edge_.reserve(rings_.size() + 1);
        piece_boxes_.resize(pieces());
        Edge* const edges = edges_.data();
        Box* const edge_boxes = edge_boxes_.data();
        std::uint32_t index = 0;
        Box all;
        for (std::size_t p = 0; p < pieces(); ++p) {
            Box piece;
            for (std::size_t r = piece_first_[p]; r < piece_first_[p + 1]; ++r) {
                const IntPoint* const points = rings_[r].data();
                const std::size_t size = rings_[r].size();
                const std::uint32_t first = index;
                const std::uint32_t last = first + static_cast<std::uint32_t>(size) - 1;
                ring_first_edge_.push_back(first);
                // Edge `index` runs from a to b, between edges `prev` and `next` of its ring.
                const auto add = [&](const IntPoint& a, const IntPoint& b, std::uint32_t prev, std::uint32_t next) {
                    edges[index] = Edge{a, b, static_cast<std::uint32_t>(p), next, prev};
                    edge_boxes[index] = Box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                                            std::max(a.Y, b.Y)};
                    piece.include(a);
                    ++index;
                };
                add(points[0], points[1], last, first + 1);
                for (std::size_t i = 1; i + 1 < size; ++i) add(points[i], points[i + 1], index - 1, index + 1);
                add(points[size - 1], points[0], last - 1, first);
            }
            piece_boxes_[p] = piece;
            all.include_box(piece);
        }
        all_ = all;
        ring_first_edge_.push_back(index);
        budget_ = WORK_PER_EDGE * edges_.size() + WORK_ALLOWANCE;
        small_ = grid_exact::small_box(all_.xmin, all_.ymin, all_.xmax, all_.ymax);
        return !edges_.empty();
    }

    // Records the crossing of edges e and f of different groups; false when they meet in any
    // other way.
    bool test_pair(std::uint32_t ei, std::uint32_t fi) {
        if (!small_) return test_pair_wide(ei, fi);
        const Edge& e = edges_[ei];
        const Edge& f = edges_[fi];
        // Most pairs lie apart: one edge on one side of the other's line.
        const std::int64_t c1 = cross_small(f.a, f.b, e.a);
        const std::int64_t c2 = cross_small(f.a, f.b, e.b);
        if ((c1 > 0 && c2 > 0) || (c1 < 0 && c2 < 0)) return true;
        const std::int64_t c3 = cross_small(e.a, e.b, f.a);
        const std::int64_t c4 = cross_small(e.a, e.b, f.b);
        if ((c3 > 0 && c4 > 0) || (c3 < 0 && c4 < 0)) return true;
        return meet(ei, fi, c1, c2, c3, c4);
    }

    // test_pair with products of any size.
    [[gnu::noinline]] bool test_pair_wide(std::uint32_t ei, std::uint32_t fi) {
        const Edge& e = edges_[ei];
        const Edge& f = edges_[fi];
        const __int128 c1 = cross(f.a, f.b, e.a);
        const __int128 c2 = cross(f.a, f.b, e.b);
        if (sign(c1) * sign(c2) > 0) return true;
        const __int128 c3 = cross(e.a, e.b, f.a);
        const __int128 c4 = cross(e.a, e.b, f.b);
        if (sign(c3) * sign(c4) > 0) return true;
        return meet(ei, fi, c1, c2, c3, c4);
    }

    // test_pair for edges that reach each other's lines, given the sides (c1, c2: e's ends
    // against f, c3, c4: f's ends against e) as 64- or 128-bit products: records a crossing, or
    // tells a touch (false).
    template <class Product>
    [[gnu::noinline]] bool meet(std::uint32_t ei, std::uint32_t fi, Product c1, Product c2, Product c3, Product c4) {
        const Edge& e = edges_[ei];
        const Edge& f = edges_[fi];
        const auto sign = [](Product v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
        const int d1 = sign(c1), d2 = sign(c2), d3 = sign(c3), d4 = sign(c4);
        if (d1 * d2 < 0 && d3 * d4 < 0) {
            const double t = static_cast<double>(c1) / (static_cast<double>(c1) - static_cast<double>(c2));
            const double u = static_cast<double>(c3) / (static_cast<double>(c3) - static_cast<double>(c4));
            const double x = static_cast<double>(e.a.X) + t * static_cast<double>(e.b.X - e.a.X);
            const double y = static_cast<double>(e.a.Y) + t * static_cast<double>(e.b.Y - e.a.Y);
            const auto c = static_cast<std::uint32_t>(crossings_.size());
            crossings_.push_back({{static_cast<cInt>(std::llround(x)), static_cast<cInt>(std::llround(y))}, 0, 0, ei});
            // e passes into f's piece when it crosses from the right of f to its left.
            hits_.push_back({ei, c, t, d1 < 0});
            hits_.push_back({fi, c, u, d3 < 0});
            return true;
        }
        const bool touch = (d1 == 0 && within(f.a, f.b, e.a)) || (d2 == 0 && within(f.a, f.b, e.b)) ||
                           (d3 == 0 && within(e.a, e.b, f.a)) || (d4 == 0 && within(e.a, e.b, f.b));
        return !touch;
    }

    std::uint32_t piece_edge_begin(std::size_t p) const { return ring_first_edge_[piece_first_[p]]; }
    std::uint32_t piece_edge_end(std::size_t p) const { return ring_first_edge_[piece_first_[p + 1]]; }

    // The pairs of pieces of different groups whose boxes meet (lower piece first), and each
    // piece's partners, by a sweep along x.
    bool find_overlaps() {
        std::vector<std::uint32_t> order(pieces());
        for (std::uint32_t p = 0; p < order.size(); ++p) order[p] = p;
        std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            const cInt xa = piece_boxes_[a].xmin;
            const cInt xb = piece_boxes_[b].xmin;
            return xa != xb ? xa < xb : a < b;
        });
        std::vector<std::uint32_t> open;
        std::size_t work = 0;
        for (const std::uint32_t q : order) {
            const Box& bq = piece_boxes_[q];
            std::size_t kept = 0;
            for (const std::uint32_t p : open) {
                const Box& bp = piece_boxes_[p];
                if (bp.xmax < bq.xmin) continue;
                open[kept++] = p;
                if (++work > budget_) return false;
                if (piece_group_[p] == piece_group_[q] || !bp.meets(bq)) continue;
                overlaps_.push_back({std::min(p, q), std::max(p, q)});
            }
            open.resize(kept);
            open.push_back(q);
        }
        partner_first_.assign(pieces() + 1, 0);
        for (const auto& [p, q] : overlaps_) {
            ++partner_first_[p + 1];
            ++partner_first_[q + 1];
        }
        for (std::size_t k = 1; k < partner_first_.size(); ++k) partner_first_[k] += partner_first_[k - 1];
        partners_.resize(partner_first_.back());
        std::vector<std::size_t> next(partner_first_.begin(), partner_first_.end() - 1);
        for (const auto& [p, q] : overlaps_) {
            partners_[next[p]++] = q;
            partners_[next[q]++] = p;
        }
        return true;
    }

    // Crossings of the edges of each overlapping pair of pieces, found among the edges that reach
    // into the overlap of their boxes.
    Search crossings_by_pairs() {
        // The edges and their boxes stay as they are while crossings are recorded.
        const Box* const boxes = edge_boxes_.data();
        std::size_t work = 0;
        std::uint32_t most_edges = 0;
        for (std::size_t p = 0; p < pieces(); ++p) most_edges = std::max(most_edges, piece_edge_end(p) - piece_edge_begin(p));
        // The near edges of each piece of the pair, in the first places of these arrays.
        std::vector<std::uint32_t> near_p_store(most_edges);
        std::vector<std::uint32_t> near_q_store(most_edges);
        const auto edges_near = [boxes](std::uint32_t begin, std::uint32_t end, const Box& overlap,
                                        std::vector<std::uint32_t>& store) {
            std::uint32_t* const out = store.data();
            std::size_t count = 0;
            for (std::uint32_t e = begin; e < end; ++e) {
                if (boxes[e].meets(overlap)) out[count++] = e;
            }
            return std::span<std::uint32_t>(out, count);
        };
        std::vector<std::uint32_t> open_p;
        std::vector<std::uint32_t> open_q;
        const auto by_x = [boxes](std::uint32_t a, std::uint32_t b) {
            const cInt xa = boxes[a].xmin;
            const cInt xb = boxes[b].xmin;
            return xa != xb ? xa < xb : a < b;
        };
        for (const auto& [p, q] : overlaps_) {
            const Box& bp = piece_boxes_[p];
            const Box& bq = piece_boxes_[q];
            Box overlap;
            overlap.xmin = std::max(bp.xmin, bq.xmin);
            overlap.ymin = std::max(bp.ymin, bq.ymin);
            overlap.xmax = std::min(bp.xmax, bq.xmax);
            overlap.ymax = std::min(bp.ymax, bq.ymax);
            work += (piece_edge_end(p) - piece_edge_begin(p)) + (piece_edge_end(q) - piece_edge_begin(q));
            if (work > budget_) return Search::TOO_MUCH;
            const std::span<std::uint32_t> near_p = edges_near(piece_edge_begin(p), piece_edge_end(p), overlap, near_p_store);
            const std::span<std::uint32_t> near_q = edges_near(piece_edge_begin(q), piece_edge_end(q), overlap, near_q_store);
            if (near_p.empty() || near_q.empty()) continue;
            if (near_p.size() * near_q.size() <= SMALL_PAIR) {
                work += near_p.size() * near_q.size();
                if (work > budget_) return Search::TOO_MUCH;
                for (const std::uint32_t e : near_p) {
                    for (const std::uint32_t f : near_q) {
                        if (boxes[e].meets(boxes[f]) && !test_pair(e, f)) return Search::REFUSED;
                    }
                }
                continue;
            }
            // Many edges on both sides: sweep them along x, each against the other piece's edges
            // whose x range reaches it.
            std::sort(near_p.begin(), near_p.end(), by_x);
            std::sort(near_q.begin(), near_q.end(), by_x);
            // The open edges of each side, in the first places of these arrays.
            open_p.resize(near_p.size());
            open_q.resize(near_q.size());
            std::size_t open_p_count = 0;
            std::size_t open_q_count = 0;
            std::size_t i = 0;
            std::size_t j = 0;
            while (i < near_p.size() || j < near_q.size()) {
                const bool take_p = j == near_q.size() || (i < near_p.size() && by_x(near_p[i], near_q[j]));
                const std::uint32_t e = take_p ? near_p[i++] : near_q[j++];
                const Box& box = boxes[e];
                std::uint32_t* const others = take_p ? open_q.data() : open_p.data();
                std::size_t& others_count = take_p ? open_q_count : open_p_count;
                std::size_t kept = 0;
                for (std::size_t k = 0; k < others_count; ++k) {
                    const std::uint32_t f = others[k];
                    const Box& fb = boxes[f];
                    if (fb.xmax < box.xmin) continue;
                    others[kept++] = f;
                    if (++work > budget_) return Search::TOO_MUCH;
                    if (!box.meets(fb)) continue;
                    if (!(take_p ? test_pair(e, f) : test_pair(f, e))) return Search::REFUSED;
                }
                others_count = kept;
                if (take_p) {
                    open_p[open_p_count++] = e;
                } else {
                    open_q[open_q_count++] = e;
                }
            }
        }
        return Search::DONE;
    }

    // Crossings through a uniform grid of cells over the boxes of the edges.
    bool crossings_by_cells() {
        Cells cells(all_, edges_.size());
        std::vector<std::uint32_t> groups;
        groups.reserve(edges_.size());
        for (const Edge& e : edges_) groups.push_back(piece_group_[e.piece]);
        if (!cells.fill(edge_boxes_, groups, budget_)) return false;
        std::size_t work = 0;
        // The runs of one group's edges in a cell, with the box round each run.
        struct Run {
            std::size_t begin, end;
            Cells::Entry box;
        };
        std::vector<Run> runs;
        for (std::size_t c = 0; c < cells.count(); ++c) {
            // A cell lists the edges of each group together (edges are numbered piece by piece,
            // group by group); pieces of one group do not overlap, so their edges do not cross.
            const std::span<const Cells::Entry> here = cells.in(c);
            runs.clear();
            for (std::size_t i = 0; i < here.size(); ++i) {
                const Cells::Entry& e = here[i];
                if (runs.empty() || here[runs.back().begin].group != e.group) {
                    runs.push_back({i, i + 1, e});
                    continue;
                }
                Run& run = runs.back();
                run.end = i + 1;
                run.box.xmin = std::min(run.box.xmin, e.xmin);
                run.box.ymin = std::min(run.box.ymin, e.ymin);
                run.box.xmax = std::max(run.box.xmax, e.xmax);
                run.box.ymax = std::max(run.box.ymax, e.ymax);
            }
            for (std::size_t a = 0; a < runs.size(); ++a) {
                for (std::size_t b = a + 1; b < runs.size(); ++b) {
                    if (!runs[a].box.meets(runs[b].box)) continue;
                    work += (runs[a].end - runs[a].begin) * (runs[b].end - runs[b].begin);
                    if (work > budget_) return false;
                    for (std::size_t i = runs[a].begin; i < runs[a].end; ++i) {
                        const Cells::Entry& e = here[i];
                        if (!e.meets(runs[b].box)) continue;
                        for (std::size_t j = runs[b].begin; j < runs[b].end; ++j) {
                            const Cells::Entry& f = here[j];
                            if (!e.meets(f)) continue;
                            // Each pair once: in the cell of the low corner of the boxes' overlap
                            // (the only cell they share when either lies in one cell).
                            if (!e.one_cell && !f.one_cell &&
                                cells.cell_of_relative(std::max(e.xmin, f.xmin), std::max(e.ymin, f.ymin)) != c) {
                                continue;
                            }
                            if (!test_pair(e.id, f.id)) return false;
                        }
                    }
                }
            }
        }
        return true;
    }

    // Sorts the hits along each edge; false when two lie too close to order. The hits are
    // placed by edge first (counting), then each edge's few are put in order of place along it:
    // the order of a sort by edge and place, as the places along one edge differ when it succeeds.
    bool order_hits() {
        hit_first_.assign(edges_.size() + 1, 0);
        for (const Hit& h : hits_) ++hit_first_[h.edge + 1];
        for (std::size_t k = 1; k < hit_first_.size(); ++k) hit_first_[k] += hit_first_[k - 1];
        std::vector<Hit> sorted(hits_.size());
        {
            std::vector<std::size_t> next(hit_first_.begin(), hit_first_.end() - 1);
            for (const Hit& h : hits_) sorted[next[h.edge]++] = h;
        }
        const auto by_place = [](const Hit& a, const Hit& b) { return a.t < b.t; };
        for (std::size_t k = 0; k < sorted.size();) {
            const std::size_t end = hit_first_[sorted[k].edge + 1];
            if (end - k > 1) std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(k),
                                       sorted.begin() + static_cast<std::ptrdiff_t>(end), by_place);
            k = end;
        }
        hits_ = std::move(sorted);
        for (std::size_t k = 0; k < hits_.size(); ++k) {
            const Hit& h = hits_[k];
            if (k > 0 && hits_[k - 1].edge == h.edge && h.t - hits_[k - 1].t < SAME_PLACE) return false;
            Crossing& c = crossings_[h.crossing];
            (c.e == h.edge ? c.hit_e : c.hit_f) = static_cast<std::uint32_t>(k);
        }
        return true;
    }

    // Stretch s of edge e lies between its hits s - 1 and s; its id is e + hit_first_[e] + s.
    std::size_t stretch_count() const { return edges_.size() + hits_.size(); }

    Use use_of(std::uint32_t group, bool inside_other) const {
        switch (keep_) {
            case Keep::UNION: return inside_other ? DROPPED : FORWARD;
            case Keep::DIFFERENCE:
                if (group == 0) return inside_other ? DROPPED : FORWARD;
                return inside_other ? BACKWARD : DROPPED;
            case Keep::XOR: return inside_other ? BACKWARD : FORWARD;
        }
        return DROPPED;
    }

    // Decides each stretch's use from whether it lies inside a piece of another group, walking
    // each ring from its first vertex with the count of such pieces round it.
    bool mark_stretches() {
        use_.assign(stretch_count(), DROPPED);
        std::size_t work = 0;
        for (std::size_t p = 0; p < pieces(); ++p) {
            const std::uint32_t group = piece_group_[p];
            for (std::size_t r = piece_first_[p]; r < piece_first_[p + 1]; ++r) {
                const IntPoint& start = rings_[r][0];
                int count = 0;
                // A piece round the start has a box that meets this piece's box.
                for (std::size_t k = partner_first_[p]; k < partner_first_[p + 1]; ++k) {
                    const std::uint32_t q = partners_[k];
                    if (piece_group_[q] == group || !piece_boxes_[q].holds(start)) continue;
                    const std::span<const Path> other(rings_.data() + piece_first_[q],
                                                      piece_first_[q + 1] - piece_first_[q]);
                    for (const Path& ring : other) work += ring.size();
                    if (work > budget_ * 4) return false;
                    const std::optional<bool> in = inside(start, other);
                    if (!in) return false;
                    count += *in ? 1 : 0;
                }
                const int at_start = count;
                const std::uint8_t use_outside = use_of(group, false);
                const std::uint8_t use_inside = use_of(group, true);
                const std::size_t* const hit_first = hit_first_.data();
                std::uint8_t* const use = use_.data();
                for (std::uint32_t e = ring_first_edge_[r]; e < ring_first_edge_[r + 1]; ++e) {
                    std::size_t s = e + hit_first[e];
                    use[s] = count > 0 ? use_inside : use_outside;
                    for (std::size_t k = hit_first[e]; k < hit_first[e + 1]; ++k) {
                        count += hits_[k].entering ? 1 : -1;
                        if (count < 0) return false;
                        use[++s] = count > 0 ? use_inside : use_outside;
                    }
                }
                if (count != at_start) return false;
            }
        }
        return true;
    }

    // The stretch that follows stretch s along the result's boundary, with the use it must have.
    // s is the k-th stretch of edge e, used `use`. At a crossing the boundary goes on along the
    // other edge: forwards again in a union; in a difference or symmetric difference, where each
    // crossing joins a stretch kept as it runs to one kept reversed, the other way.
    std::pair<std::size_t, Use> successor(std::uint32_t e, std::size_t k, Use use) const {
        const std::size_t first_hit = hit_first_[e];
        const std::size_t hits = hit_first_[e + 1] - first_hit;
        const bool at_vertex = use == FORWARD ? k == hits : k == 0;
        if (at_vertex) {
            if (use == FORWARD) {
                const std::uint32_t next = edges_[e].next;
                return {next + hit_first_[next], FORWARD};
            }
            const std::uint32_t prev = edges_[e].prev;
            return {prev + hit_first_[prev + 1], BACKWARD};
        }
        const std::size_t hit = use == FORWARD ? first_hit + k : first_hit + k - 1;
        const Crossing& c = crossings_[hits_[hit].crossing];
        const std::uint32_t other_hit = c.hit_e == hit ? c.hit_f : c.hit_e;
        const std::uint32_t f = hits_[other_hit].edge;
        const Use next_use = keep_ == Keep::UNION ? use : (use == FORWARD ? BACKWARD : FORWARD);
        // Forwards from the crossing: the stretch after it; backwards: the one before it.
        return {next_use == FORWARD ? f + other_hit + 1 : f + other_hit, next_use};
    }

    // Twice the signed area of the ring, summed over its edges as the points come.
    class TwiceArea {
    public:
        explicit TwiceArea(bool small) : small_(small) {}
        void add(const IntPoint& p, const IntPoint& q) {
            if (small_) {
                sum_ += p.X * q.Y - q.X * p.Y;
            } else {
                sum_ += static_cast<__int128>(p.X) * q.Y - static_cast<__int128>(q.X) * p.Y;
            }
        }
        __int128 sum() const { return sum_; }

    private:
        bool small_;
        __int128 sum_ = 0;
    };

    std::optional<std::vector<Paths>> chain() {
        const std::size_t n = stretch_count();
        // Only the kept stretches get their edge and their successor.
        const auto edge_of = std::make_unique_for_overwrite<std::uint32_t[]>(n);
        const auto next = std::make_unique_for_overwrite<std::uint32_t[]>(n);
        constexpr std::uint8_t HAS_BEFORE = 1;
        constexpr std::uint8_t SEEN = 2;
        std::vector<std::uint8_t> marks(n, 0);
        for (std::uint32_t e = 0; e < edges_.size(); ++e) {
            const std::size_t first = e + hit_first_[e];
            const std::size_t last = e + hit_first_[e + 1];
            for (std::size_t s = first; s <= last; ++s) {
                if (use_[s] == DROPPED) continue;
                edge_of[s] = e;
                const auto [t, use] = successor(e, s - first, static_cast<Use>(use_[s]));
                if (use_[t] != use || (marks[t] & HAS_BEFORE)) return std::nullopt;
                marks[t] |= HAS_BEFORE;
                next[s] = static_cast<std::uint32_t>(t);
            }
        }
        Paths exteriors;
        std::vector<__int128> exterior_areas;
        Paths holes;
        std::vector<IntPoint> points;  // the ring being walked
        for (std::size_t s0 = 0; s0 < n; ++s0) {
            if (use_[s0] == DROPPED || (marks[s0] & SEEN)) continue;
            points.clear();
            TwiceArea area(small_);
            for (std::size_t s = s0; !(marks[s] & SEEN); s = next[s]) {
                marks[s] |= SEEN;
                const std::uint32_t e = edge_of[s];
                const std::size_t k = s - e - hit_first_[e];
                const std::size_t hits = hit_first_[e + 1] - hit_first_[e];
                IntPoint p;
                if (use_[s] == FORWARD) {
                    p = k == 0 ? edges_[e].a : crossings_[hits_[hit_first_[e] + k - 1].crossing].at;
                } else {
                    p = k == hits ? edges_[e].b : crossings_[hits_[hit_first_[e] + k].crossing].at;
                }
                if (!points.empty()) area.add(points.back(), p);
                points.push_back(p);
            }
            area.add(points.back(), points.front());
            const __int128 twice = points.size() >= 3 ? area.sum() : 0;
            if (twice > 0) {
                exteriors.emplace_back(points.begin(), points.end());
                exterior_areas.push_back(twice);
            } else if (twice < 0) {
                holes.emplace_back(points.begin(), points.end());
            }
        }
        return group(std::move(exteriors), exterior_areas, std::move(holes));
    }

    // Gives each hole to the smallest exterior round it.
    std::optional<std::vector<Paths>> group(Paths exteriors, std::span<const __int128> areas, Paths holes) {
        std::vector<Paths> polygons(exteriors.size());
        for (std::size_t k = 0; k < exteriors.size(); ++k) polygons[k].push_back(std::move(exteriors[k]));
        if (holes.empty()) return polygons;
        std::vector<Box> boxes(polygons.size());
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            for (const IntPoint& p : polygons[k][0]) boxes[k].include(p);
        }
        Cells cells(all_, polygons.size());
        if (!cells.fill(boxes, {}, budget_)) return std::nullopt;
        std::size_t work = 0;
        for (Path& hole : holes) {
            // A point of the hole off every exterior: rings of a symmetric difference may touch
            // at a crossing.
            // The smallest exterior round the probe; `none` while there is none.
            constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
            std::size_t best = none;
            bool placed = false;
            for (std::size_t v = 0; v < hole.size() && !placed; ++v) {
                const IntPoint& probe = hole[v];
                best = none;
                placed = true;
                for (const Cells::Entry& entry : cells.in(cells.cell_of(probe))) {
                    const std::uint32_t k = entry.id;
                    if (!boxes[k].holds(probe)) continue;
                    work += polygons[k][0].size();
                    if (work > budget_ * 4) return std::nullopt;
                    const std::optional<bool> in = inside(probe, std::span<const Path>(&polygons[k][0], 1));
                    if (!in) {
                        placed = false;
                        break;
                    }
                    if (*in && (best == none || areas[k] < areas[best])) best = k;
                }
            }
            if (!placed || best == none) return std::nullopt;
            polygons[best].push_back(std::move(hole));
        }
        return polygons;
    }

    Keep keep_;
    const Paths& rings_;
    std::span<const std::size_t> piece_first_;
    std::span<const std::uint32_t> piece_group_;
    std::vector<Edge> edges_;
    std::vector<std::uint32_t> ring_first_edge_;
    std::vector<Box> edge_boxes_;  // the box round each edge
    std::vector<Box> piece_boxes_;
    Box all_;
    std::size_t budget_ = 0;
    bool small_ = false;  // every coordinate is small (see grid_exact::SMALL_COORDINATE)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> overlaps_;
    std::vector<std::size_t> partner_first_;
    std::vector<std::uint32_t> partners_;
    std::vector<Hit> hits_;
    std::vector<Crossing> crossings_;
    std::vector<std::size_t> hit_first_;
    std::vector<std::uint8_t> use_;
};

}  // namespace

std::optional<std::vector<Paths>> unite(const Paths& rings, std::span<const std::size_t> piece_first) {
    if (piece_first.size() < 2 || piece_first.back() != rings.size()) return std::nullopt;
    std::vector<std::uint32_t> groups(piece_first.size() - 1);
    for (std::size_t p = 0; p < groups.size(); ++p) groups[p] = static_cast<std::uint32_t>(p);
    return Tracer(Keep::UNION, rings, piece_first, groups).run();
}

std::optional<std::vector<Paths>> overlay(Keep keep, const Paths& rings,
                                          std::span<const std::size_t> piece_first,
                                          std::span<const std::uint32_t> piece_group) {
    if (piece_first.size() < 2 || piece_first.back() != rings.size() ||
        piece_group.size() + 1 != piece_first.size()) {
        return std::nullopt;
    }
    return Tracer(keep, rings, piece_first, piece_group).run();
}

}  // namespace morvik::geom::ops::piece_union
