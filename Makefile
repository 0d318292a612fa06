# The front door: `make run`, `make test`, `make bench`. Each installs what
# is missing first (scripts/setup), so a fresh Debian 12 machine needs nothing
# else.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
GENERATOR := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup build run test fuzz bench format clean install-desktop uninstall-desktop

all: build

setup:
	@bash scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) $(GENERATOR)

build: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/qivra-pro

# Desktop tests drive real X servers, window managers and buses; one that
# fails is run once more, and fails the target only if it fails again.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 300 -j $(JOBS) -LE desktop
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 300 -j $(JOBS) -L desktop --repeat until-pass:2
	bash scripts/fuzz-smoke $(FUZZ_DIR)

fuzz: setup
	bash scripts/fuzz-smoke $(FUZZ_DIR)

bench: setup
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIVRA_BENCH=ON -DQIVRA_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-benchmarks $(BENCH_DIR)

# The desktop entry: applications menu, qivra:// links and autostart.
install-desktop: build
	bash scripts/install-desktop $(BUILD_DIR)/app/qivra-pro

uninstall-desktop:
	bash scripts/install-desktop --uninstall

format:
	bash scripts/format

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR)
