// A TimSort that makes exactly the comparisons of java.util.TimSort, so that its result also matches
// for comparators that are not a consistent order. Where that implementation would throw because a
// run ran out early, this one finishes the merge with what is already in place; the list always ends
// as a permutation of its elements, and no comparator answer can lead outside the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace morvik::core::javacompat {

// Lists shorter than this are sorted as a single run by binary insertion, without a merge. Halving
// a longer length until it drops below this value gives a minimum run length between 16 and 32.
inline constexpr std::ptrdiff_t TIM_SORT_MIN_MERGE = 32;
// A gallop that takes at least this many elements in one go keeps a merge galloping. The adaptive
// threshold of a sort also starts here.
inline constexpr int TIM_SORT_MIN_GALLOP = 7;

// The minimum run length for a list of n >= 32 elements (32 -> 16, 33 -> 17, 64 -> 16, 100 -> 25).
constexpr std::ptrdiff_t tim_sort_min_run_length(std::ptrdiff_t n) noexcept {
    std::ptrdiff_t r = 0;
    while (n >= TIM_SORT_MIN_MERGE) {
        // r becomes 1 as soon as a shifted-out bit is set. Rounding up this way keeps n divided by
        // the run length at or just below a power of two, so the merges stay balanced: 65 goes to
        // 32 and 16 with r = 1 and gives 17, which makes four runs.
        r |= (n & 1);
        n >>= 1;
    }
    return n + r;
}

// Capacity of the pending-run stack for a list of n elements.
constexpr std::size_t tim_sort_stack_capacity(std::size_t n) noexcept {
    // The capacity is merely reserved. The stack vectors can grow past it, so a low figure costs a
    // reallocation, not correctness.
    return n < 120 ? 5 : n < 1542 ? 10 : n < 119151 ? 24 : 49;
}

// compare(a, b) answers negative (a before b), zero or positive; only the sign is used.
template <class T, class Compare>
std::ptrdiff_t count_run_and_make_ascending_from(std::span<T> a, std::ptrdiff_t lo, Compare& compare) {
    // Requires lo < a.size(). The result is a run length, not an end index.
    const std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(a.size());
    std::ptrdiff_t run_hi = lo + 1;
    if (run_hi == hi) return 1;
    // Just a strictly descending run is reversed, since reversing equal elements would break
    // stability. 5, 3, 1, 4 becomes 1, 3, 5, 4 and returns 3; in 3, 2, 2 the run ends after two
    // elements.
    if (compare(a[run_hi++], a[lo]) < 0) {
        while (run_hi < hi && compare(a[run_hi], a[run_hi - 1]) < 0) ++run_hi;
        std::reverse(a.begin() + lo, a.begin() + run_hi);
    } else {
        while (run_hi < hi && compare(a[run_hi], a[run_hi - 1]) >= 0) ++run_hi;
    }
    return run_hi - lo;
}

// Binary insertion of a[start..hi) into the sorted a[lo..start).
template <class T, class Compare>
void binary_sort_range(std::span<T> a, std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t start,
                       Compare& compare) {
    // A single element is already sorted, so insertion can begin with the second.
    if (start == lo) ++start;
    for (; start < hi; ++start) {
        // Taking the pivot out leaves a gap at start. The search reads indices below start, so it
        // does not compare against the emptied slot.
        T pivot = std::move(a[start]);
        std::ptrdiff_t left = lo;
        std::ptrdiff_t right = start;
        while (left < right) {
            std::ptrdiff_t mid = (left + right) / 2;
            // The pivot belongs before a[right..start) and not before anything in a[lo..left). An
            // equal element sends the search to the right, which keeps equal elements in their
            // original order.
            if (compare(pivot, a[mid]) < 0) {
                right = mid;
            } else {
                left = mid + 1;
            }
        }
        std::move_backward(a.begin() + left, a.begin() + start, a.begin() + start + 1);
        a[left] = std::move(pivot);
    }
}

