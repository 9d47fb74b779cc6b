# Everything a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -G Ninja -Wno-dev

.PHONY: all deps cli package-cli run install package bench bench-windows stress fuzz test test-fuzz test-package test-fuzz-then-package format-check build-test build-sanitize build-windows-test test-release test-sanitize test-windows windows windows-package char-classes screenshot format po clean

all:
	@./scripts/install-deps run
	$(CMAKE_CONFIGURE) -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

# The Debian packages a target needs (scripts/install-deps): each target names its group; every
# group where none is named.
deps:
	@./scripts/install-deps $(or $(DEPS),test bench)

# The command line alone, without the window and its toolkit: what a CI machine needs.
cli:
	@./scripts/install-deps cli
	$(CMAKE_CONFIGURE) -B $(BUILD)/cli -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF \
	  -DLOOKALIKE_WINDOW=OFF
	cmake --build $(BUILD)/cli -j $(JOBS)
	@echo "built $(BUILD)/cli/ui/lookalike"

package-cli: cli
	@./scripts/install-deps package-cli
	cd $(BUILD)/cli && cpack -G DEB

run: all
	@./scripts/run-app $(BUILD)/release

PREFIX ?= /usr/local
# Honours DESTDIR for staged installs.
install: all
	cmake --install $(BUILD)/release --prefix $(PREFIX)

# Two packages: lookalike-cli, the command line, and lookalike, the window, which depends on it.
package: all
	@./scripts/install-deps package
	cd $(BUILD)/release && cpack -G DEB

# Figures for large texts, measured in Release, each beside its goal and the last release's
# figure (bench/baseline); see bench/bench.cpp (BENCH_ARGS="--file F") and, for the command
# line on 100 MB against wc -m, bench/cli.sh; then how exact the word decisions are, on a corpus
# made from Debian's Russian texts (bench/accuracy/; its files land in BUILD/bench/accuracy).
bench:
	@./scripts/install-deps bench
	$(CMAKE_CONFIGURE) -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/bench -j $(JOBS) --target lookalike_bench lookalike_letters_bench \
	  lookalike_app lookalike_accuracy
	$(BUILD)/bench/bench/lookalike_bench --baseline bench/baseline $(BENCH_ARGS)
	$(BUILD)/bench/bench/lookalike_letters_bench
	bench/cli.sh $(BUILD)/bench/ui/lookalike
	mkdir -p $(BUILD)/bench/accuracy
	bench/accuracy/sentences.sh >$(BUILD)/bench/accuracy/sentences.txt
	$(BUILD)/bench/bench/lookalike_accuracy $(BUILD)/bench/accuracy/sentences.txt \
	  $(BUILD)/bench/accuracy
	bench/documents.sh $(BUILD)/bench/ui/lookalike

# The pass and replace of `make bench` on both backends, on the same text (BENCH_ARGS="--file F"
# for both) of BENCH_WINDOWS_CHARS characters, side by side, with the longest time the window
# went without answering during each; the Windows program under Wine, in a prefix of its own.
# Under Wine a command on a million characters takes seconds: the text goes into the rich edit
# control in pieces, between which the window answers.
# One run each unless BENCH_WINDOWS_RUNS says more.
BENCH_WINDOWS_CHARS ?= 100000
BENCH_WINDOWS_RUNS ?= 1
bench-windows: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/bench -j $(JOBS) --target lookalike_bench
	$(WINDOWS_CONFIGURE) -B $(BUILD)/windows-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/windows-bench -j $(JOBS) --target lookalike_bench
	scripts/bench-windows $(BUILD)/bench/bench/lookalike_bench \
	  $(BUILD)/windows-bench/bench/lookalike_bench.exe $(BUILD)/windows-bench/wineprefix \
	  $(BENCH_WINDOWS_CHARS) --runs $(BENCH_WINDOWS_RUNS) $(BENCH_ARGS)

# Each libFuzzer target for FUZZ_SECONDS, all side by side, from the seed corpora in fuzz/corpus,
# in an optimised build of their own; what they find new is kept in FUZZ_BUILD/corpus, never in
# the repository.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS = letters words editor documents rtf html
FUZZ_BUILD ?= $(BUILD)/fuzz
fuzz: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOKALIKE_SANITIZE=ON -DLOOKALIKE_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzz)
	$(MAKE) -j $(words $(FUZZ_TARGETS)) $(FUZZ_TARGETS:%=fuzz-%)

# One target, its log in FUZZ_BUILD/TARGET.log: shown in part when it fails.
fuzz-%:
	mkdir -p $(FUZZ_BUILD)/corpus/$*
	QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=fuzz/lsan.supp \
	  $(FUZZ_BUILD)/fuzz/$*_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$* fuzz/corpus/$* \
	  >$(FUZZ_BUILD)/$*.log 2>&1 || { tail -n 60 $(FUZZ_BUILD)/$*.log; exit 1; }
	grep -E '^(Done|stat::new_units_added)' $(FUZZ_BUILD)/$*.log | sed 's/^/$*: /'

