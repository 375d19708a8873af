// Java-compatible random numbers, TimSort and priority queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "core/javacompat/java_priority_queue.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "abort_text.hpp"
#include "fail.hpp"

namespace {

using morvik::core::javacompat::JavaPriorityQueue;
using morvik::core::javacompat::JavaRandom;
using morvik::core::javacompat::stable_sort;
using morvik::core::javacompat::tim_sort;
using morvik::core::javacompat::tim_sort_min_run_length;

// ---- JavaRandom -------------------------------------------------------------------------------

TEST(JavaRandom, FirstDoubleForSeeds) {
    // Compared exactly, without a tolerance: one differing bit in a double could flip a later
    // decision and make the results drift away from Java's.
    EXPECT_EQ(JavaRandom(0).next_double(), 0.730967787376657);
    EXPECT_EQ(JavaRandom(1).next_double(), 0.7308781907032909);
    EXPECT_EQ(JavaRandom(42).next_double(), 0.7275636800328681);
}

TEST(JavaRandom, BoundedIntsAndBooleansForSeedOne) {
    JavaRandom r(1);
    std::vector<std::int32_t> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(r.next_int(10));
    EXPECT_EQ(ints, (std::vector<std::int32_t>{5, 8, 7, 3, 4}));

    // A fresh generator is needed here because r has already moved on by five draws and would give
    // other booleans.
    JavaRandom b(1);
    std::vector<bool> bools;
    for (int i = 0; i < 8; ++i) bools.push_back(b.next_boolean());
    EXPECT_EQ(bools, (std::vector<bool>{true, false, false, false, false, false, false, true}));
}

// One generator, one mixed sequence of draws, as java.util.Random gives it.
struct MixedDraws {
    // The fields after the seed stand in the order of the draws. The draws share one generator
    // state, so a single draw too many or too few spoils the values after it, not just its own.
    std::int64_t seed;
    std::int32_t int_full;
    std::int32_t int10;
    std::int32_t int_billion;
    std::int64_t long_value;
    bool boolean;
    float float_value;
    double double_value;
    double gaussian1;
    // java.util.Random computes gaussians in pairs and keeps the second for the next call. This
    // value comes from that kept half and uses up no further state, which the int16 drawn
    // afterwards confirms.
    double gaussian2;
    std::int32_t int16;
};

class JavaRandomMixed : public testing::TestWithParam<MixedDraws> {};

TEST_P(JavaRandomMixed, SequenceMatches) {
    const MixedDraws& d = GetParam();
    JavaRandom r(d.seed);
    EXPECT_EQ(r.next_int(), d.int_full);
    EXPECT_EQ(r.next_int(10), d.int10);
    // The bound isn't a power of two, so Java rejects draws from 2000000000 up, the largest
    // multiple of the bound below 2^31, and draws again. Leaving out that retry would shift the
    // rest of the sequence for some seeds.
    EXPECT_EQ(r.next_int(1000000000), d.int_billion);
    EXPECT_EQ(r.next_long(), d.long_value);
    EXPECT_EQ(r.next_boolean(), d.boolean);
    EXPECT_EQ(r.next_float(), d.float_value);
    EXPECT_EQ(r.next_double(), d.double_value);
    // The gaussians go through a logarithm and a square root, whose last bits may vary between
    // maths libraries, so they get a tolerance of a few units in the last place. The other draws
    // must match exactly.
    EXPECT_DOUBLE_EQ(r.next_gaussian(), d.gaussian1);
    EXPECT_DOUBLE_EQ(r.next_gaussian(), d.gaussian2);
    // A power of two as the bound takes a different path in Java: the result comes from the high
    // bits of the draw and not from a remainder.
    EXPECT_EQ(r.next_int(16), d.int16);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, JavaRandomMixed,
    testing::Values(
        MixedDraws{0, -1155484576, 8, 516548029, -7261648964369397258LL, false, 0.550437f, 0.11700660880722513,
                   0.8072664542310933, -0.7088843953574651, 9},
        MixedDraws{1, -1155869325, 8, 880641847, 7515937759503895804LL, false, 0.332717f, 0.6588672394716129,
                   0.4729310851145204, -0.7793116416355956, 2},
        MixedDraws{42, -1170105035, 3, 467211248, 884324181205335268LL, true, 0.27707845f, 0.7077105889551186,
                   -0.8761154839986063, -0.10449443722947346, 6},
        MixedDraws{-1, 1155099827, 5, 26349579, -8337289232527761815LL, true, 0.41643828f, 0.3992884878242895,
                   -0.3464966607259052, -0.14863692674598847, 1}));

TEST(JavaRandom, SeedIsScrambledAndSignExtended) {
    // The seed is XORed with the multiplier and cut to 48 bits. For -1 the low 48 bits are all
    // ones, which gives the mask XOR the multiplier.
    EXPECT_EQ(JavaRandom(-1).state(), 0xFFFFFFFFFFFFULL ^ 0x5DEECE66DULL);
    std::int32_t option_value = -1;
    // A 32-bit option value must be sign-extended on its way to the 64-bit seed. Zero extension
    // would clear bits 32 to 47 and start a different sequence.
    EXPECT_EQ(JavaRandom(option_value).state(), JavaRandom(-1).state());
    EXPECT_EQ(JavaRandom(0).state(), 0x5DEECE66DULL);
}

TEST(JavaRandom, NextIsTheTopBitsOfTheLcgState) {
    // Computed here from the generator's definition.
    JavaRandom r(7);
    std::uint64_t state = (7 ^ 0x5DEECE66DULL) & 0xFFFFFFFFFFFFULL;
    // The widths run from a single bit to the full 32. The state advances one step per call
    // whatever the width, so a wrong step count would show at the next entry.
    for (int bits : {1, 8, 24, 31, 32, 32, 17}) {
        // The product may wrap at 64 bits without harm, because the mask keeps the low 48 and
        // those are unaffected by the wrap.
        state = (state * 0x5DEECE66DULL + 0xB) & 0xFFFFFFFFFFFFULL;
        // With 32 bits the shift is 16 and the top bit lands in the sign, so the result may be
        // negative. Narrower draws stay non-negative.
        auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(state >> (48 - bits)));
        EXPECT_EQ(r.next(bits), expected) << bits;
    }
}

