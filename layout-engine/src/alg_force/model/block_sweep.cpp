#include "alg_force/model/block_sweep.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "alg_force/model/pair_sum.hpp"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MORVIK_BLOCK_VECTORS 1
#include <immintrin.h>
#else
#define MORVIK_BLOCK_VECTORS 0
#endif

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

bool processor_has_vectors() {
#if MORVIK_BLOCK_VECTORS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

std::atomic<bool>& block_sweep_switch() {
    static std::atomic<bool> on{processor_has_vectors() && std::getenv("MORVIK_FORCE_SCALAR") == nullptr};
    return on;
}

}  // namespace

bool block_sweep_enabled() { return block_sweep_switch().load(std::memory_order_relaxed); }

void enable_block_sweep(bool on) { block_sweep_switch().store(on && processor_has_vectors(), std::memory_order_relaxed); }

void BlockSweep::prepare(const ParticleSet& set, const FGraph& component) {
    Blocks& s = blocks_;
    s.count = set.count();
    s.blocks = (s.count + 3) / 4;
    const std::size_t padded = 4 * s.blocks;
    s.x.assign(padded, 0.0);
    s.y.assign(padded, 0.0);
    s.half.assign(padded, 0.0);
    s.priority.assign(padded, 0.0);
    s.sum_x.assign(padded, 0.0);
    s.sum_y.assign(padded, 0.0);
    for (std::size_t p = 0; p < s.count; ++p) {
        s.half[p] = set.half_extent[p];
        s.priority[p] = set.priority[p];
    }

    // Particles with the same half extent (bit for bit) and priority form one group.
    std::map<std::pair<std::uint64_t, std::int32_t>, std::int32_t> groups;
    std::vector<std::int32_t> group_of(s.count);
    for (std::size_t p = 0; p < s.count; ++p) {
        const auto key = std::pair{std::bit_cast<std::uint64_t>(set.half_extent[p]), set.priority[p]};
        group_of[p] = groups.try_emplace(key, static_cast<std::int32_t>(groups.size())).first->second;
    }
    s.group.assign(s.blocks, -1);
    for (std::size_t a = 0; a < s.blocks && 4 * a + 4 <= s.count; ++a) {
        const std::int32_t g = group_of[4 * a];
        bool same = true;
        for (std::size_t i = 1; i < 4; ++i) same = same && group_of[4 * a + i] == g;
        if (same) s.group[a] = g;
    }

    // Each attraction goes to the block pair (lower block, higher block), as forward weight when
    // its forcee is in the lower block, else as reverse weight.
    s.links.clear();
    for (const ParticleSet::Attraction& t : set.attractions(component)) {
        const std::uint32_t bv = t.forcee / 4;
        const std::uint32_t bu = t.forcer / 4;
        const auto iv = static_cast<std::uint8_t>(t.forcee % 4);
        const auto iu = static_cast<std::uint8_t>(t.forcer % 4);
        if (bv <= bu) {
            s.links.push_back({bv, bu, iv, iu, t.weight, 0});
        } else {
            s.links.push_back({bu, bv, iu, iv, 0, t.weight});
        }
    }
    auto key = [](const Link& l) { return std::tuple{l.a, l.b, l.i, l.j}; };
    std::sort(s.links.begin(), s.links.end(), [&](const Link& l, const Link& r) { return key(l) < key(r); });
    // The two directions of one pair meet in one link.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < s.links.size(); ++k) {
        if (kept > 0 && key(s.links[kept - 1]) == key(s.links[k])) {
            Link& l = s.links[kept - 1];
            if (s.links[k].forward != 0) l.forward = s.links[k].forward;
            if (s.links[k].reverse != 0) l.reverse = s.links[k].reverse;
        } else {
            s.links[kept++] = s.links[k];
        }
    }
    s.links.resize(kept);
    s.first_link.assign(s.blocks + 1, 0);
    for (const Link& l : s.links) ++s.first_link[l.a + 1];
    for (std::size_t a = 0; a < s.blocks; ++a) s.first_link[a + 1] += s.first_link[a];
}

