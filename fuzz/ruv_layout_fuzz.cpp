// Feeds arbitrary text to the layout engine (Ruv::layout_json, on an engine made by create_ruv) and
// checks what must hold for every input:
// - the call returns a laid-out graph or a message, never crashes, hangs or leaks;
// - a laid-out graph writes as JSON text that reads back as a JSON object with an "id".
// Aborts of broken invariants (morvik::Abort) are failures too: no input may reach them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.hpp"
#include "create_ruv.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"

namespace {

using morvik::fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // One engine for every input: it is read-only after create_ruv, and making it anew each time
    // (as the module function does) would only slow the search down.
    static const morvik::core::Ruv engine = morvik::create_ruv();
    auto laid_out = engine.layout_json(text);
    if (!laid_out) {
        check(!laid_out.error().empty());
        return 0;
    }
    const std::string written = morvik::json::to_string(*laid_out);
    auto reread = morvik::json::parse(written);
    check(reread.has_value());
    check(reread->as_object() != nullptr && reread->find("id") != nullptr);
    return 0;
}
