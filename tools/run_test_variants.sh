#!/bin/sh
# Runs the whole test suite the way a machine other than the developer's would: from a fresh
# clone of the committed tree under the temporary folder (so checkout and temporary files share
# path components), with the date moved (400 days on, and a start just before a year's end),
# and under time zones far from UTC on either side. A test that holds only on one day, in one
# folder or in one zone fails in one of these runs. Not part of CI: it builds once more and runs
# the suite five times.
#
# Usage: tools/run_test_variants.sh [variant ...]
#   variants: plain later yearend kiritimati adak (all by default)
#   VARIANT_ROOT (a new folder under ${TMPDIR:-/tmp}) holds the clone; BUILD_JOBS (nproc) the build.
set -e
cd "$(dirname "$0")/.."
SRC=$(pwd)
VARIANTS=${*:-"plain later yearend kiritimati adak"}

scripts/install-deps.sh
scripts/install-deps.sh faketime tzdata

ROOT=${VARIANT_ROOT:-$(mktemp -d "${TMPDIR:-/tmp}/velix-variants.XXXXXX")}
rm -rf "$ROOT/src"
git clone -q "$SRC" "$ROOT/src"
cd "$ROOT/src"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${BUILD_JOBS:-$(nproc)}"
cd build

# Only the calendar moves: the monotonic clock the pacing thread and the waits use stays real,
# and the sanitized programs the code-generator tests compile accept the preloaded library.
FAKE="FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=verify_asan_link_order=0"
failed=""
for v in $VARIANTS; do
  case $v in
    plain)      set -- ;;
    later)      set -- env $FAKE faketime -f '+400d' ;;
    yearend)    set -- env $FAKE faketime -f "@$(($(date +%Y) + 1))-12-31 23:57:00" ;;
    kiritimati) set -- env TZ=Pacific/Kiritimati ;;
    adak)       set -- env TZ=America/Adak ;;
    *) echo "unknown variant $v" >&2; exit 2 ;;
  esac
  echo "== $v: $*"
  if QT_QPA_PLATFORM=offscreen "$@" ctest -j"$(nproc)" --output-on-failure >"../ctest-$v.log" 2>&1; then
    tail -n 3 "../ctest-$v.log"
  else
    grep -E '^[0-9]+% tests passed|\(Failed\)|\(SEGFAULT\)|\(Timeout\)|\*\*\*Exception' "../ctest-$v.log" || true
    failed="$failed $v"
  fi
done
echo "logs: $ROOT/src/ctest-<variant>.log"
if [ -n "$failed" ]; then
  echo "failed:$failed"
  exit 1
fi
echo "all variants passed"
