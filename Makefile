# The two commands: `make run` builds and starts the game, `make test` runs the whole test suite.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
# The hiscore server built alone, without the game's libraries and data (GRIDBLOOM_GAME=OFF).
SERVER_DIR := build/server
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
DEB_DIR := build/deb
GAME_DIR := $(CURDIR)/build/game
# `make install` puts the game under $(DESTDIR)$(PREFIX); the prefix is fixed when configuring (the
# desktop entry names the program by it), the destination folder only when installing.
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 60
# Warnings stop the release build only when asked (.ci/run does); the test and fuzz builds always.
WERROR ?= OFF
# Build settings for every configuration below, as CMake options: a distributor's identity and
# hiscore server (cmake/Identity.cmake, docs/BUILDING.md), for instance
# CMAKE_ARGS='-DGRIDBLOOM_HISCORE_HOST=scores.example.net -DGRIDBLOOM_VENDOR="Ann and Bo"'. The
# native, Windows and browser builds take the same ones, so a cross build ships the data of its
# own settings. A value stays in a build folder's cache until it is set again.
CMAKE_ARGS ?=
# The release folder is shared by the game, the server and the benchmarks; each target says which
# of the last two it builds, so `make build` needs only the game's packages.
# The release builds are hardened as the Debian packages are (scripts/release-flags: the
# distribution's flags from dpkg-buildflags, or the same without it).
RELEASE_CFLAGS := $(shell scripts/release-flags CFLAGS)
RELEASE_CXXFLAGS := $(shell scripts/release-flags CXXFLAGS)
RELEASE_LDFLAGS := $(shell scripts/release-flags LDFLAGS)
RELEASE_CONFIG = -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_TESTS=OFF -DGRIDBLOOM_WERROR=$(WERROR) \
  -DGRIDBLOOM_GAME_DIR=$(GAME_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) "-DCMAKE_C_FLAGS=$(RELEASE_CFLAGS)" \
  "-DCMAKE_CXX_FLAGS=$(RELEASE_CXXFLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(RELEASE_LDFLAGS)" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$(RELEASE_LDFLAGS)" $(CMAKE_ARGS)
TEST_CONFIG := -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDBLOOM_SANITIZE=ON -DGRIDBLOOM_WERROR=ON \
  -DGRIDBLOOM_SERVER=ON -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(TEST_DIR)/game $(CMAKE_ARGS)

.PHONY: deps build run test smoke check-format bench bench-server fuzz server check-server-alone run-server clean \
  install uninstall deb check-deb check-deb-install check-reproducible screenshots web test-web windows test-windows

# Each target installs the packages of its purpose (scripts/install-deps lists them) first;
# NO_DEPS=1 skips that, for a system whose packages come some other way (install-deps reads it,
# so the scripts that run it skip it too).
deps:
	@scripts/install-deps game

build:
	@scripts/install-deps game
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=OFF -DGRIDBLOOM_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	cd $(GAME_DIR) && ./gridbloom

test:
	@scripts/install-deps test
	cmake -S . -B $(TEST_DIR) $(TEST_CONFIG)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The release build run for a few seconds on SDL's memory-only drivers, and played through the
# menu into a game and out by the smoke program (scripts/smoke-run, tests/smoke/).
smoke: build
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom-smoke
	scripts/smoke-run $(GAME_DIR) $(RELEASE_DIR)/tests/smoke/gridbloom-smoke

# The game, its data, desktop entry, icons, metainfo and manual page under $(DESTDIR)$(PREFIX)
# (packaging/CMakeLists.txt); the list of what was installed, with DESTDIR, is kept for
# `make uninstall` with the folders the install made (scripts/install-game).
INSTALLED_LIST := build/installed-files.txt
INSTALLED_FOLDERS := build/installed-folders.txt
install: build
	DESTDIR="$(DESTDIR)" scripts/install-game $(RELEASE_DIR) $(INSTALLED_LIST) $(INSTALLED_FOLDERS)

# Removes what the last `make install` put in place, and the folders it made that are left empty
# (scripts/uninstall-game).
uninstall:
	scripts/uninstall-game $(INSTALLED_LIST) $(INSTALLED_FOLDERS)

# The Debian packages gridbloom, gridbloom-data and gridbloom-hiscored (with their -dbgsym) of
# debian/, built by dpkg-buildpackage in a copy of the tree, into build/deb (scripts/make-deb);
# debian/rules passes CMAKE_ARGS on to the configuration.
deb:
	@scripts/install-deps package
	JOBS=$(JOBS) CMAKE_ARGS='$(CMAKE_ARGS)' scripts/make-deb $(DEB_DIR)

