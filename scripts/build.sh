#!/usr/bin/env bash
# Configures and builds everything into build/ (or $ORBIT_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ORBIT_BUILD_DIR:-build}"
# Paths relative to the checkout let ccache reuse objects across clones in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" -- -j"$(nproc)"
