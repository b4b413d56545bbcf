# The two commands: `make run` builds and starts the game, `make test` runs the whole test suite.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
GAME_DIR := $(CURDIR)/build/game
FUZZ_SECONDS ?= 60

.PHONY: deps build run test bench bench-server fuzz server run-server clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_TESTS=OFF \
	  -DGRIDBLOOM_BENCH=ON -DGRIDBLOOM_GAME_DIR=$(GAME_DIR)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	cd $(GAME_DIR) && ./gridbloom

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDBLOOM_SANITIZE=ON \
	  -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(TEST_DIR)/game
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	scripts/run-benchmarks $(RELEASE_DIR)/bench

# The hiscore server under load (about five minutes, most of it seeding the database of 1,000,000
# records in the temporary folder). BENCH_SECONDS sets the length of each run.
BENCH_SECONDS ?= 5
bench-server: build
	$(RELEASE_DIR)/bench/hiscored/bench_hiscored $(RELEASE_DIR)/server/gridbloom-hiscored $(BENCH_SECONDS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGRIDBLOOM_TESTS=OFF -DGRIDBLOOM_FUZZ=ON -DGRIDBLOOM_GAME_DIR=$(CURDIR)/$(FUZZ_DIR)/game
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS)

server: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDBLOOM_TESTS=OFF \
	  -DGRIDBLOOM_BENCH=ON -DGRIDBLOOM_GAME_DIR=$(GAME_DIR)
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target gridbloom-hiscored

# Serves on 127.0.0.1:8080, where the shipped "HiScoreSync.xml" points; SERVER_FLAGS adds more.
run-server: server
	$(RELEASE_DIR)/server/gridbloom-hiscored --database $(CURDIR)/build/hiscores.sqlite $(SERVER_FLAGS)

clean:
	rm -rf build
