#!/usr/bin/env bash
# Builds and runs every benchmark program (tests/bench/bench_*.cpp) as a whole process under
# /usr/bin/time -v, printing each program's own figures and its wall time and peak memory.
# Benchmarks are never part of the test suite. Usage: scripts/bench.sh [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${ORBIT_BUILD_DIR:-build}"
for bench in "$build_dir"/tests/bench/bench_*; do
    [ -x "$bench" ] || continue
    name=$(basename "$bench")
    [[ -n "${1:-}" && "$name" != *"$1"* ]] && continue
    echo "== $name"
    /usr/bin/time -v "$bench" 2> >(grep -E "Elapsed \(wall|Maximum resident" >&2)
done
