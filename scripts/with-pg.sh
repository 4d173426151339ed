#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL server on loopback, its location
# in PDV_TEST_PG; the server and its files are removed afterwards.
#   scripts/with-pg.sh ctest --test-dir build
set -euo pipefail

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
work=$(mktemp -d /tmp/pdv-pg.XXXXXX)
chmod 755 "$work"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$work"
  as_pg=(runuser -u postgres --)
fi

stop_pg() {
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_pg EXIT

"${as_pg[@]}" "$pgbin/initdb" -D "$work/data" -U postgres --auth=trust --encoding=UTF8 \
  --locale=C.UTF-8 >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log"; exit 1; }

# Several runs may start at once: take the first port the server accepts.
port=$((55432 + RANDOM % 2000))
for _ in $(seq 1 20); do
  if "${as_pg[@]}" "$pgbin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
      -o "-h 127.0.0.1 -p $port -k $work -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=200" \
      start >/dev/null 2>&1; then
    break
  fi
  port=$((port + 1))
done
"$pgbin/createdb" -h 127.0.0.1 -p "$port" -U postgres pdv_test

export PDV_TEST_PG="postgresql://postgres@127.0.0.1:$port/pdv_test"
export QT_QPA_PLATFORM=offscreen
"$@"
