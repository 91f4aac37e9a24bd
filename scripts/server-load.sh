#!/usr/bin/env bash
# The game server's load test: builds mendrel-server-load in Release and runs it on SQLite and on a
# throwaway PostgreSQL cluster (removed at the end). Loopback only; every level is bounded in time
# and requests. Extra arguments go to both runs, e.g. scripts/server-load.sh --seconds 3
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
mendrel_install_deps
cmake -S . -B build/load -DCMAKE_BUILD_TYPE=Release -DMENDREL_TESTS=OFF >/dev/null
cmake --build build/load -j "${MENDREL_JOBS:-$(nproc)}" --target mendrel-server-load
load=build/load/server/bench/mendrel-server-load
# The server's own lines (one per request) go to a log file, not in between the figures.
echo "server log: build/load/server-sqlite.log, build/load/server-postgresql.log"
"$load" "$@" 2>build/load/server-sqlite.log || { tail -n 3 build/load/server-sqlite.log >&2; exit 1; }
source scripts/pg-cluster.sh
trap mendrel_pg_stop EXIT
mendrel_pg_start
"$load" --db "$MENDREL_TEST_PG_URL" "$@" 2>build/load/server-postgresql.log || {
  tail -n 3 build/load/server-postgresql.log >&2
  exit 1
}
