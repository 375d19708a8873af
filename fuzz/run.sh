#!/usr/bin/env bash
# Builds the fuzzers with libFuzzer, AddressSanitizer and UBSan and runs each for its share of the
# time:
#   json_reader_fuzz  the JSON reader, MoleculeIn reading and painting (corpus fuzz/corpus/json)
#   ruv_layout_fuzz   RUV JSON through the layout engine          (corpus fuzz/corpus/ruv)
#
#   fuzz/run.sh [seconds] [fuzzer...]
# The seconds (default 60) are the whole budget, shared equally by the fuzzers named (default:
# both); extra libFuzzer flags via FUZZ_FLAGS, parallel compile jobs via FUZZ_JOBS (default 3).
# The build is standalone (the needed sources compiled directly) into build-fuzz/, or the folder
# FUZZ_OUT names. Painting needs FreeType and Clipper, and the Liberation Sans faces that the
# depiction embeds, taken from MORVIK_FONT_DIR as in the CMake build (default
# /usr/share/fonts/truetype/liberation2).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(json_reader_fuzz ruv_layout_fuzz)
CXX=${FUZZ_CXX:-clang++}
JOBS=${FUZZ_JOBS:-3}
FONT_DIR=${MORVIK_FONT_DIR:-/usr/share/fonts/truetype/liberation2}
OUT=${FUZZ_OUT:-build-fuzz}
mkdir -p "$OUT"

FLAGS=(-std=c++2b -O1 -g -fno-omit-frame-pointer -ffp-contract=off
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Ijson/src -Idepiction/src -Icommon/src -Ilayout-engine/src
       -I/usr/include/freetype2 -I/usr/include/polyclipping)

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

# Clang 14 takes the first branch of `if consteval` at run time too; libstdc++ then answers
# std::is_constant_evaluated() with true everywhere and runs its compile-time code paths (string
# appends copy the whole string each time). Hiding the feature makes the library fall back to
# __builtin_is_constant_evaluated(), which that clang gets right.
printf '%s\n' '#include <type_traits>' \
  'constexpr int f() { if (std::is_constant_evaluated()) return 1; return 0; }' \
  'int main() { int (*g)() = f; return g(); }' > "$probe"
if "$CXX" -std=c++2b "$probe" -o "$probe.o" 2>/dev/null && ! "$probe.o"; then
  FLAGS+=(-U__cpp_if_consteval)
fi

# Compiles one set of sources into $OUT/obj-<set>, in parallel; again only when a file in the
# sources' folders or fuzz/compat, the compiler or the flags changed since the last build. A
# source this compiler cannot build is reported and left out: the link fails only if the fuzzer
# needs it. The objects go into the archive $OUT/<set>.a, so that a fuzzer links only what it
# needs.
compile_one() {
  local dir=$1 src=$2 obj extra=()
  obj="$dir/$(echo "$src" | tr '/.' '__').o"  # embedded_fonts.cpp and .S give two objects
  # The embedded fonts: .incbin finds the faces through the assembler's include path.
  [[ "$src" != *.S ]] || extra=("-Wa,-I,$FONT_DIR")
  # shellcheck disable=SC2086  # the flags are single words
  if ! "$CXX" $FLAGS_TEXT "${extra[@]}" -c "$src" -o "$obj" 2> "$obj.log"; then
    rm -f "$obj"
    echo "fuzz/run.sh: $src does not build with $CXX; left out (see $obj.log)" >&2
  fi
}
archive() {
  local set=$1 dir="$OUT/obj-$1" stamp folders
  shift
  stamp="$dir/stamp"
  mapfile -t folders < <(printf '%s\n' "$@" | cut -d/ -f1,2 | sort -u)
  export CXX FONT_DIR FLAGS_TEXT="${FLAGS[*]}"
  export -f compile_one
  if [ ! -e "$stamp" ] || [ "$(cat "$stamp")" != "$CXX $FLAGS_TEXT $FONT_DIR" ] ||
     [ -n "$(find "${folders[@]}" fuzz/compat -newer "$stamp" -print -quit)" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    printf '%s\n' "$@" | xargs -P "$JOBS" -n 1 bash -c 'compile_one "$0" "$1"' "$dir"
    echo "$CXX $FLAGS_TEXT $FONT_DIR" > "$stamp"
  fi
  rm -f "$OUT/$set.a"
  ar rcs "$OUT/$set.a" "$dir"/*.o
}

build() {
  local sources
  case "$1" in
    json_reader_fuzz)
      mapfile -t sources < <(find depiction/src json/src common/src -name '*.cpp' -o -name '*.S' | sort)
      archive depiction "${sources[@]}"
      "$CXX" "${FLAGS[@]}" fuzz/json_reader_fuzz.cpp "$OUT/depiction.a" -lfreetype -lpolyclipping \
        -o "$OUT/json_reader_fuzz" ;;
    ruv_layout_fuzz)
      mapfile -t sources < <(find layout-engine/src json/src common/src -name '*.cpp' | sort)
      archive ruv_layout_engine "${sources[@]}"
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
# run; new inputs go to $OUT/corpus/<fuzzer>. Inputs are at most 4 KiB; one taking more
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
