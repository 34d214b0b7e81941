#!/usr/bin/env bash
# Sets up the machine, builds, and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${ORBIT_BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found; starting under a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/src/app/orbit" "$@"
fi
exec "$build_dir/src/app/orbit" "$@"
