#!/usr/bin/env bash
# Installs what is missing, builds the asan preset (AddressSanitizer and UBSan) and runs
# every test; the last lines are CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
if [ -x scripts/fuzz.sh ]; then bash scripts/fuzz.sh; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset asan