// Leftmost insertion point of key in list[base..base+length), searched from base+hint.
template <class T, class Compare>
std::ptrdiff_t gallop_left(const T& key, const T* list, std::ptrdiff_t base, std::ptrdiff_t length,
                           std::ptrdiff_t hint, Compare& compare) {
    // Requires 0 <= hint < length. The result is an offset from base, between 0 and length. Key 5
    // in 1, 3, 5, 5, 8 with hint 0 probes offsets 1 and 3, narrows to the span between them and
    // returns 2.
    std::ptrdiff_t last_ofs = 0;
    std::ptrdiff_t ofs = 1;
    if (compare(key, list[base + hint]) > 0) {
        const std::ptrdiff_t max_ofs = length - hint;
        while (ofs < max_ofs && compare(key, list[base + hint + ofs]) > 0) {
            last_ofs = ofs;
            // The probe distance runs 1, 3, 7, 15, so a key near the hint is found in few
            // comparisons and a distant one in logarithmic time.
            ofs = 2 * ofs + 1;
        }
        if (ofs > max_ofs) ofs = max_ofs;
        last_ofs += hint;
        ofs += hint;
    } else {
        // The largest step to the left reaches offset -1, just before the list, which stands for a
        // key that precedes everything.
        const std::ptrdiff_t max_ofs = hint + 1;
        while (ofs < max_ofs && compare(key, list[base + hint - ofs]) <= 0) {
            last_ofs = ofs;
            ofs = 2 * ofs + 1;
        }
        if (ofs > max_ofs) ofs = max_ofs;
        // The distances were counted leftwards from the hint, so the bounds swap roles when they
        // become offsets. With hint 4, last_ofs 0 and ofs 1 they turn into 3 and 4.
        std::ptrdiff_t tmp = last_ofs;
        last_ofs = hint - ofs;
        ofs = hint - tmp;
    }
    // The key lies after last_ofs and at or before ofs. Stepping past last_ofs also turns a
    // possible -1 into a valid index for the binary search.
    ++last_ofs;
    while (last_ofs < ofs) {
        std::ptrdiff_t m = last_ofs + (ofs - last_ofs) / 2;
        if (compare(key, list[base + m]) > 0) {
            last_ofs = m + 1;
        } else {
            ofs = m;
        }
    }
    return ofs;
}

// Rightmost insertion point of key in list[base..base+length), searched from base+hint.
template <class T, class Compare>
std::ptrdiff_t gallop_right(const T& key, const T* list, std::ptrdiff_t base, std::ptrdiff_t length,
                            std::ptrdiff_t hint, Compare& compare) {
    // Has the same preconditions and result range as gallop_left, but goes past equal elements:
    // key 5 in 1, 3, 5, 5, 8 with hint 0 returns 4 instead of 2.
    std::ptrdiff_t ofs = 1;
    std::ptrdiff_t last_ofs = 0;
    if (compare(key, list[base + hint]) < 0) {
        const std::ptrdiff_t max_ofs = hint + 1;
        while (ofs < max_ofs && compare(key, list[base + hint - ofs]) < 0) {
            last_ofs = ofs;
            ofs = 2 * ofs + 1;
        }
        if (ofs > max_ofs) ofs = max_ofs;
        std::ptrdiff_t tmp = last_ofs;
        last_ofs = hint - ofs;
        ofs = hint - tmp;
    } else {
        const std::ptrdiff_t max_ofs = length - hint;
        while (ofs < max_ofs && compare(key, list[base + hint + ofs]) >= 0) {
            last_ofs = ofs;
            ofs = 2 * ofs + 1;
        }
        if (ofs > max_ofs) ofs = max_ofs;
        last_ofs += hint;
        ofs += hint;
    }
    ++last_ofs;
    while (last_ofs < ofs) {
        std::ptrdiff_t m = last_ofs + (ofs - last_ofs) / 2;
        if (compare(key, list[base + m]) < 0) {
            ofs = m;
        } else {
            last_ofs = m + 1;
        }
    }
    return ofs;
}

// The pending runs of one sort and its adaptive gallop threshold.
template <class T, class Compare>
class TimSortState {
public:
    // The state refers to the list and the comparator without owning them, so both must outlive
    // it.
    TimSortState(std::span<T> a, Compare& compare) : a_(a), compare_(compare) {
        std::size_t cap = tim_sort_stack_capacity(a.size());
        run_base_.reserve(cap);
        run_len_.reserve(cap);
    }

    // Runs must be pushed from left to right without gaps, because merge_at treats neighbours on
    // the stack as neighbours in the list.
    void push_run(std::ptrdiff_t base, std::ptrdiff_t len) {
        run_base_.push_back(base);
        run_len_.push_back(len);
    }

    std::size_t stack_size() const noexcept { return run_len_.size(); }

