# Two commands set up everything on a fresh Debian machine: `make play` and `make test`.
# Each target installs what is missing, configures (fast on a configured tree), builds and runs.

NPROC := $(shell nproc 2>/dev/null || echo 2)
XVFB_SCREEN := -screen 0 1280x720x24
ARGS ?=
# The unit tests once more in one process, shuffled: state one test leaves behind shows up here.
SHUFFLE_SEED ?= 7
PREFIX ?= /usr/local
FORMAT_DIRS := $(wildcard src tests bench tools)

# Render tests need a display: borrow a virtual one when there is none and xvfb-run exists.
# Decided when the recipe runs, because xvfb-run may only just have been installed.
define run-ctest
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then \
		echo "ctest --preset $(1) under xvfb-run"; \
		xvfb-run -a -s "$(XVFB_SCREEN)" ctest --preset $(1) -j $(NPROC); \
	else \
		ctest --preset $(1) -j $(NPROC); \
	fi
endef

.PHONY: all play test shuffled bench asan format format-check clean deps install uninstall \
	configure-release configure-debug configure-asan build-release build-debug build-asan

all: build-release

deps:
	@bash scripts/install-deps.sh

configure-release configure-debug configure-asan: configure-%: deps
	cmake --preset $*

build-release build-debug build-asan: build-%: configure-%
	cmake --build --preset $* -j $(NPROC)

play: build-release
	build/release/outbreak $(ARGS)

test: build-debug
	$(call run-ctest,debug)

shuffled: build-debug
	@echo "unit_tests in one process, shuffled with seed $(SHUFFLE_SEED)"
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then \
		xvfb-run -a -s "$(XVFB_SCREEN)" build/debug/tests/unit_tests --gtest_shuffle --gtest_random_seed=$(SHUFFLE_SEED) --gtest_brief=1; \
	else \
		build/debug/tests/unit_tests --gtest_shuffle --gtest_random_seed=$(SHUFFLE_SEED) --gtest_brief=1; \
	fi

asan: build-asan
	$(call run-ctest,asan)

bench: build-release
	@test -x build/release/bench/benchmarks || { echo "no benchmarks built (bench/ has no sources yet)"; exit 1; }
	build/release/bench/benchmarks --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# make install PREFIX=~/.local (DESTDIR=… for packaging); make uninstall removes what it put there.
install: build-release
	cmake --install build/release --prefix $(PREFIX)

uninstall:
	cmake --build build/release --target uninstall

format:
	find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 \
		| xargs -0 -r clang-format -i

# Fails, naming the lines, where a source file differs from what `make format` would write.
format-check: deps
	find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 \
		| xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf build
