// Packing polyominoes: the packing grid's size, the packing order, placing along the walk, and
// candidates that would leave the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alg_common/polyomino/packing.hpp"

namespace {

using namespace morvik::alg_common::polyomino;

Polyomino full(std::int32_t w, std::int32_t h, std::vector<Direction> extensions = {}) {
    Polyomino p(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) p.grid.set(x, y, false, true);
    }
    for (Direction d : extensions) p.extensions.push_back({d, 0, 0});
    return p;
}

std::vector<Polyomino*> pointers(std::vector<Polyomino>& list) {
    std::vector<Polyomino*> out;
    for (Polyomino& p : list) out.push_back(&p);
    return out;
}

std::vector<std::size_t> order_of(std::vector<Polyomino> list, PackingSettings settings) {
    std::vector<Polyomino*> ps = pointers(list);
    Grid grid = create_packing_grid(ps, true, 1.0);
    auto order = pack_polyominoes(ps, grid, settings);
    EXPECT_TRUE(order.has_value());
    return order.value_or(std::vector<std::size_t>{});
}

TEST(PolyominoPacking, GridSize) {
    std::vector<Polyomino> list{Polyomino(3, 3), Polyomino(2, 2)};
    const std::vector<Polyomino*> ps = pointers(list);
    struct Case {
        double ratio;
        std::int32_t width, height;
    };
    for (const Case& c : {Case{2.0, 32, 16}, Case{0.5, 16, 32}, Case{1.0, 16, 16}, Case{3.1, 50, 16}}) {
        const Grid g = create_packing_grid(ps, false, c.ratio);
        EXPECT_EQ(g.width(), c.width) << c.ratio;
        EXPECT_EQ(g.height(), c.height) << c.ratio;
    }
    for (double ratio : {0.5, 1.0, 7.0}) {
        const Grid g = create_packing_grid({}, true, ratio);
        EXPECT_EQ(g.width(), 0);
        EXPECT_EQ(g.height(), 0);
    }
}

TEST(PolyominoPacking, SizeKeys) {
    // Shape key: 3 x 3 gives 12, 1 x 9 gives 10; perimeter key: 6 against 10.
    EXPECT_EQ(order_of({full(1, 9), full(3, 3)}, {1, 0, SuccessorKind::RING_LINES}), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(order_of({full(3, 3), full(1, 9)}, {0, 0, SuccessorKind::RING_LINES}), (std::vector<std::size_t>{1, 0}));
    // Equal keys keep the list order.
    EXPECT_EQ(order_of({full(2, 3), full(3, 2)}, {1, 0, SuccessorKind::RING_LINES}), (std::vector<std::size_t>{0, 1}));
}

TEST(PolyominoPacking, ExtensionKeys) {
    using D = Direction;
    // Fewer distinct sides first, then fewer extensions.
    EXPECT_EQ(order_of({full(2, 2, {D::NORTH, D::SOUTH}), full(2, 2, {D::WEST, D::WEST, D::WEST}), full(1, 1)},
                       {1, 0, SuccessorKind::HALF_PLANE_RING_LINES}),
              (std::vector<std::size_t>{2, 1, 0}));
    // With the three keys a corner comes after two opposite sides.
    EXPECT_EQ(order_of({full(2, 2, {D::NORTH, D::EAST}), full(2, 2, {D::NORTH, D::SOUTH})},
                       {1, 1, SuccessorKind::HALF_PLANE_RING_LINES}),
              (std::vector<std::size_t>{1, 0}));
}

TEST(PolyominoPacking, FirstPlaceIsTheCentreWhateverTheFlags) {
    // A NORTH extension allows only y < 0, but (0, 0) is tried first anyway.
    std::vector<Polyomino> list{full(3, 3, {Direction::NORTH}), full(3, 3, {Direction::NORTH})};
    std::vector<Polyomino*> ps = pointers(list);
    Grid grid = create_packing_grid(ps, true, 1.0);  // 18 x 18, centre (8, 8)
    ASSERT_TRUE(pack_polyominoes(ps, grid, {}).has_value());
    EXPECT_EQ(list[0].position, (CellPosition{7, 7}));
    // The rings -1 and -2 above the centre collide with the first one or its strip up column 7;
    // (-3, -3) is free, its own strip runs up column 4.
    EXPECT_EQ(list[1].position, (CellPosition{4, 4}));
    EXPECT_EQ(grid.retrieve(7, 0), WEAKLY_BLOCKED);
    EXPECT_EQ(grid.retrieve(4, 3), WEAKLY_BLOCKED);
    EXPECT_EQ(grid.retrieve(5, 3), EMPTY);
}

TEST(PolyominoPacking, CandidatesLeavingTheGridArePassedOver) {
    const SuccessorKind ring_lines = SuccessorKind::RING_LINES;
    Polyomino blocker = full(1, 1);
    Grid grid(3, 3);
    grid.add_filled_cells_from(blocker, 0, 0);
    std::vector<Polyomino> list{full(3, 1)};
    ASSERT_TRUE(pack_polyominoes(pointers(list), grid, {1, 0, ring_lines}).has_value());
    // (-1, -1) would put one cell left of the grid; (0, -1) keeps all of them inside.
    EXPECT_EQ(list[0].position, (CellPosition{0, 0}));

    // A strip that would leave the grid is passed over as well: rows -1 ... 0 to the right.
    Grid small(3, 3);
    small.add_filled_cells_from(blocker, 0, 0);
    std::vector<Polyomino> strips{full(1, 1)};
    strips[0].extensions.push_back({Direction::EAST, -1, 0});
    ASSERT_TRUE(pack_polyominoes(pointers(strips), small, {1, 0, ring_lines}).has_value());
    EXPECT_EQ(strips[0].position, (CellPosition{2, 0}));
}

TEST(PolyominoPacking, NoPlaceEndsTheRunWithAMessage) {
    std::vector<Polyomino> list{full(1, 1), full(1, 1)};
    std::vector<Polyomino*> ps = pointers(list);
    Grid grid(1, 1);
    auto result = pack_polyominoes(ps, grid, {});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Polyomino packing: no free place for the polyomino at place 1 inside the 1*1 packing grid");
}

}  // namespace

