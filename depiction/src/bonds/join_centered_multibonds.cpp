/*
 * Fits the ends of centred double and triple bonds to the single bonds they meet. For each end of
 * such a bond the strokes are intersected with the lines of the neighbouring single bonds, which
 * gives a trim per stroke and, with a lone neighbour, a new end point for that neighbour. Results
 * are collected first and written to the bonds only after the loop, so the outcome for one bond
 * does not depend on points already moved for another. The trims must be in place before
 * bond_strokes draws the bonds.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>

#include "bonds/drawn_bond.hpp"

namespace morvik::bonds {
namespace {

geom::Point operator+(geom::Point a, geom::Point b) { return {a.x + b.x, a.y + b.y}; }
geom::Point operator-(geom::Point a, geom::Point b) { return {a.x - b.x, a.y - b.y}; }
geom::Point operator*(geom::Point a, double s) { return {a.x * s, a.y * s}; }
double cross(geom::Point a, geom::Point b) { return a.x * b.y - a.y * b.x; }
double norm(geom::Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// A bond with an interior vector is drawn with a full central line and inset strokes, so it has no
// ends to join.
bool is_centred_multiple(const DrawnBond& bond) {
    if (!(bond.order >= 1.6 && bond.order < 3.5) || bond.interior) return false;
    const std::string style = stereo_text(bond.stereo);
    return style != "up" && style != "down" && style != "either";
}

// Wedges and wavy bonds are excluded because their outline is not one line that a stroke could end
// on.
bool is_plain_single(const DrawnBond& bond) {
    if (!(bond.order < 1.6 || bond.order >= 3.5)) return false;
    const std::string style = stereo_text(bond.stereo);
    return style.empty() || style == "none";
}

// Where a single bond's end moves: the point and its distance from the shared atom.
struct Join {
    geom::Point point;
    double distance;
};

}  // namespace

void join_centered_multibonds(std::vector<DrawnBond>& bonds) {
    // (atom, bond position) for both ends of every bond, sorted: the bonds at an atom are a run,
    // in list order (a bond from an atom to itself is there twice). Made when first needed.
    std::vector<std::pair<std::int32_t, std::size_t>> ends;
    const auto bonds_at = [&](std::int32_t atom) {
        // An empty list serves as the "not built yet" mark, which works because the lookup runs
        // only when there is at least one bond. The list is not changed afterwards, so the
        // returned spans stay valid.
        if (ends.empty()) {
            ends.reserve(2 * bonds.size());
            for (std::size_t k = 0; k < bonds.size(); ++k) {
                ends.emplace_back(bonds[k].begin, k);
                ends.emplace_back(bonds[k].end, k);
            }
            std::sort(ends.begin(), ends.end());
        }
        const auto first = std::lower_bound(ends.begin(), ends.end(), std::pair<std::int32_t, std::size_t>{atom, 0});
        auto last = first;
        while (last != ends.end() && last->first == atom) ++last;
        return std::span(first, last);
    };
    // Keyed by (bond index, 1 for its end point / 0 for its start point).
    std::map<std::pair<std::int32_t, int>, Join> joins;
    struct TrimUpdate {
        std::size_t bond;
        Trims trims;
    };
    std::vector<TrimUpdate> updates;

    for (std::size_t k = 0; k < bonds.size(); ++k) {
        const DrawnBond& bond = bonds[k];
        if (!is_centred_multiple(bond)) continue;
        const geom::Point p1{bond.x1, bond.y1};
        const geom::Point p2{bond.x2, bond.y2};
        const BondFrame f = bond_frame(p1, p2);
        const std::vector<double> shifts = centered_displacements(bond.order, f.off);
        Trims trims{std::vector<double>(shifts.size(), 0.0), std::vector<double>(shifts.size(), 0.0)};
        // Limits for a hit along the bond: for length 20 a stroke may reach up to 10 beyond the
        // atom or be cut by up to 18. Lines at a shallow angle meet far away and are dropped here.
        const double lower = -0.5 * f.length;
        const double upper = 0.9 * f.length;
        bool changed = false;

        for (int side = 0; side < 2; ++side) {
            const bool at_begin = side == 0;
            if (at_begin ? bond.begin_labelled : bond.end_labelled) continue;
            const std::int32_t atom = at_begin ? bond.begin : bond.end;
            const geom::Point o = at_begin ? p1 : p2;
            // From here on the geometry is seen from the shared atom: r points into the bond and q
            // is its normal.
            const geom::Point r = at_begin ? f.u : geom::Point{-f.u.x, -f.u.y};
            const geom::Point q = at_begin ? f.n : geom::Point{-f.n.x, -f.n.y};
            std::vector<double> local = shifts;
            if (!at_begin) {
                // At the end atom q is reversed, so the shifts are reversed as well. Then q *
                // local[s] is the same offset as f.n * shifts[s], and entry s still names the same
                // stroke.
                for (double& s : local) s = -s;
            }

            std::vector<std::size_t> neighbours;
            for (const auto& [at, g] : bonds_at(atom)) {
                if (g != k && is_plain_single(bonds[g])) neighbours.push_back(g);
            }
            // With no plain single bond or more than two, this end keeps its zero trims.
            if (neighbours.size() != 1 && neighbours.size() != 2) continue;

            std::vector<std::vector<double>> hits(local.size());
            for (const std::size_t g : neighbours) {
                const DrawnBond& single = bonds[g];
                const bool shares_begin = single.begin == atom;
                const geom::Point far = shares_begin ? geom::Point{single.x2, single.y2}
                                                     : geom::Point{single.x1, single.y1};
                geom::Point w = far - o;
                const double w_length = norm(w);
                // A single bond of almost no length has no direction, and one almost parallel to r
                // has no usable crossing, as den would be near 0 in the division.
                if (w_length < 1e-6) continue;
                w = {w.x / w_length, w.y / w_length};
                const double den = cross(r, w);
                if (std::abs(den) < 1e-9) continue;
                // Parameter along r where the line through `base` meets the single bond's line.
                const auto meet = [&](geom::Point base) { return cross(o - base, w) / den; };
                for (std::size_t s = 0; s < local.size(); ++s) {
                    const double t = meet(o + q * local[s]);
                    if (t > lower && t < upper && std::abs(t) > 1e-9) hits[s].push_back(t);
                }
                if (neighbours.size() == 1) {
                    // The sign of den tells on which side of r the single bond lies; the outermost
                    // shift on the opposite side is taken. In the example above that is -1.5, and
                    // the bond's end moves to (0.87, -1.5), at distance 1.73 from the atom.
                    const double v = den > 0.0 ? *std::min_element(local.begin(), local.end())
                                               : *std::max_element(local.begin(), local.end());
                    const geom::Point base = o + q * v;
                    const double t = meet(base);
                    if (t > 0.0 && t < upper) {
                        const geom::Point point = base + r * t;
                        const double distance = norm(point - o);
                        const std::pair<std::int32_t, int> key{single.index, shares_begin ? 0 : 1};
                        const auto it = joins.find(key);
                        if (it == joins.end()) {
                            joins.emplace(key, Join{point, distance});
                        } else if (distance > it->second.distance) {
                            it->second = Join{point, distance};
                        }
                    }
                }
            }

            std::vector<double>& end_trims = at_begin ? trims.first : trims.second;
            for (std::size_t s = 0; s < local.size(); ++s) {
                if (hits[s].empty()) continue;
                changed = true;
                if (neighbours.size() == 1) {
                    end_trims[s] = hits[s].front();
                    continue;
                }
                // Prefer the largest negative hit (the stroke reaches the nearer line), else the
                // smallest positive one.
                std::optional<double> negative;
                std::optional<double> positive;
                for (const double t : hits[s]) {
                    if (t < 0.0) {
                        if (!negative || t > *negative) negative = t;
                    } else if (!positive || t < *positive) {
                        positive = t;
                    }
                }
                // Hits near 0 were never stored, so one of the two is set. Two single bonds at
                // ±120 degrees give hits of -0.87 and 0.87 on either stroke, and both strokes take
                // -0.87.
                end_trims[s] = negative ? *negative : *positive;
            }
        }
        // Bonds without a hit keep the trims they came with.
        if (changed) updates.push_back({k, std::move(trims)});
    }

    for (TrimUpdate& update : updates) bonds[update.bond].trims = std::move(update.trims);
    if (joins.empty()) return;
    // A join names a bond by its index; it moves the first bond in the list with that index.
    std::unordered_map<std::int32_t, std::size_t> first_with_index;
    for (std::size_t k = 0; k < bonds.size(); ++k) first_with_index.try_emplace(bonds[k].index, k);
    for (const auto& [key, join] : joins) {
        // The lookup cannot fail, since each key holds the index of a bond in this list.
        DrawnBond& target = bonds[first_with_index.at(key.first)];
        if (key.second == 1) {
            target.x2 = join.point.x;
            target.y2 = join.point.y;
        } else {
            target.x1 = join.point.x;
            target.y1 = join.point.y;
        }
    }
}

}  // namespace morvik::bonds
