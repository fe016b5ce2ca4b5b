#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that fangzhi's commands need (the build, the game, the tests,
# the checks, the package and the benchmarks), only those that are missing, on any Debian 12
# down to a minimal system. Before apt downloads anything it says in one line what it
# installs and how much it fetches; then apt shows its own progress.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev libxext-dev
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev fontconfig libfontconfig-dev fonts-wqy-zenhei fonts-wqy-microhei
  python3 xvfb xdotool x11-utils imagemagick clang-14 libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev debhelper)
# The format check (scripts/check_format.sh), and the JSON edits of the end-to-end tests.
pkgs+=(clang-format jq)
# The peak memory of a run (/usr/bin/time, the bounded-reads test).
pkgs+=(time)
# The package's library dependencies (dpkg-shlibdeps reads the binaries with file), and git
# with the certificates to clone over https and to list the tracked files.
pkgs+=(file git ca-certificates)
# The licence check of every file (`reuse lint`).
pkgs+=(reuse)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "deps: ${#missing[@]} of ${#pkgs[@]} packages missing; reading the package lists"
$SUDO apt-get update -q
install=(apt-get install -y --no-install-recommends "${missing[@]}")
# apt's own reckoning, from a dry run that stops at its question.
plan=$(LC_ALL=C $SUDO apt-get install --assume-no --no-install-recommends "${missing[@]}" 2>&1 || true)
count=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' <<<"$plan")
size=$(sed -n 's|^Need to get \([0-9.,]* [kMG]\?B\).*|\1|p' <<<"$plan")
echo "deps: installing ${missing[*]}: ${count:-?} packages with what they need, ${size:-0 B} to download"
DEBIAN_FRONTEND=noninteractive $SUDO "${install[@]}"
