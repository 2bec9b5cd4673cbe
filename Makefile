# Thin wrapper over CMake: `make run` and `make test` are the two entry points.
BUILD := build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build setup clean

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

clean:
	rm -rf $(BUILD)