// Copies the positions in and clears the sums; false when a position is not finite or two
// particles share one (found through a hash table of the positions).
bool BlockSweep::load(const ParticleSet& set) {
    Blocks& s = blocks_;
    if (set.count() != s.count) return false;
    std::size_t capacity = 16;
    while (capacity < 2 * s.count) capacity *= 2;
    slots_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t p = 0; p < s.count; ++p) {
        const double x = set.x[p];
        const double y = set.y[p];
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        // Adding 0.0 turns -0.0 into 0.0, which shares its position.
        std::uint64_t h = std::bit_cast<std::uint64_t>(x + 0.0) * 0x9E3779B97F4A7C15u;
        h ^= std::bit_cast<std::uint64_t>(y + 0.0) + 0x632BE59BD9B4E019u + (h << 6) + (h >> 2);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9u;
        h ^= h >> 32;
        for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t q = slots_[slot];
            if (q == 0) {
                slots_[slot] = static_cast<std::uint32_t>(p + 1);
                break;
            }
            if (set.x[q - 1] == x && set.y[q - 1] == y) return false;
        }
        s.x[p] = x;
        s.y[p] = y;
    }
    std::fill(s.sum_x.begin(), s.sum_x.end(), 0.0);
    std::fill(s.sum_y.begin(), s.sum_y.end(), 0.0);
    return true;
}

#if MORVIK_BLOCK_VECTORS
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

using Blocks = BlockSweep::Blocks;
using Link = BlockSweep::Link;

// The repulsion factor of a pair as a vector over lanes, and the scalar factor of any pair. The
// vector's d is the centre distance less both half extents, not raised to 0: where it is not above
// 0 the factor's constant is taken, as for the gap of 0, and the quotients by d are dropped.
struct EadesTerms {
    double spring_length, repulsion, repulsion_100;

    double factor(double len, double d, double priority, std::int32_t c) const {
        return eades_factor(len, d, priority, c, spring_length, repulsion);
    }
    __m256d scale(__m256d len, __m256d d, __m256d priority) const {
        const __m256d positive = _mm256_cmp_pd(d, _mm256_setzero_pd(), _CMP_GT_OQ);
        const __m256d r = _mm256_div_pd(_mm256_set1_pd(repulsion), _mm256_mul_pd(d, d));
        const __m256d f = _mm256_mul_pd(_mm256_blendv_pd(_mm256_set1_pd(repulsion_100), r, positive), priority);
        return _mm256_div_pd(f, len);
    }
};

struct FruchtermanReingoldTerms {
    double k, temperature, k_squared, k_squared_100;

    double factor(double len, double d, double priority, std::int32_t c) const {
        return fruchterman_reingold_factor(len, d, priority, c, k, temperature, k_squared, k_squared_100);
    }
    __m256d scale(__m256d len, __m256d d, __m256d priority) const {
        const __m256d positive = _mm256_cmp_pd(d, _mm256_setzero_pd(), _CMP_GT_OQ);
        const __m256d r = _mm256_div_pd(_mm256_set1_pd(k_squared), d);
        const __m256d f = _mm256_mul_pd(priority, _mm256_blendv_pd(_mm256_set1_pd(k_squared_100), r, positive));
        return _mm256_div_pd(_mm256_mul_pd(f, _mm256_set1_pd(temperature)), len);
    }
};

// Adds the displacement of forcee v by forcer u (attraction weight c) to v's sum.
template <class Terms>
inline void add_term(const Terms& t, Blocks& s, std::size_t v, std::size_t u, std::int32_t c) {
    const double dx = s.x[v] - s.x[u];
    const double dy = s.y[v] - s.y[u];
    const double len = std::sqrt(dx * dx + dy * dy);
    const double f = t.factor(len, gap(len, s.half[u], s.half[v]), s.priority[u], c);
    s.sum_x[v] += dx * f;
    s.sum_y[v] += dy * f;
}