# The packages checked: lintian without errors or warnings, their control fields, the hardening
# of both programs, the game's files unpacked against the install layout and its data against the
# release build's, a run of the game from the unpacked folder on SDL's memory-only drivers, its
# window's class on a virtual display (scripts/check-deb).
check-deb: deb build
	scripts/check-deb $(DEB_DIR) $(GAME_DIR)

# The packages installed into a minimal Debian root (debootstrap, kept in build/package-root) and
# checked there under a real systemd: the server's unit enabled and serving, the administrator's
# settings kept through a reinstall, the game run (scripts/check-deb-install). Needs root.
check-deb-install: deb
	scripts/check-deb-install $(DEB_DIR)

# Two builds of the packages in different folders and environments, byte for byte the same
# (scripts/check-reproducible).
check-reproducible:
	@scripts/install-deps package
	JOBS=$(JOBS) scripts/check-reproducible

# The README's pictures, docs/screenshot-*.png, from the frames of the whole-game tests.
screenshots:
	@scripts/install-deps screenshots
	cmake -S . -B $(TEST_DIR) $(TEST_CONFIG)
	cmake --build $(TEST_DIR) -j $(JOBS) --target gridbloom gridbloom_data test_e2e framepng
	scripts/make-screenshots $(TEST_DIR) docs

# Fails when clang-format would change any of the C++ files.
check-format:
	@scripts/install-deps format
	scripts/check-format

bench:
	@scripts/install-deps bench
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=OFF -DGRIDBLOOM_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	scripts/run-benchmarks $(RELEASE_DIR)/bench

# The hiscore server under load (about three minutes, most of it seeding the database of
# 1,000,000 records in the temporary folder). BENCH_SECONDS sets the length of each run.
BENCH_SECONDS ?= 5
bench-server:
	@scripts/install-deps bench-server bench
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=ON -DGRIDBLOOM_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	$(RELEASE_DIR)/bench/hiscored/bench_hiscored $(RELEASE_DIR)/server/gridbloom-hiscored $(BENCH_SECONDS)

fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGRIDBLOOM_TESTS=OFF -DGRIDBLOOM_SERVER=ON -DGRIDBLOOM_FUZZ=ON -DGRIDBLOOM_WERROR=ON \
	  -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(FUZZ_DIR)/game $(CMAKE_ARGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS)

