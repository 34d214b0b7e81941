#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (unit, ui, integration) with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${ORBIT_BUILD_DIR:-build}"

# --- PostgreSQL for the server tests: a throw-away cluster on a Unix socket, stopped on exit. The tests
# named *_postgresql use it through ORBIT_TEST_POSTGRES and report themselves skipped without it.
pg_dir=$(mktemp -u "${TMPDIR:-/tmp}/orbit-pg-XXXXXX")
if pg_url=$(scripts/pg-test-cluster.sh start "$pg_dir"); then
    export ORBIT_TEST_POSTGRES="$pg_url"
    trap 'scripts/pg-test-cluster.sh stop "$pg_dir"' EXIT
elif [ $? -eq 3 ]; then
    echo "PostgreSQL is not installed: the *_postgresql tests will be skipped" >&2
else
    echo "could not start the PostgreSQL test cluster" >&2
    exit 1
fi
# --- end of PostgreSQL

cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
