// The Bowyer-Watson triangulation on given points: best time of a few rounds per point set.
//
// Reads point sets from standard input: a line with the count n, then n lines "x y" (texts that
// read back to the exact doubles), repeated. For each set prints one line
//   n <count> seconds <best time> edges <edge count>
// bench/vovav.py writes the seeded points and compares the figures with scipy's triangulation.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alg_common/triangulation/bowyer_watson.hpp"

int main() {
    using morvik::alg_common::triangulation::bowyer_watson_triangulate;
    long n = 0;
    while (std::scanf("%ld", &n) == 1) {
        std::vector<morvik::graph::KVector> points(static_cast<std::size_t>(n));
        for (auto& p : points) {
            if (std::scanf("%lf %lf", &p.x, &p.y) != 2) return 1;
        }
        double best = 1e300;
        std::size_t edges = 0;
        const int rounds = 5;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const auto result = bowyer_watson_triangulate(points);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() < best) best = took.count();
            edges = result.size();
        }
        std::printf("n %ld seconds %.6f edges %zu\n", n, best, edges);
        std::fflush(stdout);
    }
    return 0;
}
