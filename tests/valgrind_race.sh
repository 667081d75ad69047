#!/usr/bin/env bash
# One short headless race (the tutorial, autopiloted) under valgrind's memcheck: any error it
# reports (an invalid read or write, a use of uninitialised memory, a definite leak) fails the
# test, with valgrind's own report printed. usage: valgrind_race.sh VALGRIND FLURRY
set -uo pipefail
valgrind=$1 flurry=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$valgrind" --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite \
  --num-callers=30 --log-file="$dir/valgrind.log" \
  "$flurry" --headless --data-dir "$dir/data" --mode tutorial --autoplay pilot --seed 1 >"$dir/out" 2>"$dir/err"
rc=$?
grep -E "ERROR SUMMARY|definitely lost" "$dir/valgrind.log"
tail -1 "$dir/out"
if [ "$rc" -ne 0 ]; then
  echo "valgrind_race: exit $rc; the first reports:"
  grep -v "^==[0-9]*== *$" "$dir/valgrind.log" | head -80
  exit 1
fi
grep -q '"result":"won"' "$dir/out" || { echo "valgrind_race: the race gave no result"; cat "$dir/err" | tail -5; exit 1; }
