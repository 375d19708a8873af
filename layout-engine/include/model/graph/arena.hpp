// Checked access to the arrays of an arena graph addressed by strong ids, shared by every graph store
// (the RUV graph, the layered store, the force graph, the segment store): look up a record by id,
// number and append a new record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fail.hpp"
#include "graph/id.hpp"

namespace morvik::graph {

// How an arena's failures name it: "<id> is not in the <name>" and "<name> arena is full". A store
// with its own wording passes its own struct with a `static constexpr const char* name`.
struct GraphArenaText {
    static constexpr const char* name = "graph";
};

// The abort of arena_at, kept out of line so that the access itself stays small enough to inline.
template <class Text, StrongId I>
[[noreturn, gnu::cold, gnu::noinline]] void fail_not_in_arena(I id) {
    fail(debug_text(id) + " is not in the " + Text::name);
}

// The element an id names; an id outside the array aborts with "<id> is not in the <name>".
template <class Text = GraphArenaText, class Vec, StrongId I>
auto& arena_at(Vec& elements, I id) {
    const std::size_t i = to_index(id);
    if (i >= elements.size()) [[unlikely]] fail_not_in_arena<Text>(id);
    return elements[i];
}

// The id of an element appended to an array of `size` elements; aborts with "<name> arena is full"
// rather than wrap when 32 bits cannot number it.
template <StrongId I, class Text = GraphArenaText>
I arena_next_id(std::size_t size) {
    if (size >= 0xFFFFFFFFu) fail(std::string(Text::name) + " arena is full");
    return from_index<I>(size);
}

// Appends a default record and returns its id (numbered as by arena_next_id, before the append).
template <StrongId I, class Text = GraphArenaText, class Record>
I arena_emplace(std::vector<Record>& elements) {
    const I id = arena_next_id<I, Text>(elements.size());
    elements.emplace_back();
    return id;
}

}  // namespace morvik::graph