TEST(JavaRandom, NonPositiveBoundAborts) {
    JavaRandom r(1);
    // Zero and the smallest int are the edges of the refused range. The closure is expected to end
    // in an abort, and its text is compared with the message.
    for (std::int32_t bound : {0, -1, INT32_MIN}) {
        EXPECT_EQ(abort_text([&] { r.next_int(bound); }), "bound must be positive") << bound;
    }
}

// ---- TimSort ------------------------------------------------------------------------------------

TEST(TimSort, MinimumRunLength) {
    // The length is halved until it is below 32, and 1 is added if a set bit was shifted out on
    // the way. So 63 gives 31 + 1 = 32, 65 gives 16 + 1 = 17, and 100 goes over 50 to 25 with
    // nothing lost.
    const std::pair<std::ptrdiff_t, std::ptrdiff_t> cases[] = {{32, 16}, {33, 17}, {63, 32},
                                                               {64, 16}, {65, 17}, {100, 25}};
    for (auto [n, expected] : cases) EXPECT_EQ(tim_sort_min_run_length(n), expected) << n;
}

TEST(TimSort, ShortListsMakeNoComparison) {
    for (std::size_t n : {0u, 1u}) {
        std::vector<int> v(n, 3);
        int calls = 0;
        tim_sort(v, [&](int, int) {
            ++calls;
            return 0;
        });
        EXPECT_EQ(calls, 0);
    }
}

