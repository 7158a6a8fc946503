# SPDX-License-Identifier: GPL-3.0-or-later
# Tidora: `make run` starts the app on the sample home, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
DEMO_HOME  ?= $(CURDIR)/demo-home
WERROR     := $(if $(CI),ON,OFF)
CMAKE_ARGS ?=
# Paths relative to the checkout, so clones and worktrees share one compiler cache.
export CCACHE_BASEDIR  := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all setup configure build run test test-asan keys bench demo-home clean clean-demo

all: build

# What scripts/setup installs: `make run` asks only for building and running, `make bench` adds the
# benchmarks and their peers, everything else the test tools (the default).
SETUP ?= test
run demo-home: SETUP = run
bench screenshots: SETUP = bench
package: SETUP = package

setup:
	@scripts/setup $(SETUP)

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DTIDORA_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo-home: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tidora-demo-home
	@scripts/demo-home $(DEMO_HOME)

# Only the program and the sample home's builder: the tests are not needed to try Tidora.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tidora tidora-demo-home
	@[ -d $(DEMO_HOME)/Library ] || scripts/demo-home $(DEMO_HOME)
	@scripts/run-demo $(BUILD)/tidora $(DEMO_HOME)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory test-asan

# The core and platform layers under address and undefined-behaviour sanitizers: the code that moves files.
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DTIDORA_SANITIZE=ON -DTIDORA_WERROR=$(WERROR) -DTIDORA_BENCH=OFF \
		-DTIDORA_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target tidora_core_tests tidora_platform_tests
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 300 -R '^(core|platform)\.'

# The translation key check alone: what each table lacks, keeps needlessly or breaks.
keys: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tidora_core_tests
	@$(BUILD)/tests/tidora_core_tests --gtest_filter='LocKeys.*:StringsTable.*' --gtest_brief=1

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target tidora-bench
	@$(BUILD)/bench/tidora-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD)

# The sample home is kept by `make clean` (clean-ups tried in it stay): this removes it, its unreadable
# Library/Mail too.
clean-demo:
	@scripts/demo-home --remove $(DEMO_HOME)

# Installing like a desktop application: `make package` builds the Debian package from the install
# rules, in a tree of its own built as a distribution builds it (no tests, no update check of its own:
# the package system brings new versions); `make screenshots` renders the software-centre screenshots
# kept in resources/screenshots from an English Linux desktop's home, and beside each the texts it
# shows (<pane>.texts), which a test holds against the English table so a changed text asks for the
# pictures to be made again.
.PHONY: package screenshots
SCREENSHOTS ?= overview caches downloads
SCREENSHOT_HOME ?= $(BUILD)/screenshot-home
PACKAGE_BUILD ?= build-package

# The compiler and linker flags are Debian's own (dpkg-buildflags, every hardening flag), and lintian
# must find nothing worse than information in the result.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: setup
	@cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DTIDORA_WERROR=$(WERROR) -DTIDORA_TESTS=OFF -DTIDORA_BENCH=OFF \
		-DTIDORA_UPDATE_CHECK=OFF \
		"-DCMAKE_C_FLAGS=$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
		"-DCMAKE_CXX_FLAGS=$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=$$($(DEB_FLAGS) LDFLAGS)" \
		$(CMAKE_ARGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@rm -f $(PACKAGE_BUILD)/package/tidora_*.deb
	@cd $(PACKAGE_BUILD) && cpack -G DEB >/dev/null
	@lintian --fail-on error,warning $(PACKAGE_BUILD)/package/tidora_*.deb
	@ls $(abspath $(PACKAGE_BUILD))/package/tidora_*.deb

screenshots: build
	@rm -rf $(SCREENSHOT_HOME) $(BUILD)/screenshots && mkdir -p resources/screenshots
	@$(BUILD)/tests/tidora-demo-home $(SCREENSHOT_HOME) --only linux-apps,linux-desktop >/dev/null
	@for pane in $(SCREENSHOTS); do \
		LANG=en_US.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= XDG_CURRENT_DESKTOP=GNOME TIDORA_SYSTEM_ROOT=$(abspath $(SCREENSHOT_HOME))/.system \
		QT_QPA_PLATFORM=offscreen $(BUILD)/tests/tidora-screens --home $(SCREENSHOT_HOME) \
			--out $(BUILD)/screenshots --lang en --pane $$pane --stamp resources/screenshots/$$pane.texts >/dev/null || exit 1; \
		vips resize $(BUILD)/screenshots/$$pane.png resources/screenshots/$$pane.png 0.5 || exit 1; \
	done
	@ls resources/screenshots
