#!/bin/sh
# Builds every test program, the plug-ins and the program the tests start with AddressSanitizer
# and UndefinedBehaviorSanitizer (VELIX_ASAN, every report fatal) in a build folder of its own and
# runs the whole ctest suite there. Ends with a non-zero status when a test fails or any process
# of the run printed a sanitizer report (also a child whose exit status its test does not check).
#
# gcc, not clang: its sanitizer run-time is a shared library, so the plug-ins loaded with dlopen
# link against it like the program does, and the generated C programs the code-generator tests
# compile with gcc's own sanitizer flags run beside it unchanged. Nothing beyond the ordinary
# build packages is needed.
#
# Usage: tools/run_sanitized_suite.sh [ctest arguments, e.g. -R codegen]
#   ASAN_BUILD_DIR (build-asan) chooses the build folder, BUILD_JOBS (4) the parallel compile
#   jobs, TEST_JOBS (BUILD_JOBS) the tests run at once, ASAN_DEBUG_FLAGS (-g1) the debug
#   information (-g0 halves the build's size; reports then name functions without lines).
set -e
cd "$(dirname "$0")/.."
SRC=$(pwd)
BUILD=${ASAN_BUILD_DIR:-build-asan}
JOBS=${BUILD_JOBS:-4}
DEBUG=${ASAN_DEBUG_FLAGS:--g1}

scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_COMPILER=g++ -DVELIX_ASAN=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $DEBUG -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $DEBUG -DNDEBUG" >/dev/null
cmake --build "$BUILD" -j"$JOBS"

# Every report stops its process with a failing status and a stack; leaks count. The LeakSanitizer
# suppressions name only leaks made inside outside libraries (fontconfig's caches, reached
# through Qt's font database).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$SRC/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

status=0
(cd "$BUILD" && ctest --output-on-failure -j"${TEST_JOBS:-$JOBS}" "$@") || status=1

# A report printed by a process whose status no test looked at still fails the run.
LOG="$BUILD/Testing/Temporary/LastTest.log"
if [ -f "$LOG" ] && grep -n -E "ERROR: (AddressSanitizer|LeakSanitizer)|: runtime error: " "$LOG" > "$BUILD/sanitizer-reports.txt"; then
  echo "Sanitizer reports in the test output (see $LOG):"
  head -50 "$BUILD/sanitizer-reports.txt"
  status=1
fi
[ $status -eq 0 ] && echo "Sanitized suite: all tests passed, no sanitizer reports."
exit $status
