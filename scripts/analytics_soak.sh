#!/usr/bin/env bash
# End-to-end check that no analytics record is lost or doubled: headless soak runs against the
# development collector, with the collector stopped for a stretch and three runs SIGKILLed in
# the middle. Every id of the local log (analytics.jsonl) must reach the collector, and no id may
# arrive there twice.
# Usage: scripts/analytics_soak.sh BIN WORKDIR [PORT]
set -u
bin=${1:?flurry binary}; work=${2:?work folder}; port=${3:-18931}
rm -rf "$work"; mkdir -p "$work"
echo '{}' > "$work/config.json"
url="http://127.0.0.1:$port/collect"
server_pid=""
start_server() {
  "$bin" --serve-config "$work/config.json" --collect "$work/collected.jsonl" --port "$port" >> "$work/server.txt" 2>&1 &
  server_pid=$!; sleep 0.4
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""; }

start_server
races=0; killed=0
# 10 whole soak runs of 5 races (50 races) and 3 more that are killed part-way.
plan=(run run kill run stop run kill run run start run kill run run run)
seed=100
for step in "${plan[@]}"; do
  case $step in
    stop) stop_server; echo "collector stopped" ;;
    start) start_server; echo "collector started again" ;;
    run)
      seed=$((seed + 1))
      line=$("$bin" --headless --data-dir "$work/game" --soak 5 --seed $seed --collector "$url" 2>/dev/null | tail -1)
      echo "soak seed $seed: $line"
      races=$((races + $(echo "$line" | sed -n 's/.*"races":\([0-9]*\).*/\1/p'))) ;;
    kill)
      seed=$((seed + 1))
      "$bin" --headless --data-dir "$work/game" --soak 5 --seed $seed --collector "$url" > /dev/null 2>&1 &
      pid=$!; sleep 0.$((RANDOM % 5 + 3)); kill -9 $pid; wait $pid 2>/dev/null
      killed=$((killed + 1)); echo "soak seed $seed: SIGKILLed" ;;
  esac
done
[ -n "$server_pid" ] || start_server
# A last short run hands over what the killed and offline runs left queued.
"$bin" --headless --data-dir "$work/game" --run-seconds 1 --seed 999 --collector "$url" > /dev/null 2>&1
stop_server
python3 - "$work" "$races" "$killed" <<'PY'
import json, sys
work, races, killed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
local = [json.loads(l) for l in open(f"{work}/game/analytics.jsonl")]
got = [json.loads(l)["id"] for l in open(f"{work}/collected.jsonl")]
imp = {r["id"] for r in local if r["event"] == "ad_impression"}
ids = {r["id"] for r in local}
missing = ids - set(got)
dups = len(got) - len(set(got))
server = [json.loads(l) for l in open(f"{work}/server.txt") if l.startswith('{"collected"')]
print(json.dumps({"races": races, "killed_runs": killed, "local_records": len(local), "local_impressions": len(imp),
                  "collected": len(got), "impressions_missing": len(imp - set(got)), "records_missing": len(missing),
                  "ids_twice": dups, "resends_acknowledged": sum(s["duplicates"] for s in server)}))
sys.exit(0 if not missing and not dups else 1)
PY
