# Everything a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -G Ninja -Wno-dev

.PHONY: all deps run bench test format-check test-release test-sanitize screenshot format clean

all: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

deps:
	@./scripts/install-deps

run: all
	@./scripts/run-app $(BUILD)/release

# Figures for large texts, measured in Release; see bench/bench.cpp. BENCH_ARGS="--file F".
bench: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/bench -j $(JOBS) --target lookalike_bench
	$(BUILD)/bench/bench/lookalike_bench $(BENCH_ARGS)

test: deps format-check test-release test-sanitize

test-release:
	$(CMAKE_CONFIGURE) -B $(BUILD)/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOKALIKE_WERROR=ON
	cmake --build $(BUILD)/test -j $(JOBS)
	ctest --test-dir $(BUILD)/test --output-on-failure -j $(JOBS)

test-sanitize:
	$(CMAKE_CONFIGURE) -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=Debug -DLOOKALIKE_WERROR=ON \
	  -DLOOKALIKE_SANITIZE=ON
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	ctest --test-dir $(BUILD)/sanitize --output-on-failure -j $(JOBS)

# The picture in the README: the real window under Xvfb after a command.
screenshot: all
	ui/e2e/run.sh $(BUILD)/release/ui/lookalike docs/window.png

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD)
