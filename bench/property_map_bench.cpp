// Property map reads and writes on maps of the sizes an element typically carries (1, 4, 8 and 16
// entries of double-valued core options), in nanoseconds per operation. The peer, run in the same
// process on the same keys and values, is the naive design: a std::map<std::string, std::any> keyed
// by the option identifier text, with the key texts held as std::string so that a lookup allocates
// nothing. The peer keeps no insertion order; it is a peer of cost only.
//
// Operations: typed get of a present key (cycling through every stored key), get of an absent key
// whose default is not stored, set replacing a present entry, set adding a new entry (to maps built
// by successive sets, as elements' maps are), has of a present and of an absent key, and copying a
// whole map. Every figure is the best of several rounds; results go into a volatile sink.

#include <any>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/options_gen/core_options.hpp"
#include "graph/property_map.hpp"

namespace {

namespace opt = morvik::core::options_gen;
using morvik::graph::Property;
using morvik::graph::PropertyMap;

using NaiveMap = std::map<std::string, std::any>;

constexpr std::size_t MAX_SIZE = 16;
constexpr std::array<std::size_t, 4> SIZES{1, 4, 8, 16};
constexpr int ROUNDS = 7;
constexpr int OPS = 1 << 21;      // per round, for the operations that keep the map's size
constexpr int BATCH = 1 << 12;    // maps per round for adding and copying
constexpr int BATCH_REPEATS = 16;

volatile double sink_value = 0;
volatile std::size_t sink_count = 0;

// Tells the compiler that the object may have changed, so that no read is hoisted out of a loop or
// merged with the previous iteration's read.
template <class T>
inline void clobber(T& object) {
    asm volatile("" : : "g"(&object) : "memory");
}

// The stored keys, in the order they are stored; a map of size n holds the first n.
const std::array<const Property<double>*, MAX_SIZE> STORED{
    &opt::SCALE_FACTOR,
    &opt::CHILD_AREA_WIDTH,
    &opt::CHILD_AREA_HEIGHT,
    &opt::SPACING_COMMENT_COMMENT,
    &opt::SPACING_COMMENT_NODE,
    &opt::SPACING_COMPONENT_COMPONENT,
    &opt::SPACING_EDGE_EDGE,
    &opt::SPACING_EDGE_LABEL,
    &opt::SPACING_EDGE_NODE,
    &opt::SPACING_LABEL_LABEL,
    &opt::SPACING_LABEL_NODE,
    &opt::SPACING_LABEL_PORT_HORIZONTAL,
    &opt::SPACING_LABEL_PORT_VERTICAL,
    &opt::SPACING_NODE_SELF_LOOP,
    &opt::SPACING_PORT_PORT,
    &opt::PORT_BORDER_OFFSET,
};
// Never stored; read through its default (20), which a read of a double does not store.
const Property<double>& ABSENT = opt::SPACING_NODE_NODE;

// The peer's form of a key: the identifier as a std::string and the same default function.
struct NaiveKey {
    std::string id;
    double (*default_fn)();
};

std::vector<NaiveKey> naive_keys() {
    std::vector<NaiveKey> keys;
    for (const Property<double>* k : STORED) keys.push_back({std::string(k->id()), k->default_fn()});
    return keys;
}

double naive_get(const NaiveMap& m, const NaiveKey& key) {
    if (auto it = m.find(key.id); it != m.end()) {
        if (const double* v = std::any_cast<double>(&it->second)) return *v;
    }
    return key.default_fn != nullptr ? key.default_fn() : 0.0;
}

void naive_set(NaiveMap& m, const NaiveKey& key, double value) { m.insert_or_assign(key.id, std::any(value)); }

PropertyMap filled_map(std::size_t n) {
    PropertyMap m;
    for (std::size_t i = 0; i < n; ++i) m.set(*STORED[i], 1.0 + static_cast<double>(i));
    return m;
}

NaiveMap filled_naive(const std::vector<NaiveKey>& keys, std::size_t n) {
    NaiveMap m;
    for (std::size_t i = 0; i < n; ++i) naive_set(m, keys[i], 1.0 + static_cast<double>(i));
    return m;
}

// Best of ROUNDS runs of body(), which performs ops operations; nanoseconds per operation.
template <class Body>
double best_ns(int ops, Body&& body) {
    double best = 1e300;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto stop = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(stop - start).count() / ops;
        if (ns < best) best = ns;
    }
    return best;
}

