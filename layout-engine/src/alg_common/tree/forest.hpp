// A rooted tree kept as a list of entries in creation order; the first entry is the root.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fail.hpp"
#include "graph/id.hpp"

namespace morvik::alg_common::tree {

struct EntryTag { static constexpr const char* name = "EntryId"; };
using EntryId = graph::Id<EntryTag>;  // debug text "EntryId(3)"

template <class T>
class Forest {
public:
    struct Entry {
        std::vector<EntryId> children;  // in the order they were added
        T value;
    };

    // A forest of one entry, the root, holding the value.
    explicit Forest(T root_value) { entries_.push_back(Entry{{}, std::move(root_value)}); }

    EntryId root() const noexcept { return EntryId{0}; }

    // Appends an entry holding the value below `parent` and returns its id; an unknown parent aborts.
    EntryId add_child(EntryId parent, T value) {
        if (graph::to_index(parent) >= entries_.size()) fail("tree entry out of range: " + graph::debug_text(parent));
        const EntryId id = graph::from_index<EntryId>(entries_.size());
        entries_.push_back(Entry{{}, std::move(value)});
        entries_[graph::to_index(parent)].children.push_back(id);
        return id;
    }

    // Checked access: an unknown id aborts.
    const Entry& entry(EntryId id) const {
        if (graph::to_index(id) >= entries_.size()) fail("tree entry out of range: " + graph::debug_text(id));
        return entries_[graph::to_index(id)];
    }
    const std::vector<EntryId>& children(EntryId id) const { return entry(id).children; }
    const T& value(EntryId id) const { return entry(id).value; }

    std::size_t size() const noexcept { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace morvik::alg_common::tree
