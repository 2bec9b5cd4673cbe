# Thin wrapper over CMake: `make run` and `make test` are the two entry points;
# `make fuzz` runs the fuzz targets for a bounded time, `make bench` the
# benchmark with its targets.
BUILD := build
SAN_BUILD := build-san
FUZZ_BUILD := build-fuzz
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 20
FUZZ_TARGETS := parse_fuzz format_fuzz run_fuzz softreal_fuzz

.PHONY: run test build build-san fuzz fuzz-build setup setup-fuzz clean bench

setup:
	@sh tools/setup.sh tmux

setup-fuzz:
	@sh tools/setup.sh clang libclang-rt-dev

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAIZ_SANITIZE=ON

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DRAIZ_FUZZ=ON -DRAIZ_TESTS=OFF

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-san: setup $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/raiz

# The same suite twice: as built, then under AddressSanitizer and
# UndefinedBehaviorSanitizer. Both must pass.
test: build build-san
	cd $(BUILD) && ctest --output-on-failure
	cd $(SAN_BUILD) && ctest --output-on-failure

fuzz-build: setup-fuzz $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each target runs for FUZZ_SECONDS from the seeds in tests/fuzz/corpus; what
# it finds on the way is kept in $(FUZZ_BUILD)/corpus, a crash in
# $(FUZZ_BUILD)/artifacts.
fuzz: fuzz-build
	@passed=0; for t in $(FUZZ_TARGETS); do \
	    sh tools/fuzz.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || { echo "fuzz: $$passed passed, 1 failed"; exit 1; }; \
	    passed=$$((passed + 1)); \
	done; echo "fuzz: $$passed passed, 0 failed"

# Speed: a build of its own, so the suite never needs the benchmark library.
bench:
	@sh tools/setup.sh libbenchmark-dev
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAIZ_BENCH=ON -DRAIZ_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	./$(BUILD)-bench/tests/bench/raiz_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(BUILD)-bench
