// One whole layout call, RUV JSON text in and text out, on a graph file, and the part of it spent in
// the layout family's own steps (the phase clock), so that the share around the algorithm (reading,
// node sizing, the family's import and write-back, writing) can be read off. Prints one JSON line:
// {"seconds": best call, "phase_seconds": the family's steps in that call, "cpu_seconds": the
// processor time of the call with the least of it (steadier than the wall clock on a loaded host),
// "output_bytes": n}.
//
// Run: layout_call_bench GRAPH.json [rounds]   (bench/family_call_vs_peers.py drives it)

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/engine/phase_clock.hpp"
#include "create_ruv.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GRAPH.json [rounds]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const morvik::core::Ruv ruv = morvik::create_ruv();
    double best = 1e300;
    double best_phases = 0.0;
    double best_cpu = 1e300;
    const auto cpu_now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    std::size_t bytes = 0;
    for (int r = 0; r < rounds; ++r) {
        morvik::core::PhaseClock::reset();
        const double cpu_start = cpu_now();
        const auto start = std::chrono::steady_clock::now();
        const auto out = ruv.layout_json_text(text);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = cpu_now() - cpu_start;
        if (cpu < best_cpu) best_cpu = cpu;
        if (!out) {
            std::fprintf(stderr, "layout failed: %s\n", out.error().c_str());
            return 1;
        }
        bytes = out->size();
        if (seconds < best) {
            best = seconds;
            best_phases = morvik::core::PhaseClock::seconds();
        }
    }
    std::printf("{\"seconds\": %.6f, \"phase_seconds\": %.6f, \"cpu_seconds\": %.6f, \"output_bytes\": %zu}\n", best,
                best_phases, best_cpu, bytes);
    return 0;
}
