# Front door of the project. `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
CMAKE_FLAGS ?=
WERROR := $(if $(SKYHOP_WERROR),-DSKYHOP_WERROR=$(SKYHOP_WERROR),)

.PHONY: all run test test-asan bench bench-peer clean bootstrap build configure contact-sheet story-sheet fuzz fuzz-build soak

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

# The sanitizer build reuses the resources of the normal build.
test-asan: build
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYHOP_SANITIZE=ON -DSKYHOP_BUILD_ASSETS=OFF \
	  -DSKYHOP_ASSETS_DIR=$(abspath $(BUILD_DIR))/assets $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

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

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
