#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test with CTest: unit, ui, integration, and the unit and UI tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer (label sanitize); arguments go to ctest. Ends with
# the wall time of each phase. ORBIT_SANITIZE=0 leaves the sanitizer runs out (the libFuzzer test stays).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build_dir="${ORBIT_BUILD_DIR:-build}"

phase_names=()
phase_seconds=()
# Shell commands run at exit, last added first (a started service adds its stop here).
at_exit=()
finish() {
    local status=$? i total=0
    for ((i = ${#at_exit[@]} - 1; i >= 0; i--)); do
        eval "${at_exit[$i]}" || true
    done
    [ ${#phase_names[@]} -eq 0 ] && return
    echo
    echo "Time per phase ($(uptime | sed 's/.*load average/load average/')):"
    for i in "${!phase_names[@]}"; do
        printf '  %-34s %3d:%02d\n' "${phase_names[$i]}" $((phase_seconds[i] / 60)) $((phase_seconds[i] % 60))
        total=$((total + phase_seconds[i]))
    done
    printf '  %-34s %3d:%02d%s\n' total $((total / 60)) $((total % 60)) "$([ $status -eq 0 ] || echo ' (failed)')"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
# phase NAME COMMAND...: runs the command and keeps its wall time for the summary, also when it fails.
phase() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    phase_names+=("$name")
    phase_seconds+=($((SECONDS - start)))
    return $status
}
# One test more than there are cores: the integration tests spend much of their time waiting on their server and
# its sockets (on two cores, three at once took 6:07 where two took 7:46, every test passing).
run_tests() (
    cd "$build_dir"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(($(nproc) + 1))" "$@"
)

sanitize=ON
[ "${ORBIT_SANITIZE:-1}" = "0" ] && sanitize=OFF
phase "setup" scripts/setup.sh
phase "configure" scripts/build.sh --configure-only -DORBIT_SANITIZER_TESTS=$sanitize
# The clang sub-build (sanitizer tests and fuzz target) alone first, so that its time shows apart and the two
# builds do not compete for the cores. It is missing only when neither is wanted or clang cannot build it.
if cmake --build "$build_dir" --target help | grep -q '^orbit_sanitizer_build:'; then
    phase "sanitizer and fuzz build (clang)" scripts/build.sh orbit_sanitizer_build
fi
phase "main build" scripts/build.sh

# Services the tests need start here, before CTest; each adds the command that stops it to at_exit.
# PostgreSQL for the server tests: a throw-away cluster on a Unix socket. The tests named *_postgresql use it
# through ORBIT_TEST_POSTGRES and report themselves skipped without it.
pg_dir=$(mktemp -u "${TMPDIR:-/tmp}/orbit-pg-XXXXXX")
if pg_url=$(scripts/pg-test-cluster.sh start "$pg_dir"); then
    export ORBIT_TEST_POSTGRES="$pg_url"
    # Absolute path: the stop runs at exit, wherever the shell is then.
    at_exit+=("\"$top/scripts/pg-test-cluster.sh\" stop \"$pg_dir\"")
elif [ $? -eq 3 ]; then
    echo "PostgreSQL is not installed: the *_postgresql tests will be skipped" >&2
else
    echo "could not start the PostgreSQL test cluster" >&2
    exit 1
fi

phase "tests" run_tests "$@"
