# Two entry points: `make run` builds and starts the interpreter, `make test` builds and runs every test.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
# Debian 12 and 13 package names: what building and running the interpreter needs, what the tests
# add, and the benchmark library. libclang-rt-dev is the fuzzer runtime of the default clang.
RUN_PACKAGES := cmake ninja-build g++ make pkg-config libncurses-dev libpng-dev libsdl2-dev
TEST_PACKAGES := $(RUN_PACKAGES) clang libclang-rt-dev libgtest-dev libgmock-dev tmux xvfb xdotool \
  x11-apps
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev

.PHONY: run test deps test-deps bench-deps build build-plain build-check build-asan build-fuzz fuzz bench clean

run: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS) --target basic basic-window
	./build/basic $(ARGS)

test: test-deps build build-plain build-check build-asan build-fuzz
	@tests/run_all.sh $(JOBS) $(FUZZ_SECONDS)

# Installs the packages of $(1) that are missing. Where a release does not know the fuzzer
# runtime by its unversioned name, the one of its default clang's version is taken.
define install_packages
	@missing=""; for p in $(1); do \
	  pattern=$$p; [ "$$p" = libclang-rt-dev ] && pattern='libclang-rt-*dev'; \
	  dpkg-query -W -f='$${Status}\n' "$$pattern" 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  apt-get update -qq; \
	  if [[ " $$missing " == *" libclang-rt-dev "* ]] && ! apt-cache show libclang-rt-dev >/dev/null 2>&1; then \
	    version=$$(apt-cache depends clang | sed -n 's/.*Depends: clang-\([0-9]*\)$$/\1/p' | head -1); \
	    missing=$${missing/libclang-rt-dev/libclang-rt-$$version-dev}; \
	  fi; \
	  echo "installing:$$missing"; \
	  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_packages,$(RUN_PACKAGES))

test-deps:
	$(call install_packages,$(TEST_PACKAGES))

bench-deps:
	$(call install_packages,$(BENCH_PACKAGES))

build: test-deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

# The plain interpreter alone, built without the acceleration component: every test of a
# behaviour must pass without it.
build-plain: test-deps
	cmake -S . -B build-plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASIC_ACCELERATION=OFF >/dev/null
	cmake --build build-plain -j $(JOBS)

# Every compiled form run beside the plain path, stopping at the first difference.
build-check: test-deps
	cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASIC_ACCEL_CHECK=ON >/dev/null
	cmake --build build-check -j $(JOBS)

build-asan: test-deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBASIC_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

build-fuzz: test-deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBASIC_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build build-fuzz -j $(JOBS)

fuzz: build-fuzz
	@tests/run_all.sh --fuzz-only $(JOBS) $(FUZZ_SECONDS)

bench: bench-deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBASIC_BENCH=ON -DBASIC_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-plain build-check build-asan build-fuzz build-bench
