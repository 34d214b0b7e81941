#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, reachable only through a Unix socket in its own folder.
#   scripts/pg-test-cluster.sh start DIR   creates and starts it in DIR (which must not exist yet) and
#                                          prints its address (postgresql://…) on standard output
#   scripts/pg-test-cluster.sh stop DIR    stops it and removes DIR
# PostgreSQL refuses to run as root: as root the cluster belongs to "nobody". Exits 3 when PostgreSQL's
# programs (Debian: postgresql) are not installed.
set -euo pipefail

command=${1:-}
dir=${2:-}
[[ -n "$command" && -n "$dir" ]] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -z "$bindir" || ! -x "$bindir/pg_ctl" ]]; then
    echo "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl)" >&2
    exit 3
fi

as_owner() {
    if [[ "$(id -u)" -eq 0 ]]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

case "$command" in
start)
    [[ ! -e "$dir" ]] || { echo "$dir exists already" >&2; exit 2; }
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [[ "$(id -u)" -eq 0 ]]; then
        chown nobody "$dir"
        # nobody must reach the folder through every parent (a home under /root is closed to others).
        parent=$dir
        while parent=$(dirname "$parent") && [[ "$parent" != / ]]; do
            chmod o+x "$parent" 2>/dev/null || true
        done
    fi
    owner=$(as_owner id -un)
    as_owner "$bindir/initdb" -D "$dir/data" -U "$owner" --auth=trust --encoding=UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    # No TCP at all; the socket lives in the cluster's folder. Durability is not needed for tests.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql:///postgres?host=$dir&port=5432&user=$owner"
    ;;
stop)
    if [[ -d "$dir/data" ]]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
