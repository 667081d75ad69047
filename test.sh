#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-test/ (and a plain build beside it for the valgrind race), runs them with CTest, then
# runs each fuzz target for 30 s (./fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")"
# The race reaches the rest of the game only through its race context.
if grep -rn --include='*.h' --include='*.cpp' '#include "flow/' src/race; then
  echo "test.sh: a file in src/race includes a flow/ header (race/ never includes flow/)" >&2
  exit 1
fi
scripts/install-deps.sh
jobs=$(nproc)
# -O1 with line tables builds in about 60 % of the time -O2 -g takes, and the sanitizers' reports
# still name the file and line.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DFLURRY_SANITIZE=ON -DFLURRY_TESTS=ON -DFLURRY_BENCH=OFF >/dev/null
cmake --build build-test -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir build-test --output-on-failure -j"$jobs" "$@" || status=$?
# The parsers of what the disk holds, fuzzed for a while (skipped, with a note, without clang),
# whatever CTest said.
./fuzz.sh 30 || status=1
exit $status
