#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Orbit needs. Idempotent: when
# everything is present it says nothing and changes nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6 qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libsqlitecpp-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libicu-dev qtkeychain-qt6-dev
    libical-dev libfontconfig-dev
    libcpp-httplib-dev libssl-dev openssl
    fonts-material-design-icons-iconfont fonts-noto-cjk
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    dbus dbus-x11 xvfb hyperfine time
    postgresql libpqxx-dev
    gnome-keyring libsecret-1-0
    qt6-svg-dev file desktop-file-utils appstream systemd lintian
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
