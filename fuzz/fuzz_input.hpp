// What the fuzz targets share: the check that ends a run as a finding, and the input read byte by
// byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace morvik::fuzzing {

// A failed check is a finding: abort, so that libFuzzer keeps the input.
inline void check(bool condition) {
    if (!condition) std::abort();
}

// The input read byte by byte; zeros once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint32_t next16() { return static_cast<std::uint32_t>(next()) << 8 | next(); }
    // An index below n.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : next() % n; }
    bool more() const { return pos_ < size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace morvik::fuzzing