// Like best_ns, for work that needs untimed preparation before and cleaning after each timed part.
template <class Prepare, class Body, class Clean>
double best_ns_batched(int ops_per_batch, Prepare&& prepare, Body&& body, Clean&& clean) {
    double best = 1e300;
    for (int round = 0; round < ROUNDS; ++round) {
        double total = 0;
        for (int r = 0; r < BATCH_REPEATS; ++r) {
            prepare();
            const auto start = std::chrono::steady_clock::now();
            body();
            const auto stop = std::chrono::steady_clock::now();
            total += std::chrono::duration<double, std::nano>(stop - start).count();
            clean();
        }
        const double ns = total / (static_cast<double>(ops_per_batch) * BATCH_REPEATS);
        if (ns < best) best = ns;
    }
    return best;
}

struct Figures {
    double map;
    double naive;
};

void print_row(const char* what, std::size_t n, Figures f) {
    std::printf("%-22s %4zu %12.2f %12.2f %8.2f\n", what, n, f.map, f.naive, f.naive / f.map);
}

Figures get_present(std::size_t n, const std::vector<NaiveKey>& keys) {
    PropertyMap m = filled_map(n);
    NaiveMap nm = filled_naive(keys, n);
    Figures f{};
    f.map = best_ns(OPS, [&] {
        double sum = 0;
        std::size_t k = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(m);
            sum += m.get(*STORED[k]);
            if (++k == n) k = 0;
        }
        sink_value = sum;
    });
    f.naive = best_ns(OPS, [&] {
        double sum = 0;
        std::size_t k = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(nm);
            sum += naive_get(nm, keys[k]);
            if (++k == n) k = 0;
        }
        sink_value = sum;
    });
    return f;
}

Figures get_absent(std::size_t n, const std::vector<NaiveKey>& keys) {
    PropertyMap m = filled_map(n);
    NaiveMap nm = filled_naive(keys, n);
    const NaiveKey absent{std::string(ABSENT.id()), ABSENT.default_fn()};
    Figures f{};
    f.map = best_ns(OPS, [&] {
        double sum = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(m);
            sum += m.get(ABSENT);
        }
        sink_value = sum;
    });
    f.naive = best_ns(OPS, [&] {
        double sum = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(nm);
            sum += naive_get(nm, absent);
        }
        sink_value = sum;
    });
    if (m.size() != n || nm.size() != n) std::printf("!! a read of a double default changed the map\n");
    return f;
}

Figures set_replace(std::size_t n, const std::vector<NaiveKey>& keys) {
    PropertyMap m = filled_map(n);
    NaiveMap nm = filled_naive(keys, n);
    Figures f{};
    f.map = best_ns(OPS, [&] {
        std::size_t k = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(m);
            m.set(*STORED[k], static_cast<double>(i));
            if (++k == n) k = 0;
        }
    });
    f.naive = best_ns(OPS, [&] {
        std::size_t k = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(nm);
            naive_set(nm, keys[k], static_cast<double>(i));
            if (++k == n) k = 0;
        }
    });
    sink_value = m.get(*STORED[0]) + naive_get(nm, keys[0]);
    return f;
}

