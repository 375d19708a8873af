/*
 * Buckets components by their exact side set, refusing one whose set conflicts with a bucket
 * already present; insertion, conflict checks and lookup share one search.
 */
#include "alg_layered/components/component_group.hpp"

#include "alg_layered/components/side_constraints.hpp"

namespace morvik::alg_layered::components {

std::ptrdiff_t ComponentGroup::find(std::uint64_t side_set) const noexcept {
    // The index holds position + 1, so its zero-filled start reads as -1, meaning absent.
    if (side_set < entry_of_.size()) return static_cast<std::ptrdiff_t>(entry_of_[side_set]) - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].side_set == side_set) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

bool ComponentGroup::add(graph::LGraphId component, std::uint64_t side_set) {
    // Checked before anything is stored: a group holding 10 refuses 20, because the row of 20
    // lists 10.
    if (const auto conflicts = constraints_for(side_set)) {
        for (std::uint64_t conflict : *conflicts) {
            if (holds(conflict)) return false;
        }
    }
    std::ptrdiff_t at = find(side_set);
    if (at < 0) {
        at = static_cast<std::ptrdiff_t>(entries_.size());
        entries_.push_back({side_set, {}});
        if (side_set < entry_of_.size()) entry_of_[side_set] = static_cast<std::uint32_t>(entries_.size());
    }
    entries_[static_cast<std::size_t>(at)].components.push_back(component);
    return true;
}

std::span<const graph::LGraphId> ComponentGroup::components_of(std::uint64_t side_set) const noexcept {
    const std::ptrdiff_t at = find(side_set);
    if (at < 0) return {};
    // The span views the entry's own vector, so a later add can invalidate it.
    return entries_[static_cast<std::size_t>(at)].components;
}

}  // namespace morvik::alg_layered::components
