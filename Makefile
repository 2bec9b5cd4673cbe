# Thin wrapper over CMake. `make run` needs only g++, CMake and make (and MPFR
# where long double is not the x87 format): it builds
# the program alone and starts it. `make test` brings in the test tools and
# runs every test, as built, under sanitizers and with the software extended
# type, warnings as errors; `make test-arm64` cross-builds for 64-bit ARM and
# runs the suite under QEMU.
# `make package` builds the Debian package, `make fuzz` runs the fuzz targets
# for a bounded time, `make bench` the benchmark with its targets; `make web`
# builds the web page in build-web/site, `make test-web` tests it in a
# headless browser.
BUILD := build
SAN_BUILD := build-san
SOFT_BUILD := build-soft
ARM_BUILD := build-arm64
FUZZ_BUILD := build-fuzz
PACKAGE_BUILD := build-package
WIN_BUILD := build-windows
# The Windows build's whole runs are started by a harness built for this
# machine, in a build of its own inside the Windows one.
WIN_RUNS := $(WIN_BUILD)/runs
# Debian's wine64 only recommends wine, which holds the wine and wineserver
# commands.
WIN_PACKAGES := g++-mingw-w64-x86-64-posix wine64 wine googletest libgtest-dev tmux unzip
WIN_PACKAGE_BUILD := build-windows-package
WIN_ZIP_PACKAGES := g++-mingw-w64-x86-64-posix
# Wine's setup for the Windows build and its runs, kept in the build.
WINE_ENV := WINEPREFIX=$(CURDIR)/$(WIN_BUILD)/wine WINEDEBUG=-all
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 20
# Empty: a new seed each time, printed with the run so that it can be given again.
FUZZ_SEED ?=
TEST_PACKAGES := libgtest-dev tmux dpkg-dev lintian libmpfr-dev groff-base python3 python3-mpmath acl
ARM_PACKAGES := g++-aarch64-linux-gnu qemu-user libmpfr-dev:arm64 libgtest-dev:arm64 tmux
# Where long double is not the x87 format the program is built with the
# software type, which needs MPFR.
RUN_PACKAGES := $(if $(filter x86_64 i386 i686,$(shell uname -m)),,libmpfr-dev)
CHECKED := -DRAIZ_TESTS=ON -DRAIZ_WERROR=ON
# The checks of the sources alone (layout, set-up script, manual pages) run
# in $(BUILD); the other trees leave them out.
OTHER_TREE := -DRAIZ_SOURCE_CHECKS=OFF
WEB_BUILD := build-web
# emscripten, node and npm (with the certificates for its registry) for the
# terminal's package, dpkg-source for the sources of MPFR and GMP, man and
# col for the manuals' pages.
WEB_PACKAGES := emscripten nodejs npm ca-certificates dpkg-dev xz-utils man-db groff-base bsdextrautils
# The browsers, a font for their pictures, and the native side in tmux.
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium firefox-esr fonts-dejavu-core tmux libgtest-dev
# emcc needs Debian's acorn where node is not Debian's own.
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_MPFR := $(CURDIR)/$(WEB_BUILD)/mpfr

.PHONY: run test test-arm64 test-windows package package-windows fuzz fuzz-build clean bench web \
    web-build test-web