namespace {

// Whether every non-EMPTY cell and every strip cell of the polyomino at centre offset (x, y)
// lies inside the grid.
bool inside(const Grid& grid, const Polyomino& p, std::int32_t x, std::int32_t y) {
    const CellPosition at{x + grid.center_x() - p.grid.center_x(), y + grid.center_y() - p.grid.center_y()};
    auto in = [&](std::int32_t cx, std::int32_t cy) { return cx >= 0 && cy >= 0 && cx < grid.width() && cy < grid.height(); };
    for (std::int32_t j = 0; j < p.grid.height(); ++j) {
        for (std::int32_t i = 0; i < p.grid.width(); ++i) {
            if (p.grid.retrieve(i, j) != EMPTY && !in(at.x + i, at.y + j)) return false;
        }
    }
    for (const Extension& e : p.extensions) {
        const StripArea a = strip_area(grid, p, e, at);
        if (!a.empty() && (!in(a.x1, a.y1) || !in(a.x2, a.y2))) return false;
    }
    return true;
}

// Equal polyominoes resume their walks where the last equal one was placed: the places are those
// of walking every polyomino from the centre.
TEST(PolyominoPacking, PlacesEqualThoseOfWalksFromTheCentre) {
    std::vector<Polyomino> list;
    for (int i = 0; i < 40; ++i) {
        Polyomino p = full(2 + i % 3, 2 + (i / 3) % 2);
        if (i % 4 == 1) p.grid.set(0, 0, false, false);
        if (i % 7 == 3) p.extensions.push_back({Direction::SOUTH, 0, 0});
        if (i % 11 == 5) p.extensions.push_back({Direction::WEST, 0, 1});
        list.push_back(std::move(p));
    }
    std::vector<Polyomino*> ps = pointers(list);
    Grid grid = create_packing_grid(ps, true, 1.3);
    Grid reference = grid;
    const auto order = pack_polyominoes(ps, grid, {});
    ASSERT_TRUE(order.has_value());
    Successor successor(SuccessorKind::HALF_PLANE_RING_LINES);
    for (std::size_t place = 0; place < order->size(); ++place) {
        Polyomino copy = list[(*order)[place]];
        CellPosition c{0, 0};
        while (!inside(reference, copy, c.x, c.y) || reference.intersects_with_center_based(copy, c.x, c.y)) {
            c = successor.apply(c, copy, place);
        }
        reference.add_filled_cells_from(copy, c.x, c.y);
        EXPECT_EQ(copy.position, list[(*order)[place]].position) << place;
    }
    EXPECT_EQ(reference.java_to_string(), grid.java_to_string());
}

}  // namespace
