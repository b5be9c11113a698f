# The two commands of the README:
#   make demo   installs, builds, and renders the demo vocal through the plug-in into out/
#   make test   installs, builds, and runs the test suite
#   make bench  builds and runs the benchmark suite (BENCH_ARGS passes options, e.g. a filter)
PRESET ?= release
BUILD := build/$(PRESET)

# ccache keys on paths relative to the tree, so every clone shares one cache.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: demo test bench build bootstrap configure install-plugins clean

demo: build
	scripts/render-demo $(BUILD) out

test: build
	scripts/run-tests $(BUILD) $(PRESET)

bench: configure
	cmake --build --preset $(PRESET) --target velvra_bench
	$(BUILD)/bin/velvra_bench $(BENCH_ARGS)

build: configure
	cmake --build --preset $(PRESET)

configure: bootstrap
	cmake --preset $(PRESET) > /dev/null

bootstrap:
	scripts/bootstrap

install-plugins: build
	cmake --build --preset $(PRESET) --target install-plugins

clean:
	rm -rf build out
