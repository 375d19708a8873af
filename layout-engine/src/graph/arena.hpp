// Checked access to the arrays of an arena graph addressed by strong ids, shared by every graph store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fail.hpp"
#include "graph/id.hpp"

namespace morvik::graph {

// The element an id names; an id outside the array aborts with "<id> is not in the graph".
template <class Vec, StrongId I>
auto& arena_at(Vec& elements, I id) {
    const std::size_t i = to_index(id);
    if (i >= elements.size()) fail(debug_text(id) + " is not in the graph");
    return elements[i];
}

// The id of an element appended to an array of `size` elements; aborts rather than wrap when 32 bits
// cannot number it.
template <StrongId I>
I arena_next_id(std::size_t size) {
    if (size >= 0xFFFFFFFFu) fail("graph arena is full");
    return from_index<I>(size);
}

}  // namespace morvik::graph
