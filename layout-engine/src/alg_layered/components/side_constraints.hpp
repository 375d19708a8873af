// Which side sets a component group must not already hold before it takes a component with a
// given side set. A side set is the word of an EnumSet of PortSide: NORTH 2, EAST 4, SOUTH 8,
// WEST 16. The relation is symmetric; the corners, the three-sided sets and the four-sided set
// conflict with themselves, so a group holds at most one component of each of those.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace morvik::alg_layered::components {

struct SideConstraintRow {
    std::uint64_t key;
    std::array<std::uint64_t, 12> conflicts;
    std::size_t count;

    constexpr std::span<const std::uint64_t> list() const noexcept { return {conflicts.data(), count}; }
};

// Keys in their fixed order, each list in its fixed order.
inline constexpr std::array<SideConstraintRow, 16> SIDE_CONSTRAINTS{{
    {0, {30}, 1},
    {16, {30, 26}, 2},
    {4, {14, 30}, 2},
    {2, {30, 22}, 2},
    {8, {28, 30}, 2},
    {10, {20, 30, 22, 28}, 4},
    {20, {10, 26, 14, 30}, 4},
    {18, {18, 22, 26}, 3},
    {6, {6, 22, 14}, 3},
    {24, {24, 28, 26}, 3},
    {12, {12, 28, 14}, 3},
    {22, {2, 10, 18, 6, 30, 22, 26, 14}, 8},
    {28, {8, 10, 24, 12, 28, 26, 14, 30}, 8},
    {26, {16, 20, 18, 24, 22, 28, 26, 30}, 8},
    {14, {4, 20, 6, 12, 22, 28, 14, 30}, 8},
    {30, {0, 16, 4, 2, 8, 10, 20, 22, 28, 26, 14, 30}, 12},
}};

// Position of each side set's row, by word (the 16 sets without UNDEFINED are the even words
// 0 to 30); -1 for the other words.
inline constexpr std::array<std::int8_t, 32> SIDE_CONSTRAINT_ROW_OF = [] {
    std::array<std::int8_t, 32> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < SIDE_CONSTRAINTS.size(); ++i) {
        rows[SIDE_CONSTRAINTS[i].key] = static_cast<std::int8_t>(i);
    }
    return rows;
}();

// The row of exactly that side set, or nothing (a set holding UNDEFINED has none).
constexpr std::optional<std::size_t> side_constraint_row(std::uint64_t side_set) noexcept {
    if (side_set >= SIDE_CONSTRAINT_ROW_OF.size() || SIDE_CONSTRAINT_ROW_OF[side_set] < 0) return std::nullopt;
    return static_cast<std::size_t>(SIDE_CONSTRAINT_ROW_OF[side_set]);
}

// The side sets that conflict with exactly this one; nothing when the set has no row.
constexpr std::optional<std::span<const std::uint64_t>> constraints_for(std::uint64_t side_set) noexcept {
    const std::optional<std::size_t> row = side_constraint_row(side_set);
    if (!row) return std::nullopt;
    return SIDE_CONSTRAINTS[*row].list();
}

}  // namespace morvik::alg_layered::components