    void merge_collapse() {
        while (run_len_.size() > 1) {
            std::ptrdiff_t n = static_cast<std::ptrdiff_t>(run_len_.size()) - 2;
            const auto& len = run_len_;
            // Each length must exceed the sum of the two above it, which keeps the stack short.
            // The second test looks one run deeper, because a merge near the top can break the
            // rule there. Lengths 30, 20, 10 fail with 30 <= 20 + 10, become 30, 30 and then 60.
            if ((n > 0 && len[n - 1] <= len[n] + len[n + 1]) || (n > 1 && len[n - 2] <= len[n] + len[n - 1])) {
                // The middle run joins its smaller neighbour, which keeps the merged lengths
                // similar.
                if (len[n - 1] < len[n + 1]) --n;
            } else if (len[n] > len[n + 1]) {
                break;
            }
            merge_at(n);
        }
    }

    void merge_force_collapse() {
        while (run_len_.size() > 1) {
            std::ptrdiff_t n = static_cast<std::ptrdiff_t>(run_len_.size()) - 2;
            // Length rules no longer matter here. Lengths 10, 20, 30 merge the first pair because
            // 10 < 30, giving 30, 30 and then 60.
            if (n > 0 && run_len_[n - 1] < run_len_[n + 1]) --n;
            merge_at(n);
        }
    }

    // Requires i to be the second or third run from the top. Runs i and i + 1 are merged into run
    // i.
    void merge_at(std::ptrdiff_t i) {
        std::ptrdiff_t base1 = run_base_[i];
        std::ptrdiff_t len1 = run_len_[i];
        std::ptrdiff_t base2 = run_base_[i + 1];
        std::ptrdiff_t len2 = run_len_[i + 1];
        run_len_[i] = len1 + len2;
        // When the third run from the top is merged, the top run moves down into the freed place
        // before the pop.
        if (i == static_cast<std::ptrdiff_t>(run_len_.size()) - 3) {
            run_base_[i + 1] = run_base_[i + 2];
            run_len_[i + 1] = run_len_[i + 2];
        }
        run_base_.pop_back();
        run_len_.pop_back();

        T* a = a_.data();
        // Elements of run 1 that do not come after the first of run 2 are already in place. For 1,
        // 3, 5, 7 and 2, 4, 6, 8 this drops the 1, and the search below drops the 8.
        std::ptrdiff_t k = gallop_right(a[base2], a, base1, len1, 0, compare_);
        base1 += k;
        len1 -= k;
        if (len1 == 0) return;
        // After both trims a consistent comparator puts the first of run 2 before all of run 1,
        // and the last of run 1 after all of run 2. Both merges rely on this to place elements
        // without comparing them.
        len2 = gallop_left(a[base1 + len1 - 1], a, base2, len2, len2 - 1, compare_);
        if (len2 == 0) return;
        // The shorter run goes to the buffer, so the buffer holds at most half the list.
        if (len1 <= len2) {
            merge_low(base1, len1, base2, len2);
        } else {
            merge_high(base1, len1, base2, len2);
        }
    }