// The pairs of blocks a and b (a <= b) one by one, with the attraction weights of the links.
template <class Terms>
void scalar_block(const Terms& t, Blocks& s, std::size_t a, std::size_t b, const Link* link, const Link* end) {
    std::int32_t forward[4][4] = {};
    std::int32_t reverse[4][4] = {};
    for (; link != end; ++link) {
        forward[link->i][link->j] = link->forward;
        reverse[link->j][link->i] = link->reverse;
    }
    const std::size_t in_a = std::min<std::size_t>(4, s.count - 4 * a);
    const std::size_t in_b = std::min<std::size_t>(4, s.count - 4 * b);
    for (std::size_t i = 0; i < in_a; ++i) {
        for (std::size_t j = 0; j < in_b; ++j) {
            if (a != b || i != j) add_term(t, s, 4 * a + i, 4 * b + j, forward[i][j]);
        }
    }
    if (a == b) return;
    for (std::size_t j = 0; j < in_b; ++j) {
        for (std::size_t i = 0; i < in_a; ++i) add_term(t, s, 4 * b + j, 4 * a + i, reverse[j][i]);
    }
}

// The factor of forcee v and forcer u (attraction weight c), computed alone.
template <class Terms>
inline double pair_factor(const Terms& t, const Blocks& s, std::size_t v, std::size_t u, std::int32_t c) {
    const double dx = s.x[v] - s.x[u];
    const double dy = s.y[v] - s.y[u];
    const double len = std::sqrt(dx * dx + dy * dy);
    return t.factor(len, gap(len, s.half[u], s.half[v]), s.priority[u], c);
}

// The factors of the sixteen pairs of the full blocks a < b in both directions: lane i of
// forward[j] is the factor of a's particle i forced by b's particle j, lane i of reverse[j] that
// of b's particle j forced by a's particle i. The factors of attracted pairs (the links) are
// computed alone and put in place of the vector's.
template <class Terms>
[[gnu::always_inline]] inline void block_factors(const Terms& t, const Blocks& s, std::size_t a, std::size_t b,
                                                 const Link* link, const Link* end, __m256d* forward,
                                                 __m256d* reverse) {
    const double* x = s.x.data() + 4 * b;
    const double* y = s.y.data() + 4 * b;
    const double* half = s.half.data() + 4 * b;
    const double* priority = s.priority.data() + 4 * b;
    const __m256d xa = _mm256_loadu_pd(s.x.data() + 4 * a);
    const __m256d ya = _mm256_loadu_pd(s.y.data() + 4 * a);
    const __m256d half_a = _mm256_loadu_pd(s.half.data() + 4 * a);
    __m256d len[4];
#pragma GCC unroll 4
    for (std::size_t j = 0; j < 4; ++j) {
        const __m256d dx = _mm256_sub_pd(xa, _mm256_broadcast_sd(x + j));
        const __m256d dy = _mm256_sub_pd(ya, _mm256_broadcast_sd(y + j));
        len[j] = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
    }
#pragma GCC unroll 4
    for (std::size_t j = 0; j < 4; ++j) {
        const __m256d d = _mm256_sub_pd(_mm256_sub_pd(len[j], _mm256_broadcast_sd(half + j)), half_a);
        forward[j] = t.scale(len[j], d, _mm256_broadcast_sd(priority + j));
    }
    if (s.group[a] >= 0 && s.group[a] == s.group[b]) {
        // One half extent and one priority for all eight: both directions have the same factor.
#pragma GCC unroll 4
        for (std::size_t j = 0; j < 4; ++j) reverse[j] = forward[j];
    } else {
        const __m256d priority_a = _mm256_loadu_pd(s.priority.data() + 4 * a);
#pragma GCC unroll 4
        for (std::size_t j = 0; j < 4; ++j) {
            const __m256d d = _mm256_sub_pd(_mm256_sub_pd(len[j], half_a), _mm256_broadcast_sd(half + j));
            reverse[j] = t.scale(len[j], d, priority_a);
        }
    }
    if (link != end) [[unlikely]] {
        alignas(32) double f[4][4];
        alignas(32) double r[4][4];
        for (std::size_t j = 0; j < 4; ++j) {
            _mm256_store_pd(f[j], forward[j]);
            _mm256_store_pd(r[j], reverse[j]);
        }
        for (; link != end; ++link) {
            const std::size_t v = 4 * a + link->i;
            const std::size_t u = 4 * b + link->j;
            if (link->forward != 0) f[link->j][link->i] = pair_factor(t, s, v, u, link->forward);
            if (link->reverse != 0) r[link->j][link->i] = pair_factor(t, s, u, v, link->reverse);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            forward[j] = _mm256_load_pd(f[j]);
            reverse[j] = _mm256_load_pd(r[j]);
        }
    }
}