TEST(TimSort, ComparisonTraceOfThreeElements) {
    // Descending run [2, 1] reversed, then 3 inserted by binary search.
    std::vector<int> v{2, 1, 3};
    std::vector<std::pair<int, int>> trace;
    tim_sort(v, [&](int a, int b) {
        trace.emplace_back(a, b);
        return a < b ? -1 : a > b ? 1 : 0;
    });
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    // The second element is compared with the first, (1, 2), and is smaller, so the run descends.
    // (3, 1) ends that run at two elements. After the reversal to [1, 2], the binary search tests
    // 3 against the middle element 2 and puts it at the end. The argument order counts too, since
    // an inconsistent comparator can answer differently when swapped.
    EXPECT_EQ(trace, (std::vector<std::pair<int, int>>{{1, 2}, {3, 1}, {3, 2}}));
}

TEST(TimSort, OrderedAndDescendingListsAreOneRun) {
    // The sizes lie on both sides of 32, where merging of runs comes in. 31 is handled by one run
    // plus binary insertion, and the larger lists still need no merge here because a single run
    // covers them.
    for (int n : {31, 32, 100, 5000}) {
        std::vector<int> up(static_cast<std::size_t>(n));
        std::iota(up.begin(), up.end(), 0);
        std::vector<int> down(up.rbegin(), up.rend());
        int calls = 0;
        // The counter is captured by reference, so copies of the comparator made inside the sort
        // still count into the same variable. It must be reset between the two sorts.
        auto cmp = [&](int a, int b) {
            ++calls;
            return a < b ? -1 : a > b ? 1 : 0;
        };
        tim_sort(up, cmp);
        // Finding a run compares neighbours once, which is n - 1 calls, for example 99 for 100
        // elements. One more call would mean that the sort went on to search or merge.
        EXPECT_EQ(calls, n - 1);
        EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
        calls = 0;
        tim_sort(down, cmp);
        // A strictly descending list is also a single run and is then reversed in place, which
        // costs no comparisons.
        EXPECT_EQ(calls, n - 1);
        EXPECT_EQ(down, up);
    }
}

TEST(TimSort, StableLikeStdStableSortForConsistentOrders) {
    // Few distinct keys make long equal stretches and exercise galloping in both merge directions.
    for (int n : {2, 31, 32, 33, 64, 100, 257, 1000, 5000}) {
        for (int keys : {2, 7, 1000}) {
            // The second member is the original position. The comparators look at the key alone,
            // so comparing whole pairs below exposes equal keys that changed places.
            std::vector<std::pair<int, int>> v;
            std::uint32_t x = 12345u + static_cast<std::uint32_t>(n * keys);
            for (int i = 0; i < n; ++i) {
                // The unsigned product wraps by design. The key comes from the upper bits because
                // the low bits of such a generator repeat with short periods.
                x = x * 1103515245u + 12345u;
                int key = static_cast<int>((x >> 16) % static_cast<std::uint32_t>(keys));
                // Partly presorted blocks as well as random ones.
                if ((i / 64) % 3 == 0) key = (i * keys) / n;
                v.emplace_back(key, i);
            }
            auto expected = v;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            auto got = v;
            // The conditional yields an int: -1 for less, otherwise the boolean comparison becomes
            // 1 for greater and 0 for equal.
            tim_sort(got, [](const auto& a, const auto& b) { return a.first < b.first ? -1 : a.first > b.first; });
            EXPECT_EQ(got, expected) << n << " " << keys;
            auto merged = v;
            // stable_sort takes a less-than predicate and not a three-way comparator, but has to
            // produce the same stable order.
            stable_sort(merged, [](const auto& a, const auto& b) { return a.first < b.first; });
            EXPECT_EQ(merged, expected) << n << " " << keys;
        }
    }
}

