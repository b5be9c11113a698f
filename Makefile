# The two commands of the README:
#   make demo   installs, builds, and renders the demo vocal through the plug-in into out/
#   make test   installs, builds, and runs the test suite
#   make bench  builds and runs the benchmark suite (BENCH_ARGS passes options, e.g. a filter)
#   make package  builds the Debian package and the tarball into dist/ (CPack, release build)
# and for reliability work:
#   make test-asan   the suite built with AddressSanitizer + UndefinedBehaviorSanitizer
#   make test-tsan   the suite built with ThreadSanitizer
#   make fuzz        builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS
PRESET ?= release
BUILD := build/$(PRESET)

# ccache keys on paths relative to the tree, so every clone shares one cache.
export CCACHE_BASEDIR := $(CURDIR)

FUZZ_SECONDS ?= 60

.PHONY: demo test bench package test-asan test-tsan fuzz build bootstrap configure install-plugins clean

demo: build
	scripts/render-demo $(BUILD) out

test: build
	scripts/run-tests $(BUILD) $(PRESET)

bench: configure
	cmake --build --preset $(PRESET) --target velvra_bench
	$(BUILD)/bin/velvra_bench $(BENCH_ARGS)

# cpack works in $(BUILD)/cpack; only the two packages land in dist/.
package: build
	rm -rf $(BUILD)/cpack
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/cpack
	mkdir -p dist
	cp $(BUILD)/cpack/velvra_*.deb $(BUILD)/cpack/velvra-*.tar.gz dist/

test-asan:
	$(MAKE) test PRESET=asan

test-tsan:
	$(MAKE) test PRESET=tsan

fuzz: bootstrap
	cmake --preset fuzz > /dev/null
	cmake --build --preset fuzz --target velvra_fuzzers
	tests/fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS)

build: configure
	cmake --build --preset $(PRESET)

configure: bootstrap
	cmake --preset $(PRESET) > /dev/null

bootstrap:
	scripts/bootstrap

install-plugins: build
	cmake --build --preset $(PRESET) --target install-plugins

clean:
	rm -rf build out dist