# The build log is shown only when the build fails. A first configure leaves
# the tests out; once `make test` has brought them in, this still builds the
# program alone. The program's stops (status 1) say what happened
# themselves: make adds no error line to them.
run:
	@sh tools/setup.sh $(RUN_PACKAGES)
	@mkdir -p $(BUILD)
	@echo "Building $(BUILD)/raiz"
	@{ [ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DRAIZ_TESTS=OFF; } \
	    >$(BUILD)/run.log 2>&1 && \
	    cmake --build $(BUILD) --target raiz -j $(JOBS) >>$(BUILD)/run.log 2>&1 || \
	    { cat $(BUILD)/run.log; exit 1; }
	@./$(BUILD)/raiz || [ $$? -eq 1 ]

test:
	@sh tools/setup.sh $(TEST_PACKAGES)
	@sh tools/test_trees.sh $(JOBS) $(BUILD) "$(CHECKED)" \
	    $(SAN_BUILD) "$(CHECKED) $(OTHER_TREE) -DRAIZ_SANITIZE=ON" \
	    $(SOFT_BUILD) "$(CHECKED) $(OTHER_TREE) -DRAIZ_SOFT_REAL=ON"

# The program is $(ARM_BUILD)/raiz; the suite and every run it starts go
# through qemu-aarch64.
test-arm64:
	@sh tools/setup.sh $(ARM_PACKAGES)
	cmake -S . -B $(ARM_BUILD) $(CHECKED) $(OTHER_TREE) -DCMAKE_TOOLCHAIN_FILE=tools/aarch64-linux-gnu.cmake
	cmake --build $(ARM_BUILD) -j $(JOBS)
	@sh tools/ctest_trees.sh $(JOBS) $(ARM_BUILD)

# The program is $(WIN_BUILD)/raiz.exe. Its suite runs under Wine; its whole
# runs are started through Wine by the harness. One Wine server serves every
# run and is ended after them.
test-windows:
	@sh tools/setup.sh $(WIN_PACKAGES) $(WIN_ZIP_PACKAGES)
	cmake -S . -B $(WIN_BUILD) $(CHECKED) -DCMAKE_TOOLCHAIN_FILE=tools/x86_64-w64-mingw32.cmake
	@mkdir -p $(WIN_BUILD)/wine
	@# A server left by a run stopped on the way would refuse a new one.
	@$(WINE_ENV) wineserver -k 2>/dev/null || true
	@# A new prefix's first boot goes on after wineboot returns (services,
	@# the desktop, the setup's own programs): its server is waited out, so
	@# that none of that runs beside the tests, before theirs starts. The
	@# services that the first program of a server starts keep its output
	@# open: a boot of their own starts them, so that they hold no test's.
	$(WINE_ENV) wineboot -i >/dev/null 2>&1
	$(WINE_ENV) wineserver -w
	$(WINE_ENV) wineserver -p
	$(WINE_ENV) wineboot >/dev/null 2>&1
	$(WINE_ENV) cmake --build $(WIN_BUILD) -j $(JOBS)
	cmake -S . -B $(WIN_RUNS) $(CHECKED) $(OTHER_TREE) -DRAIZ_RUNS_OF=$(CURDIR)/$(WIN_BUILD)/raiz.exe -DRAIZ_RUNS_EMULATOR=wine
	cmake --build $(WIN_RUNS) -j $(JOBS) --target raiz_tests
	@status=0; $(WINE_ENV) sh tools/ctest_trees.sh $(JOBS) $(WIN_BUILD) $(WIN_RUNS) || status=1; \
	    cd $(CURDIR) && zip=$$(LC_ALL=C sh tools/package_windows.sh $(WIN_PACKAGE_BUILD) $(JOBS) | tail -n 1) && \
	    $(WINE_ENV) sh tests/package_windows_test.sh "$$zip" || status=1; \
	    $(WINE_ENV) wineserver -k; exit $$status

# $(WIN_PACKAGE_BUILD)/raiz-<version>-windows-x86_64.zip, from a build of its
# own without the tests, by CPack: packaging/zip.cmake says what it holds.
package-windows:
	@sh tools/setup.sh $(WIN_ZIP_PACKAGES)
	sh tools/package_windows.sh $(WIN_PACKAGE_BUILD) $(JOBS)

# The web page: a static folder, $(WEB_BUILD)/site, that any web server can
# serve as it is. MPFR and GMP for WebAssembly are built once from Debian's
# sources and kept in $(WEB_MPFR); the npm packages come from the lock file.
web:
	@sh tools/setup.sh $(WEB_PACKAGES)
	@$(MAKE) --no-print-directory web-build

web-build:
	$(WEB_ENV) sh tools/wasm-mpfr.sh $(WEB_MPFR) $(JOBS)
	@mkdir -p $(WEB_BUILD)/npm
	@cmp -s web/package-lock.json $(WEB_BUILD)/npm/package-lock.json && [ -d $(WEB_BUILD)/npm/node_modules ] || \
	    { cp web/package.json web/package-lock.json $(WEB_BUILD)/npm/ && \
	      cd $(WEB_BUILD)/npm && npm ci --ignore-scripts --no-audit --no-fund; }
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/raiz -DCMAKE_BUILD_TYPE=Release -DRAIZ_TESTS=OFF \
	    -DRAIZ_WERROR=ON -DRAIZ_SOFT_REAL=ON -DMPFR_INCLUDE_DIR=$(WEB_MPFR)/include \
	    -DMPFR_LIBRARY=$(WEB_MPFR)/lib/libmpfr.a -DGMP_LIBRARY=$(WEB_MPFR)/lib/libgmp.a
	$(WEB_ENV) cmake --build $(WEB_BUILD)/raiz -j $(JOBS)
	sh tools/web-site.sh $(WEB_BUILD)/site $(WEB_BUILD)/raiz $(WEB_BUILD)/npm/node_modules
	@echo "$(WEB_BUILD)/site"

# The site served on 127.0.0.1 and driven in headless Chromium; each run is
# compared with the native program's in tmux ($(BUILD)/raiz). The report's
# picture is $(WEB_BUILD)/test/report.png.
test-web:
	@sh tools/setup.sh $(WEB_TEST_PACKAGES)
	@$(MAKE) --no-print-directory web-build
	cmake -S . -B $(BUILD) $(CHECKED)
	cmake --build $(BUILD) -j $(JOBS) --target raiz raiz_web_native
	@mkdir -p $(WEB_BUILD)/test
	node tests/web/web_test.mjs $(WEB_BUILD)/site $(BUILD)/tests/raiz_web_native tests/fixtures $(WEB_BUILD)/test

# From a build of its own, without the tests: $(PACKAGE_BUILD)/raiz_<version>_<arch>.deb.
package:
	@sh tools/setup.sh dpkg-dev
	cmake -S . -B $(PACKAGE_BUILD) -DRAIZ_TESTS=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack

fuzz-build:
	@sh tools/setup.sh clang libclang-rt-dev libmpfr-dev libgtest-dev
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DRAIZ_FUZZ=ON -DRAIZ_TESTS=OFF \
	    -DRAIZ_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each target the fuzz build lists runs for FUZZ_SECONDS from the seeds in
# tests/fuzz/corpus; what it finds on the way is kept in $(FUZZ_BUILD)/corpus,
# a crash in $(FUZZ_BUILD)/artifacts.
fuzz: fuzz-build
	@seed=$(FUZZ_SEED); [ -n "$$seed" ] || seed=$$(($$(od -An -N2 -tu2 /dev/urandom) + 1)); \
	echo "fuzz: seed $$seed (FUZZ_SEED=$$seed runs the same again)"; \
	passed=0; for t in $$(cat $(FUZZ_BUILD)/tests/fuzz/targets); do \
	    sh tools/fuzz.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) $$seed || { echo "fuzz: $$passed passed, 1 failed"; exit 1; }; \
	    passed=$$((passed + 1)); \
	done; echo "fuzz: $$passed passed, 0 failed"

