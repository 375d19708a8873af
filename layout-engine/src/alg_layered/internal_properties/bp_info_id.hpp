// The index of one breaking-point record in the graph's BPInfoStore.
#pragma once

#include <cstdint>
#include <string>

namespace morvik::alg_layered::internal_properties {

struct BPInfoId {
    std::uint64_t value = 0;
    friend constexpr bool operator==(BPInfoId, BPInfoId) noexcept = default;
};

// "BPInfoId(5)"; the text form is the same.
inline std::string debug_text(BPInfoId id) { return "BPInfoId(" + std::to_string(id.value) + ")"; }
inline std::string java_text(BPInfoId id) { return debug_text(id); }

}  // namespace morvik::alg_layered::internal_properties
