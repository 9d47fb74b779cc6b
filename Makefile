# Everything a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -G Ninja -Wno-dev

.PHONY: all deps run install package bench fuzz test test-fuzz test-package format-check test-release test-sanitize screenshot format clean

all: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

deps:
	@./scripts/install-deps

run: all
	@./scripts/run-app $(BUILD)/release

PREFIX ?= /usr/local
# Honours DESTDIR for staged installs.
install: all
	cmake --install $(BUILD)/release --prefix $(PREFIX)

package: all
	cd $(BUILD)/release && cpack -G DEB

# Figures for large texts, measured in Release; see bench/bench.cpp. BENCH_ARGS="--file F".
bench: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/bench -j $(JOBS) --target lookalike_bench
	$(BUILD)/bench/bench/lookalike_bench $(BENCH_ARGS)

# Each libFuzzer target for FUZZ_SECONDS, from the seed corpora in fuzz/corpus; what they find
# new is kept in $(BUILD)/fuzz/corpus, never in the repository.
FUZZ_SECONDS ?= 300
fuzz: deps
	CC=clang CXX=clang++ $(CMAKE_CONFIGURE) -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLOOKALIKE_SANITIZE=ON -DLOOKALIKE_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target letters_fuzz editor_fuzz
	for target in letters editor; do \
	  mkdir -p $(BUILD)/fuzz/corpus/$$target && \
	  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=fuzz/lsan.supp \
	  $(BUILD)/fuzz/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -print_final_stats=1 -artifact_prefix=$(BUILD)/fuzz/ \
	    $(BUILD)/fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

test-fuzz:
	$(MAKE) fuzz FUZZ_SECONDS=60

test-package: package
	packaging/test-package.sh $$(ls $(BUILD)/release/lookalike_*.deb | head -n1)

test: deps format-check test-release test-sanitize test-fuzz test-package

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