    int min_gallop() const noexcept { return min_gallop_; }

private:
    void merge_low(std::ptrdiff_t base1, std::ptrdiff_t len1, std::ptrdiff_t base2, std::ptrdiff_t len2) {
        T* a = a_.data();
        // Run 1 moves to the buffer and the merge fills the list from the left. The gap between
        // dest and cursor2 equals the len1 elements still buffered, so writing cannot overtake
        // unread elements of run 2.
        tmp_.assign(std::make_move_iterator(a + base1), std::make_move_iterator(a + base1 + len1));
        T* t = tmp_.data();
        std::ptrdiff_t cursor1 = 0;
        std::ptrdiff_t cursor2 = base2;
        std::ptrdiff_t dest = base1;
        a[dest++] = std::move(a[cursor2++]);
        if (--len2 == 0) {
            std::move(t + cursor1, t + cursor1 + len1, a + dest);
            return;
        }
        // The one remaining element of run 1 comes after all of run 2, so the rest of run 2 slides
        // down and that element closes the range.
        if (len1 == 1) {
            std::move(a + cursor2, a + cursor2 + len2, a + dest);
            a[dest + len2] = std::move(t[cursor1]);
            return;
        }
        int min_gallop = min_gallop_;
        for (;;) {
            // Whenever the loop condition is tested one counter is zero, so count1 | count2 is the
            // current winning streak.
            std::ptrdiff_t count1 = 0;
            std::ptrdiff_t count2 = 0;
            bool done = false;
            do {
                if (compare_(a[cursor2], t[cursor1]) < 0) {
                    a[dest++] = std::move(a[cursor2++]);
                    ++count2;
                    count1 = 0;
                    if (--len2 == 0) { done = true; break; }
                } else {
                    a[dest++] = std::move(t[cursor1++]);
                    ++count1;
                    count2 = 0;
                    // Stopping at one element instead of zero saves comparisons, as the last of
                    // run 1 is known to go to the end.
                    if (--len1 == 1) { done = true; break; }
                }
            } while ((count1 | count2) < min_gallop);
            if (done) break;
            do {
                // Counts the buffered elements that go before a[cursor2], equal ones included,
                // because run 1 wins ties.
                count1 = gallop_right(a[cursor2], t, cursor1, len1, 0, compare_);
                if (count1 != 0) {
                    std::move(t + cursor1, t + cursor1 + count1, a + dest);
                    dest += count1;
                    cursor1 += count1;
                    len1 -= count1;
                    // A consistent comparator leaves at least one element here. The test also
                    // accepts zero, so that contradictory answers end the merge before t is read
                    // past its end.
                    if (len1 <= 1) { done = true; break; }
                }
                a[dest++] = std::move(a[cursor2++]);
                if (--len2 == 0) { done = true; break; }
                count2 = gallop_left(t[cursor1], a, cursor2, len2, 0, compare_);
                if (count2 != 0) {
                    // Source and target can overlap. A forward move is correct because dest lies
                    // to the left of cursor2.
                    std::move(a + cursor2, a + cursor2 + count2, a + dest);
                    dest += count2;
                    cursor2 += count2;
                    len2 -= count2;
                    if (len2 == 0) { done = true; break; }
                }
                a[dest++] = std::move(t[cursor1++]);
                if (--len1 == 1) { done = true; break; }
                // Each full round of galloping makes it easier to return to this mode, while
                // leaving it costs 2 below. From 7, three rounds give 4 and the exit gives 6.
                --min_gallop;
            } while (count1 >= TIM_SORT_MIN_GALLOP || count2 >= TIM_SORT_MIN_GALLOP);
            if (done) break;
            if (min_gallop < 0) min_gallop = 0;
            min_gallop += 2;
        }
        // The threshold carries over to the next merge of the same sort, with a minimum of 1.
        min_gallop_ = min_gallop < 1 ? 1 : min_gallop;
        if (len1 == 1) {
            std::move(a + cursor2, a + cursor2 + len2, a + dest);
            a[dest + len2] = std::move(t[cursor1]);
        } else {
            // len1 == 0 only for an inconsistent comparator: the rest of run 2 is already in place.
            std::move(t + cursor1, t + cursor1 + len1, a + dest);
        }
    }

