#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs each for
# SECONDS (default 300), seeded from assets/levels/ and tests/fuzz/seeds/, with the format's
# dictionary. Exits non-zero when a target finds a crash (the input is left in build-fuzz/).
# Without clang it says so and exits 0.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-300}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ not found; skipped the fuzz targets (scripts/packages.txt installs clang)"
  exit 0
fi
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
run() {
  local name=$1 dict=$2
  shift 2
  local corpus=build-fuzz/corpus-$name
  mkdir -p "$corpus"
  for seed in "$@"; do cp -n "$seed" "$corpus/" 2>/dev/null || true; done
  echo "fuzz.sh: $name for ${seconds}s"
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=1 ./"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -dict=../tests/fuzz/"$dict" "corpus-$name" 2>"$name.log") ||
    { tail -40 "build-fuzz/$name.log"; echo "fuzz.sh: $name found a crash (see build-fuzz/$name.log)"; return 1; }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "build-fuzz/$name.log" | tr '\n' ' '
  echo
}
status=0
run fuzz_level_file level.dict assets/levels/*.json || status=1
run fuzz_prefs_rows prefs.dict tests/fuzz/seeds/prefs/* || status=1
exit $status
