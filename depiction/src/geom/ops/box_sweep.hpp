// Pairs of boxes on Clipper's integer grid that meet, found by a sweep along x in horizontal
// strips.
//
// A sweep along x alone keeps every box whose x range reaches the sweep's place, from the bottom
// of the drawing to its top: on a grid of touching pieces that is a whole column of pieces for
// each piece, the square root of their number, and the sweep's work grows as the 3/2 power of it.
// Cut into strips about as high as the boxes, each strip keeps only the boxes that cross it, and a
// pair is met in the one strip that holds the lower edge of the band where the two boxes overlap
// in y. Boxes that cross many strips make the strips higher (down to one strip, the plain sweep),
// so that no box is listed in more than a few strips on average; a few boxes take one strip.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace morvik::geom::ops::box_sweep {

struct Box {
    ClipperLib::cInt xmin;
    ClipperLib::cInt xmax;
    ClipperLib::cInt ymin;
    ClipperLib::cInt ymax;
};

// Strip memberships allowed per box, on average, before the strips are made higher.
inline constexpr std::uint64_t STRIPS_PER_BOX = 4;

// The strips: a y is in strip (y - base) / height. About `wanted` strips over the boxes' y range,
// none lower than the median box, fewer where the boxes would be listed in more than
// STRIPS_PER_BOX strips on average.
class Strips {
public:
    // One strip for all.
    Strips() = default;

    // The boxes are box_of(0) ... box_of(count - 1).
    template <class BoxOf>
    Strips(std::size_t count, BoxOf&& box_of, std::size_t wanted) {
        if (count == 0) return;
        ClipperLib::cInt low = box_of(0).ymin;
        ClipperLib::cInt high = box_of(0).ymax;
        std::vector<std::uint64_t> heights;
        heights.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            const Box b = box_of(k);
            low = std::min(low, b.ymin);
            high = std::max(high, b.ymax);
            heights.push_back(difference(b.ymax, b.ymin));
        }
        base_ = low;
        high_ = high;
        const std::uint64_t extent = difference(high, low);
        std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
        const std::uint64_t median = heights[heights.size() / 2];
        std::uint64_t height = std::max(extent / std::max<std::uint64_t>(wanted, 1) + 1, median + 1);
        const std::uint64_t allowed = STRIPS_PER_BOX * count;
        for (;;) {
            height_ = height;
            count_ = static_cast<std::size_t>(extent / height_) + 1;
            if (count_ == 1) break;
            std::uint64_t listed = 0;
            for (std::size_t k = 0; k < count; ++k) {
                const Box b = box_of(k);
                listed += strip(b.ymax) - strip(b.ymin) + 1;
            }
            if (listed <= allowed) break;
            height = height_ > extent / 2 ? extent + 1 : height_ * 2;
        }
    }

    std::size_t count() const { return count_; }
    // The strip of a y within the boxes' range.
    std::size_t strip(ClipperLib::cInt y) const {
        return count_ == 1 ? 0 : static_cast<std::size_t>(difference(y, base_) / height_);
    }
    // The strip of any y, those below the range in the first strip and those above it in the last.
    std::size_t strip_of_any(ClipperLib::cInt y) const {
        return y <= base_ || count_ == 1 ? 0 : (y >= high_ ? count_ - 1 : strip(y));
    }
    // True when no box reaches into the y range from lo to hi.
    bool beyond(ClipperLib::cInt lo, ClipperLib::cInt hi) const { return hi < base_ || lo > high_; }

private:
    // a - b for a >= b, exact over the whole range of cInt.
    static std::uint64_t difference(ClipperLib::cInt a, ClipperLib::cInt b) {
        return static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b);
    }

    ClipperLib::cInt base_ = 0;
    ClipperLib::cInt high_ = 0;
    std::uint64_t height_ = 1;
    std::size_t count_ = 1;
};

// Boxes fewer than this are swept along x alone, which costs them less than the strips.
inline constexpr std::size_t MIN_BOXES_FOR_STRIPS = 256;

// Calls meet(later, earlier) once for every pair of boxes that meet (their x ranges and their y
// ranges overlap, ends included), `later` coming after `earlier` in `order`, which lists every box
// by growing xmin. The boxes are box_of(0) ... box_of(count - 1). The pairs come in no particular
// order. Stops, and returns false, as soon as meet returns false.
template <class BoxOf, class Meet>
bool meeting_pairs(std::size_t count, BoxOf&& box_of, std::span<const std::uint32_t> order, Meet&& meet) {
    if (count < 2) return true;
    // Strips about as many as the square root of the boxes: over boxes spread evenly, each strip
    // holds about as many as there are strips, and only those that reach the sweep's place
    // are kept.
    const Strips strips = count < MIN_BOXES_FOR_STRIPS
                              ? Strips()
                              : Strips(count, box_of, static_cast<std::size_t>(std::sqrt(static_cast<double>(count))) + 1);
    // Each strip's boxes whose x range may still reach the sweep's place.
    std::vector<std::vector<std::uint32_t>> open(strips.count());
    for (const std::uint32_t c : order) {
        const Box box = box_of(c);
        const std::size_t first = strips.strip(box.ymin);
        const std::size_t last = strips.strip(box.ymax);
        for (std::size_t s = first; s <= last; ++s) {
            std::vector<std::uint32_t>& here = open[s];
            std::size_t kept = 0;
            for (const std::uint32_t d : here) {
                const Box other = box_of(d);
                if (other.xmax < box.xmin) continue;  // ends before this one starts: done with it
                here[kept++] = d;
                if (other.ymax < box.ymin || box.ymax < other.ymin) continue;
                // Met once: in the strip of the lower edge of their overlap.
                if (s != first && strips.strip(other.ymin) != s) continue;
                if (!meet(c, d)) return false;
            }
            here.resize(kept);
            here.push_back(c);
        }
    }
    return true;
}

// The same for boxes in a list.
template <class Meet>
bool meeting_pairs(std::span<const Box> boxes, std::span<const std::uint32_t> order, Meet&& meet) {
    return meeting_pairs(boxes.size(), [&](std::size_t k) { return boxes[k]; }, order, meet);
}

}  // namespace morvik::geom::ops::box_sweep
