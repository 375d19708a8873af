// The maximum the self-loop steps take of sizes, spacings and margins: a NaN operand is passed over,
// so one bad value never wipes out the others.
#pragma once

#include <cmath>

namespace morvik::alg_layered::loops {

constexpr double max_keeping(double current, double candidate) noexcept {
    if (std::isnan(candidate)) return current;
    if (std::isnan(current)) return candidate;
    return candidate > current ? candidate : current;
}

}  // namespace morvik::alg_layered::loops
