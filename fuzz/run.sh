#!/usr/bin/env bash
# Builds the JSON reader fuzzer with libFuzzer, AddressSanitizer and UBSan and runs it.
#   fuzz/run.sh [seconds]      (default 60; extra libFuzzer flags via FUZZ_FLAGS)
# The build is standalone (the needed sources compiled directly) into build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
CXX=${FUZZ_CXX:-clang++}
OUT=build-fuzz
mkdir -p "$OUT" "$OUT/corpus"

FLAGS=(-std=c++2b -O1 -g -fno-omit-frame-pointer -ffp-contract=off
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Ijson/src -Idepiction/src -Icommon/src)

# Older clang cannot compile libstdc++'s <expected>; use the small stand-in then.
probe=$(mktemp --suffix=.cpp)
trap 'rm -f "$probe" "$probe.o"' EXIT
printf '#include <expected>\n#include <string>\nstd::expected<std::string, std::string> f() { return std::unexpected(std::string("x")); }\n' > "$probe"
if ! "$CXX" -std=c++2b -c "$probe" -o "$probe.o" 2>/dev/null; then
  FLAGS+=(-Ifuzz/compat)
fi

SOURCES=(fuzz/json_reader_fuzz.cpp json/src/json/*.cpp depiction/src/scene/*.cpp depiction/src/rings/*.cpp
         depiction/src/bonds/*.cpp depiction/src/geom/svg_number.cpp)
"$CXX" "${FLAGS[@]}" "${SOURCES[@]}" -o "$OUT/json_reader_fuzz"

# The checked-in corpus seeds the run; new inputs go to build-fuzz/corpus.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$OUT/json_reader_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 \
  -artifact_prefix="$OUT/" ${FUZZ_FLAGS:-} "$OUT/corpus" fuzz/corpus/json
