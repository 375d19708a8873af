// Watches a loop whose next step depends on nothing but its current state for a state it has been in
// before: such a loop, back in an earlier state, would go round for ever. Brent's way: one saved
// state, compared with every new one and replaced by it whenever the steps since saving reach the next
// power of two, meets every round within a few times its start and length, for one comparison a step
// and a copy now and then. Only an exact repeat is reported, so a loop that ends on its own is never cut.
#pragma once

#include <cstddef>
#include <optional>

namespace morvik::alg_layered::p3order {

template <class State>
class RepeatWatch {
public:
    // Whether `state` equals a state given before.
    bool seen_before(const State& state) {
        if (saved_ && *saved_ == state) return true;
        if (++steps_ == span_) {
            saved_ = state;
            steps_ = 0;
            span_ *= 2;
        }
        return false;
    }

private:
    std::optional<State> saved_;
    std::size_t steps_ = 0;
    std::size_t span_ = 1;
};

}  // namespace morvik::alg_layered::p3order
