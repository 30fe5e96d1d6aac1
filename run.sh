#!/bin/sh
# Installs what is missing, builds a release and starts RTVelix.
# With no arguments it opens the example system named in the README.
set -e
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build-release" --target RTVelix
if [ $# -eq 0 ] && [ -f "$ROOT/examples/PT2.BSY" ]; then
  set -- "$ROOT/examples/PT2.BSY"
fi
exec "$ROOT/build-release/RTVelix" "$@"
