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
ALL="SystemFileFuzz SuperblockFuzz ClipboardFuzz UserDllFuzz DataFileFuzz BmpFuzz WmfFuzz SettingsFuzz
  IlCompilerFuzz FormulaFuzz FuzzyFuzz RtfFuzz LinesFuzz CodegenFuzz StudiesFuzz AnimationFuzz PlcBlockFuzz"
TARGETS=${*:-$ALL}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}

# clang with its libFuzzer and sanitizer run-time
scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVELIX_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target velix_fuzzers -j"${BUILD_JOBS:-4}"

# ---- seed corpora from the fixtures (the grown corpus is kept between runs) ----------------
C="$BUILD/corpus"
mkdir -p "$BUILD/logs" "$BUILD/findings"
# Every target's corpus folder, also when only some run: the seeding below fills them all.
for t in $ALL; do mkdir -p "$C/$t"; done
seed() {  # seed <target> <files...>
  t=$1; shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$C/$t/seed-$(basename "$f")"; done
  return 0
}
seed SystemFileFuzz $(find tests/data examples -iname '*.bsy')
seed SuperblockFuzz $(find tests/data -iname '*.sbl')
seed BmpFuzz $(find tests/data -iname '*.bmp')
# ClipboardFuzz: two bytes of paste point, then a copy file made of a system file's blocks.
# UserDllFuzz: the block (0 plug-in host, 1-3 model libraries), then a record after its type line.
/usr/bin/python3 - "$C" $(find tests/data/frontend examples -iname '*.bsy') <<'PY'
import os, re, sys
corpus = sys.argv[1]
for name in sys.argv[2:]:
    data = open(name, "rb").read()
    base = os.path.basename(name)
    b, c = data.find(b"[Block Count]"), data.find(b"[Connection Count]")
    if 0 <= b < c:
        open("%s/ClipboardFuzz/seed-%s" % (corpus, base), "wb").write(
            b"\x03\x05" + data[b:c] + b"[Connection Count]\r\n0\r\n")
    for m in re.finditer(rb"\[Block #\d+\]\r\n385 +USER1\r\n", data):
        end = data.find(b"[Block #", m.end())
        body = data[m.end():end if end >= 0 else len(data)]
        for k in range(4):
            open("%s/UserDllFuzz/seed-%d-%s" % (corpus, k, base), "wb").write(bytes([k]) + body)
PY
seed WmfFuzz $(find tests/data -iname '*.wmf')
seed FuzzyFuzz $(find tests/data -iname '*.fuz')
# Targets whose first byte chooses the reader: seed <target> <byte> <files...>
seed_kind() {
  t=$1; k=$2; shift 2
  for f in "$@"; do
    [ -f "$f" ] && { printf "\\$(printf %03o "$k")"; cat "$f"; } > "$C/$t/seed-$k-$(basename "$f")"
  done
  return 0
}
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
printf '[Software\\Tessor Engineering\\Kontrix 6\\General Settings]\nDefault Float Width=30\nDefault Float Precision=20\nDefault Float Notation=2\nDefault User=" Editor "\nDefault Grid Mode=3\nTemp Path=/tmp\n[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Runtime Settings]\nLeft=-5\nTop=0x7FFFFFFF\n[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\History List]\nFile 1='"'"'a.bsy'"'"'\n' \
  > "$C/SettingsFuzz/seed-general.ini"
# LinesFuzz: 0 map, 1 table (then separator, first line, time column), 2 clip, 3 revisions,
# 4 socket lines, 5 TCP value line (then the output count), 6 DDE.
printf '\000! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n3 2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0 1\r\n-1 1\r\n' \
  > "$C/LinesFuzz/seed-map"
