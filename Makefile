# Entry points: `make run` starts the window, `make test` runs the whole suite.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The run's own "Windows directory", so the settings file lands somewhere writable.
export WINDIR ?= $(CURDIR)/$(BUILD)/windir

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/bin/AutoSettings

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-label-summary -j $(JOBS)

bench: build
	$(BUILD)/bin/bench_settings
	$(BUILD)/bin/bench_analytics

clean:
	rm -rf $(BUILD)
