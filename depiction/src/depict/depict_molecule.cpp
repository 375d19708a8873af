/*
 * Paints one molecule into a scene with a single viewport, made of shading, bond, label and mark
 * layers, and an optional halo. The painter first maps atom indices to list positions and shifts
 * the drawing inside its margin. Labels are placed before bonds are drawn, because the layout also
 * yields the bond ends. Bonds and labels then add their outlines to a shared halo collector, which
 * is built after both. Label text may still enlarge the canvas, so the viewport is put together
 * last and the whole scene is scaled at the end.
 */
#include "depict/depict_molecule.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bonds/bond_strokes.hpp"
#include "bonds/drawn_bond.hpp"
#include "depict/depict_constants.hpp"
#include "depict/display_label.hpp"
#include "depict/halo_outline.hpp"
#include "depict/label_ink_store.hpp"
#include "depict/label_layout.hpp"
#include "depict/shade_colors.hpp"
#include "geom/geom.hpp"
#include "geom/svg_number.hpp"
#include "labels/placed_label.hpp"
#include "plotdot/plot_dot.hpp"
#include "rings/ring_perception.hpp"

namespace morvik::depict {

namespace {

using scene::Primitive;

constexpr std::string_view DEFAULT_COLOR = "#111";
// Margin round the drawing, and the extra margin for atom marks.
constexpr double MARGIN = 20.0;
constexpr double MARK_MARGIN = 20.0;
// Extent of a labelled atom: to the right of its x, and to the left, above and below.
constexpr double LABEL_EXTENT_RIGHT = 12.24;
constexpr double LABEL_EXTENT = 7.65;
// Canvas allowance for label text: width per character (times the font size), margin, and the
// height below the baseline and below a north or south label's atom.
constexpr double LABEL_CHAR_WIDTH = 0.65;
constexpr double LABEL_CANVAS_MARGIN = 5.0;
constexpr double LABEL_DESCENT = 3.15;
constexpr double LABEL_STACK_HEIGHT = 14.4;
// Weight 1 gives stroke weight 1.5 and, through STROKE_PX, a bond width of 1.26.
constexpr double STROKE_WEIGHT_PER_WEIGHT = 1.5;
// Growth of the label ink per unit of stroke weight above 1: at weight 1 it is (1.5 - 1) *
// 0.41985, about 0.21.
constexpr double INK_GROWTH_PER_WEIGHT = 0.41984999999999995;
constexpr double MIN_INK_GROWTH = 1e-9;
constexpr std::size_t MAX_RING_SIZE = 8;
// Shading.
constexpr double SHADE_RADIUS_BOTH = 16.0;
constexpr double SHADE_RADIUS_ONE = 18.0;
constexpr std::size_t SHADE_LEVELS = 4;
constexpr double SHADE_MIN_COLOR = 0.02;
constexpr double SHADE_SMALL_RADIUS = 0.35;
constexpr double SHADE_SMALL_MIN_COLOR = 0.05;
// Marks.
constexpr double MARK_RADIUS = 20.0;
constexpr std::uint32_t MARK_CAPSULE_SEGMENTS = 16;
constexpr double MARK_HALO_WIDTH = 4.0;
constexpr double MARK_HALO_OPACITY = 0.45;
constexpr std::string_view MARK_HALO_STROKE = "#555";
constexpr double MARK_WIDTH = 2.0;
constexpr double MARK_OPACITY = 0.7;

// The drawing box of the atoms: NaN coordinates are skipped; an axis without any number is 0.
struct Box {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

Box atom_box(const scene::MoleculeIn& m, const std::vector<std::optional<ShownLabel>>& shown) {
    Box box;
    if (m.atoms.empty()) {
        return box;
    }
    const double nan = std::nan("");
    // fmin and fmax return the other argument when one is NaN. Starting from NaN therefore lets
    // the first real coordinate set both bounds, and later NaN coordinates change nothing.
    box = {nan, nan, nan, nan};
    for (const scene::AtomIn& atom : m.atoms) {
        box.xmin = std::fmin(box.xmin, atom.x);
        box.ymin = std::fmin(box.ymin, atom.y);
        box.xmax = std::fmax(box.xmax, atom.x);
        box.ymax = std::fmax(box.ymax, atom.y);
    }
    // Testing the minimum is enough: both bounds of an axis see the same coordinates, so they are
    // either both NaN or both numbers.
    if (std::isnan(box.xmin)) {
        box.xmin = box.xmax = 0.0;
    }
    if (std::isnan(box.ymin)) {
        box.ymin = box.ymax = 0.0;
    }
    // The extra margin equals MARK_RADIUS, so the circle round an outermost atom stays inside the
    // box and MARGIN is left for its stroke.
    if (!m.mark_atoms.empty()) {
        box.xmin -= MARK_MARGIN;
        box.ymin -= MARK_MARGIN;
        box.xmax += MARK_MARGIN;
        box.ymax += MARK_MARGIN;
    }
    // Labels are measured from the atom against the box already widened for marks, so the two
    // allowances overlap instead of adding up. With the rightmost atom at x = 50 and labelled,
    // xmax is 62.24 without marked atoms and 70 with them.
    for (std::size_t k = 0; k < m.atoms.size(); ++k) {
        if (!shown[k]) {
            continue;
        }
        const scene::AtomIn& atom = m.atoms[k];
        box.xmax = std::fmax(box.xmax, atom.x + LABEL_EXTENT_RIGHT);
        box.ymax = std::fmax(box.ymax, atom.y + LABEL_EXTENT);
        box.xmin = std::fmin(box.xmin, atom.x - LABEL_EXTENT);
        box.ymin = std::fmin(box.ymin, atom.y - LABEL_EXTENT);
    }
    return box;
}

// The path of `shape` moved by (dx, dy), with the numbers `shape.translate(dx, dy).to_svg_d()`
// writes.
std::string moved_svg_d(const geom::ops::Shape& shape, double dx, double dy) {
    // Room for every ring written with short numbers, so that the text is allocated once.
    std::size_t room = 0;
    // This is only an estimate: reserve sets no limit, and longer numbers merely cost another
    // allocation.
    for (const geom::ops::Polygon& polygon : shape.polygons()) {
        for (const geom::Ring& points : polygon) {
            room += points.size() * (3 + 2 * geom::SHORT_SVG_NUMBER + 1) + 3;
        }
    }
    std::string d;
    d.reserve(room);
    for (const geom::ops::Polygon& polygon : shape.polygons()) {
        for (const geom::Ring& points : polygon) {
            // A ring of fewer than three points encloses no area. Skipping it before the separator
            // is added also avoids a stray space.
            if (points.size() < 3) continue;
            if (!d.empty()) d += ' ';
            geom::append_moved_polygon_svg_d(d, points, dx, dy);
        }
    }
    return d;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per character:
// "O2−" has five bytes but counts as 3.
std::size_t count_scalar_values(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

// The score s on the colour-value scale: 0..1 for a range from 0 up, -1..0 for a range up to 0,
// -1..1 otherwise. A NaN score stays NaN.
double normalise_score(double s, double vmin, double vmax) {
    // For the range 0..5 a score of 2 gives 0.4, and a negative score is clamped to 0.
    if (vmin >= 0.0 && vmax > 0.0) {
        return std::clamp(s / vmax, 0.0, 1.0);
    }
    // Dividing by the magnitude of vmin keeps the sign: for the range -4..0 a score of -1 gives
    // -0.25.
    if (vmin < 0.0 && vmax <= 0.0) {
        return std::clamp(s / std::fabs(vmin), -1.0, 0.0);
    }
    // One divisor for both signs keeps zero at 0 and equal magnitudes equally strong: for the
    // range -2..4 the scores -2 and 2 give -0.5 and 0.5. The floor of 1e-9 prevents a division by
    // zero when both bounds are 0.
    const double m = std::fmax(std::fmax(std::fabs(vmin), std::fabs(vmax)), 1e-9);
    return std::clamp(s / m, -1.0, 1.0);
}

// Appends the decimal text of `value`, as std::to_string writes it.
void append_int(std::string& out, std::int32_t value) {
    // The longest value, "-2147483648", takes 11 characters, so to_chars cannot run out of room
    // and its error code need not be checked.
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string atom_class(std::int32_t index, std::string_view what) {
    return "atom-" + std::to_string(index) + " " + std::string(what);
}

std::string bond_mark_class(std::string_view what, std::int32_t a, std::int32_t b) {
    return std::string(what) + " atom-" + std::to_string(a) + " atom-" + std::to_string(b);
}

// The label inks this thread has made, kept for the molecules it paints next (about 4 MB at most).
constexpr std::size_t LABEL_INK_STORE_POINTS = std::size_t{1} << 18;
// Being thread_local, the store is not shared between threads and needs no lock. Its inks are
// handed out as shared pointers, so one that the store drops lives on while a painter holds it.
thread_local LabelInkStore label_ink_store(LABEL_INK_STORE_POINTS);

// One molecule being painted: the maps and lists that the steps share.
class Painter {
public:
    explicit Painter(const scene::MoleculeIn& m)
        : m_(m), color_(m.color ? *m.color : std::string(DEFAULT_COLOR)) {}

    // Works for one call per painter: it appends to shown_ without clearing it and moves the layer
    // lists into the scene.
    scene::Scene paint();

private:
    // The list position of the atom with this index (the later atom when two share it).
    std::optional<std::size_t> atom_at(std::int32_t index) const {
        // Bonds, scores and marks name atoms by index, which need not exist. Callers skip the item
        // when this comes back absent.
        const auto it = position_of_.find(index);
        if (it == position_of_.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    // Takes a list position, not an atom index, and is valid only once paint() has set dx_ and
    // dy_.
    geom::Point shifted(std::size_t k) const {
        return {m_.atoms[k].x + dx_, m_.atoms[k].y + dy_};
    }

    std::shared_ptr<const LabelInk> label_ink(const labels::LabelParts& parts,
                                              labels::AtomLabelSide side, double growth);
    void place_labels();
    void paint_bonds();
    void paint_labels();
    void paint_shading();
    void paint_marks();

    // Held by reference, so the molecule must outlive the painter.
    const scene::MoleculeIn& m_;
    std::string color_;
    std::unordered_map<std::int32_t, std::size_t> position_of_;
    // Parallel to m_.atoms; an entry is absent where the atom shows no label.
    std::vector<std::optional<ShownLabel>> shown_;
    double dx_ = 0.0;
    double dy_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
    double stroke_weight_ = 0.0;
    double bond_width_ = 0.0;
    // Its labels are read by atom list position and its bonds by position in m_.bonds.
    labels::Backbone backbone_;
    // Optional because it can be constructed only after paint() has worked out the stroke weight
    // and bond width.
    std::optional<HaloOutline> halo_;
    // The inks of this molecule: each is grown at most once here, whatever the thread's store
    // drops meanwhile.
    std::map<LabelInkKey, std::shared_ptr<const LabelInk>> label_inks_;
    std::vector<Primitive> shading_;
    std::vector<Primitive> bonds_;
    std::vector<Primitive> labels_;
    std::vector<Primitive> marks_;
};

scene::Scene Painter::paint() {
    labels::check_weight(m_.weight);
    position_of_.reserve(m_.atoms.size());
    for (std::size_t k = 0; k < m_.atoms.size(); ++k) {
        position_of_[m_.atoms[k].index] = k;
    }
    shown_.reserve(m_.atoms.size());
    for (const scene::AtomIn& atom : m_.atoms) {
        shown_.push_back(shown_label(atom));
    }
    const Box box = atom_box(m_, shown_);
    // Moves the top left corner of the box to (MARGIN, MARGIN): with xmin = -5, dx_ is 25 and a
    // point at x = -5 lands at 20.
    dx_ = MARGIN - box.xmin;
    dy_ = MARGIN - box.ymin;

    place_labels();
    stroke_weight_ = STROKE_WEIGHT_PER_WEIGHT * m_.weight;
    bond_width_ = STROKE_PX * stroke_weight_;
    // Must come before the bonds and labels are painted: both add to the halo, and label_ink uses
    // its distance.
    halo_.emplace(stroke_weight_, bond_width_);
    paint_bonds();

    // The starting size, with a margin on both sides. It has to be set before paint_labels, which
    // only ever enlarges it.
    width_ = box.xmax - box.xmin + 2.0 * MARGIN;
    height_ = box.ymax - box.ymin + 2.0 * MARGIN;
    paint_labels();
    const bool any_shade = (m_.atom_shade && !m_.atom_shade->empty()) ||
                           (m_.bond_shade && !m_.bond_shade->empty());
    if (any_shade) {
        paint_shading();
    }
    if (!position_of_.empty()) {
        paint_marks();
    }
    // Taken after the bonds and labels have added their outlines; shading and marks add none.
    std::optional<Primitive> halo = halo_->build();

    scene::Viewport viewport{m_.id, 0.0, 0.0, width_, height_, {}};
    // This is the order in which the layers enter the viewport. A layer without primitives is left
    // out altogether.
    const std::pair<scene::LayerName, std::vector<Primitive>*> layers[] = {
        {scene::LayerName::SHADING, &shading_},
        {scene::LayerName::BONDS, &bonds_},
        {scene::LayerName::LABELS, &labels_},
        {scene::LayerName::MARKS, &marks_},
    };
    for (const auto& [name, list] : layers) {
        if (!list->empty()) {
            viewport.layers.push_back({name, std::move(*list)});
        }
    }
    scene::Scene scene{width_, height_, {}, {}, {}};
    scene.viewports.push_back(std::move(viewport));
    if (halo) {
        scene.halo.push_back(std::move(*halo));
    }
    // A zero, negative, infinite or NaN scale falls back to 1, since it would collapse, mirror or
    // destroy the coordinates.
    const double factor = std::isfinite(m_.scale) && m_.scale > 0.0 ? m_.scale : 1.0;
    return std::move(scene).scale_uniform(factor);
}

// Labels at the shifted atom positions. A bond that names a missing atom takes no part: it is
// not drawn, so it must not turn a label away from it either.
void Painter::place_labels() {
    std::vector<geom::Point> positions;
    positions.reserve(m_.atoms.size());
    for (std::size_t k = 0; k < m_.atoms.size(); ++k) {
        positions.push_back(shifted(k));
    }
    const std::size_t missing = m_.atoms.size();
    std::vector<labels::BondIn> bonds;
    bonds.reserve(m_.bonds.size());
    for (const scene::BondIn& bond : m_.bonds) {
        const std::optional<std::size_t> i = atom_at(bond.begin);
        const std::optional<std::size_t> j = atom_at(bond.end);
        if (i && j) {
            bonds.push_back({*i, *j});
        } else {
            // The entry is kept, with a position one past the last atom, so that
            // backbone_.bonds[j] still belongs to m_.bonds[j] when paint_bonds pairs them.
            bonds.push_back({missing, missing});
        }
    }
    backbone_ = layout_labels_without_outlines(positions, shown_, bonds, m_.weight);
}

void Painter::paint_bonds() {
    // Keyed by atom index rather than list position, because the ring functions name atoms by
    // index. As in position_of_, a later atom replaces an earlier one with the same index.
    rings::PositionMap positions;
    positions.reserve(m_.atoms.size());
    for (std::size_t k = 0; k < m_.atoms.size(); ++k) {
        positions[m_.atoms[k].index] = shifted(k);
    }
    const rings::NormalMap normals =
        rings::bond_interior_normals(rings::find_sssr(m_, MAX_RING_SIZE), positions);

    std::vector<bonds::DrawnBond> drawn;
    drawn.reserve(m_.bonds.size());
    for (std::size_t j = 0; j < m_.bonds.size() && j < backbone_.bonds.size(); ++j) {
        const scene::BondIn& bond = m_.bonds[j];
        const std::optional<std::size_t> begin = atom_at(bond.begin);
        const std::optional<std::size_t> end = atom_at(bond.end);
        if (!begin || !end) {
            continue;
        }
        bonds::DrawnBond d;
        // A normal derived from the rings wins over the interior point given with the bond, which
        // serves only as a fallback.
        if (const auto it = normals.find(rings::bond_key(bond.begin, bond.end));
            it != normals.end()) {
            d.interior = it->second;
        } else if (bond.interior) {
            d.interior = geom::Point{bond.interior->first, bond.interior->second};
        }
        d.stereo = bond.stereo;
        // The ends come from the label layout, not from the raw atom positions.
        const labels::BondOut& ends = backbone_.bonds[j];
        d.x1 = ends.x1;
        d.y1 = ends.y1;
        d.x2 = ends.x2;
        d.y2 = ends.y2;
        d.order = bond.order;
        d.index = bond.index;
        d.begin = bond.begin;
        d.end = bond.end;
        d.begin_labelled = backbone_.labels[*begin].has_value();
        d.end_labelled = backbone_.labels[*end].has_value();
        drawn.push_back(std::move(d));
    }
    // Takes the whole list at once, so it must run after the last bond is added and before strokes
    // are made from any of them.
    bonds::join_centered_multibonds(drawn);

    // Most bonds are drawn with one stroke, double bonds with two.
    bonds_.reserve(bonds_.size() + drawn.size() + drawn.size() / 2);
    std::string tag;  // "bond-I atom-B atom-E", the classes every stroke of the bond begins with
    for (const bonds::DrawnBond& d : drawn) {
        bonds::BondStrokes strokes = bonds::bond_strokes({d.x1, d.y1}, {d.x2, d.y2}, d.order,
                                                         d.stereo, d.interior, d.trims, bond_width_);
        // The buffer is reused from bond to bond. Bond 3 between atoms 1 and 2 gives "bond-3
        // atom-1 atom-2", and a stroke's own class follows after a space.
        tag.clear();
        append_int(tag.append("bond-"), d.index);
        append_int(tag.append(" atom-"), d.begin);
        append_int(tag.append(" atom-"), d.end);
        // The halo must read the strokes first: into_primitives below moves their path text out.
        for (const bonds::StrokePath* stroke : strokes.paint_order()) {
            halo_->add_stroke(*stroke);
        }
        for (Primitive& primitive : std::move(strokes).into_primitives(color_)) {
            if (auto* path = std::get_if<Primitive::Path>(&primitive.kind)) {
                if (path->cls) {
                    std::string cls;
                    cls.reserve(tag.size() + 1 + path->cls->size());
                    cls.append(tag).append(1, ' ').append(*path->cls);
                    path->cls = std::move(cls);
                } else {
                    path->cls = tag;
                }
            }
            bonds_.push_back(std::move(primitive));
        }
    }
}

void Painter::paint_labels() {
    // Negative for a stroke weight below 1; label_ink then leaves the outline at its natural size.
    const double growth = (stroke_weight_ - 1.0) * INK_GROWTH_PER_WEIGHT;
    for (std::size_t k = 0; k < backbone_.labels.size(); ++k) {
        if (!backbone_.labels[k]) {
            continue;
        }
        const labels::PlacedLabel& label = *backbone_.labels[k];
        const double chars = static_cast<double>(count_scalar_values(label.text));
        // The width is estimated from the character count, not measured: three characters reserve
        // 3 * 9 * 0.65 + 5 = 22.55 to the right of the origin.
        width_ = std::fmax(width_, label.origin_x + chars * LABEL_FONT_SIZE * LABEL_CHAR_WIDTH +
                                       LABEL_CANVAS_MARGIN);
        height_ = std::fmax(height_, label.y + LABEL_DESCENT + LABEL_CANVAS_MARGIN);
        // Stacked labels also reserve 14.4 + 5 = 19.4 below the atom itself, whatever the baseline
        // of the text.
        if (label.side == labels::AtomLabelSide::NORTH ||
            label.side == labels::AtomLabelSide::SOUTH) {
            height_ = std::fmax(height_, label.atom_y + LABEL_STACK_HEIGHT + LABEL_CANVAS_MARGIN);
        }
        // The outline of the pieces the label was placed from (its text read back could differ).
        const std::shared_ptr<const LabelInk> held = label_ink(shown_[k]->parts, label.side, growth);
        const LabelInk& ink = *held;
        if (!ink.drawn) {
            continue;
        }
        const bool run_from_origin = label.side == labels::AtomLabelSide::EAST ||
                                     label.side == labels::AtomLabelSide::WEST;
        // The ink is outlined at the origin, so it is moved to its anchor here: the start of the
        // text for east and west labels, the atom's x for the others.
        const double anchor_x = run_from_origin ? label.origin_x : label.atom_x;
        if (ink.halo) {
            halo_->add_grown_ink(*ink.halo, anchor_x, label.y);
        }
        std::string d = moved_svg_d(*ink.drawn, anchor_x, label.y);
        if (!d.empty()) {
            // Filled without a stroke, because the extra weight is already part of the grown
            // outline.
            labels_.push_back(Primitive::Path{std::move(d), "none", color_, 0.0, 1.0, std::nullopt,
                                              std::nullopt,
                                              atom_class(m_.atoms[k].index, "label"), label.text});
        }
    }
}

// Looks in this molecule's map, then in the thread's store, and only then builds the ink, saving
// it in both. Outlining at the origin lets labels with equal pieces, side, growth and halo
// distance share one ink wherever they stand. Requires halo_ to be set.
std::shared_ptr<const LabelInk> Painter::label_ink(const labels::LabelParts& parts,
                                                  labels::AtomLabelSide side, double growth) {
    // The doubles are compared by their bits, which gives an exact match and a consistent order
    // even for NaN, where comparing the values themselves would break the map.
    const LabelInkKey key{parts.center,
                          parts.traveling,
                          parts.charge,
                          side,
                          std::bit_cast<std::uint64_t>(growth),
                          std::bit_cast<std::uint64_t>(halo_->distance())};
    if (const auto mine = label_inks_.find(key); mine != label_inks_.end()) {
        return mine->second;
    }
    if (std::shared_ptr<const LabelInk> kept = label_ink_store.find(key)) {
        label_inks_.emplace(key, kept);
        return kept;
    }
    auto ink = std::make_shared<LabelInk>();
    const std::optional<geom::ops::Shape> outline =
        labels::outline_placed(parts, side, LABEL_STYLE, 0.0, 0.0, 0.0, LABEL_FONT_SIZE);
    // Without an outline the ink stays empty but is stored all the same, so the next lookup does
    // not try to build it again.
    if (outline) {
        const double applied = growth > MIN_INK_GROWTH ? growth : 0.0;
        ink->drawn = applied > 0.0 ? outline->buffer(applied) : *outline;
        // The halo is grown from the original outline by both amounts in one step, not from the
        // ink that has already been grown.
        if (halo_->distance() > 0.0) {
            ink->halo = geom::ops::Shape(outline->halo_pieces(applied + halo_->distance()));
        }
    }
    label_ink_store.keep(key, ink);
    label_inks_.emplace(key, ink);
    return ink;
}

void Painter::paint_shading() {
    const double vmin = m_.shade_vmin.value_or(0.0);
    const double vmax = m_.shade_vmax.value_or(1.0);
    const std::vector<double> no_scores;
    const std::vector<double>& atom_scores = m_.atom_shade ? *m_.atom_shade : no_scores;
    const std::vector<double>& bond_scores = m_.bond_shade ? *m_.bond_shade : no_scores;
    // With both kinds of scores, bond disks sit midway between atom disks, so all of them get the
    // smaller radius.
    const double radius =
        !atom_scores.empty() && !bond_scores.empty() ? SHADE_RADIUS_BOTH : SHADE_RADIUS_ONE;

    std::vector<double> values;
    std::vector<geom::Point> points;
    // Scores belong to atoms by list position, not by atom index. Surplus scores are ignored, and
    // atoms beyond the last score get no point.
    for (std::size_t j = 0; j < atom_scores.size() && j < m_.atoms.size(); ++j) {
        values.push_back(normalise_score(atom_scores[j], vmin, vmax));
        points.push_back(shifted(j));
    }
    if (!position_of_.empty()) {
        for (std::size_t j = 0; j < bond_scores.size() && j < m_.bonds.size(); ++j) {
            const std::optional<std::size_t> a = atom_at(m_.bonds[j].begin);
            const std::optional<std::size_t> b = atom_at(m_.bonds[j].end);
            // Skipped before anything is added, so values and points stay parallel.
            if (!a || !b) {
                continue;
            }
            const geom::Point pa = shifted(*a);
            const geom::Point pb = shifted(*b);
            values.push_back(normalise_score(bond_scores[j], vmin, vmax));
            // The bond's score sits at its midpoint: atoms at (20, 20) and (50, 40) put it at (35,
            // 30).
            points.push_back({(pa.x + pb.x) * 0.5, (pa.y + pb.y) * 0.5});
        }
    }

    // True only for a range with zero strictly inside it; the default range 0..1 is not diverging.
    const bool diverging = vmin < 0.0 && vmax > 0.0;
    for (const plotdot::ShadeDisk& disk : plotdot::PlotDot(SHADE_LEVELS).disks(values, points)) {
        const double z = std::fabs(disk.color_z);
        // Faint disks are dropped, and small ones need a stronger colour to stay: a colour value
        // of 0.04 is kept at a radius fraction of 0.5 but dropped at 0.2.
        if (z < SHADE_MIN_COLOR || (disk.radius_frac < SHADE_SMALL_RADIUS && z < SHADE_SMALL_MIN_COLOR)) {
            continue;
        }
        shading_.push_back(Primitive::Circle{disk.x, disk.y, disk.radius_frac * radius,
                                             shade_fill(disk.color_z, diverging), std::nullopt,
                                             0.0, 1.0, "shade"});
    }
}

// Collects the marks whose atoms exist, then emits them in four passes: atom halos, bond halos,
// atom marks, bond marks. With all the wide halos ahead of the narrow marks in the layer, the halo
// of one mark does not come after the line of its neighbour.
void Painter::paint_marks() {
    struct BondMark {
        std::int32_t a;
        std::int32_t b;
        std::string d;
    };
    std::vector<BondMark> bond_marks;
    for (const auto& [a, b] : m_.mark_bonds) {
        const std::optional<std::size_t> pa = atom_at(a);
        const std::optional<std::size_t> pb = atom_at(b);
        if (!pa || !pb) {
            continue;
        }
        const geom::Point p = shifted(*pa);
        const geom::Point q = shifted(*pb);
        std::string d = geom::polygon_to_svg_d(
            geom::capsule_polygon(MARK_CAPSULE_SEGMENTS, p.x, p.y, q.x, q.y, MARK_RADIUS));
        if (!d.empty()) {
            bond_marks.push_back({a, b, std::move(d)});
        }
    }
    std::vector<std::pair<std::int32_t, geom::Point>> atom_marks;
    for (const std::int32_t a : m_.mark_atoms) {
        if (const std::optional<std::size_t> k = atom_at(a)) {
            atom_marks.emplace_back(a, shifted(*k));
        }
    }

    for (const auto& [a, p] : atom_marks) {
        marks_.push_back(Primitive::Circle{p.x, p.y, MARK_RADIUS, "none",
                                           std::string(MARK_HALO_STROKE), MARK_HALO_WIDTH,
                                           MARK_HALO_OPACITY, atom_class(a, "mark-halo")});
    }
    // The path text is copied here because the last pass uses it again; that pass may move it.
    for (const BondMark& mark : bond_marks) {
        marks_.push_back(Primitive::Path{mark.d, std::string(MARK_HALO_STROKE), "none",
                                         MARK_HALO_WIDTH, MARK_HALO_OPACITY, std::nullopt, "round",
                                         bond_mark_class("bond-mark-halo", mark.a, mark.b),
                                         std::nullopt});
    }
    for (const auto& [a, p] : atom_marks) {
        marks_.push_back(Primitive::Circle{p.x, p.y, MARK_RADIUS, "none", std::nullopt, MARK_WIDTH,
                                           MARK_OPACITY, atom_class(a, "mark")});
    }
    for (BondMark& mark : bond_marks) {
        marks_.push_back(Primitive::Path{std::move(mark.d), std::nullopt, "none", MARK_WIDTH,
                                         MARK_OPACITY, std::nullopt, "round",
                                         bond_mark_class("bond-mark", mark.a, mark.b),
                                         std::nullopt});
    }
}

}  // namespace

// A new painter for each call keeps the lists of one molecule out of the next. Only
// label_ink_store carries over between calls on the same thread.
scene::Scene depict_molecule(const scene::MoleculeIn& molecule) {
    return Painter(molecule).paint();
}

}  // namespace morvik::depict