for f in tests/data/table_input/*.txt; do
  for sep in 0 1 2 4; do { printf "\001\\$(printf %03o $sep)\001\001"; cat "$f"; } > "$C/LinesFuzz/seed-1-$sep-$(basename "$f")"; done
done
seed_kind LinesFuzz 2 $(find tests/data -iname '*.avi')
seed_kind LinesFuzz 3 $(find tests/data -iname '*.brf')
printf '\004WM 0x7F0A\nSC 99\nwm 32524\nSC 0x61\n' > "$C/LinesFuzz/seed-socket"
printf '\005\0031.5;2,5;-3e2' > "$C/LinesFuzz/seed-tcp"
printf '\006Server\000Thema\000Wert{#3}\000' > "$C/LinesFuzz/seed-dde"
# CodegenFuzz: 0 settings file, 1 I/O description.
printf '\000IntegerPart=8\r\nFractionPart=8\r\nSignalBitSize=16\r\nFloatType=0\r\nC-FileName=a.c\r\nAsExample=1\r\nModus=13\r\nComandLine0=cc a.c\r\n' \
  > "$C/CodegenFuzz/seed-keyed"
printf '\00010\r\n6\r\n16\r\n1\r\nwo_was.ref\r\na.c\r\n1\r\n13\r\n*.c\r\nmain\r\n\r\ncc a.c\r\n' \
  > "$C/CodegenFuzz/seed-positional"
seed_kind CodegenFuzz 1 tests/data/codegen/io_main.c
/usr/bin/python3 - "$C/CodegenFuzz" tests/codegen/IODescriptionFixture.h <<'PY'
import re, sys
text = open(sys.argv[2], encoding="utf-8").read()
body = text[text.index("kIODescriptionText ="):text.index(";", text.index("kIODescriptionText ="))]
lines = re.findall(r'"((?:[^"\\]|\\.)*)"', body)
io = "".join(l.encode().decode("unicode_escape") for l in lines)
open("%s/seed-1-fixture_io.c" % sys.argv[1], "wb").write(b"\x01" + io.encode("latin-1"))
PY
# StudiesFuzz: 0 control parameters, 1 optimisation row, 2 batch row, 3 table cells.
printf '\00020 5 100 3 10 1 10 1 12345\r\n1 0 0\r\nOPT.DAT\r\n0\r\n1\r\n' > "$C/StudiesFuzz/seed-control"
printf '\001[Optimization Parameter]\r\nPT1\r\n12\r\nK\r\n1\r\n-10 10\r\n1 -5 5 0.1\r\n1\r\n' > "$C/StudiesFuzz/seed-opt"
printf '\002[Batch Parameter]\r\nPT1\r\n12\r\nK\r\n1\r\n-10 10\r\n-5 5 0.5\r\n1\r\n' > "$C/StudiesFuzz/seed-batch"
printf '\003\n\n\n-1\n0\n1\n0.5\n1\n\n\n\n-2\n2\n0.5\n1\n' > "$C/StudiesFuzz/seed-cells"
# RtfFuzz: the documents of the reader's tests.
/usr/bin/python3 - "$C/RtfFuzz" tests/foundation/RtfReaderTest.cpp <<'PY'
import re, sys
text = open(sys.argv[2], encoding="utf-8").read()
for i, doc in enumerate(re.findall(r'R"\((\{\\rtf.*?)\)"', text, re.S)):
    open("%s/seed-%02d.rtf" % (sys.argv[1], i), "wb").write(doc.encode("utf-8"))
PY
# AnimationFuzz: 0 picture file, 1 host record (also the records of the animation examples).
seed_kind AnimationFuzz 0 tests/data/animation/golden.anx
seed_kind AnimationFuzz 1 tests/data/animation/golden.record
/usr/bin/python3 - "$C/AnimationFuzz" examples/ANX_*.BSY <<'PY'
import os, sys
for name in sys.argv[2:]:
    data = open(name, "rb").read()
    at = data.find(b"ANX.DLL\r\n")
    at = data.find(b"\r\n439\r\n", at)
    if at >= 0:
        open("%s/seed-1-%s" % (sys.argv[1], os.path.basename(name)), "wb").write(b"\x01" + data[at + 2:])
PY
# PlcBlockFuzz: parameter records naming the program the target puts beside the plug-in.
printf 'P.AWL\r\n[BRK-LIST]\r\n2\r\n15\r\n0\r\n18\r\n1\r\n[WATCHLIST]\r\n3\r\nY\r\n10\r\nN\r\n16\r\nT1.ET\r\n2\r\nEND_OF_USER_DLL_RELVO-PARAMETER\r\n' \
  > "$C/PlcBlockFuzz/seed-full"
printf 'P.AWL\r\n[BRK-LIST]\r\n0\r\n[WATCHLIST]\r\n0\r\nEND_OF_USER_DLL_RELVO-PARAMETER\r\n' > "$C/PlcBlockFuzz/seed-bare"
/usr/bin/python3 - "$C/IlCompilerFuzz" tests/plc_compiler/Programs.h <<'PY'
import re, sys
text = open(sys.argv[2], encoding="utf-8").read()
for i, program in enumerate(re.findall(r'R"\((.*?)\)"', text, re.S)):
    open("%s/seed-program-%d.awl" % (sys.argv[1], i), "w", encoding="utf-8").write(program)
PY
# FormulaFuzz: the formula, then a byte for the n-input block's inputs and the ODE's order.
printf 'x1*u1+SIN(t)-2^x2\n\022' > "$C/FormulaFuzz/seed-shape"
/usr/bin/python3 - "$C/FormulaFuzz" tests/data/formula_table.txt <<'PY'
import sys
for i, line in enumerate(open(sys.argv[2], encoding="utf-8")):
    if not line.startswith("#"):
        open("%s/seed-%03d" % (sys.argv[1], i), "w", encoding="utf-8").write(line.split("\t")[0] + "\n")
PY

# ---- the runs (a target that stops on a finding makes the script end with status 1) ----------
status=0
# Leaks made inside outside libraries are theirs (fontconfig's caches, reached through Qt's font
# database); the suppressions are the sanitized suite's.
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
# Each target runs in a folder of its own: the systems it runs write their file outputs relative
# to the working folder, which must not be the checkout. Every target takes the dictionary of
# numbers at the edges of the stored types, which mutations seldom type digit by digit.
for t in $TARGETS; do echo "$t"; done | xargs -P "$JOBS" -I{} sh -c '
  mkdir -p "$0/work/$1" && cd "$0/work/$1" || exit 1
  "$0/fuzz/$1" -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="$3" \
    -artifact_prefix="$0/findings/$1-" "$0/corpus/$1" > "$0/logs/$1.log" 2>&1 && exit 0
  echo "$1: FINDING, see $0/logs/$1.log"
  exit 1
' "$(cd "$BUILD" && pwd)" {} "$SECS" "$(pwd)/tests/fuzz/dictionaries/edges.dict" || status=1

# ---- summary: executions and coverage per target ---------------------------------------------
for t in $TARGETS; do
  log="$BUILD/logs/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  found=$(ls "$BUILD/findings" | grep -c "^$t-" || true)
  echo "$t: executions ${runs:-?}, ${cov:-no coverage line}, findings $found"
done
exit $status
