#!/bin/sh
# Installs what is missing, builds a release and starts RTVelix.
# Without a system file among the arguments it opens the example system named in the README
# (so `./run.sh /S` runs it at once). A session without a runtime folder gets a private one.
set -e
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build-release" --target RTVelix
has_file=0
for arg in "$@"; do
  case "$arg" in
    /?) ;;
    *) has_file=1 ;;
  esac
done
if [ "$has_file" -eq 0 ] && [ -f "$ROOT/examples/PT2.BSY" ]; then
  set -- "$ROOT/examples/PT2.BSY" "$@"
fi
. "$ROOT/scripts/runtime-folder.sh"
exec "$ROOT/build-release/RTVelix" "$@"
