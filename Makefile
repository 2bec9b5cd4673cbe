# Thin wrapper over CMake: `make run` and `make test` are the two entry points.
BUILD := build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build setup clean bench

setup:
	@sh tools/setup.sh tmux

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/raiz

test: build
	cd $(BUILD) && ctest --output-on-failure

# Speed: a build of its own, so the suite never needs the benchmark library.
bench:
	@sh tools/setup.sh libbenchmark-dev
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAIZ_BENCH=ON -DRAIZ_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	./$(BUILD)-bench/tests/bench/raiz_bench

clean:
	rm -rf $(BUILD) $(BUILD)-bench