    void merge_high(std::ptrdiff_t base1, std::ptrdiff_t len1, std::ptrdiff_t base2, std::ptrdiff_t len2) {
        T* a = a_.data();
        // Mirror image of merge_low: run 2 is buffered and the list fills from the right. The
        // distance from cursor1 to dest equals the len2 elements still buffered.
        tmp_.assign(std::make_move_iterator(a + base2), std::make_move_iterator(a + base2 + len2));
        T* t = tmp_.data();
        std::ptrdiff_t cursor1 = base1 + len1 - 1;
        std::ptrdiff_t cursor2 = len2 - 1;
        std::ptrdiff_t dest = base2 + len2 - 1;
        a[dest--] = std::move(a[cursor1--]);
        if (--len1 == 0) {
            std::move(t, t + len2, a + dest - (len2 - 1));
            return;
        }
        if (len2 == 1) {
            dest -= len1;
            cursor1 -= len1;
            // Run 1 shifts right by one place over itself, so it must be moved from its end. With
            // 4, 5, 6 and 2, the 6 is placed first, then 4, 5 shift and the 2 lands in front.
            std::move_backward(a + cursor1 + 1, a + cursor1 + 1 + len1, a + dest + 1 + len1);
            a[dest] = std::move(t[cursor2]);
            return;
        }
        int min_gallop = min_gallop_;
        for (;;) {
            std::ptrdiff_t count1 = 0;
            std::ptrdiff_t count2 = 0;
            bool done = false;
            do {
                // On a tie the element of run 2 is placed first, which from the right means behind
                // its equal from run 1.
                if (compare_(t[cursor2], a[cursor1]) < 0) {
                    a[dest--] = std::move(a[cursor1--]);
                    ++count1;
                    count2 = 0;
                    if (--len1 == 0) { done = true; break; }
                } else {
                    a[dest--] = std::move(t[cursor2--]);
                    ++count2;
                    count1 = 0;
                    if (--len2 == 1) { done = true; break; }
                }
            } while ((count1 | count2) < min_gallop);
            if (done) break;
            do {
                // The insertion point counts the elements that stay before the key, so the
                // difference is the number of run 1 elements to move right. The search starts at
                // the right end, where the merge is working.
                count1 = len1 - gallop_right(t[cursor2], a, base1, len1, len1 - 1, compare_);
                if (count1 != 0) {
                    dest -= count1;
                    cursor1 -= count1;
                    len1 -= count1;
                    std::move_backward(a + cursor1 + 1, a + cursor1 + 1 + count1, a + dest + 1 + count1);
                    if (len1 == 0) { done = true; break; }
                }
                a[dest--] = std::move(t[cursor2--]);
                if (--len2 == 1) { done = true; break; }
                // The buffer is searched from base 0, since its unread elements are t[0..len2).
                count2 = len2 - gallop_left(a[cursor1], t, 0, len2, len2 - 1, compare_);
                if (count2 != 0) {
                    dest -= count2;
                    cursor2 -= count2;
                    len2 -= count2;
                    std::move(t + cursor2 + 1, t + cursor2 + 1 + count2, a + dest + 1);
                    if (len2 <= 1) { done = true; break; }
                }
                a[dest--] = std::move(a[cursor1--]);
                if (--len1 == 0) { done = true; break; }
                --min_gallop;
            } while (count1 >= TIM_SORT_MIN_GALLOP || count2 >= TIM_SORT_MIN_GALLOP);
            if (done) break;
            if (min_gallop < 0) min_gallop = 0;
            min_gallop += 2;
        }
        min_gallop_ = min_gallop < 1 ? 1 : min_gallop;
        if (len2 == 1) {
            dest -= len1;
            cursor1 -= len1;
            std::move_backward(a + cursor1 + 1, a + cursor1 + 1 + len1, a + dest + 1 + len1);
            a[dest] = std::move(t[cursor2]);
        } else {
            // len2 == 0 only for an inconsistent comparator: the rest of run 1 is already in place.
            std::move(t, t + len2, a + dest - (len2 - 1));
        }
    }

    std::span<T> a_;
    Compare& compare_;
    // Kept between merges so that its allocation is reused.
    std::vector<T> tmp_;
    // Parallel to run_len_: entry i of both describes the same run, with the newest run last.
    std::vector<std::ptrdiff_t> run_base_;
    std::vector<std::ptrdiff_t> run_len_;
    int min_gallop_ = TIM_SORT_MIN_GALLOP;
};

// Sorts in place, stably for a consistent comparator. compare(a, b) answers negative (a first),
// zero or positive; only the sign is used, and any answers are safe.
template <class T, class Compare>
void tim_sort(std::span<T> a, Compare&& compare) {
    auto& c = compare;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a.size());
    if (n < 2) return;
    // One natural run is extended over the whole list by binary insertion, so no run stack or
    // buffer is needed.
    if (n < TIM_SORT_MIN_MERGE) {
        std::ptrdiff_t init_run = count_run_and_make_ascending_from(a, 0, c);
        binary_sort_range(a, 0, n, init_run, c);
        return;
    }
    TimSortState<T, std::remove_reference_t<Compare>> state(a, c);
    const std::ptrdiff_t min_run = tim_sort_min_run_length(n);
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t remaining = n;
    do {
        std::ptrdiff_t run_len = count_run_and_make_ascending_from(a, lo, c);
        // A short natural run is extended to min_run, or to the end of the list if less remains.
        // The sorted start is passed along, so just the added elements are inserted.
        if (run_len < min_run) {
            std::ptrdiff_t force = remaining <= min_run ? remaining : min_run;
            binary_sort_range(a, lo, lo + force, lo + run_len, c);
            run_len = force;
        }
        state.push_run(lo, run_len);
        state.merge_collapse();
        lo += run_len;
        remaining -= run_len;
    } while (remaining != 0);
    // The pushed runs cover the list without gaps, so merging them down to one leaves the whole
    // list sorted.
    state.merge_force_collapse();
}

template <class T, class Compare>
void tim_sort(std::vector<T>& v, Compare&& compare) {
    tim_sort(std::span<T>(v), compare);
}

}  // namespace morvik::core::javacompat
