#!/usr/bin/env bash
# Builds the Debian package fangzhi_VERSION-REVISION_ARCH.deb: a release build with Debian's
# hardening flags, laid out under /usr by CPack (the program in /usr/games, as Debian keeps
# its games), its library dependencies found by dpkg-shlibdeps. Checks it with lintian when
# lintian is installed (errors fail the run). The package's path is the last line.
#   FZ_PACKAGE_DIR=DIR  the build folder (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${FZ_PACKAGE_DIR:-build/package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DFANGZHI_TESTS=OFF -DFANGZHI_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/fangzhi_*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/fangzhi_*.deb)
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >&2
else
    echo "lintian is not installed: the package is unchecked (apt-get install lintian)" >&2
fi
echo "$deb"