// Comparators that are not consistent orders, with the reference platform's comparison count and
// the hash of its final order (h = h * 1000003 + element, wrapping in 64 bits). A count of -1 marks
// inputs on which the reference platform gives up; there only a permutation is required.
struct InconsistentCase {
    // Selects the branch in inconsistent_compare, while input_mode selects the pattern in
    // inconsistent_input.
    int comparator;
    int input_mode;
    int n;
    long long comparisons;
    // The unsigned 64-bit hash stored as a signed number, which is why many are negative. It is 0
    // in rows with a count of -1, where it isn't compared.
    long long hash;
};

int inconsistent_compare(int which, int a, int b) {
    switch (which) {
        case 0:
            // The answer changes when the arguments are swapped: (1, 2) gives 67 % 3 - 1 = 0,
            // while (2, 1) gives 81 % 3 - 1 = -1. The inputs are never negative, so the result
            // stays between -1 and 1.
            return static_cast<int>((static_cast<long long>(a) * 31 + static_cast<long long>(b) * 17 +
                                     static_cast<long long>(a) * b) % 3) - 1;
        case 1: {
            // Orders by groups of three and flips the answer for some pairs. The condition is
            // symmetric in a and b, so swapping still negates the result, but cycles appear: 0
            // comes before 3 and 3 before 7, yet for 0 and 7 the sum is 7, the answer flips and 7
            // comes before 0.
            int k = (a / 3 < b / 3) ? -1 : (a / 3 > b / 3 ? 1 : 0);
            if ((static_cast<long long>(a) * b + a + b) % 7 == 0) return -k;
            return k;
        }
        default:
            // Comparing remainders is a consistent order with many ties, 0 and 13 being equal for
            // instance. These rows all have a real count, so order and count are checked in full.
            return (a % 13 < b % 13) ? -1 : (a % 13 > b % 13 ? 1 : 0);
    }
}

std::vector<int> inconsistent_input(int n, int mode) {
    std::vector<int> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (mode == 0) {
            // 7919 is prime and larger than the sizes used, so the values are a permutation of 0
            // to n - 1. For n = 5 they are 3, 2, 1, 0, 4.
            x[i] = static_cast<int>((static_cast<long long>(i) * 7919 + 13) % n);
        } else if (mode == 1) {
            // Forty rising values are followed by ten falling ones, so the sort meets natural runs
            // of both directions. For n = 100, positions 40 to 49 hold 60 down to 51.
            x[i] = (i % 50 < 40) ? i : n - i;
        } else {
            // Values can repeat and can reach n + 2. For n = 5 the remainders by 8 are 0, 6, 2, 4,
            // 4.
            x[i] = static_cast<int>((static_cast<long long>(i) * i * 31 + i * 7) % (n + 3));
        }
    }
    return x;
}

class TimSortReference : public testing::TestWithParam<InconsistentCase> {};

TEST_P(TimSortReference, SameComparisonsAndOrder) {
    const InconsistentCase& c = GetParam();
    std::vector<int> v = inconsistent_input(c.n, c.input_mode);
    // Both sides are sorted with the ordinary int order and compared, which shows a lost or
    // doubled element even when the comparator under test makes no sense.
    std::vector<int> sorted_input = v;
    std::sort(sorted_input.begin(), sorted_input.end());
    long long count = 0;
    tim_sort(v, [&](int a, int b) {
        ++count;
        return inconsistent_compare(c.comparator, a, b);
    });
    std::vector<int> sorted_output = v;
    std::sort(sorted_output.begin(), sorted_output.end());
    EXPECT_EQ(sorted_output, sorted_input) << "not a permutation";
    // Has to come after the permutation check, which also applies to inputs on which the reference
    // gives up.
    if (c.comparisons < 0) return;
    std::uint64_t h = 0;
    // The hash depends on the order: [1, 0] gives 1 * 1000003 + 0 = 1000003, the first row below,
    // while [0, 1] gives 1. Unsigned arithmetic keeps the wrap-around well defined.
    for (int e : v) h = h * 1000003ULL + static_cast<std::uint64_t>(static_cast<std::int64_t>(e));
    EXPECT_EQ(count, c.comparisons);
    EXPECT_EQ(static_cast<long long>(h), c.hash);
}

