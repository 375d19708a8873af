#!/usr/bin/env bash
# Builds the fuzzers (CMake, MORVIK_FUZZ: libFuzzer, AddressSanitizer and UBSan) and runs each for
# its share of the time:
#   json_reader_fuzz  the JSON reader, MoleculeIn reading and painting (corpus fuzz/corpus/json)
#   ruv_layout_fuzz   RUV JSON through the layout engine          (corpus fuzz/corpus/ruv)
#   layered_layout_fuzz  bytes made into graphs and options for the layered layout
#                        (corpus fuzz/corpus/layered)
#   polygon_union_fuzz   bytes made into polygon sets, united, subtracted and xored by the
#                        boundary tracer and by Clipper, the regions compared
#                        (corpus fuzz/corpus/polygon_union)
#
#   fuzz/run.sh [seconds] [fuzzer...]
# The seconds (default 60) are the whole budget, shared equally by the fuzzers named (default:
# all four); extra libFuzzer flags via FUZZ_FLAGS, parallel compile jobs via FUZZ_JOBS (default 3).
# The build is the instrumented one `make test-asan` shares (scripts/instrumented-build): it goes
# into build-sanitize/, or the folder FUZZ_OUT names, with the clang that FUZZ_CXX names (default
# clang++-16, else clang++); the Liberation Sans faces come from MORVIK_FONT_DIR as in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(json_reader_fuzz ruv_layout_fuzz layered_layout_fuzz polygon_union_fuzz)
JOBS=${FUZZ_JOBS:-3}
OUT=${FUZZ_OUT:-build-sanitize}

for target in "${TARGETS[@]}"; do
  case "$target" in
    json_reader_fuzz|ruv_layout_fuzz|layered_layout_fuzz|polygon_union_fuzz) ;;
    *) echo "fuzz/run.sh: unknown fuzzer $target" >&2; exit 2 ;;
  esac
done

scripts/instrumented-build configure "$OUT"
cmake --build "$OUT" -j "$JOBS" --target "${TARGETS[@]}"

corpus_of() {
  case "$1" in
    json_reader_fuzz) echo fuzz/corpus/json ;;
    ruv_layout_fuzz) echo fuzz/corpus/ruv ;;
    layered_layout_fuzz) echo fuzz/corpus/layered ;;
    polygon_union_fuzz) echo fuzz/corpus/polygon_union ;;
  esac
}

# Extra libFuzzer flags of a fuzzer: the dictionary of RUV JSON words for the layout engine.
flags_of() {
  case "$1" in
    ruv_layout_fuzz) echo -dict=fuzz/ruv_layout.dict ;;
  esac
}

# Each fuzzer gets its share of the budget (at least one second). The checked-in corpus seeds the
# run; new inputs go to $OUT/corpus/<fuzzer>. Inputs are at most 4 KiB; one taking more
# than 10 s or 2 GiB counts as a failure (a hang or a runaway allocation).
share=$(( SECONDS_TO_RUN / ${#TARGETS[@]} ))
[ "$share" -ge 1 ] || share=1
for target in "${TARGETS[@]}"; do
  mkdir -p "$OUT/corpus/$target"
  echo "== $target for ${share}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$OUT/fuzz/$target" -max_total_time="$share" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -artifact_prefix="$OUT/$target-" $(flags_of "$target") ${FUZZ_FLAGS:-} "$OUT/corpus/$target" "$(corpus_of "$target")"
done
