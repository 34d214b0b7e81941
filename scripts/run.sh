#!/usr/bin/env bash
# Sets up the machine, builds, starts the local sync server, and starts the desktop program.
#
# The reference sync server (orbit-sync-server) runs on https://127.0.0.1:10002 for as long as the
# program runs, with its data, log, outbox (sign-up codes) and a self-signed certificate in
# ~/.local/share/Orbit/server/ (ORBIT_SERVER_DATA moves it). A demo account demo@orbit.local with the
# password 123456 is ready. ORBIT_LOCAL_SERVER=0 skips the local server (to use another service).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${ORBIT_BUILD_DIR:-build}"

if [ "${ORBIT_LOCAL_SERVER:-1}" != "0" ]; then
    server_dir="${ORBIT_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/Orbit/server}"
    mkdir -p "$server_dir"
    chmod 700 "$server_dir"
    cert="$server_dir/localhost.crt"
    key="$server_dir/localhost.key"
    if [ ! -s "$cert" ] || [ ! -s "$key" ]; then
        echo "Creating a self-signed certificate for localhost in $server_dir" >&2
        (umask 077 && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 \
            -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
            -keyout "$key" -out "$cert" 2>/dev/null)
    fi
    # Requests are logged to server.log; the console shows the e-mailed sign-up and reset codes.
    "$build_dir/server/orbit-sync-server" --listen 127.0.0.1:10002 --data "$server_dir" --cert "$cert" --key "$key" \
        --demo-account demo@orbit.local:123456 2>/dev/null &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
    trap 'exit 130' INT TERM HUP
    for _ in $(seq 50); do
        if (exec 3<>/dev/tcp/127.0.0.1/10002) 2>/dev/null; then break; fi
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "The sync server did not start; see $server_dir/server.log:" >&2
            tail -n 3 "$server_dir/server.log" >&2 || true
            break
        fi
        sleep 0.1
    done
    echo "Sync server: https://localhost:10002 (demo account demo@orbit.local / 123456; codes appear here)" >&2
    export ORBIT_PINNED_CERT="$cert"
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found; starting under a virtual X server (xvfb-run)." >&2
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/src/app/orbit" "$@"
else
    "$build_dir/src/app/orbit" "$@"
fi
