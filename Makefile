# Two entry points: `make run` builds and starts the interpreter, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
DEBIAN_PACKAGES := cmake ninja-build g++ clang make pkg-config libncurses-dev libgtest-dev libgmock-dev \
                   libbenchmark-dev libclang-rt-14-dev tmux
FUZZ_SECONDS ?= 20

.PHONY: run test deps build build-asan build-fuzz unit sessions fuzz bench clean

run: build
	./build/basic $(ARGS)

test: deps build build-asan build-fuzz
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

deps:
	@missing=""; for p in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBASIC_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

build-fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASIC_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build build-fuzz -j $(JOBS)

fuzz: build-fuzz
	@for f in build-fuzz/tests/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  n=$$(basename $$f); extra=""; \
	  [ -f tests/fuzz/$$n.dict ] && extra="-dict=tests/fuzz/$$n.dict"; \
	  [ -d tests/fuzz/seeds/$$n ] && extra="$$extra tests/fuzz/seeds/$$n"; \
	  echo "fuzzing $$n for $(FUZZ_SECONDS)s"; \
	  mkdir -p build-fuzz/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
	    build-fuzz/corpus/$$n $$extra 2>build-fuzz/$$n.log \
	    || { tail -50 build-fuzz/$$(basename $$f).log; exit 1; }; \
	done

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBASIC_BENCH=ON -DBASIC_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-asan build-fuzz build-bench
