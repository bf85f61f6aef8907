# Front door of the project. `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
CMAKE_FLAGS ?=
WERROR := $(if $(SKYHOP_WERROR),-DSKYHOP_WERROR=$(SKYHOP_WERROR),)

.PHONY: all run test test-asan test-tsan bench bench-peer clean bootstrap build configure contact-sheet story-sheet fuzz fuzz-build soak soak-purchase \
        web serve-web test-web bench-web

all: build

bootstrap:
	@bash scripts/bootstrap.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/CMakeCache.txt

build: bootstrap configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/skyhop $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The sanitizer build reuses the resources of the normal build. A test that
# passed but whose exit LeakSanitizer's own tracer crashed on runs once more
# (scripts/ctest-sanitized.py); every other failure stands.
test-asan: build
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYHOP_SANITIZE=ON -DSKYHOP_BUILD_ASSETS=OFF \
	  -DSKYHOP_ASSETS_DIR=$(abspath $(BUILD_DIR))/assets $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	python3 scripts/ctest-sanitized.py $(ASAN_DIR) -j $(JOBS)

# The threads' tests built with ThreadSanitizer: the texture pipeline (its
# decode workers and upload thread), the sound and the services, each binary
# whole. Mesa's software rasteriser is not built with the sanitizer: its own
# reports are suppressed by name in tests/tsan.supp, never the engine's.
space := $(subst ,, )
TSAN_BINARIES = test_render test_audio test_services
TSAN_TESTS = ^(WholeBinary\.($(subst $(space),|,$(TSAN_BINARIES)))|TextureStreamingTest\..*)$$
test-tsan: build
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYHOP_TSAN=ON -DSKYHOP_BUILD_ASSETS=OFF -DSKYHOP_BENCH=OFF \
	  -DSKYHOP_ASSETS_DIR=$(abspath $(BUILD_DIR))/assets $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_BINARIES) test_render_frames
	cd $(TSAN_DIR) && TSAN_OPTIONS="suppressions=$(abspath tests/tsan.supp) halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# The micro-benchmarks, then start-up, loading, memory and the idle window's cost
# (bench/scripts/startup.py; a window needs Xvfb, which bootstrap installs).
bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done
	@echo "== start-up"; python3 bench/scripts/startup.py $(BUILD_DIR)

# The same 2,000-sprite scene in Skyhop and, when godot3 is installed, in Godot 3
# (bench/peer); not part of `make test`.
bench-peer: build
	@python3 bench/scripts/peer.py $(BUILD_DIR)

# Every atlas with each sprite's name under it, for review: build/contact-sheets/*.png
contact-sheet: build
	cmake --build $(BUILD_DIR) --target contact_sheet

# One frame from the middle of each of the story's nine episodes, told as a
# first start tells it, with the frame counts of every step printed:
# build/contact-sheets/Story_Episodes_<language>.png (STORY_LANGUAGE=Japanese …)
STORY_LANGUAGE ?= English
story-sheet: build
	./$(BUILD_DIR)/skyhop_story_frames --assets $(BUILD_DIR)/assets --language $(STORY_LANGUAGE) \
	  --out $(BUILD_DIR)/story-frames/$(STORY_LANGUAGE)
	python3 assets/art/scripts/story_sheet.py $(BUILD_DIR)/story-frames/$(STORY_LANGUAGE) \
	  $(BUILD_DIR)/contact-sheets/Story_Episodes_$(STORY_LANGUAGE).png

# libFuzzer targets (clang), each run for FUZZ_SECONDS; not part of `make test`.
# CI only builds them (`make fuzz-build`), so that they cannot stop compiling unnoticed.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
fuzz-build: bootstrap
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DSKYHOP_FUZZ=ON -DSKYHOP_SHARED_LIBS=OFF -DSKYHOP_TESTS=OFF -DSKYHOP_BENCH=OFF -DSKYHOP_BUILD_ASSETS=OFF \
	  $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	@for f in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  corpus=$(FUZZ_DIR)/corpus/$$(basename $$f); mkdir -p $$corpus; \
	  seeds=tests/fuzz/seeds/$$(basename $$f); [ -d $$seeds ] || seeds=; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) $$corpus $$seeds || exit 1; \
	done

# Kills a headless autoplay with SIGKILL at random moments SOAK_KILLS times on
# one data folder and checks after each that every save still loads and no
# counter went backwards. Not part of `make test` (it takes minutes).
SOAK_KILLS ?= 200
soak: build
	@bash scripts/soak.sh $(BUILD_DIR)/skyhop $(SOAK_KILLS)

# Kills a headless buyer of gallery pieces with SIGKILL at random moments
# SOAK_PURCHASE_KILLS times on one data folder; after each kill the purse
# must match the pieces exactly. Not part of `make test` (it takes minutes).
SOAK_PURCHASE_KILLS ?= 1000
soak-purchase: build
	@bash scripts/soak-purchase.sh $(BUILD_DIR)/skyhop_purchase_soak $(BUILD_DIR)/assets $(SOAK_PURCHASE_KILLS)

# The browser build, in $(WEB_DIR): skyhop.html, .js and .wasm, and in
# $(WEB_DIR)/site everything a server serves (the page, the code and the
# resource packages, named by content, with compressed copies). Its own installs (Emscripten, Chromium, the libraries
# built from Debian's sources, kept in $(WEB_DIR)/deps) come only with these
# targets. The resources come from the desktop build's pipeline. Warnings are
# not errors here: the browser's compiler is clang, which warns about code the
# desktop's compiler (the one CI holds to -Werror) accepts.
WEB_DIR ?= build-web
WEB_DEPS = $(abspath $(WEB_DIR))/deps/prefix
WEB_ENV = NODE_PATH=/usr/share/nodejs PKG_CONFIG_LIBDIR=$(WEB_DEPS)/lib/pkgconfig:$(WEB_DEPS)/share/pkgconfig
PORT ?= 8080
web: configure
	@bash scripts/bootstrap.sh web
	cmake --build $(BUILD_DIR) -j $(JOBS) --target assets
	$(WEB_ENV) JOBS=$(JOBS) bash scripts/web-deps.sh $(WEB_DIR)/deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYHOP_WERROR=OFF \
	  -DSKYHOP_ASSETS_DIR=$(abspath $(BUILD_DIR))/assets -DCMAKE_PREFIX_PATH=$(WEB_DEPS) -DCMAKE_FIND_ROOT_PATH=$(WEB_DEPS) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@ls -l $(WEB_DIR)/site

serve-web:
	@test -f $(WEB_DIR)/site/skyhop.html || { echo "serve-web: no $(WEB_DIR)/site/skyhop.html; run make web first"; exit 2; }
	node tests/web/serve.mjs $(WEB_DIR)/site $(PORT)

# The browser build's loading in headless Chromium as a phone behind a
# throttled network: bytes and times to the first frames, a second visit
# (bench/web/bench-web.mjs; SITE= measures another build folder).
SITE ?= $(WEB_DIR)/site
bench-web:
	@test -f $(SITE)/skyhop.html || { echo "bench-web: no $(SITE)/skyhop.html; run make web first"; exit 2; }
	node bench/web/bench-web.mjs $(SITE)

# The browser tests in headless Chromium; the desktop build draws their reference frame.
test-web: web
	cmake --build $(BUILD_DIR) -j $(JOBS) --target skyhop
	cd tests/web && SKYHOP_WEB_DIR=$(abspath $(WEB_DIR)) SKYHOP_DESKTOP_BIN=$(abspath $(BUILD_DIR))/skyhop node --test --test-concurrency=1 web.test.mjs

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(WEB_DIR)
