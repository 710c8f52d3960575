#!/usr/bin/env bash
# Installs the Debian packages Outbreak Express builds, tests and runs with.
# Idempotent: checks each package first and touches apt only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ninja-build
    libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
    libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev
    libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev
    libspdlog-dev libfmt-dev libglm-dev libicu-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    xvfb xauth libgl1-mesa-dri imagemagick python3 openbox desktop-file-utils appstream
    libimgui-dev
)

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps: dpkg-query not found; this script needs a Debian-based system." >&2
    echo "install-deps: packages needed: ${packages[*]}" >&2
    exit 1
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#packages[@]} packages are installed, nothing is missing."
    exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"

sudo=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and sudo is not available; as root, run:" >&2
        echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
