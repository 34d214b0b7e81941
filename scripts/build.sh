#!/usr/bin/env bash
# Configures and builds into build/ (or $ORBIT_BUILD_DIR).
#   scripts/build.sh [-DNAME=VALUE ...] [TARGET ...]
# Options (-D...) configure the build folder, which is otherwise configured only when it is new; targets
# default to everything. --configure-only stops after configuring.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ORBIT_BUILD_DIR:-build}"
options=()
targets=()
configure_only=false
for arg in "$@"; do
    case "$arg" in
    -D*) options+=("$arg") ;;
    --configure-only) configure_only=true ;;
    *) targets+=(--target "$arg") ;;
    esac
done
if [ ! -f "$build_dir/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
fi
$configure_only && exit 0
cmake --build "$build_dir" "${targets[@]}" -- -j"$(nproc)"
