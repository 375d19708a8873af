# make test   : install what is missing, build, run the C++ and Python tests
# make demo   : install, build the module, write example pictures into out/
# make test-asan : the same tests built with AddressSanitizer and UBSan (clang, the build make fuzz
#                  uses too); make test-asan-gcc: the same with gcc in a build of its own
# make bench  : benchmarks
PYTHON ?= python3
BUILD ?= build
SAN_BUILD ?= build-sanitize
ASAN_GCC_BUILD ?= build-asan
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/morvik-ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_MAXSIZE ?= 5G
# Debug builds (-g) would otherwise hash the working folder, so a fresh clone elsewhere (as CI makes)
# could not reuse what an earlier build compiled; the price is debug info naming that earlier folder.
export CCACHE_NOHASHDIR ?= 1
# Compiles that read a precompiled header are cached only with these (the cache cannot see macros
# or time stamps inside the header).
export CCACHE_SLOPPINESS ?= pch_defines,time_macros

.PHONY: deps build module test test-cpp test-py test-asan test-asan-gcc demo bench wheel package-check fuzz clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython_EXECUTABLE=$$(command -v $(PYTHON))

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only the Python module (with the libraries it links), in the same folder: what the demo and the
# option fuzzer need.
module: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target morvik_native

test-cpp: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# pytest-xdist spreads the Python tests over JOBS processes.
test-py: build
	PYTHONPATH=$(BUILD)/python $(PYTHON) -m pytest -q -n $(JOBS) tests

test: test-cpp test-py

# One instrumented build serves the sanitizer tests and the fuzzers (scripts/instrumented-build):
# the GoogleTest binaries run as they are, python imports the module with the runtime preloaded.
SAN_ENV := ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

$(SAN_BUILD)/build.ninja:
	scripts/instrumented-build configure $(SAN_BUILD)

test-asan: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	$(SAN_ENV) scripts/run-gtest $(JOBS) $(SAN_BUILD)/*_tests
	LD_PRELOAD="$$(scripts/instrumented-build preload $(SAN_BUILD))" $(SAN_ENV) \
	  PYTHONPATH=$(SAN_BUILD)/python MORVIK_SANITIZED=1 $(PYTHON) -m pytest -q -p no:cacheprovider -n $(JOBS) tests

$(ASAN_GCC_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_GCC_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVIK_SANITIZE=ON -DPython_EXECUTABLE=$$(command -v $(PYTHON))

test-asan-gcc: deps $(ASAN_GCC_BUILD)/build.ninja
	cmake --build $(ASAN_GCC_BUILD) -j $(JOBS)
	$(SAN_ENV) scripts/run-gtest $(JOBS) $(ASAN_GCC_BUILD)/*_tests
	LD_PRELOAD="$$(g++ -print-file-name=libasan.so) $$(g++ -print-file-name=libubsan.so)" $(SAN_ENV) \
	  PYTHONPATH=$(ASAN_GCC_BUILD)/python MORVIK_SANITIZED=1 $(PYTHON) -m pytest -q -p no:cacheprovider -n $(JOBS) tests

demo: module
	PYTHONPATH=$(BUILD)/python $(PYTHON) examples/demo.py

# layered_steps_bench is left out: it times the steps of one graph file named on its command line.
CPP_BENCHES := network_simplex_bench node_spacing_bench property_map_bench tree_phases_bench \
	layered_import_bench layered_phases_bench layered_components_bench crossing_count_bench delaunay_bench \
	layered_processors_bench layer_sweep_bench node_placement_bench model_order_bench node_promotion_bench

bench: build
	@scripts/install-bench-deps
	@for f in bench/*.py; do case "$$f" in bench/corpus.py|bench/ruv_random.py) continue ;; esac; \
	  echo "== $$f"; PYTHONPATH=$(BUILD)/python $(PYTHON) $$f || exit 1; done
	cmake --build $(BUILD) -j $(JOBS) --target $(CPP_BENCHES)
	@for b in $(CPP_BENCHES); do echo "== $$b"; $(BUILD)/bench/$$b || exit 1; done

# The manylinux wheel in dist/, for every x86-64 Linux with glibc 2.31 or later: its module is
# compiled against a Debian 11 sysroot (made once by scripts/sysroot, kept in ~/.cache), with other
# flags than the Release build, in build-manylinux/; its shared libraries are copied in by auditwheel.
wheel: deps
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) scripts/build-wheel dist

# Builds that wheel, checks its tag and the symbol versions of every library in it, and installs it
# into a fresh environment of every CPython >= 3.11 here.
package-check: deps
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) scripts/package-check

# Feeds arbitrary text to the JSON reader and the molecule reader under libFuzzer, ASan and UBSan;
# then lays random graphs with random option sets out with every layout algorithm (tests/option_fuzz.py)
# for as long, writing the failing cases into $(BUILD)/option-fuzz.
FUZZ_SECONDS ?= 60
fuzz: deps module
	FUZZ_OUT=$(SAN_BUILD) fuzz/run.sh $(FUZZ_SECONDS)
	PYTHONPATH=$(BUILD)/python $(PYTHON) tests/option_fuzz.py --seconds $(FUZZ_SECONDS) --out $(BUILD)/option-fuzz

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(ASAN_GCC_BUILD) build-fuzz build-wheel build-manylinux out dist