# Speed: a build of its own, so the suite never needs the benchmark library.
# The software type's benchmark, in a build of its own too, is started by the
# native one for the ratio of their Laguerre passes.
bench:
	@sh tools/setup.sh libbenchmark-dev libmpfr-dev libgtest-dev mpsolve python3-numpy
	cmake -S . -B $(BUILD)-bench-soft -DRAIZ_BENCH=ON -DRAIZ_TESTS=OFF -DRAIZ_SOFT_REAL=ON
	cmake --build $(BUILD)-bench-soft -j $(JOBS)
	cmake -S . -B $(BUILD)-bench -DRAIZ_BENCH=ON -DRAIZ_TESTS=OFF \
	    -DRAIZ_SOFT_BENCH=$(CURDIR)/$(BUILD)-bench-soft/tests/bench/raiz_bench \
	    -DRAIZ_SOFT_PROGRAM=$(CURDIR)/$(BUILD)-bench-soft/raiz
	cmake --build $(BUILD)-bench -j $(JOBS)
	./$(BUILD)-bench/tests/bench/raiz_bench
	./$(BUILD)-bench/tests/bench/raiz_allroots_bench

clean:
	rm -rf $(WEB_BUILD) $(BUILD) $(SAN_BUILD) $(SOFT_BUILD) $(ARM_BUILD) $(WIN_BUILD) $(WIN_PACKAGE_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(BUILD)-bench \
	    $(BUILD)-bench-soft
