#!/bin/bash
# What a cold ./test.sh costs: clones the committed tree into a fresh temporary folder, configures and
# builds it with the compiler cache off (or on, to see a clean clone reuse it), runs the suite, and
# prints the processor-seconds (user + system) and the wall time of the build and of the suite.
#
#   bench/cold_test_run.sh [--cores N] [--cache] [--keep]
#     --cores N   build and test on N processors only (taskset), -jN; default: all
#     --cache     leave the compiler cache on (a clean clone in another folder then hits what an earlier
#                 build left in it); default: off, every compilation is paid for
#     --keep      keep the clone (its path is printed)
# The last line is the figure: `cpu: <build + suite processor-seconds> wall: <seconds>`.
set -euo pipefail
cores=$(nproc)
cache=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --cache) cache=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--cores N] [--cache] [--keep]" >&2; exit 2 ;;
  esac
done
src="$(cd "$(dirname "$0")/.." && pwd)"
tmp=$(mktemp -d /tmp/velix-cold.XXXXXX)
[ "$keep" -eq 1 ] || trap 'rm -rf "$tmp"' EXIT
git clone -q --no-hardlinks "$src" "$tmp/c"
cd "$tmp/c"
"$src/scripts/install-deps.sh"
cpus="0-$((cores - 1))"
[ "$cache" -eq 1 ] || export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen

# Runs a command pinned to the processors given; its user + system time (children included) and its
# wall time land in $tmp/time.<name> as "<cpu> <wall>".
measure() {
  local name="$1"; shift
  local rc=0
  /usr/bin/time -f "%U %S %e" -o "$tmp/time.raw" taskset -c "$cpus" "$@" || rc=$?
  awk '{ printf "%.0f %.0f\n", $1 + $2, $3 }' "$tmp/time.raw" >"$tmp/time.$name"
  return $rc
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
measure build cmake --build build -j"$cores" >"$tmp/build.log" 2>&1
read -r build_cpu build_wall <"$tmp/time.build"
echo "build: cpu ${build_cpu} s, wall ${build_wall} s on ${cores} processors (cache $([ "$cache" -eq 1 ] && echo on || echo off))"
cd build
suite_rc=0
measure suite ctest -j"$cores" --output-on-failure >"$tmp/suite.log" 2>&1 || suite_rc=$?
read -r suite_cpu suite_wall <"$tmp/time.suite"
grep -E "tests passed|tests failed" "$tmp/suite.log" || true
echo "suite: cpu ${suite_cpu} s, wall ${suite_wall} s on ${cores} processors (exit ${suite_rc})"
if [ "$keep" -eq 1 ]; then echo "clone kept: $tmp/c (logs in $tmp)"; fi
echo "cpu: $((build_cpu + suite_cpu)) wall: $((build_wall + suite_wall))"
[ "$suite_rc" -eq 0 ]
