#!/usr/bin/env bash
# Builds and runs every benchmark program (tests/bench/bench_*.cpp) as a whole process under
# /usr/bin/time -v, printing each program's own figures and its wall time and peak memory. The round-trip
# benchmark (bench_sync_roundtrip) runs the real orbit-sync-server and orbit-cli, which the build makes.
# Benchmarks are never part of the test suite. Every program prints its figures beside their reference
# (measured in the same run) and their goal. The round trip runs at 100,000 and at 1,000,000 records (some
# minutes; ORBIT_BENCH_QUICK=1 leaves the million out). Usage: scripts/bench.sh [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${ORBIT_BUILD_DIR:-build}"
for bench in "$build_dir"/tests/bench/bench_*; do
    [[ -f "$bench" && -x "$bench" ]] || continue # not the build's *_autogen folders
    name=$(basename "$bench")
    [[ -n "${1:-}" && "$name" != *"$1"* ]] && continue
    # Figures depend on what else the machine does: the load goes beside them.
    echo "== $name ($(uptime | sed 's/.*load average/load average/'))"
    args=()
    if [[ "$name" == bench_sync_roundtrip && -z "${ORBIT_BENCH_QUICK:-}" ]]; then
        args=(100000 1000000)
    fi
    # Of time's report only the wall time and the peak memory; the benchmark's own messages stay.
    /usr/bin/time -v "$bench" "${args[@]}" 2> >(awk '!/^\t/ || /Elapsed \(wall|Maximum resident/' >&2)
done
