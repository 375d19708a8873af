// The time a thread spends inside the layout families' own steps, summed over the layout calls, so
// that a benchmark can tell it from the time around them (reading the text, sizing nodes, importing
// into a family's graph, writing back, writing the text).
#pragma once

#include <chrono>

namespace morvik::core {

class PhaseClock {
public:
    // Counts the time from construction to destruction; a scope opened inside another one adds
    // nothing of its own.
    class Scope {
    public:
        Scope() noexcept : outermost_(depth()++ == 0) {
            if (outermost_) start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            --depth();
            if (outermost_) total() += std::chrono::steady_clock::now() - start_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool outermost_;
        std::chrono::steady_clock::time_point start_{};
    };

    // Seconds counted on this thread since the last reset.
    static double seconds() noexcept { return std::chrono::duration<double>(total()).count(); }
    static void reset() noexcept { total() = {}; }

private:
    static int& depth() noexcept {
        thread_local int d = 0;
        return d;
    }
    static std::chrono::steady_clock::duration& total() noexcept {
        thread_local std::chrono::steady_clock::duration t{};
        return t;
    }
};

}  // namespace morvik::core