// Three comparators times three input patterns times eleven sizes make 99 rows. The sizes cluster
// around 32 and 64, where run lengths and merging change.
INSTANTIATE_TEST_SUITE_P(Cases, TimSortReference, testing::ValuesIn(std::vector<InconsistentCase>{
    InconsistentCase{0, 0, 2, 1, 1000003LL},
    InconsistentCase{0, 0, 5, 4, 7117985468585586998LL},
    InconsistentCase{0, 0, 31, 61, -1361364915953383977LL},
    InconsistentCase{0, 0, 32, 96, 3545147554711282162LL},
    InconsistentCase{0, 0, 33, 32, 2754104620958021962LL},
    InconsistentCase{0, 0, 64, -1, 0},
    InconsistentCase{0, 0, 65, 214, -3078437865010074810LL},
    InconsistentCase{0, 0, 100, 361, 8571377352957838912LL},
    InconsistentCase{0, 0, 257, -1, 0},
    InconsistentCase{0, 0, 1000, -1, 0},
    InconsistentCase{0, 0, 4000, -1, 0},
    InconsistentCase{0, 1, 2, 1, 1LL},
    InconsistentCase{0, 1, 5, 8, 2000019000063000076LL},
    InconsistentCase{0, 1, 31, 105, 4348468788204136499LL},
    InconsistentCase{0, 1, 32, 90, 1272269132210518038LL},
    InconsistentCase{0, 1, 33, 96, 8095501307905446520LL},
    InconsistentCase{0, 1, 64, 189, -7692398408000294170LL},
    InconsistentCase{0, 1, 65, 203, 3955659126553219356LL},
    InconsistentCase{0, 1, 100, -1, 0},
    InconsistentCase{0, 1, 257, 857, 775448899355880596LL},
    InconsistentCase{0, 1, 1000, 3757, 5197892257247873666LL},
    InconsistentCase{0, 1, 4000, -1, 0},
    InconsistentCase{0, 2, 2, 1, 3000009LL},
    InconsistentCase{0, 2, 5, 7, -8210809136642377720LL},
    InconsistentCase{0, 2, 31, 109, 3560720358768095564LL},
    InconsistentCase{0, 2, 32, 90, 184421585117087054LL},
    InconsistentCase{0, 2, 33, 109, -7666023722251846184LL},
    InconsistentCase{0, 2, 64, 186, -7848227194076981411LL},
    InconsistentCase{0, 2, 65, 139, -3902852349304901368LL},
    InconsistentCase{0, 2, 100, -1, 0},
    InconsistentCase{0, 2, 257, 855, -6073054270564377808LL},
    InconsistentCase{0, 2, 1000, -1, 0},
    InconsistentCase{0, 2, 4000, -1, 0},
    InconsistentCase{1, 0, 2, 1, 1000003LL},
    InconsistentCase{1, 0, 5, 7, -8885848736770309756LL},
    InconsistentCase{1, 0, 31, 113, -5646511915654722123LL},
    InconsistentCase{1, 0, 32, 121, 5469678169932411900LL},
    InconsistentCase{1, 0, 33, 109, -7072151714376383364LL},
    InconsistentCase{1, 0, 64, 296, -1959891619722064564LL},
    InconsistentCase{1, 0, 65, 264, -2255937220760726622LL},
    InconsistentCase{1, 0, 100, 536, 8546214254864797158LL},
    InconsistentCase{1, 0, 257, -1, 0},
    InconsistentCase{1, 0, 1000, 6487, -1337067820562528710LL},
    InconsistentCase{1, 0, 4000, 28066, -189536025112611942LL},
    InconsistentCase{1, 1, 2, 1, 1LL},
    InconsistentCase{1, 1, 5, 4, 1000011000042000058LL},
    InconsistentCase{1, 1, 31, 30, -5637042783603933637LL},
    InconsistentCase{1, 1, 32, 31, 7039776322591326096LL},
    InconsistentCase{1, 1, 33, 32, 3394558665105867472LL},
    InconsistentCase{1, 1, 64, 138, 662014854559382172LL},
    InconsistentCase{1, 1, 65, 149, 8912442732273712814LL},
    InconsistentCase{1, 1, 100, -1, 0},
    InconsistentCase{1, 1, 257, -1, 0},
    InconsistentCase{1, 1, 1000, -1, 0},
    InconsistentCase{1, 1, 4000, -1, 0},
    InconsistentCase{1, 2, 2, 1, 3LL},
    InconsistentCase{1, 2, 5, 8, 4000040000134000156LL},
    InconsistentCase{1, 2, 31, 106, -8750901449972339820LL},
    InconsistentCase{1, 2, 32, 117, -8433911012794592738LL},
    InconsistentCase{1, 2, 33, 117, 6498917507522452064LL},
    InconsistentCase{1, 2, 64, -1, 0},
    InconsistentCase{1, 2, 65, 307, -4550166247953860812LL},
    InconsistentCase{1, 2, 100, 517, -6385652594046981479LL},
    InconsistentCase{1, 2, 257, 1649, -4800155644146910192LL},
    InconsistentCase{1, 2, 1000, -1, 0},
    InconsistentCase{1, 2, 4000, -1, 0},
    InconsistentCase{2, 0, 2, 1, 1LL},
    InconsistentCase{2, 0, 5, 6, 1000011000042000058LL},
    InconsistentCase{2, 0, 31, 110, 2839031421380570169LL},
    InconsistentCase{2, 0, 32, 124, 3130297833249120490LL},
    InconsistentCase{2, 0, 33, 132, 1797818693376272904LL},
    InconsistentCase{2, 0, 64, 292, 1771655868606703686LL},
    InconsistentCase{2, 0, 65, 308, 6258429616016911230LL},
    InconsistentCase{2, 0, 100, 542, 2946850848739164168LL},
    InconsistentCase{2, 0, 257, 1665, 4413356173445722764LL},
    InconsistentCase{2, 0, 1000, 7191, -4163257497821123374LL},
    InconsistentCase{2, 0, 4000, 30001, 6571639021421283744LL},
    InconsistentCase{2, 1, 2, 1, 1LL},
    InconsistentCase{2, 1, 5, 4, 1000011000042000058LL},
    InconsistentCase{2, 1, 31, 96, -2440937591112680253LL},
    InconsistentCase{2, 1, 32, 91, -6516899673902542734LL},
    InconsistentCase{2, 1, 33, 98, -7775494230635983326LL},
    InconsistentCase{2, 1, 64, 271, -4224312549245236692LL},
    InconsistentCase{2, 1, 65, 281, -1979840258136947046LL},
    InconsistentCase{2, 1, 100, 517, 1947903592755976600LL},
    InconsistentCase{2, 1, 257, 1588, -1597711864827636640LL},
    InconsistentCase{2, 1, 1000, 7071, -6866817289597884220LL},
    InconsistentCase{2, 1, 4000, 29369, -157461671749488934LL},
    InconsistentCase{2, 2, 2, 1, 3LL},
    InconsistentCase{2, 2, 5, 8, 2000022000082000108LL},
    InconsistentCase{2, 2, 31, 117, -2852572231793394372LL},
    InconsistentCase{2, 2, 32, 118, 3830375221268241328LL},
    InconsistentCase{2, 2, 33, 124, 2761016976301341668LL},
    InconsistentCase{2, 2, 64, 302, -484025156854141905LL},
    InconsistentCase{2, 2, 65, 315, -8402385900770511612LL},
    InconsistentCase{2, 2, 100, 544, -7469234120204167535LL},
    InconsistentCase{2, 2, 257, 1541, -2657217952065061728LL},
    InconsistentCase{2, 2, 1000, 7163, -3760221128170361318LL},
    InconsistentCase{2, 2, 4000, 29803, 6212315865984440500LL},
}));

