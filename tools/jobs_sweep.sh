#!/bin/sh
# The unattended and jobs sweeps in full: every failure under every order of start switches, and
# every job kind (/S, /E, /O, a start through the socket, a batch run) under every stop (SIGTERM,
# SIGINT, the socket's stop, a stop block) and every write failure of every writer. The suite
# runs a subset of each; this runs every row (a few minutes; not part of CI).
#
# Usage: tools/jobs_sweep.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target RTVelix velix_batch_job test_frontend
VELIX_FULL_SWEEP=1 "$BUILD/tests/test_frontend" --gtest_filter='UnattendedSweep.*:JobsSweep.*'
