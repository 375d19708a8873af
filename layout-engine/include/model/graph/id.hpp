// Strong ids for arena records, 32-bit unless a kind asks for 64 bits. Each kind of record has its own
// id type, so an id of one kind cannot be passed where another is expected; all of them share this
// one template.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace morvik::graph {

// `Tag` names the id type in debug texts through `static constexpr const char* name`; `Rep` is the
// unsigned number type. Build one with `NodeId{3}`; ids compare and hash by their number.
template <class Tag, class Rep = std::uint32_t>
struct Id {
    using tag_type = Tag;
    using rep_type = Rep;
    Rep value = 0;

    friend constexpr bool operator==(Id, Id) noexcept = default;
    friend constexpr auto operator<=>(Id, Id) noexcept = default;
};

template <class T>
inline constexpr bool is_id_v = false;
template <class Tag, class Rep>
inline constexpr bool is_id_v<Id<Tag, Rep>> = true;

template <class T>
concept StrongId = is_id_v<T>;

// The array position an id stands for.
template <class Tag, class Rep>
constexpr std::size_t to_index(Id<Tag, Rep> id) noexcept {
    return id.value;
}

// An id from an array position; the caller guarantees the position fits the id's number type.
template <StrongId I>
constexpr I from_index(std::size_t index) noexcept {
    return I{static_cast<typename I::rep_type>(index)};
}

// Debug form: the type name followed by the number in parentheses, e.g. "NodeId(3)".
template <class Tag, class Rep>
std::string debug_text(Id<Tag, Rep> id) {
    return std::string(Tag::name) + "(" + std::to_string(id.value) + ")";
}

}  // namespace morvik::graph

template <class Tag, class Rep>
struct std::hash<morvik::graph::Id<Tag, Rep>> {
    std::size_t operator()(morvik::graph::Id<Tag, Rep> id) const noexcept { return std::hash<Rep>{}(id.value); }
};
