#!/bin/sh
# Installs what the fuzz build (tools/run_fuzzers.sh) needs beyond scripts/install-deps.sh:
# clang and its libFuzzer and sanitizer run-time. Kept apart so that ./test.sh never pays for it.
set -e
PKGS="clang libclang-rt-14-dev"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "install-fuzz-deps: installing$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
