// Reading whole JSON documents into values.
#pragma once

#include <cstdint>
#include <string_view>

#include "json/reader.hpp"
#include "json/value.hpp"

namespace morvik::json {

// What happens when an object names a key twice.
enum class DuplicateKeys : std::uint8_t {
    REPLACE,  // the later value replaces the earlier one at the earlier key's position
    REJECT,   // the read fails with "duplicate key `k`" at the second key
};

struct ParseOptions {
    DuplicateKeys duplicate_keys = DuplicateKeys::REPLACE;
    // For parse(): containers may nest at most this deep less one. Only text this system wrote
    // itself (a laid-out graph of any depth) is read with a larger limit.
    int max_depth = MAX_DEPTH;
};

// Reads one value at the reader's position (white space before it is skipped). Nesting is
// followed with an explicit stack and refused at MAX_DEPTH.
Result<Value> read_value(Reader& reader, const ParseOptions& options = {});

// Reads a whole document: exactly one value with only white space around it.
Result<Value> parse(std::string_view text, const ParseOptions& options = {});

}  // namespace morvik::json