# The hiscore server alone, in its own folder: none of the game's packages are needed.
server:
	@scripts/install-deps server
	cmake -S . -B $(SERVER_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_GAME=OFF -DGRIDBLOOM_SERVER=ON \
	  -DGRIDBLOOM_TESTS=OFF -DGRIDBLOOM_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  "-DCMAKE_C_FLAGS=$(RELEASE_CFLAGS)" "-DCMAKE_CXX_FLAGS=$(RELEASE_CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(RELEASE_LDFLAGS)" $(CMAKE_ARGS)
	cmake --build $(SERVER_DIR) -j $(JOBS) --target gridbloom-hiscored

# Configures and builds the server alone, with its tests, in a temporary folder where SDL2, curl,
# Cairo and the rest of the game's libraries cannot be found, and runs those tests
# (scripts/check-server-alone).
check-server-alone:
	@scripts/install-deps server-test
	JOBS=$(JOBS) scripts/check-server-alone

# Serves on 127.0.0.1:8080, where the shipped "HiScoreSync.xml" points; SERVER_FLAGS adds more.
run-server: server
	$(SERVER_DIR)/server/gridbloom-hiscored --database $(CURDIR)/build/hiscores.sqlite $(SERVER_FLAGS)

# The browser game: SDL2, libogg and libvorbis built once for Emscripten (scripts/build-deps),
# the data and the page's icon from the native build's generator, the game and its page laid out
# in build/web/site, every file but index.html named by its content (serve that folder with any
# static web server). test-web checks that folder and plays the test page in headless Chromium.
WEB_DIR := build/web
web:
	@scripts/install-deps web
	scripts/build-deps web
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=OFF -DGRIDBLOOM_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom_data gridbloom_blank_hiscores
	cmake -S . -B $(WEB_DIR)/game -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-emscripten.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_WERROR=$(WERROR) -DGRIDBLOOM_WEB_DATA_DIR=$(GAME_DIR) \
	  -DGRIDBLOOM_WEB_ICON_DIR=$(CURDIR)/$(RELEASE_DIR)/icons \
	  -DGRIDBLOOM_WEB_DIR=$(CURDIR)/$(WEB_DIR)/site -DGRIDBLOOM_WEB_TEST_DIR=$(CURDIR)/$(WEB_DIR)/test-site \
	  $(CMAKE_ARGS)
	cmake --build $(WEB_DIR)/game -j $(JOBS)

# The sites checked as laid out (every file named by its content), then the test page (the game
# with its probe) played against the hiscore server of the release build.
test-web: web
	@scripts/install-deps web-test
	cmake --build $(WEB_DIR)/game -j $(JOBS) --target gridbloom_test_page stop_token_check
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=ON -DGRIDBLOOM_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom-hiscored
	tests/web/run $(WEB_DIR)/site $(WEB_DIR)/test-site $(WEB_DIR)/game $(RELEASE_DIR)/server/gridbloom-hiscored

# The Windows game, cross-built with mingw-w64: SDL2, libogg and libvorbis built once for it
# (scripts/build-deps), the data from the native build's generator, one static gridbloom.exe
# (stripped of its symbols), README.txt, LICENSE.txt and the four data folders laid out in
# build/windows/Gridbloom/, that folder zipped for players, and an installer of it
# (packaging/windows/gridbloom.nsi), both made by cmake/WindowsPackage.cmake.
WINDOWS_DIR := build/windows
WINDOWS_CONFIG = -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw-w64-x86_64.cmake \
  -DGRIDBLOOM_SERVER=OFF -DGRIDBLOOM_NATIVE_GAME_DIR=$(GAME_DIR) -DGRIDBLOOM_NATIVE_ICON_DIR=$(CURDIR)/$(RELEASE_DIR)/icons \
  $(CMAKE_ARGS)
WINDOWS_VERSION := $(shell awk '/^project/ { print $$3; exit }' CMakeLists.txt)
WINDOWS_ZIP := $(WINDOWS_DIR)/Gridbloom-$(WINDOWS_VERSION)-windows-x64.zip
WINDOWS_SETUP := $(WINDOWS_DIR)/Gridbloom-$(WINDOWS_VERSION)-setup.exe
windows:
	@scripts/install-deps windows
	scripts/build-deps windows
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=OFF -DGRIDBLOOM_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom_data gridbloom_blank_hiscores
	cmake -S . -B $(WINDOWS_DIR)/game $(WINDOWS_CONFIG) -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_TESTS=OFF \
	  -DGRIDBLOOM_WERROR=$(WERROR) -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(WINDOWS_DIR)/Gridbloom \
	  -DGRIDBLOOM_WINDOWS_ZIP=$(CURDIR)/$(WINDOWS_ZIP) -DGRIDBLOOM_WINDOWS_SETUP=$(CURDIR)/$(WINDOWS_SETUP)
	cmake --build $(WINDOWS_DIR)/game -j $(JOBS)
	cmake --build $(WINDOWS_DIR)/game -j $(JOBS) --target gridbloom_packages

# The test programs cross-built and run under Wine, the Windows client against the Linux hiscore
# server of the release build, the resources of the shipped program and installer, the zip's
# files, the game played under Wine on a virtual display (its hiscores exchanged with that server
# too; once more on a desktop scaled to 200 %), the installer installing and uninstalling
# silently (scripts/test-windows).
test-windows: windows
	@scripts/install-deps windows server
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG) -DGRIDBLOOM_SERVER=ON -DGRIDBLOOM_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom-hiscored
	cmake -S . -B $(WINDOWS_DIR)/test $(WINDOWS_CONFIG) -DCMAKE_BUILD_TYPE=Debug -DGRIDBLOOM_TESTS=ON \
	  -DGRIDBLOOM_WERROR=ON -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(WINDOWS_DIR)/test/game \
	  -DGRIDBLOOM_HISCORED=$(CURDIR)/$(RELEASE_DIR)/server/gridbloom-hiscored \
	  -DGRIDBLOOM_SHIPPED_GAME_DIR=$(CURDIR)/$(WINDOWS_DIR)/Gridbloom -DGRIDBLOOM_SHIPPED_SETUP=$(CURDIR)/$(WINDOWS_SETUP)
	cmake --build $(WINDOWS_DIR)/test -j $(JOBS)
	JOBS=$(JOBS) scripts/test-windows $(WINDOWS_DIR) $(WINDOWS_ZIP) $(WINDOWS_SETUP) $(RELEASE_DIR)/server/gridbloom-hiscored

clean:
	rm -rf build
