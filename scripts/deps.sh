#!/usr/bin/env bash
# Installs the Debian packages fangzhi needs, only those that are missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev fontconfig libfontconfig-dev fonts-wqy-zenhei fonts-wqy-microhei
  python3 xvfb xdotool x11-utils imagemagick clang-14 libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev)
# The format check (scripts/check_format.sh), and the JSON edits of the end-to-end tests.
pkgs+=(clang-format jq)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