# A short run of each target, as the sanitizer build holds them: slower per input than `make
# fuzz`, but no third build of the whole program.
test-fuzz: build-sanitize
	$(MAKE) -j $(words $(FUZZ_TARGETS)) FUZZ_BUILD=$(BUILD)/sanitize-clang FUZZ_SECONDS=20 \
	  $(FUZZ_TARGETS:%=fuzz-%)

# The stages one after another, except that the Windows tests, which mostly wait on Wine, run
# beside the fuzz targets' run and the package's test; -O keeps each stage's output whole.
test: DEPS = test
test: deps format-check test-release test-sanitize build-windows-test
	$(MAKE) -j 2 -O test-windows test-fuzz-then-package

test-fuzz-then-package:
	$(MAKE) test-fuzz
	$(MAKE) test-package

# The tests' two builds. The first is a Release one with the program as `make package` builds
# it, so that test-package packages it as it is instead of building the program once more. The
# second is clang's, so that it holds the fuzz targets too and a second compiler's warnings
# stop the build.
build-test:
	$(CMAKE_CONFIGURE) -B $(BUILD)/test -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_WERROR=ON
	cmake --build $(BUILD)/test -j $(JOBS)

build-sanitize:
	$(CMAKE_CONFIGURE) -B $(BUILD)/sanitize-clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug -DLOOKALIKE_WERROR=ON -DLOOKALIKE_SANITIZE=ON -DLOOKALIKE_FUZZ=ON
	cmake --build $(BUILD)/sanitize-clang -j $(JOBS)

test-release: build-test
	ctest --test-dir $(BUILD)/test --output-on-failure -j $(JOBS)

test-sanitize: build-sanitize
	ctest --test-dir $(BUILD)/sanitize-clang --output-on-failure -j $(JOBS)

test-package: build-test
	cd $(BUILD)/test && cpack -G DEB
	packaging/test-package.sh $(BUILD)/test/lookalike-cli_*.deb $(BUILD)/test/lookalike_*.deb

# 50 MB pastes, too slow for `make test`: in process in both of the tests' builds (minutes
# under the sanitizers; see bench/StressTest.cpp), and into the real program in Xvfb, whose
# window must answer the mouse while the paste goes in (ui/e2e/paste-50mb.sh).
stress: deps build-test build-sanitize
	$(BUILD)/test/bench/lookalike_stress
	$(BUILD)/sanitize-clang/bench/lookalike_stress
	ui/e2e/paste-50mb.sh $(BUILD)/test/ui/lookalike

# The Windows program, cross-built with mingw-w64: one static, stripped .exe.
WINDOWS_CONFIGURE = $(CMAKE_CONFIGURE) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
windows:
	@./scripts/install-deps windows
	$(WINDOWS_CONFIGURE) -B $(BUILD)/windows -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF
	cmake --build $(BUILD)/windows -j $(JOBS) --target lookalike_app
	@echo "built $(BUILD)/windows/ui/lookalike.exe"

# The Windows release: a portable .zip and a per-user MSI installer (packaging/windows/).
windows-package:
	@./scripts/install-deps windows
	$(WINDOWS_CONFIGURE) -B $(BUILD)/windows -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF
	cmake --build $(BUILD)/windows -j $(JOBS) --target windows_package

# The Windows tests run under Wine, each program on an X server of its own (scripts/run-wine).
# Their Wine prefix is made while the build goes on: making one mostly waits.
build-windows-test:
	$(WINDOWS_CONFIGURE) -B $(BUILD)/windows-test -DCMAKE_BUILD_TYPE=Release \
	  -DLOOKALIKE_WERROR=ON
	scripts/run-wine --prepare $(BUILD)/windows-test/wineprefix & \
	  cmake --build $(BUILD)/windows-test -j $(JOBS); built=$$?; wait; exit $$built

test-windows: build-windows-test
	ctest --test-dir $(BUILD)/windows-test --output-on-failure -j $(JOBS)

# The word logic's table of character classes, made again from ICU's Unicode data when that
# moves on (lookalike/tools/CharClassesGen.cpp); the tests check that the tree holds its output.
char-classes: deps
	$(CMAKE_CONFIGURE) -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DLOOKALIKE_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS) --target char_classes_gen
	$(BUILD)/release/lookalike/char_classes_gen > $(BUILD)/CharClasses.inc
	mv $(BUILD)/CharClasses.inc lookalike/CharClasses.inc

# The picture in the README: the real window under Xvfb after a command.
screenshot: all
	ui/e2e/run.sh $(BUILD)/release/ui/lookalike docs/window.png

# The command line's messages taken from the code into cli/po/ru.po, for their Russian.
po:
	cli/po/update.sh .

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD)