TEST(TimSort, RandomAnswersEndInAPermutation) {
    for (int n : {5, 31, 32, 77, 300, 2500}) {
        for (std::int64_t seed : {1, 2, 3}) {
            JavaRandom r(seed);
            std::vector<int> v(static_cast<std::size_t>(n));
            std::iota(v.begin(), v.end(), 0);
            // The answer ignores its arguments and is -1, 0 or 1 at random, so the sort gets
            // contradictory replies. It must still finish, stay inside the list and lose nothing.
            tim_sort(v, [&](int, int) { return r.next_int(3) - 1; });
            std::vector<int> s = v;
            std::sort(s.begin(), s.end());
            for (int i = 0; i < n; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)], i);
            // The predicate breaks the strict weak ordering that std::stable_sort demands. This
            // stable_sort must cope with it, again starting from the order the previous sort left
            // behind.
            stable_sort(v, [&](int, int) { return r.next_boolean(); });
            s = v;
            std::sort(s.begin(), s.end());
            for (int i = 0; i < n; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)], i);
        }
    }
}

// ---- PriorityQueue ------------------------------------------------------------------------------

using Pair = std::pair<double, int>;
// Looks at the key alone, so elements with equal keys are ties and the heap's moves decide their
// order. It is a named object because the queue's type is spelled with its decltype.
auto by_double = [](const Pair& a, const Pair& b) { return a.first < b.first ? -1 : a.first > b.first ? 1 : 0; };

