# The two commands: `make run` builds and starts the game, `make test` runs the whole test suite.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
GAME_DIR := $(CURDIR)/build/game
FUZZ_SECONDS ?= 60
# Warnings stop the release build only when asked (.ci/run does); the test and fuzz builds always.
WERROR ?= OFF
RELEASE_CONFIG := -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_TESTS=OFF -DGRIDBLOOM_BENCH=ON \
  -DGRIDBLOOM_WERROR=$(WERROR) -DGRIDBLOOM_GAME_DIR=$(GAME_DIR)

.PHONY: deps build run test bench fuzz server run-server clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	cd $(GAME_DIR) && ./gridbloom

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDBLOOM_SANITIZE=ON -DGRIDBLOOM_WERROR=ON \
	  -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(TEST_DIR)/game
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	scripts/run-benchmarks $(RELEASE_DIR)/bench

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGRIDBLOOM_TESTS=OFF -DGRIDBLOOM_FUZZ=ON -DGRIDBLOOM_WERROR=ON \
	  -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(FUZZ_DIR)/game
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS)

server: deps
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_CONFIG)
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom-hiscored

# Serves on 127.0.0.1:8080, where the shipped "HiScoreSync.xml" points; SERVER_FLAGS adds more.
run-server: server
	$(RELEASE_DIR)/server/gridbloom-hiscored --database $(CURDIR)/build/hiscores.sqlite $(SERVER_FLAGS)

clean:
	rm -rf build
