# Front door: `make run` to play, `make test` to run every test.
JOBS ?= $(shell nproc)
ARGS ?=
# `make fuzz`: seconds per target and targets run at once; `make soak`: kills.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
KILLS ?= 200

.PHONY: run test build bench deps clean tools fuzz soak tsan

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@./build/release/zada-quillmere $(ARGS)

test: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@scripts/run-benchmarks.sh build/bench

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

soak: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZQ_KILLS=$(KILLS) build/debug/tests/zq_tests_scenario --gtest_filter='KillTest.*'

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan

tools: deps
	@scripts/install-deps.sh --tools

clean:
	rm -rf build
