#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages with dpkg-buildpackage from the files in debian/: the source
# package (fangzhi_VERSION.dsc and its tarball, native) and the binary package
# fangzhi_VERSION_ARCH.deb (with its debug symbols in fangzhi-dbgsym), a build with Debian's
# flags and hardening, the program in /usr/games. The build runs on a copy of the tree
# (without .git and build folders) in the package folder, where the results land too.
# Checks them with lintian --pedantic when lintian is installed (errors and warnings fail
# the run). The binary package's path is the last line.
#   FZ_PACKAGE_DIR=DIR  the package folder (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
out=${FZ_PACKAGE_DIR:-build/package}
version=$(sed -n '1s/^fangzhi (\([^)]*\)).*/\1/p' debian/changelog)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
tree=$out/fangzhi-$version
rm -rf "$tree" "$out"/fangzhi_* "$out"/fangzhi-dbgsym_*
mkdir -p "$tree"
tar --exclude=./.git --exclude=./build -cf - . | tar -C "$tree" -xf -
(cd "$tree" && dpkg-buildpackage -us -uc -j"$(nproc)") >"$out/build.log" 2>&1 ||
    { tail -40 "$out/build.log" >&2; echo "package: dpkg-buildpackage failed (log: $out/build.log)" >&2; exit 1; }
rm -rf "$tree"
deb=$out/fangzhi_${version}_$arch.deb
[ -f "$deb" ] || { echo "package: no $deb (log: $out/build.log)" >&2; exit 1; }
if command -v lintian >/dev/null; then
    lintian --pedantic --info --fail-on error,warning "$out/fangzhi_${version}_$arch.changes" >&2
else
    echo "lintian is not installed: the packages are unchecked (apt-get install lintian)" >&2
fi
echo "$deb"
