#!/usr/bin/env bash
# The score server's load table: 200 clients on loopback submit a real Level0 run for SECONDS
# (60 unless given), each waiting for its verdict before the next, on SQLite (8 worker threads)
# and on PostgreSQL with 1, 4 and 8 worker processes; then the same at 70% of the rate each
# reached, for the time from submission to verdict below saturation.
# Usage: bench/scores_load.sh [BUILD_DIR] [SECONDS]   (a release build: ./dev bench makes one)
# On a shared machine, VELMARO_SERVER_CPUS and VELMARO_CLIENT_CPUS (taskset's lists, such as 0-7
# and 8-11) keep the servers and the clients on cores of their own; the machine's load before
# and after is printed with the table.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
seconds=${2:-60}
if [ "${3:-}" != --inside-cluster ]; then
  exec tests/postgres/with_cluster.sh "$0" "$build" "$seconds" --inside-cluster
fi
pin_servers=()
pin_clients=()
[ -n "${VELMARO_SERVER_CPUS:-}" ] && pin_servers=(taskset -c "$VELMARO_SERVER_CPUS")
[ -n "${VELMARO_CLIENT_CPUS:-}" ] && pin_clients=(taskset -c "$VELMARO_CLIENT_CPUS")
echo "servers on cores ${VELMARO_SERVER_CPUS:-any}, clients on ${VELMARO_CLIENT_CPUS:-any};" \
  "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The nobody user of the cluster's script cannot write here; the servers run as the caller.
python3 tests/fixtures/server/record_level0.py "$build/app/velmaro" "$work/player"
run="$work/player/replays/Level0-best.vrp"
open_limits=(--address-rate 1e9 --address-burst 1e9 --run-rate 1e9 --run-burst 1e9
  --register-rate 1e9 --register-burst 1e9 --threads 256 --game "$build/app/velmaro")

start() { # start NAME ARGS...: a velmaro-scores process; a front's port in $port
  local name=$1
  shift
  "${pin_servers[@]}" "$build/server/velmaro-scores" --listen 127.0.0.1:0 "${open_limits[@]}" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
  for _ in $(seq 200); do
    grep -q "velmaro-scores:" "$work/$name.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/$name.out")
}
measure() { # measure LABEL: the closed-loop run, then 70% of its rate
  local label=$1 line rate
  line=$("${pin_clients[@]}" "$build/bench/scores_load" "$port" "$run" --seconds "$seconds")
  echo "$label: $line"
  rate=$(echo "$line" | sed -n 's/.*(\([0-9.]*\) a second).*/\1/p')
  line=$("${pin_clients[@]}" "$build/bench/scores_load" "$port" "$run" --seconds "$seconds" \
    --rate "$(python3 -c "print(max(1.0, 0.7 * $rate))")")
  echo "$label: $line"
}
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

start sqlite --sqlite "$work/scores.db" --workers 8
measure "SQLite, 8 workers"
stop_all
for workers in 1 4 8; do
  db="load_$workers"
  psql "$VELMARO_TEST_POSTGRES" -qc "CREATE DATABASE $db"
  conninfo="${VELMARO_TEST_POSTGRES/dbname=postgres/dbname=$db}"
  start front --postgres "$conninfo" --workers 0
  front_port=$port
  for n in $(seq "$workers"); do
    start "worker$n" --postgres "$conninfo" --worker --workers 1
  done
  port=$front_port
  measure "PostgreSQL, $workers workers"
  stop_all
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