// Adds the terms of the pairs of blocks a < b from their factors: to a's sums (in registers, ax
// and ay) those of b's particles in order, to b's sums (in memory) those of a's in order.
[[gnu::always_inline]] inline void add_block_terms(Blocks& s, std::size_t a, std::size_t b, const __m256d* forward,
                                                   const __m256d* reverse, __m256d& ax, __m256d& ay) {
    const double* x = s.x.data() + 4 * b;
    const double* y = s.y.data() + 4 * b;
    const __m256d xa = _mm256_loadu_pd(s.x.data() + 4 * a);
    const __m256d ya = _mm256_loadu_pd(s.y.data() + 4 * a);
#pragma GCC unroll 4
    for (std::size_t j = 0; j < 4; ++j) {
        const __m256d dx = _mm256_sub_pd(xa, _mm256_broadcast_sd(x + j));
        const __m256d dy = _mm256_sub_pd(ya, _mm256_broadcast_sd(y + j));
        ax = _mm256_add_pd(ax, _mm256_mul_pd(dx, forward[j]));
        ay = _mm256_add_pd(ay, _mm256_mul_pd(dy, forward[j]));
    }
    // Turned round, lane j of by_a[i] is the factor of b's particle j forced by a's particle i.
    const __m256d t0 = _mm256_unpacklo_pd(reverse[0], reverse[1]);
    const __m256d t1 = _mm256_unpackhi_pd(reverse[0], reverse[1]);
    const __m256d t2 = _mm256_unpacklo_pd(reverse[2], reverse[3]);
    const __m256d t3 = _mm256_unpackhi_pd(reverse[2], reverse[3]);
    const __m256d by_a[4] = {_mm256_permute2f128_pd(t0, t2, 0x20), _mm256_permute2f128_pd(t1, t3, 0x20),
                             _mm256_permute2f128_pd(t0, t2, 0x31), _mm256_permute2f128_pd(t1, t3, 0x31)};
    const __m256d xb = _mm256_loadu_pd(x);
    const __m256d yb = _mm256_loadu_pd(y);
    __m256d bx = _mm256_loadu_pd(s.sum_x.data() + 4 * b);
    __m256d by = _mm256_loadu_pd(s.sum_y.data() + 4 * b);
#pragma GCC unroll 4
    for (std::size_t i = 0; i < 4; ++i) {
        const __m256d dx = _mm256_sub_pd(xb, _mm256_broadcast_sd(s.x.data() + 4 * a + i));
        const __m256d dy = _mm256_sub_pd(yb, _mm256_broadcast_sd(s.y.data() + 4 * a + i));
        bx = _mm256_add_pd(bx, _mm256_mul_pd(dx, by_a[i]));
        by = _mm256_add_pd(by, _mm256_mul_pd(dy, by_a[i]));
    }
    _mm256_storeu_pd(s.sum_x.data() + 4 * b, bx);
    _mm256_storeu_pd(s.sum_y.data() + 4 * b, by);
}

