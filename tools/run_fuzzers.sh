#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# in a build folder of their own and runs each for the given time, a few at a time, starting
# from seed corpora made of the test fixtures. Not part of CI; findings land in
# <build>/findings/<target>-crash-..., each run's log in <build>/logs/<target>.log.
#
# Usage: tools/run_fuzzers.sh [seconds per target (600)] [targets at once (2)] [target ...]
#   FUZZ_BUILD_DIR (build-fuzz) and BUILD_JOBS (4) adjust the build.
set -e
cd "$(dirname "$0")/.."
SECS=${1:-600}
JOBS=${2:-2}
[ $# -ge 2 ] && shift 2 || shift $#
TARGETS=${*:-"SystemFileFuzz SuperblockFuzz DataFileFuzz BmpFuzz SettingsFuzz IlCompilerFuzz FormulaFuzz"}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}

# clang with its libFuzzer and sanitizer run-time
scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVELIX_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target velix_fuzzers -j"${BUILD_JOBS:-4}"

# ---- seed corpora from the fixtures (the grown corpus is kept between runs) ----------------
C="$BUILD/corpus"
mkdir -p "$BUILD/logs" "$BUILD/findings"
for t in $TARGETS; do mkdir -p "$C/$t"; done
seed() {  # seed <target> <files...>
  t=$1; shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$C/$t/seed-$(basename "$f")"; done
  return 0
}
seed SystemFileFuzz $(find tests/data examples -iname '*.bsy')
seed SuperblockFuzz $(find tests/data -iname '*.sbl')
seed BmpFuzz $(find tests/data -iname '*.bmp')
# The data-file target's first byte chooses the reader: 0 time series, 1 transfer function,
# 2 curve, 3 project-information head.
for f in $(find tests/data -iname '*.sim') $(find tests/data -iname '*.bsy' | head -2); do
  for k in 0 1 2 3; do
    { printf "\\00$k"; cat "$f"; } > "$C/DataFileFuzz/seed-$k-$(basename "$f")"
  done
done
printf '\003[Version]\r\n268\r\n! a\r\n! b\r\n0 1\r\n1 2\r\n' > "$C/DataFileFuzz/seed-head"
printf '\001! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n2 3\r\n1\r\n2\r\n3\r\n1\r\n3\r\n3\r\n1\r\n' > "$C/DataFileFuzz/seed-ufk"
printf '[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Start Directory]\nMode=1\nDefStartDir=/tmp\n[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Search Paths]\nPath 1=/tmp\nPath 2=C:\\Sim\n' \
  > "$C/SettingsFuzz/seed-registry.ini"
printf '[Software\\Tessor Engineering\\Kontrix 6\\General Settings]\nDecimalSeparator=,\nDigits=15\n[Block #1]\nName= PT1\nx0[1]= 1.5\n' \
  > "$C/SettingsFuzz/seed-state.ini"
/usr/bin/python3 - "$C/IlCompilerFuzz" tests/plc_compiler/Programs.h <<'PY'
import re, sys
text = open(sys.argv[2], encoding="utf-8").read()
for i, program in enumerate(re.findall(r'R"\((.*?)\)"', text, re.S)):
    open("%s/seed-program-%d.awl" % (sys.argv[1], i), "w", encoding="utf-8").write(program)
PY
/usr/bin/python3 - "$C/FormulaFuzz" tests/data/formula_table.txt <<'PY'
import sys
for i, line in enumerate(open(sys.argv[2], encoding="utf-8")):
    if not line.startswith("#"):
        open("%s/seed-%03d" % (sys.argv[1], i), "w", encoding="utf-8").write(line.split("\t")[0] + "\n")
PY

# ---- the runs --------------------------------------------------------------------------------
for t in $TARGETS; do echo "$t"; done | xargs -P "$JOBS" -I{} sh -c '
  "$0/fuzz/$1" -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$0/findings/$1-" "$0/corpus/$1" > "$0/logs/$1.log" 2>&1 || echo "$1: FINDING, see $0/logs/$1.log"
' "$(cd "$BUILD" && pwd)" {} "$SECS"

# ---- summary: executions and coverage per target ---------------------------------------------
for t in $TARGETS; do
  log="$BUILD/logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  found=$(ls "$BUILD/findings" | grep -c "^$t-" || true)
  echo "$t: executions ${runs:-?}, ${cov:-no coverage line}, findings $found"
done