TEST(JavaPriorityQueue, EqualElementsLeaveInHeapOrder) {
    JavaPriorityQueue<Pair, decltype(by_double)> q(by_double);
    q.offer({1.0, 0});
    q.offer({1.0, 1});
    q.offer({1.0, 2});
    std::vector<int> order;
    while (auto e = q.poll()) order.push_back(e->second);
    // Polling 0 moves the last element, 2, to the root. It ties with 1 and stays there, so 2
    // leaves before 1: ties don't leave in the order they were offered.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
    EXPECT_FALSE(q.poll().has_value());
}

TEST(JavaPriorityQueue, ManyTiesMatchTheReferencePlatform) {
    JavaPriorityQueue<Pair, decltype(by_double)> q(by_double);
    // The keys cycle through 0, 2, 4, 1, 3, so six elements share each key and the result depends
    // mostly on how ties move through the heap.
    for (int i = 0; i < 30; ++i) q.offer({static_cast<double>((i * 7) % 5), i});
    std::vector<int> order;
    while (auto e = q.poll()) order.push_back(e->second);
    EXPECT_EQ(order, (std::vector<int>{0,  10, 15, 20, 5,  25, 8,  18, 3,  23, 13, 28, 16, 1,  6,
                                       21, 11, 26, 29, 24, 19, 4,  14, 9,  22, 12, 2,  7,  27, 17}));
}

// Gives the heap array level by level, where the children of index k are at 2k + 1 and 2k + 2.
// Being a copy, it isn't affected by later operations.
std::vector<Pair> layout_of(const JavaPriorityQueue<Pair, decltype(by_double)>& q) { return q.elements(); }