template <class Terms>
void sweep(const Terms& t, Blocks& s) {
    const std::size_t blocks = s.blocks;
    // The blocks before this one are full; a partial last block goes pair by pair.
    const std::size_t full = s.count / 4;
    for (std::size_t a = 0; a < blocks; ++a) {
        const Link* link = s.links.data() + s.first_link[a];
        const Link* const end = s.links.data() + s.first_link[a + 1];
        // The links of block b, which come in the order of b.
        auto links_of = [&](std::size_t b) {
            const Link* first = link;
            while (link != end && link->b == b) ++link;
            return std::pair{first, link};
        };
        {
            const auto [first, last] = links_of(a);
            scalar_block(t, s, a, a, first, last);
        }
        if (a + 1 == blocks) break;
        double* sum_x = s.sum_x.data() + 4 * a;
        double* sum_y = s.sum_y.data() + 4 * a;
        __m256d ax = _mm256_loadu_pd(sum_x);
        __m256d ay = _mm256_loadu_pd(sum_y);
        // The factors of the next block are computed before the terms of this one are added, so
        // that the divisions of the one overlap the additions of the other.
        __m256d forward[2][4];
        __m256d reverse[2][4];
        std::size_t b = a + 1;
        if (b < full) {
            const auto [first, last] = links_of(b);
            block_factors(t, s, a, b, first, last, forward[0], reverse[0]);
        }
        for (; b + 1 < full; b += 2) {
            {
                const auto [first, last] = links_of(b + 1);
                block_factors(t, s, a, b + 1, first, last, forward[1], reverse[1]);
            }
            add_block_terms(s, a, b, forward[0], reverse[0], ax, ay);
            if (b + 2 < full) {
                const auto [first, last] = links_of(b + 2);
                block_factors(t, s, a, b + 2, first, last, forward[0], reverse[0]);
            }
            add_block_terms(s, a, b + 1, forward[1], reverse[1], ax, ay);
        }
        if (b < full) {
            add_block_terms(s, a, b, forward[0], reverse[0], ax, ay);
            ++b;
        }
        if (b < blocks) {
            _mm256_storeu_pd(sum_x, ax);
            _mm256_storeu_pd(sum_y, ay);
            const auto [first, last] = links_of(b);
            scalar_block(t, s, a, b, first, last);
            ax = _mm256_loadu_pd(sum_x);
            ay = _mm256_loadu_pd(sum_y);
        }
        _mm256_storeu_pd(sum_x, ax);
        _mm256_storeu_pd(sum_y, ay);
    }
}

void sweep_eades(const EadesModel& m, Blocks& s) {
    sweep(EadesTerms{m.spring_length, m.repulsion_factor, m.repulsion_factor * 100.0}, s);
}

void sweep_fruchterman_reingold(const FruchtermanReingoldModel& m, Blocks& s) {
    sweep(FruchtermanReingoldTerms{m.k, m.temperature, m.k * m.k, m.k * m.k * 100.0}, s);
}

void store_sums(const BlockSweep::Blocks& s, std::vector<KVector>& displacement) {
    for (std::size_t p = 0; p < s.count; ++p) displacement[p] = {s.sum_x[p], s.sum_y[p]};
}

}  // namespace

#pragma GCC pop_options
#endif

bool BlockSweep::run(const EadesModel& model, const ParticleSet& set, std::vector<KVector>& displacement) {
#if MORVIK_BLOCK_VECTORS
    if (!load(set)) return false;
    sweep_eades(model, blocks_);
    store_sums(blocks_, displacement);
    return true;
#else
    (void)model, (void)set, (void)displacement;
    return false;
#endif
}

bool BlockSweep::run(const FruchtermanReingoldModel& model, const ParticleSet& set,
                     std::vector<KVector>& displacement) {
#if MORVIK_BLOCK_VECTORS
    if (!load(set)) return false;
    sweep_fruchterman_reingold(model, blocks_);
    store_sums(blocks_, displacement);
    return true;
#else
    (void)model, (void)set, (void)displacement;
    return false;
#endif
}

}  // namespace morvik::alg_force::model
