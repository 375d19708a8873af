/*
 * Produces the outline and advance of a single glyph, computing each combination of character,
 * style and role on a miss and answering later requests from a shared map. A lookup and a store
 * take the lock separately, with the computation between them unlocked. FreeType faces are per
 * thread, so the computation needs no lock of its own for them.
 */
#include "font/script_cache.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "face/parsed_face.hpp"
#include "metrics/face_metrics.hpp"

namespace morvik::font {

namespace {

// Scale of subscript and superscript glyphs, and the stroke thickening per em of stem.
constexpr double SCRIPT_SCALE = 0.66;
constexpr double SCRIPT_THICKEN = 0.16999999999999998;

struct Key {
    char32_t ch;
    FaceStyle style;
    ScriptRole role;

    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
        // The fields land in separate bits as long as style and role stay below 256: character 65
        // with style value 1 and role value 2 packs to 65 * 65536 + 256 + 2 = 4260098.
        const std::uint64_t packed = (static_cast<std::uint64_t>(key.ch) << 16) |
                                     (static_cast<std::uint64_t>(key.style) << 8) |
                                     static_cast<std::uint64_t>(key.role);
        return std::hash<std::uint64_t>{}(packed);
    }
};

// The process-wide cache. An exception thrown while the lock is held (only possible when a store
// runs out of memory) leaves the cache unusable: later calls compute and neither read nor write.
class GlyphCache {
public:
    std::optional<EmOutline> find(const Key& key) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (poisoned_) {
            return std::nullopt;
        }
        const auto it = entries_.find(key);
        if (it == entries_.end()) {
            return std::nullopt;
        }
        // Returns a copy made under the lock, so the caller's value does not depend on the entry,
        // which a later store may replace.
        return it->second;
    }

    void store(const Key& key, const EmOutline& value) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (poisoned_) {
            return;
        }
        try {
            entries_.insert_or_assign(key, value);
        } catch (...) {
            poisoned_ = true;
            throw;
        }
    }

    std::size_t size() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }

private:
    std::mutex mutex_;
    bool poisoned_ = false;
    std::unordered_map<Key, EmOutline, KeyHash> entries_;
};

GlyphCache& cache() {
    // A function-local static is initialised once even when several threads make the first call
    // together.
    static GlyphCache instance;
    return instance;
}

}  // namespace

EmOutline compute_glyph_em(char32_t ch, FaceStyle style, ScriptRole role) {
    const FT_Face face = parsed_face(style);
    const double upem = static_cast<double>(face->units_per_EM);
    const std::optional<FT_UInt> glyph = glyph_index(face, ch);
    if (!glyph) {
        return {std::nullopt, 0.5 * upem};
    }
    const double advance = static_cast<double>(glyph_advance(face, *glyph).value_or(0));
    const std::vector<Contour> contours = outline_glyph(face, *glyph);
    if (contours.empty()) {
        return {std::nullopt, advance};
    }
    geom::ops::Shape shape = geom::ops::Shape::from_contours_evenodd(contours);
    if (shape.is_empty()) {
        return {std::nullopt, advance};
    }
    if (role == ScriptRole::NORMAL) {
        return {std::move(shape), advance};
    }
    geom::ops::Shape scaled = shape.scale(SCRIPT_SCALE, SCRIPT_SCALE, 0.0, 0.0);
    // The stem is a fraction of an em, so upem turns it into font units: a stem of 0.08 at 1000
    // units per em gives about 13.6.
    const double thicken = face_metrics(style).stem_em * SCRIPT_THICKEN * upem;
    if (thicken > 0.05) {
        scaled = scaled.buffer(thicken);
    }
    // Only the scale changes the advance, not the thickening: 600 units become 396.
    return {std::move(scaled), advance * SCRIPT_SCALE};
}

EmOutline outline_glyph_em(char32_t ch, FaceStyle style, ScriptRole role) {
    const Key key{ch, style, role};
    if (std::optional<EmOutline> hit = cache().find(key)) {
        return std::move(*hit);
    }
    EmOutline value = compute_glyph_em(ch, style, role);
    // Two threads may miss the same key and both compute it; the second store then replaces the
    // entry with an equal outline, so no wait is needed.
    cache().store(key, value);
    return value;
}

namespace script_cache {

std::size_t size() { return cache().size(); }

}  // namespace script_cache

}  // namespace morvik::font
