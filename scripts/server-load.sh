#!/usr/bin/env bash
# The game server's load test: builds mendrel-server-load in Release and runs it on SQLite and on a
# throwaway PostgreSQL cluster (removed at the end). Loopback only; every level is bounded in time
# and requests. Extra arguments go to both runs, e.g. scripts/server-load.sh --seconds 3
# With MENDREL_LOAD_DB_CPU=1 it instead runs 20,000 actions of 64 clients on PostgreSQL alone, the
# cluster's server under `perf stat -e task-clock`, and prints the processor time per action of the
# database and of the load process (the server and its HTTPS clients): figures that depend far less on
# the machine's load than the actions per second do. Needs perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
mendrel_install_deps
# MENDREL_LOAD_BUILD names another Release folder to build in (e.g. build/release).
build=${MENDREL_LOAD_BUILD:-build/load}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMENDREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "${MENDREL_JOBS:-$(nproc)}" --target mendrel-server-load
load=$build/server/bench/mendrel-server-load
if [ "${MENDREL_LOAD_DB_CPU:-}" = 1 ]; then
  mendrel_install_deps linux-perf
  bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  dir=$(mktemp -d /tmp/mendrel-pgcpu.XXXXXX)
  run=()
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir"
    run=(runuser -u postgres --)
    user=postgres
  fi
  trap 'rm -rf "$dir"' EXIT
  "${run[@]}" "$bindir/initdb" -D "$dir/data" -U "$user" --auth=trust --locale=C -E UTF8 >"$dir/initdb.log" 2>&1
  # Started by perf itself, which then counts every process the server forks; it reports when the
  # server stops.
  perf stat -e task-clock -x, -o "$dir/db.txt" -- "${run[@]}" "$bindir/postgres" -D "$dir/data" \
    -c listen_addresses='' -k "$dir" -p 5432 -c max_connections=400 -c shared_buffers=64MB >"$dir/server.log" 2>&1 &
  counted=$!
  for _ in $(seq 100); do [ -S "$dir/.s.PGSQL.5432" ] && break; sleep 0.1; done
  perf stat -e task-clock -x, -o "$dir/load.txt" -- "$load" --db "postgresql://$user@/postgres?host=$dir&port=5432" \
    --clients 64 --max-requests 20000 --seconds 60 --sign-ins 0 "$@" 2>"$dir/load.log" | tee "$dir/out.txt"
  "${run[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  wait "$counted" || true
  actions=$(awk '/^actions/ {sum += $4} END {print sum}' "$dir/out.txt")
  awk -F, -v n="$actions" '/task-clock/ {printf "database_ms_per_action %.3f\n", $1 / n}' "$dir/db.txt"
  awk -F, -v n="$actions" '/task-clock/ {printf "load_ms_per_action %.3f\n", $1 / n}' "$dir/load.txt"
  exit 0
fi
# The server's own lines (one per request) go to a log file, not in between the figures.
echo "server log: $build/server-sqlite.log, $build/server-postgresql.log"
"$load" "$@" 2>"$build/server-sqlite.log" || { tail -n 3 "$build/server-sqlite.log" >&2; exit 1; }
source scripts/pg-cluster.sh
trap mendrel_pg_stop EXIT
mendrel_pg_start
"$load" --db "$MENDREL_TEST_PG_URL" "$@" 2>"$build/server-postgresql.log" || {
  tail -n 3 "$build/server-postgresql.log" >&2
  exit 1
}
