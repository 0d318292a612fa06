# The front door: `make run`, `make test`, `make bench`. Each installs what
# is missing first (scripts/setup), so a fresh Debian 12 machine needs nothing
# else.
BUILD_DIR ?= build
TEST_DIR ?= build-test
BENCH_DIR ?= build-bench
JOBS ?= $(shell nproc)
# Optimised as RelWithDebInfo is (-O2, NDEBUG) but without debug info, which
# makes a clean build and its links far cheaper; `make run`, `make install` and
# `make deb` use this tree. For a debugger, configure a tree of your own with
# -DCMAKE_BUILD_TYPE=Debug.
GENERATOR := -G Ninja -DCMAKE_BUILD_TYPE=Release \
	"-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
# `make test` builds one tree for every tier: clang, every library and test
# under AddressSanitizer and UBSan, the fuzz targets linked in the same tree.
# Unoptimised: with the sanitizers -O1 takes 2.4 times as long to compile as
# -O0, while the tests spend their processor time in Qt, X and the buses,
# which are not rebuilt. Line tables (not full debug info, and free at -O0)
# let a report name files and lines.
TEST_GENERATOR := -G Ninja -DCMAKE_BUILD_TYPE=Release \
	-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	"-DCMAKE_CXX_FLAGS_RELEASE=-O0 -gline-tables-only -DNDEBUG" \
	"-DCMAKE_C_FLAGS_RELEASE=-O0 -gline-tables-only -DNDEBUG" \
	-DQIVRA_SANITIZE=ON -DQIVRA_FUZZ=ON
# Each step of `make test` prints its wall and CPU time; the table at the end
# sums them up, and the build's costliest steps are listed after it.
PHASE := bash scripts/phase
export QIVRA_PHASE_LOG := $(abspath $(TEST_DIR))/phase-times.txt

.PHONY: all setup build run test fuzz bench format clean install uninstall deb readme-images

all: build

setup:
	@bash scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DQIVRA_TESTS=OFF

build: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/qivra-pro

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) $(TEST_GENERATOR)

# Desktop tests drive real X servers, window managers and buses. Each runs
# once and a failure fails the target; only a test whose registration
# declares a retry (qivra_test_retry, with a cause outside the product) runs
# again, and each that passed only then is named with the reason
# ("passed only on a retry: …", scripts/desktop-tier). ctest starts the
# slowest tests first: scripts/test-costs seeds its timing data in a fresh tree.
# A test's time cap, the same for every test of both tiers (only the package
# check, tests/app/CMakeLists.txt, carries a longer one of its own): the unoptimised sanitized tree runs the heaviest tests (a full
# activity log read and rewritten) four to five times slower than an optimised
# one, and slower still with every core busy.
TEST_TIMEOUT := 600
CTEST := ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)
test: setup
	@mkdir -p $(TEST_DIR) && rm -f $(QIVRA_PHASE_LOG)
	@$(PHASE) configure $(MAKE) --no-print-directory $(TEST_DIR)/build.ninja
	@$(PHASE) build cmake --build $(TEST_DIR) -j $(JOBS)
	@bash scripts/test-costs seed $(TEST_DIR)
	@$(PHASE) unit $(CTEST) --test-dir $(TEST_DIR) -LE desktop
	@$(PHASE) desktop bash scripts/desktop-tier $(TEST_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)
	@bash scripts/fuzz-smoke $(TEST_DIR)
	@$(PHASE) --summary
	@bash scripts/build-costs $(TEST_DIR)

# The fuzz targets of the test tree, each for QIVRA_FUZZ_SECONDS (5 by
# default; `make fuzz QIVRA_FUZZ_SECONDS=600` for long runs).
fuzz: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target qivra-fuzzers
	bash scripts/fuzz-smoke $(TEST_DIR)

bench: setup
	cmake -S . -B $(BENCH_DIR) $(GENERATOR) -DQIVRA_BENCH=ON -DQIVRA_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-benchmarks $(BENCH_DIR)

# `make install` puts the programs, the desktop entry (qivra:// links), the
# icons, the AppStream file and the man pages under PREFIX; DESTDIR stages
# them elsewhere. `make install PREFIX=~/.local` installs for one user.
# Start at login stays the user's choice, made in the preferences.
PREFIX ?= /usr/local
install: build
	bash scripts/install $(BUILD_DIR) $(PREFIX)

# Removes exactly what the last `make install` into PREFIX listed.
uninstall:
	bash scripts/install --uninstall $(BUILD_DIR) $(PREFIX)

# A Debian package of the same files under /usr, built by CPack.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	bash scripts/format

# The README's picture of the editor, drawn offscreen by the screenshot test.
readme-images: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target EditorTests
	env QIVRA_PLATFORM=sim TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
		$(TEST_DIR)/tests/editor/EditorTests --gtest_filter=EditorWindowScreenshotTest.ThePictureInTheReadme
	cp $(TEST_DIR)/screenshots/readme-editor.png docs/images/editor.png

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(BENCH_DIR)
