# The two commands of the README: `make run` and `make test`. Both do all
# set-up first.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc)
DD_WERROR  ?= OFF
CMAKE_ARGS := -DDD_WERROR=$(DD_WERROR)

.PHONY: all setup build run test test-asan clean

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

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory test-asan

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer; a leak
# fails the run.
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDD_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
