// Components that reach external ports, grouped so that each can sit next to the borders it
// connects to: an insertion-ordered map from side set to the components with exactly that set.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::components {

class ComponentGroup {
public:
    struct Entry {
        std::uint64_t side_set = 0;
        std::vector<graph::LGraphId> components;
    };

    // Adds the component unless the group holds a side set that conflicts with its own; false
    // (and the group unchanged) when refused. A set without a row in the side constraint table is
    // always taken.
    bool add(graph::LGraphId component, std::uint64_t side_set);

    bool holds(std::uint64_t side_set) const noexcept { return find(side_set) >= 0; }
    // The components with exactly this side set, in the order they were added.
    std::span<const graph::LGraphId> components_of(std::uint64_t side_set) const noexcept;
    // In insertion order; no entry is empty.
    const std::vector<Entry>& entries() const noexcept { return entries_; }

private:
    std::ptrdiff_t find(std::uint64_t side_set) const noexcept;

    std::vector<Entry> entries_;
    // Entry position + 1 by side-set word (every set of the five sides has a word below 32).
    std::array<std::uint32_t, 32> entry_of_{};
};

}  // namespace morvik::alg_layered::components
