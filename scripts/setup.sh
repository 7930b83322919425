#!/usr/bin/env bash
# Installs what building, running and testing Kerunda needs on Debian,
# only where something is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev qt6-svg-dev qt6-translations-l10n
  libgtest-dev libbenchmark-dev
  nlohmann-json3-dev
  # The springs in CAD: Open CASCADE (whose CMake files name TBB's libraries)
  # and dxflib.
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev libocct-ocaf-dev libocct-visualization-dev libtbb-dev
  libdxflib-dev
  locales fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file
  poppler-utils
  groff-base
  slurm-wlm munge
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Czech locale: its decimal comma is what the first Calculate of a run
# accepts under a Czech desktop.
if ! locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
  echo "setup: generating cs_CZ.UTF-8"
  if [ -f /etc/locale.gen ] && grep -q 'cs_CZ.UTF-8' /etc/locale.gen; then
    as_root sed -i 's/^# *\(cs_CZ.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo "cs_CZ.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null
fi
