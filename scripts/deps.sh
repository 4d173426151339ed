#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this project needs and the
# machine lacks. Safe to run again: it installs nothing when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-serialport-dev qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libgl-dev
  libsodium-dev libxlsxwriter-dev libshp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt Charts; its CMake package needs Qt OpenGL's, which Debian does not pull in
  qt6-charts-dev libqt6opengl6-dev
  postgresql unzip poppler-utils
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
