# The two set-up commands: `make play` and `make test`.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
RUNNER := $(BUILD_DIR)/game/runner

.PHONY: deps configure build play test bench format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only the game and its assets: no tests, tools or benchmarks.
play: configure
	@cmake --build --preset $(PRESET) --target runner
	$(RUNNER)

test: build
	ctest --preset $(PRESET)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do $$b; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
