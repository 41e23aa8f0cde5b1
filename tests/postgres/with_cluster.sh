#!/usr/bin/env bash
# Runs a command beside a PostgreSQL cluster of its own: made with Debian's postgresql in a
# scratch folder, listening on 127.0.0.1 and a free port, stopped and removed at the end. The
# command finds it in VELMARO_TEST_POSTGRES (a connection string to the "postgres" database).
# PostgreSQL refuses to run as root: as root the cluster runs as the unprivileged "nobody".
set -euo pipefail
bin=${POSTGRES_BIN:-/usr/lib/postgresql/15/bin}
[ -x "$bin/initdb" ] || { echo "with_cluster: no $bin/initdb (Debian's postgresql)" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/velmaro-pg.XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as_owner=(runuser -u nobody --)
fi
stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U scores --auth=trust -E UTF8 --no-sync >/dev/null
# fsync stays on: the fault tests kill processes, not the machine, but nothing is faked.
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
  -o "-h 127.0.0.1 -p $port -k $dir -c max_connections=200" start >/dev/null
export VELMARO_TEST_POSTGRES="host=127.0.0.1 port=$port user=scores dbname=postgres"
"$@"
