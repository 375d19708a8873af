// Reading and writing JSON text: throughput of the compact document, of the value tree and of
// writing the value tree back, best of several rounds on one file.
//
// Run: json_parse_bench FILE [ROUNDS] [compact|value|write|all]
// (one round of one kind under `valgrind --tool=callgrind --toggle-collect=*run_once*` gives
// instructions per byte).

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "json/compact.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// One pass of one kind; returns a figure that keeps the work from being optimised away.
[[gnu::noinline]] std::size_t run_once(std::string_view kind, const std::string& text,
                                       const morvik::json::Value& value) {
    if (kind == "compact") {
        auto document = morvik::json::CompactDocument::parse(text, {.max_depth = 1 << 30});
        if (!document) {
            std::fprintf(stderr, "%s\n", document.error().c_str());
            return 0;
        }
        return document->root().is_object() ? 1 : 2;
    }
    if (kind == "value") {
        auto parsed = morvik::json::parse(text, {.max_depth = 1 << 30});
        if (!parsed) {
            std::fprintf(stderr, "%s\n", parsed.error().c_str());
            return 0;
        }
        return parsed->is_object() ? 1 : 2;
    }
    return morvik::json::to_string(value).size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [ROUNDS] [compact|value|write|all]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 5;
    const std::string_view which = argc > 3 ? argv[3] : "all";
    morvik::json::Value value;
    if (which == "write" || which == "all") value = *morvik::json::parse(text, {.max_depth = 1 << 30});
    const double mb = static_cast<double>(text.size()) / 1e6;
    for (const std::string_view kind : {"compact", "value", "write"}) {
        if (which != "all" && which != kind) continue;
        double best = 1e300;
        std::size_t check = 0;
        for (int r = 0; r < rounds; ++r) {
            const auto start = Clock::now();
            check += run_once(kind, text, value);
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        std::printf("%-8s %8.1f MB  best %8.2f ms  %8.1f MB/s  (%zu)\n", std::string(kind).c_str(), mb,
                    best * 1e3, mb / best, check);
    }
    return 0;
}
