# The two commands of the README: `make run` and `make test`. Both do all
# set-up first.
BUILD      := build
ASAN_BUILD := build-asan
WIN32_BUILD := build-win32
WIN64_BUILD := build-win64
BENCH_BUILD := build-bench
JOBS       ?= $(shell nproc)
DD_WERROR  ?= OFF
CMAKE_ARGS := -DDD_WERROR=$(DD_WERROR)

FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all setup build run test test-asan windows test-windows golden bench fuzz serve clean

all: build

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@./$(BUILD)/ddhost info
	@echo
	@./$(BUILD)/ddhost catalogue
	@echo
	@./$(BUILD)/ddhost menu DTM_Offline_menu

# The device's page in a browser: open the address it prints.
SERVE_PORT ?= 8765
serve: build
	@./$(BUILD)/ddhost serve --listen 127.0.0.1:$(SERVE_PORT)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@if $(HAVE_WINDOWS_TOOLS); then $(MAKE) --no-print-directory test-windows; \
	else echo "test: no mingw-w64 cross compilers or Wine here; skipping the Windows tests"; fi
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=3

# The libFuzzer targets of fuzz/ (clang, their own tree), each run for
# FUZZ_SECONDS from its seeds; runs per target are printed.
fuzz: setup
	@scripts/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer; a leak
# fails the run.
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDD_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The Windows build: 32-bit (the module's home) and 64-bit DLLs, ddhost.exe and
# the Windows test host, cross-compiled with mingw-w64. The resources take the
# pictures the Linux build generates, and the tests compare with its ddhost.
HAVE_WINDOWS_TOOLS := command -v i686-w64-mingw32-g++ >/dev/null 2>&1 && \
	command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1 && command -v wine >/dev/null 2>&1 && \
	[ -x /usr/lib/wine/wine ]
WINDOWS_ARGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) \
	-DDD_MODULE_FILES_DIR=$(CURDIR)/$(BUILD) -DDD_LINUX_DDHOST=$(CURDIR)/$(BUILD)/ddhost

windows: build
	@cmake -S . -B $(WIN32_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake $(WINDOWS_ARGS) >/dev/null
	@cmake --build $(WIN32_BUILD) -j$(JOBS)
	@cmake -S . -B $(WIN64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake $(WINDOWS_ARGS) >/dev/null
	@cmake --build $(WIN64_BUILD) -j$(JOBS)

# Under Wine, each build tree with its own prefix (see tests/windows/).
test-windows: windows
	@ctest --test-dir $(WIN32_BUILD) --output-on-failure -j$(JOBS)
	@ctest --test-dir $(WIN64_BUILD) --output-on-failure -j$(JOBS)

# The benchmarks, built in Release, and the ratios docs/performance.md keeps.
bench: setup
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DDD_BENCH=ON -DDD_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS)
	@bench/run.sh $(BENCH_BUILD)

# Rewrites tests/golden/ from this build's ddhost. Only for an intended change
# of output: review the diff before committing it.
golden: build
	@tests/golden/update.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WIN32_BUILD) $(WIN64_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
