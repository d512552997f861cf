# The two set-up commands: `make play` and `make test`.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
RUNNER := $(BUILD_DIR)/game/runner

FUZZ_DIR := build/fuzz
FUZZ_TARGETS := csv base64 settings level input
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 3

.PHONY: deps configure build play test test-asan campaign difficulty cross-arm64 web web-serve web-test bench fuzz fuzz-build format clean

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
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The three test programs again under AddressSanitizer and UBSan, in build/asan (clang, -O1).
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	ctest --preset asan

# The bot plays levels 1 to 20 from a fresh install and prints a row a level; fails when a
# level is not won within three tries.
campaign: configure
	@cmake --build --preset $(PRESET) --target runner
	python3 tools/campaign/campaign.py --runner $(RUNNER)

# The campaign played by players of 150, 250 (with and without videos) and 350 ms reaction,
# several seeds each: a table and a picture of the curve in build/difficulty/ (minutes; not CI).
difficulty: configure
	@cmake --build --preset $(PRESET) --target runner
	/usr/bin/python3 tools/difficulty/difficulty.py --runner $(RUNNER)

# The parsers of outside input under libFuzzer, FUZZ_SECONDS each. New inputs found go to
# $(FUZZ_DIR)/corpus/<target> (fuzz/corpus holds the seeds); a crash leaves its input in
# $(FUZZ_DIR)/ and fails the run.
fuzz-build: deps
	@cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR)

fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  dict=""; [ -f fuzz/$$t.dict ] && dict="-dict=fuzz/$$t.dict"; \
	  $(FUZZ_DIR)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
	    -artifact_prefix=$(FUZZ_DIR)/crash-$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t \
	    > $(FUZZ_DIR)/$$t.log 2>&1 \
	    || { tail -40 $(FUZZ_DIR)/$$t.log; echo "fuzz $$t: FAILED"; exit 1; }; \
	  echo "fuzz $$t: $$(grep -m1 stat::number_of_executed_units $(FUZZ_DIR)/$$t.log | awk '{print $$2}') runs in $(FUZZ_SECONDS) s, no crash"; \
	done

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do $$b; done
	@bash bench/startup-size.sh $(RUNNER)
	@python3 bench/slow-frames.py --runner $(RUNNER)

# The game for 64-bit ARM Linux with Debian's cross compiler; the tests run under qemu's
# user-mode emulator. Not part of CI. The two suites that draw 3D scenes are left out: mesa's
# software renderer crashes inside its own JIT-compiled code under qemu (the 2D UI render tests
# and a screenshot-free bot run pass).
cross-arm64:
	@scripts/install-cross-arm64
	@cmake -S . -B build/arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake >/dev/null
	@cmake --build build/arm64
	cd build/arm64 && ctest --output-on-failure -j 8 --timeout 1800 \
	  -E '^(GamePlayRenderTest|SceneRenderTest)\.'

# The game in a browser: build/web/ holds the page (index.html, runner.js, runner.wasm and the
# asset tree packed as runner.data). SDL2 and Bullet are built from Debian's sources with
# Debian's emscripten; the asset tree comes from the desktop build.
WEB_BUILD := build/web-build
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web: configure
	@scripts/install-web-deps
	@cmake --build --preset $(PRESET) --target asset_tree
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S engine/platform/web -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DWEB_ASSET_TREE=$(CURDIR)/$(BUILD_DIR)/assets >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) --target runner
	@ls -l build/web

# Serves build/web on 127.0.0.1; `make web-serve LAN=1` serves it to the local network too, for
# a phone on the same network (it prints the address to open).
web-serve: web
	python3 scripts/web-serve --root build/web --host $(WEB_HOST) --port $(WEB_PORT) $(if $(LAN),--lan,)

# Builds the page and plays it in headless Chromium as a phone with touch (tests/web).
web-test: web
	/usr/bin/python3 tests/web/web_test.py --root build/web --out build/web-test

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
