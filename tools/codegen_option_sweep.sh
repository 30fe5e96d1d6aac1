#!/bin/sh
# The code generator's option sweep in full: besides what the suite runs (every row of
# tests/codegen/OptionSweepRows.cpp together per method and number type, every family alone
# compiled, all families in each frame mode), each family alone in a generated file of its own,
# run against the engine under every integration method (0, 1, 2), floating-point type (0, 1, 2)
# and both fixed-point formats. Takes several minutes; not part of CI.
#
# Usage: tools/codegen_option_sweep.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target test_codegen
VELIX_SWEEP_FULL=1 "$BUILD/tests/test_codegen" --gtest_filter='*OptionSweep*'
