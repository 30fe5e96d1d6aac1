#!/bin/sh
# The files sweep and the command sequences in full: every writer of the program (outside a run,
# of a run, the plug-ins') against every case of its file, and every command sequence. The suite
# runs a share of the run writers' rows; this runs every row (a few minutes; not part of CI).
# The last line gives the time, the table's rows run and not applying, and the result.
#
# Usage: tools/files_sweep.sh [build folder]   (default: build)
cd "$(dirname "$0")/.." || exit 2
BUILD=${1:-build}
cmake --build "$BUILD" --target RTVelix ANX test_frontend || exit 2
LOG=$(mktemp)
START=$(date +%s)
VELIX_FULL_SWEEP=1 "$BUILD/tests/test_frontend" --gtest_filter='FilesSweep.*:CommandSequence*' 2>&1 | tee "$LOG"
STATUS=$(grep -q '^\[  PASSED  \]' "$LOG" && ! grep -q '^\[  FAILED  \]' "$LOG" && echo 0 || echo 1)
END=$(date +%s)
TABLE=$(sed -n 's/^\[ files table \] .*: \([0-9]* ran, [0-9]* do not apply\).*/\1/p' "$LOG" | tail -1)
rm -f "$LOG"
echo "files sweep: $((END - START)) s, table ${TABLE:-not run}, $( [ "$STATUS" -eq 0 ] && echo clean || echo FAILED )"
exit "$STATUS"
