#!/bin/sh
# The code generator's option sweep in full (tests/codegen/OptionSweepRows.cpp, run by
# OptionSweepRunTest.cpp): every row together in one diagram per configuration (the three
# integration methods times float, double, long double and the fixed-point formats 4.12, 8.8,
# 10.6, 16.16, 24.8 with and without the range check, and the settings' default 10.6 / Modus 13,
# each compiled at -O2 and without optimisation: 84), every row again under the address and
# undefined-behaviour sanitizers (the 42 at -O2), each family alone in a file of its own in both
# row orders (every method with the default, long double, float, 4.12 with and 24.8 without the
# range check, and the default at -O0; sanitized too), and each family alone in every frame mode
# 0-3 (the default, double and float at both levels, and 4.12), and every row in a program of
# frame 1 (standard input and output) and of frame 2 (SIM files) built and run as a user builds
# and runs it (the default, double and float at both levels; at -O2 sanitized too). The sweep
# over the step (OptionSweepStepsRunTest.cpp: step sizes 1/8, 0.1, 0.01, 0.003, 0.002, 0.001,
# ratios of the step to every time constant over decades, periods and delays that are and are
# not whole multiples of the step, runs of up to 4000 steps) runs every row in the same class and, for the
# default, double and 24.8, under the sanitizers. Every row's oracle is also shown the wrong
# results it must reject. Every row a configuration leaves out is printed with its reason, and
# the total is printed at the end. Not part of CI; the suite runs a strict core of it.
#
# Usage: tools/codegen_option_sweep.sh [build folder] [jobs]   (default: build, the core count)
# Each job is one gtest shard; the run's time is printed at the end.
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build}
JOBS=${2:-$(nproc)}
cmake --build "$BUILD" --target test_codegen
LOGS=$(mktemp -d)
START=$(date +%s)
PIDS=
i=0
while [ "$i" -lt "$JOBS" ]; do
  VELIX_SWEEP_FULL=1 GTEST_TOTAL_SHARDS=$JOBS GTEST_SHARD_INDEX=$i \
    "$BUILD/tests/test_codegen" --gtest_filter='*OptionSweep*' --gtest_brief=1 >"$LOGS/shard$i.log" 2>&1 &
  PIDS="$PIDS $!"
  i=$((i + 1))
done
STATUS=0
for pid in $PIDS; do
  wait "$pid" || STATUS=1
done
END=$(date +%s)
cat "$LOGS"/shard*.log | grep -v '^\[==========\]\|^\[  PASSED  \]\|^$' || true
LEFT=$(cat "$LOGS"/shard*.log | sed -n 's/^\[ \(left out\|skipped \) \] *\([0-9]*\) x .*/\2/p' | awk '{ s += $1 } END { print s + 0 }')
REFUSED=$(cat "$LOGS"/shard*.log | sed -n 's/.* \([0-9]*\) refused with error 3 (asserted).*/\1/p' | awk '{ s += $1 } END { print s + 0 }')
echo "rows left out with their reasons: $LEFT; step rows refused with error 3 (asserted): $REFUSED"
rm -rf "$LOGS"
echo "option sweep: $((END - START)) s with $JOBS jobs, $( [ $STATUS -eq 0 ] && echo clean || echo FAILED )"
exit $STATUS