// Adds the n-th key to maps that hold the first n - 1 (built by successive sets).
Figures set_add(std::size_t n, const std::vector<NaiveKey>& keys) {
    const Property<double>& added = *STORED[n - 1];
    const NaiveKey& naive_added = keys[n - 1];
    Figures f{};
    std::vector<PropertyMap> maps;
    f.map = best_ns_batched(
        BATCH,
        [&] {
            maps.clear();
            for (int i = 0; i < BATCH; ++i) maps.push_back(filled_map(n - 1));
        },
        [&] {
            for (PropertyMap& m : maps) {
                clobber(m);
                m.set(added, 2.5);
            }
        },
        [&] {
            sink_count = maps.back().size();
            maps.clear();
        });
    std::vector<NaiveMap> naive_maps;
    f.naive = best_ns_batched(
        BATCH,
        [&] {
            naive_maps.clear();
            for (int i = 0; i < BATCH; ++i) naive_maps.push_back(filled_naive(keys, n - 1));
        },
        [&] {
            for (NaiveMap& m : naive_maps) {
                clobber(m);
                naive_set(m, naive_added, 2.5);
            }
        },
        [&] {
            sink_count = naive_maps.back().size();
            naive_maps.clear();
        });
    return f;
}

Figures has_key(std::size_t n, const std::vector<NaiveKey>& keys, bool present) {
    PropertyMap m = filled_map(n);
    NaiveMap nm = filled_naive(keys, n);
    const NaiveKey absent{std::string(ABSENT.id()), ABSENT.default_fn()};
    Figures f{};
    f.map = best_ns(OPS, [&] {
        std::size_t count = 0;
        std::size_t k = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(m);
            count += m.has(present ? *STORED[k] : ABSENT) ? 1 : 0;
            if (++k == n) k = 0;
        }
        sink_count = count;
    });
    f.naive = best_ns(OPS, [&] {
        std::size_t count = 0;
        std::size_t k = 0;
        for (int i = 0; i < OPS; ++i) {
            clobber(nm);
            count += nm.contains(present ? keys[k].id : absent.id) ? 1 : 0;
            if (++k == n) k = 0;
        }
        sink_count = count;
    });
    return f;
}

// Copy construction of a whole map (the copies are released outside the timed part).
Figures copy_map(std::size_t n, const std::vector<NaiveKey>& keys) {
    const PropertyMap source = filled_map(n);
    const NaiveMap naive_source = filled_naive(keys, n);
    Figures f{};
    std::vector<PropertyMap> copies;
    copies.reserve(BATCH);
    f.map = best_ns_batched(
        BATCH, [] {},
        [&] {
            for (int i = 0; i < BATCH; ++i) copies.emplace_back(source);
        },
        [&] {
            sink_count = copies.back().size();
            copies.clear();
        });
    std::vector<NaiveMap> naive_copies;
    naive_copies.reserve(BATCH);
    f.naive = best_ns_batched(
        BATCH, [] {},
        [&] {
            for (int i = 0; i < BATCH; ++i) naive_copies.emplace_back(naive_source);
        },
        [&] {
            sink_count = naive_copies.back().size();
            naive_copies.clear();
        });
    return f;
}

}  // namespace

int main() {
    const std::vector<NaiveKey> keys = naive_keys();
    std::printf("Property map against std::map<std::string, std::any> keyed by identifier text\n");
    std::printf("(double values, best of %d rounds; ratio = std::map / PropertyMap, above 1 means PropertyMap is faster)\n\n",
                ROUNDS);
    std::printf("%-22s %4s %12s %12s %8s\n", "operation", "size", "map ns/op", "std::map ns", "ratio");
    for (std::size_t n : SIZES) print_row("get present", n, get_present(n, keys));
    for (std::size_t n : SIZES) print_row("get absent (default)", n, get_absent(n, keys));
    for (std::size_t n : SIZES) print_row("set replace", n, set_replace(n, keys));
    for (std::size_t n : SIZES) print_row("set add (to size)", n, set_add(n, keys));
    for (std::size_t n : SIZES) print_row("has present", n, has_key(n, keys, true));
    for (std::size_t n : SIZES) print_row("has absent", n, has_key(n, keys, false));
    for (std::size_t n : SIZES) print_row("copy map", n, copy_map(n, keys));
    return 0;
}
