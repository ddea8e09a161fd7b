# Front door: `make run` to play, `make test` to run every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build bench deps clean tools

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

tools: deps
	@scripts/install-deps.sh --tools

clean:
	rm -rf build
