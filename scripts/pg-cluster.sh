# A throwaway PostgreSQL cluster for the server's tests; sourced by ./test.
# mendrel_pg_start makes one in a temporary folder (as the unprivileged `postgres` user when run as
# root, since PostgreSQL refuses to run as root), listening only on a unix socket in that folder, and
# exports its URL as MENDREL_TEST_PG_URL. mendrel_pg_stop stops it and removes the folder.
mendrel_pg_start() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  if [ -z "$bindir" ]; then
    echo "error: PostgreSQL is not installed (scripts/deps.sh installs it)" >&2
    return 1
  fi
  MENDREL_PG_DIR=$(mktemp -d /tmp/mendrel-pg.XXXXXX)
  MENDREL_PG_RUN=()
  local user
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$MENDREL_PG_DIR"
    MENDREL_PG_RUN=(runuser -u postgres --)
    user=postgres
  fi
  MENDREL_PG_BIN=$bindir
  "${MENDREL_PG_RUN[@]}" "$bindir/initdb" -D "$MENDREL_PG_DIR/data" -U "$user" --auth=trust --locale=C -E UTF8 \
    >"$MENDREL_PG_DIR/initdb.log" 2>&1 || { cat "$MENDREL_PG_DIR/initdb.log" >&2; return 1; }
  # No TCP at all: the socket in the private folder is the only way in, so any port number will do.
  "${MENDREL_PG_RUN[@]}" "$bindir/pg_ctl" -D "$MENDREL_PG_DIR/data" -l "$MENDREL_PG_DIR/server.log" -w \
    -o "-c listen_addresses='' -k $MENDREL_PG_DIR -p 5432 -c max_connections=400 -c shared_buffers=64MB" \
    start >/dev/null || { cat "$MENDREL_PG_DIR/server.log" >&2; return 1; }
  export MENDREL_TEST_PG_URL="postgresql://$user@/postgres?host=$MENDREL_PG_DIR&port=5432"
  echo "PostgreSQL test cluster in $MENDREL_PG_DIR"
}

mendrel_pg_stop() {
  [ -n "${MENDREL_PG_DIR:-}" ] || return 0
  "${MENDREL_PG_RUN[@]}" "$MENDREL_PG_BIN/pg_ctl" -D "$MENDREL_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$MENDREL_PG_DIR"
  MENDREL_PG_DIR=
}
