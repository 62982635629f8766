# Every target installs and configures what it needs first; a bare `make` builds.
# CMAKE_FLAGS (for example CMAKE_FLAGS=-DFREEFALL_PCH=OFF) reconfigures an existing build folder.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
RELEASE_DIR ?= build-release
BENCH_DIR ?= build-bench
CMAKE_FLAGS ?=
ARGS ?=
FUZZ_DIR ?= build-fuzz
SECONDS ?= 60
FUZZ_JOBS ?= 4

.DEFAULT_GOAL := build
.PHONY: help deps build test test-asan release bench play clean format format-check crash-test test-secret-service fuzz fuzz-build fuzz-seeds

help:
	@echo "make              build the game and the tests (same as make build) in $(BUILD_DIR)/"
	@echo "make test         build, then run every test"
	@echo "make test-asan    the tests under AddressSanitizer and UBSan, in $(ASAN_DIR)/"
	@echo "make release      an optimised build with warnings as errors, in $(RELEASE_DIR)/"
	@echo "make bench        build and run the benchmarks, in $(BENCH_DIR)/"
	@echo "make crash-test   kill a process writing settings and a save 1,000 times (KILLS=N)"
	@echo "make test-secret-service  the settings key in a throw-away keyring (installs gnome-keyring)"
	@echo "make fuzz         fuzz every file loader with clang for SECONDS=$(SECONDS) each, in $(FUZZ_DIR)/"
	@echo "make fuzz-seeds   rewrite the seed corpora in fuzz/corpus with the project's writers"
	@echo "make play         build and start the game (ARGS=\"--help\" passes flags)"
	@echo "make format       format every C++ file in place with clang-format"
	@echo "make format-check fail when a file is not formatted (CI runs it)"
	@echo "make deps         install the missing Debian packages (root or sudo)"
	@echo "make clean        remove the build folders"
	@echo "Variables: JOBS=$(JOBS) BUILD_DIR=$(BUILD_DIR) CMAKE_FLAGS=\"...\" ARGS=\"...\""

deps:
	@bash scripts/install-deps.sh

# $(1): build folder, $(2): preset. Configures a new folder, or an existing one when CMAKE_FLAGS is given.
define configure
	@if [ ! -f $(1)/build.ninja ] || [ -n "$(strip $(CMAKE_FLAGS))" ]; then \
	  cmake --preset $(2) -B $(1) $(CMAKE_FLAGS); fi
endef

build: deps
	$(call configure,$(BUILD_DIR),dev)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ALSOFT_DRIVERS=null ctest --output-on-failure -j $(JOBS)

# The sanitizer build runs the suite as a few GoogleTest shards side by side rather than one
# process per test: the sanitizers' start-up is paid once per shard (ASAN_SHARDS of them).
# LeakSanitizer's tracer crashes at exit beside a full set of llvmpipe render threads
# (one per core) when a GL test runs; two threads are enough for the tests.
ASAN_SHARDS ?= $(shell echo $$(( $(JOBS) * 2 )))
ASAN_ENV = ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-asan: deps
	$(call configure,$(ASAN_DIR),asan)
	cmake --build $(ASAN_DIR) -j $(JOBS) --target freefall_tests
	cd $(ASAN_DIR) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS) -R '^fuzz_replay[.]'
	cd $(ASAN_DIR) && $(ASAN_ENV) bash $(CURDIR)/scripts/run-test-shards.sh ./freefall_tests $(ASAN_SHARDS)

release: deps
	$(call configure,$(RELEASE_DIR),release)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

bench: deps
	$(call configure,$(BENCH_DIR),bench)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target freefall_bench
	ALSOFT_DRIVERS=null $(BENCH_DIR)/freefall_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# Kills a process that is committing settings and a save 1,000 times; nothing acknowledged may be lost.
crash-test: build
	FREEFALL_CRASH_KILLS=$(or $(KILLS),1000) $(BUILD_DIR)/freefall_tests --gtest_filter='KillTest.*'

# The encrypted settings' key in the desktop's secret service, on a private bus with a
# throw-away keyring; the plain suite skips this test.
test-secret-service: build
	@bash scripts/install-deps.sh dbus gnome-keyring
	scripts/with-secret-service.sh $(BUILD_DIR)/freefall_tests --gtest_filter='*SecretService*'

# Loader fuzzing with clang (ASan + UBSan) in its own build folder: each harness runs
# SECONDS seconds, FUZZ_JOBS at a time. CI only replays the corpora (see fuzz/).
# clang 14 cannot assemble our coroutines with coverage and its function-type check
# together ("Cannot represent a difference across sections"), so that check is off.
FUZZ_SANITIZERS = -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer
$(FUZZ_DIR)/build.ninja: | deps
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DFREEFALL_FUZZ=ON -DFREEFALL_ASAN=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_CXX_FLAGS=$(FUZZ_SANITIZERS) -fsanitize=fuzzer-no-link" "-DCMAKE_C_FLAGS=$(FUZZ_SANITIZERS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only" $(CMAKE_FLAGS)

fuzz-build: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_DIR) $(SECONDS) $(FUZZ_JOBS)

# Remakes the committed seed corpora with the project's own writers.
fuzz-seeds: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target fuzz_seed_writer
	$(BUILD_DIR)/fuzz/fuzz_seed_writer fuzz/corpus $(CURDIR)

play: build
	$(BUILD_DIR)/freefall $(ARGS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(RELEASE_DIR) $(BENCH_DIR)

FORMAT_FILES = git ls-files '*.cpp' '*.h'

format:
	@$(FORMAT_FILES) | xargs clang-format -i

format-check:
	@$(FORMAT_FILES) | xargs clang-format --dry-run --Werror
