// Strong 32-bit ids for arena records. Each kind of record has its own id type, so an id of one kind
// cannot be passed where another is expected; all of them share this one template.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace morvik::graph {

// `Tag` names the id type in debug texts through `static constexpr const char* name`.
// Build one with `NodeId{3}`; ids compare and hash by their number.
template <class Tag>
struct Id {
    using tag_type = Tag;
    std::uint32_t value = 0;

    friend constexpr bool operator==(Id, Id) noexcept = default;
    friend constexpr auto operator<=>(Id, Id) noexcept = default;
};

template <class T>
inline constexpr bool is_id_v = false;
template <class Tag>
inline constexpr bool is_id_v<Id<Tag>> = true;

template <class T>
concept StrongId = is_id_v<T>;

// The array position an id stands for.
template <class Tag>
constexpr std::size_t to_index(Id<Tag> id) noexcept {
    return id.value;
}

// An id from an array position; the caller guarantees the position fits 32 bits.
template <StrongId I>
constexpr I from_index(std::size_t index) noexcept {
    return I{static_cast<std::uint32_t>(index)};
}

// Debug form: the type name followed by the number in parentheses, e.g. "NodeId(3)".
template <class Tag>
std::string debug_text(Id<Tag> id) {
    return std::string(Tag::name) + "(" + std::to_string(id.value) + ")";
}

}  // namespace morvik::graph

template <class Tag>
struct std::hash<morvik::graph::Id<Tag>> {
    std::size_t operator()(morvik::graph::Id<Tag> id) const noexcept { return std::hash<std::uint32_t>{}(id.value); }
};
