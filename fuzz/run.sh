#!/usr/bin/env bash
# Builds the fuzzers with libFuzzer, AddressSanitizer and UBSan and runs each for its share of the
# time:
#   json_reader_fuzz  the JSON reader and MoleculeIn reading      (corpus fuzz/corpus/json)
#   ruv_layout_fuzz   RUV JSON through the layout engine          (corpus fuzz/corpus/ruv)
#
#   fuzz/run.sh [seconds] [fuzzer...]
# The seconds (default 60) are the whole budget, shared equally by the fuzzers named (default:
# both); extra libFuzzer flags via FUZZ_FLAGS, parallel compile jobs via FUZZ_JOBS (default 3).
# The build is standalone (the needed sources compiled directly) into build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(json_reader_fuzz ruv_layout_fuzz)
CXX=${FUZZ_CXX:-clang++}
JOBS=${FUZZ_JOBS:-3}
OUT=build-fuzz
mkdir -p "$OUT"

FLAGS=(-std=c++2b -O1 -g -fno-omit-frame-pointer -ffp-contract=off
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Ijson/src -Idepiction/src -Icommon/src -Ilayout-engine/src)

# Older clang cannot compile libstdc++'s <expected> or <source_location>; use the small
# stand-ins in fuzz/compat then.
probe=$(mktemp --suffix=.cpp)
trap 'rm -f "$probe" "$probe.o"' EXIT
needs_compat() {
  printf '%s\n' "$1" > "$probe"
  ! "$CXX" -std=c++2b -c "$probe" -o "$probe.o" 2>/dev/null
}
if needs_compat '#include <expected>
#include <string>
std::expected<std::string, std::string> f() { return std::unexpected(std::string("x")); }' ||
   needs_compat '#include <source_location>
unsigned f(std::source_location w = std::source_location::current()) { return w.line(); }'; then
  FLAGS+=(-Ifuzz/compat)
fi

# Compiles the sources into $OUT/obj, in parallel; again only when a source or header of theirs,
# the compiler or the flags changed since the last build. A source this compiler cannot build is
# reported and left out: the link fails only if the fuzzer needs it.
compile_one() {
  local src=$1 obj
  obj="$OUT/obj/$(echo "${src%.cpp}" | tr '/' '_').o"
  # shellcheck disable=SC2086  # the flags are single words
  if ! "$CXX" $FLAGS_TEXT -c "$src" -o "$obj" 2> "$obj.log"; then
    rm -f "$obj"
    echo "fuzz/run.sh: $src does not build with $CXX; left out (see $obj.log)" >&2
  fi
}
compile_objects() {
  local stamp="$OUT/obj/stamp"
  export CXX OUT FLAGS_TEXT="${FLAGS[*]}"
  export -f compile_one
  if [ ! -e "$stamp" ] || [ "$(cat "$stamp")" != "$CXX $FLAGS_TEXT" ] ||
     [ -n "$(find layout-engine/src json/src common/src fuzz/compat -newer "$stamp" -print -quit)" ]; then
    rm -rf "$OUT/obj"
    mkdir -p "$OUT/obj"
    printf '%s\n' "$@" | xargs -P "$JOBS" -n 1 bash -c 'compile_one "$1"' compile_one
    echo "$CXX $FLAGS_TEXT" > "$stamp"
  fi
}

build() {
  case "$1" in
    json_reader_fuzz)
      "$CXX" "${FLAGS[@]}" fuzz/json_reader_fuzz.cpp json/src/json/*.cpp depiction/src/scene/*.cpp \
        depiction/src/rings/*.cpp depiction/src/bonds/*.cpp depiction/src/geom/svg_number.cpp \
        -o "$OUT/json_reader_fuzz" ;;
    ruv_layout_fuzz)
      # Objects go into an archive, so that only what the engine needs is linked.
      mapfile -t sources < <(find layout-engine/src json/src common/src -name '*.cpp' | sort)
      compile_objects "${sources[@]}"
      rm -f "$OUT/ruv_layout_engine.a"
      ar rcs "$OUT/ruv_layout_engine.a" "$OUT"/obj/*.o
      "$CXX" "${FLAGS[@]}" fuzz/ruv_layout_fuzz.cpp "$OUT/ruv_layout_engine.a" -o "$OUT/ruv_layout_fuzz" ;;
    *) echo "fuzz/run.sh: unknown fuzzer $1" >&2; exit 2 ;;
  esac
}

corpus_of() {
  case "$1" in
    json_reader_fuzz) echo fuzz/corpus/json ;;
    ruv_layout_fuzz) echo fuzz/corpus/ruv ;;
  esac
}

# Extra libFuzzer flags of a fuzzer: the dictionary of RUV JSON words for the layout engine.
flags_of() {
  case "$1" in
    ruv_layout_fuzz) echo -dict=fuzz/ruv_layout.dict ;;
  esac
}

for target in "${TARGETS[@]}"; do build "$target"; done

# Each fuzzer gets its share of the budget (at least one second). The checked-in corpus seeds the
# run; new inputs go to build-fuzz/corpus/<fuzzer>. Inputs are at most 4 KiB; one taking more
# than 10 s or 2 GiB counts as a failure (a hang or a runaway allocation).
share=$(( SECONDS_TO_RUN / ${#TARGETS[@]} ))
[ "$share" -ge 1 ] || share=1
for target in "${TARGETS[@]}"; do
  mkdir -p "$OUT/corpus/$target"
  echo "== $target for ${share}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$OUT/$target" -max_total_time="$share" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -artifact_prefix="$OUT/$target-" $(flags_of "$target") ${FUZZ_FLAGS:-} "$OUT/corpus/$target" "$(corpus_of "$target")"
done
