# Entry points: `make run` starts the window, `make test` runs the whole suite.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The run's own "Windows directory", so the settings file lands somewhere writable.
export WINDIR ?= $(CURDIR)/$(BUILD)/windir
# When make started: `make test` runs the sanitizer suite only while the time budget allows.
START_TIME := $(shell date +%s)
SANITIZE_BUILD ?= build-asan
# Unoptimised: GCC's address and undefined-behaviour instrumentation at -O2 takes minutes for
# one large test file, at -O0 seconds; the suite still runs in well under a minute.
SANITIZE_BUILD_TYPE ?= Debug
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Sanitizer runtime settings: stop at the first report; Qt's own allocations that live until
# exit are suppressed, the program's leaks stay visible.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_init_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: deps configure build run test test-plain test-sanitize fuzz soak bench bench-startup clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/bin/AutoSettings

# The plain suite first; then the sanitizer suite when the time budget allows (SANITIZE=0 skips
# it, SANITIZE=1 forces it; see scripts/sanitize-if-time.sh).
test: test-plain
	@bash scripts/sanitize-if-time.sh $(START_TIME) $(MAKE) test-sanitize

test-plain: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-label-summary -j $(JOBS)

# The whole suite built with -fsanitize=address,undefined in its own folder.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=$(SANITIZE_BUILD_TYPE) -DAUTOSETTINGS_SANITIZE=ON \
		-DAUTOSETTINGS_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) WINDIR=$(CURDIR)/$(SANITIZE_BUILD)/windir \
		QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-label-summary -j $(JOBS)

# libFuzzer targets built with clang, each run FUZZ_SECONDS (FUZZ_KEEP_GOING=1: fork mode).
fuzz:
	@bash scripts/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DAUTOSETTINGS_FUZZ=ON -DBUILD_TESTING=OFF -DAUTOSETTINGS_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_profile fuzz_plans fuzz_lang
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# 200 rounds on the real window in a private X server (SOAK_ROUNDS to change).
soak: build
	bash scripts/soak.sh $(BUILD)

bench: build
	$(BUILD)/bin/bench_settings
	$(BUILD)/bin/bench_analytics
	LD_LIBRARY_PATH=$(CURDIR)/$(BUILD)/stub $(BUILD)/bin/bench_window
	bash bench/startup.sh $(BUILD)

bench-startup: build
	bash bench/startup.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
