// The interactive child order: fixed children sorted by position (runs taken as they come, then
// binary insertion) and inserted one by one at their positions, for every length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "alg_rectpacking/child_order.hpp"
#include "split_mix.hpp"

namespace {

using morvik::alg_rectpacking::insert_at_positions;
using morvik::graph::NodeId;
using Fixed = std::vector<std::pair<NodeId, std::int32_t>>;

// The order as written: a leading run (strictly rising, or never rising and then reversed), each later
// child inserted before the first child of the sorted prefix whose position is not smaller, then every
// child inserted into the list at min(position, length) read as unsigned.
std::vector<NodeId> by_the_letter(std::vector<NodeId> list, Fixed fixed) {
    std::size_t run = std::min<std::size_t>(fixed.size(), 1);
    if (fixed.size() >= 2) {
        run = 2;
        if (fixed[1].second > fixed[0].second) {
            while (run < fixed.size() && fixed[run].second > fixed[run - 1].second) ++run;
        } else {
            while (run < fixed.size() && !(fixed[run].second > fixed[run - 1].second)) ++run;
            std::reverse(fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(run));
        }
    }
    for (std::size_t i = run; i < fixed.size(); ++i) {
        const auto item = fixed[i];
        std::size_t lower = 0;
        std::size_t upper = i;
        while (lower < upper) {
            const std::size_t mid = (lower + upper) / 2;
            if (item.second <= fixed[mid].second) {
                upper = mid;
            } else {
                lower = mid + 1;
            }
        }
        fixed.erase(fixed.begin() + static_cast<std::ptrdiff_t>(i));
        fixed.insert(fixed.begin() + static_cast<std::ptrdiff_t>(lower), item);
    }
    for (const auto& [node, position] : fixed) {
        const std::size_t at = std::min<std::size_t>(static_cast<std::uint32_t>(position), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), node);
    }
    return list;
}

TEST(InteractiveOrder, MatchesTheSortAndInsertionAsWritten) {
    SplitMix random{3};
    for (int round = 0; round < 400; ++round) {
        const std::uint32_t others_count = random.below(12);
        const std::uint32_t fixed_count = random.below(70);
        std::vector<NodeId> others;
        Fixed fixed;
        std::uint32_t next = 0;
        for (std::uint32_t i = 0; i < others_count; ++i) others.push_back(NodeId{next++});
        for (std::uint32_t i = 0; i < fixed_count; ++i) {
            const std::int32_t position = random.below(8) == 0 ? -1 - static_cast<std::int32_t>(random.below(3))
                                                                : static_cast<std::int32_t>(random.below(20));
            fixed.emplace_back(NodeId{next++}, position);
        }
        ASSERT_EQ(insert_at_positions(others, fixed), by_the_letter(others, fixed)) << "round " << round;
    }
}

}  // namespace