// Keys 5, 3, 3, 1, 3, 0 offered as elements 0..5, one poll, then two removals with equal keys around.
TEST(JavaPriorityQueue, HeapLayoutsAfterOfferPollAndRemove) {
    JavaPriorityQueue<Pair, decltype(by_double)> q(by_double);
    const double keys[] = {5, 3, 3, 1, 3, 0};
    for (int i = 0; i < 6; ++i) q.offer({keys[i], i});
    // Element 3 with key 1 climbs past 5 and 3 to the root, then element 5 with key 0 climbs past
    // 3 and 1. Elements 2 and 4 stop below an equal parent, since sifting up needs a strictly
    // smaller key.
    EXPECT_EQ(layout_of(q), (std::vector<Pair>{{0, 5}, {3, 1}, {1, 3}, {5, 0}, {3, 4}, {3, 2}}));
    EXPECT_EQ(q.poll(), (Pair{0, 5}));
    // The last element, (3, 2), goes to the root and sinks past the smaller child, (1, 3), into
    // index 2, where it has no children left.
    EXPECT_EQ(layout_of(q), (std::vector<Pair>{{1, 3}, {3, 1}, {3, 2}, {5, 0}, {3, 4}}));
    // The last element takes the removed one's place and stays there: its key equals nothing below.
    EXPECT_TRUE(q.remove_first([](const Pair& p) { return p.second == 1; }));
    EXPECT_EQ(layout_of(q), (std::vector<Pair>{{1, 3}, {3, 4}, {3, 2}, {5, 0}}));
    // Removing the head: the last element sifts down to the left child, the right one being equal.
    EXPECT_TRUE(q.remove_first([](const Pair& p) { return p.second == 3; }));
    EXPECT_EQ(layout_of(q), (std::vector<Pair>{{3, 4}, {5, 0}, {3, 2}}));
    // Element 3 is already gone, so the predicate finds nothing, the call reports false and the
    // heap stays as it was.
    EXPECT_FALSE(q.remove_first([](const Pair& p) { return p.second == 3; }));
    // Removing the last element moves nothing.
    q.remove_at(2);
    EXPECT_EQ(layout_of(q), (std::vector<Pair>{{3, 4}, {5, 0}}));
}

TEST(JavaPriorityQueue, RemovedPlaceIsRefilledFromAboveWhenTheLastElementIsSmaller) {
    JavaPriorityQueue<Pair, decltype(by_double)> q(by_double);
    // The keys arrive in an order that is already a heap, so they stay where they were offered and
    // index 3 holds key 11. The last key, 3, sits under 1 in the other branch, which is how it can
    // be smaller than 10, the parent of the freed place.
    for (double key : {0.0, 10.0, 1.0, 11.0, 12.0, 2.0, 3.0}) q.offer({key, static_cast<int>(key)});
    q.remove_at(3);  // key 11; the last element (3) cannot go down, so it goes up past 10
    EXPECT_EQ(layout_of(q), (std::vector<Pair>{{0, 0}, {3, 3}, {1, 1}, {10, 10}, {12, 12}, {2, 2}}));
}

TEST(JavaPriorityQueue, PlacementHookKnowsEveryElementsIndex) {
    // 99 is outside the possible indices 0 to 39, so an element whose placement was never reported
    // would stand out.
    std::vector<std::size_t> index(40, 99);
    // Runs when the queue puts an element at an index and records that index under the element's
    // number. If one move went unreported, the later removals by index would hit the wrong
    // element.
    auto track = [&index](const Pair& p, std::size_t i) { index[static_cast<std::size_t>(p.second)] = i; };
    JavaPriorityQueue<Pair, decltype(by_double), decltype(track)> q(by_double, track);
    for (int i = 0; i < 40; ++i) q.offer({static_cast<double>((i * 13) % 7), i});
    // These removals rely on the tracked indices after earlier removals have shifted elements
    // about. They come before the polls because a polled element may keep an outdated index, which
    // this loop would then use.
    for (int i = 0; i < 40; i += 3) q.remove_at(index[static_cast<std::size_t>(i)]);
    q.poll();
    q.poll();
    // Checks the elements still in the queue, 40 - 14 - 2 = 24 of them. Entries for elements that
    // have left are outdated and are not read.
    for (std::size_t k = 0; k < q.size(); ++k) EXPECT_EQ(index[static_cast<std::size_t>(q.elements()[k].second)], k);
}

}  // namespace
