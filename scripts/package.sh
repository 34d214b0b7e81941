#!/usr/bin/env bash
# Builds the Debian packages orbit and orbit-sync-server into build/packages/ (or $ORBIT_BUILD_DIR/packages):
# installs what is missing, builds what is out of date, then runs cpack over that build.
#   scripts/package.sh                          the packages
#   ORBIT_BUILD_NUMBER=42 scripts/package.sh    the same with another build number (reconfigures)
#   scripts/package.sh --screenshots            first takes the metainfo's screenshots again with the UI
#                                               tests, into packaging/screenshots/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir="${ORBIT_BUILD_DIR:-build}"
if [ -n "${ORBIT_BUILD_NUMBER:-}" ]; then
    [ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake -S . -B "$build_dir" -DORBIT_BUILD_NUMBER="$ORBIT_BUILD_NUMBER" >/dev/null
fi
ORBIT_BUILD_DIR="$build_dir" scripts/build.sh

if [ "${1:-}" = "--screenshots" ]; then
    shots=$(mktemp -d)
    trap 'rm -rf "$shots"' EXIT
    for fixture in welcome settings; do
        if ! log=$(ORBIT_SCREENSHOTS="$shots" QT_QPA_PLATFORM=offscreen "$build_dir/tests/ui/ui_tst_$fixture" screenshots 2>&1); then
            echo "$log" >&2
            exit 1
        fi
    done
    # file in packaging/screenshots  <-  screen and variant the fixtures saved
    cp "$shots/welcome_light_en.png" packaging/screenshots/welcome.png
    cp "$shots/login_dialog_light_en.png" packaging/screenshots/login.png
    cp "$shots/settings_dark_en.png" packaging/screenshots/settings-dark.png
fi

rm -f "$build_dir"/packages/*.deb
if ! log=$(cd "$build_dir" && cpack --config CPackConfig.cmake -B packages 2>&1); then
    echo "$log" >&2
    exit 1
fi
ls -1 "$build_dir"/packages/*.deb
