#!/bin/sh
# Installs the Debian packages the build, the tests and the tools need; given package names,
# only those (tools/run_fuzzers.sh asks for its compiler this way, so ./test.sh never pays for it).
# Idempotent: packages already installed are skipped; nothing is fetched when all are present.
set -e
PKGS="build-essential cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libqscintilla2-qt6-dev
xvfb xauth x11-utils x11-xkb-utils x11-xserver-utils openbox imagemagick xdotool libx11-dev libxcb1-dev qt6-translations-l10n python3-numpy python3-scipy python3-networkx python3-mpmath libwmf-bin poppler-utils unrtf python3-pil libreoffice-writer-nogui locales socat
gcc-multilib"
[ $# -gt 0 ] && PKGS="$*"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "install-deps: installing$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
# A German locale lets the tests check that number texts ignore the C locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ] && [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    locale-gen >/dev/null 2>&1 || true
  fi
fi
