#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands as a new player meets them, on a truly fresh Debian 12: a minimal
# system made with `debootstrap --variant=minbase` from the apt mirror this machine is
# configured with, the tree copied in without .git, and every command run as root from a
# clean login environment (no DISPLAY, no XDG_RUNTIME_DIR, no LANG): the test run, the game
# without a display and headless, the package script. In a second fresh system the Debian
# source package is built (`apt-get build-dep ./`, `dpkg-buildpackage -us -uc -S`), unpacked
# and built into the binary package with nothing installed but its Build-Depends, and both
# are checked by lintian --pedantic. That package is then installed into a third fresh
# system, started there by a user (headless --version and a short console run), and purged.
# One line per promise (ok or FAIL), then a summary; the exit status is 1 when a promise is
# broken. The logs stay in WORK/logs.
#
#   sudo scripts/fresh_debian.sh [WORK]      WORK: an empty folder (default: a new one in /var/tmp)
#   FRESH_MIRROR=URL   the Debian mirror (default: the first Debian archive of apt's sources)
#   FRESH_KEEP=1       keep the three systems after the run (about 7 GB)
#
# Needs root, network to the mirror, about 9 GB and 10 to 30 minutes; it installs debootstrap
# when that is missing. The commands inside use every processor they are given:
# `taskset -c 0-5 scripts/fresh_debian.sh` gives them six. Not part of CI.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "fresh_debian: run as root (debootstrap and chroot)" >&2; exit 2; }
work=${1:-$(mktemp -d /var/tmp/fangzhi-fresh.XXXXXX)}
mkdir -p "$work/logs"
work=$(cd "$work" && pwd)
logs=$work/logs
build_sys=$work/build-system
play_sys=$work/play-system
source_sys=$work/source-system
start=$(date +%s)

kept=0
broken=0
promise() {  # promise OK(0|1) TEXT [DETAIL]
    if [ "$1" -eq 0 ]; then
        kept=$((kept + 1))
        printf 'ok    %s%s\n' "$2" "${3:+ ($3)}"
    else
        broken=$((broken + 1))
        printf 'FAIL  %s%s\n' "$2" "${3:+ ($3)}"
    fi
}
note() { printf -- '--    %s\n' "$*"; }
minutes() { local s=$(($(date +%s) - $1)); printf '%d min %02d s' $((s / 60)) $((s % 60)); }

# --- mounts and clean-up ---
mounts=()
mount_in() {  # mount_in SYSTEM: what apt, the compilers, Xvfb and the tests need
    local sys=$1
    # Its root a mount point of its own, as a booted system's is: `unshare --mount-proc`
    # (the lock test's game in a PID namespace) changes the root's propagation.
    mount --bind "$sys" "$sys" && mounts+=("$sys")
    mount -t proc proc "$sys/proc" && mounts+=("$sys/proc")
    mount -t sysfs -o ro sysfs "$sys/sys" && mounts+=("$sys/sys")
    mount --bind /dev "$sys/dev" && mounts+=("$sys/dev")
    mount -t tmpfs -o mode=1777 tmpfs "$sys/dev/shm" && mounts+=("$sys/dev/shm")
    # Terminals of its own (apt logs through one), not the machine's.
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$sys/dev/pts" && mounts+=("$sys/dev/pts")
}
# Processes still running inside a system (a test's Xvfb, say), found by their root.
stop_inside() {
    local sys=$1 p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$sys" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    sleep 1
}
cleanup() {
    local i
    for sys in "$build_sys" "$source_sys" "$play_sys"; do [ -d "$sys" ] && stop_inside "$sys"; done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}"
    done
    mounts=()
    # Never delete while anything is mounted below the folder.
    if [ "${FRESH_KEEP:-0}" != 1 ] && ! awk -v w="$work/" 'index($2 "/", w) == 1 { f = 1 } END { exit !f }' /proc/mounts; then
        rm -rf --one-file-system "$build_sys" "$source_sys" "$play_sys"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# As root, from a clean login environment: what `login` gives root, nothing of this shell's.
as_root() {  # as_root SYSTEM COMMAND...
    local sys=$1
    shift
    env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
        /usr/sbin/chroot "$sys" /bin/bash -l -c "$*"
}
as_player() {  # as_player SYSTEM COMMAND...: the user "player", with a login shell
    local sys=$1
    shift
    env -i TERM=dumb /usr/sbin/chroot "$sys" /sbin/runuser -l player -c "$*"
}

# --- the mirror: the machine's own apt sources ---
debian_mirror() {
    local f
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            # deb822 stanzas: a Types line with deb, its URIs, its Suites.
            awk 'function flush() { if (deb && on && uri != "" && suites != "") print uri, suites
                                    deb = 0; on = 1; uri = ""; suites = "" }
                 BEGIN { on = 1 }
                 /^[[:space:]]*#/ { next }
                 /^[[:space:]]*$/ { flush(); next }
                 tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
                 tolower($1) == "enabled:" { on = tolower($2) != "no" }
                 tolower($1) == "uris:" { uri = $2 }
                 tolower($1) == "suites:" { $1 = ""; suites = $0 }
                 END { flush() }' "$f"
        done
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            awk '$1 == "deb" { i = 2
                               if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                               print $i, $(i + 1) }' "$f"
        done
    } | awk '{ for (i = 2; i <= NF; i++) if ($i !~ /security|updates|backports/) { print $1; exit } }'
}
mirror=${FRESH_MIRROR:-$(debian_mirror)}
if [ -z "$mirror" ]; then
    echo "fresh_debian: no Debian archive in /etc/apt/sources.list(.d); set FRESH_MIRROR" >&2
    exit 2
fi

# --- two fresh systems ---
if ! command -v debootstrap >/dev/null; then
    note "installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >"$logs/debootstrap-install.log" 2>&1 ||
        { echo "fresh_debian: cannot install debootstrap (see $logs/debootstrap-install.log)" >&2; exit 2; }
fi
note "making a minimal Debian 12 from $mirror in $work (log: $logs/debootstrap.log)"
t=$(date +%s)
debootstrap --variant=minbase bookworm "$build_sys" "$mirror" >"$logs/debootstrap.log" 2>&1
promise $? "debootstrap --variant=minbase makes a fresh Debian 12" "$(minutes "$t")"
[ -x "$build_sys/bin/bash" ] || { echo "fresh_debian: no system to try in" >&2; exit 1; }
# The other systems are the same fresh one, copied before anything is installed in the first.
cp -a "$build_sys" "$source_sys"
cp -a "$build_sys" "$play_sys"
mount_in "$build_sys"
mount_in "$source_sys"
mount_in "$play_sys"

# The tree as a tarball would give it: no .git, no build folders.
for sys in "$build_sys" "$source_sys"; do
    mkdir -p "$sys/root/fangzhi"
    tar -C "$repo" --exclude=./.git --exclude=./build -cf - . | tar -C "$sys/root/fangzhi" -xf -
done
[ ! -e "$build_sys/root/fangzhi/.git" ] && [ -f "$build_sys/root/fangzhi/README.md" ]
promise $? "the tree is copied in without .git" "$(du -sh "$build_sys/root/fangzhi" | cut -f1)"

# --- the test run ---
note "scripts/test.sh as root (log: $logs/test.log)"
t=$(date +%s)
as_root "$build_sys" 'cd /root/fangzhi && scripts/test.sh' >"$logs/test.log" 2>&1
rc=$?
installed=$(sed -n 's/^deps: installing .*: \([0-9?]* packages.*\)$/\1/p' "$logs/test.log" | head -1)
promise $((rc != 0)) "scripts/test.sh passes" "$(minutes "$t"); $(tail -1 "$logs/test.log")"
grep -q "^deps: installing .* to download$" "$logs/test.log"
promise $? "deps.sh says what it installs and its size before downloading" "${installed:-no such line}"
[ "$(grep -c '^Get:[0-9]' "$logs/test.log")" -gt 0 ]
promise $? "and then shows apt's own progress" "$(grep -c '^Get:[0-9]' "$logs/test.log") Get lines"
checked=$(sed -n 's/^check_format: \([0-9]*\) files as .clang-format has them.*/\1/p' "$logs/test.log")
[ "${checked:-0}" -gt 0 ] && ! grep -q "command not found" "$logs/test.log"
promise $? "the format check checks the files without git" "${checked:-0} files"

# --- playing from the clone ---
note "scripts/play.sh without a display, and headless"
as_root "$build_sys" 'cd /root/fangzhi && scripts/play.sh' >"$logs/play.log" 2>"$logs/play.err" </dev/null
rc=$?
expected='fangzhi: cannot open a window (no display found); run `scripts/play.sh --headless` to play on the console instead'
[ $rc -eq 1 ] && [ "$(cat "$logs/play.err")" = "$expected" ]
promise $? "scripts/play.sh without a display says so in one line, naming scripts/play.sh --headless" \
    "exit $rc, $(wc -l <"$logs/play.err") line(s) on standard error"
replies=$'ok\n"游戏时间:1"\nok'
as_root "$build_sys" 'cd /root/fangzhi && printf "tick 50\ntext text[4]\nquit\n" | scripts/play.sh --headless --seed 1' \
    >"$logs/play-headless.log" 2>"$logs/play-headless.err"
rc=$?
[ $rc -eq 0 ] && [ "$(tail -3 "$logs/play-headless.log")" = "$replies" ]
promise $? "scripts/play.sh --headless plays on the console" "exit $rc"

# --- the package ---
note "scripts/package.sh as root (log: $logs/package.log)"
t=$(date +%s)
as_root "$build_sys" 'cd /root/fangzhi && scripts/package.sh' >"$logs/package.log" 2>&1
rc=$?
deb=$(tail -1 "$logs/package.log")
[ $rc -eq 0 ] && [ -f "$build_sys/root/fangzhi/$deb" ]
promise $? "scripts/package.sh builds the package" "$(minutes "$t"); ${deb##*/}"
as_root "$build_sys" "rm -rf /tmp/deb && dpkg-deb -x /root/fangzhi/$deb /tmp/deb &&
    for f in /tmp/deb/usr/games/fangzhi /tmp/deb/usr/lib/*/fangzhi/fangzhi_front.so; do
        readelf -S \$f | grep -E '\\.comment|\\.symtab' && exit 1; done; exit 0" >"$logs/sections.log" 2>&1
promise $? "its program and module are stripped, .comment too" "$(tr '\n' ' ' <"$logs/sections.log")"
as_root "$build_sys" "LANG=C MANWIDTH=80 man --warnings -l /tmp/deb/usr/share/man/man6/fangzhi.6.gz" \
    >"$logs/man.log" 2>"$logs/man.err"
rc=$?
[ $rc -eq 0 ] && [ ! -s "$logs/man.err" ] && grep -q "^ *fangzhi - idle role-playing game" "$logs/man.log"
promise $? "LANG=C man reads cleanly: the name line, no warnings" "$(wc -l <"$logs/man.err") warning line(s)"

# --- the source package, on a second fresh system with only its Build-Depends ---
version=$(sed -n '1s/^fangzhi (\([^)]*\)).*/\1/p' "$repo/debian/changelog")
arch=$(dpkg --print-architecture)
note "apt-get build-dep ./ on a second fresh system (log: $logs/build-dep.log)"
t=$(date +%s)
as_root "$source_sys" 'cd /root/fangzhi && apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ./' >"$logs/build-dep.log" 2>&1
promise $? "apt-get build-dep ./ installs what debian/control names" \
    "$(minutes "$t"); $(sed -n 's/.* \([0-9]*\) newly installed.*/\1 packages/p' "$logs/build-dep.log")"
as_root "$source_sys" 'cd /root/fangzhi && dpkg-buildpackage -us -uc -S' >"$logs/source.log" 2>&1
rc=$?
[ $rc -eq 0 ] && [ -f "$source_sys/root/fangzhi_$version.dsc" ]
promise $? "dpkg-buildpackage -us -uc -S builds the source package" "fangzhi_$version.dsc"
note "the source package unpacked and built (log: $logs/binary.log)"
t=$(date +%s)
as_root "$source_sys" "cd /root && dpkg-source -x fangzhi_$version.dsc unpacked &&
    cd unpacked && dpkg-buildpackage -us -uc -b" >"$logs/binary.log" 2>&1
rc=$?
debname=fangzhi_${version}_$arch.deb
[ $rc -eq 0 ] && [ -f "$source_sys/root/$debname" ]
promise $? "dpkg-buildpackage -us -uc -b builds it from the unpacked source package" "$(minutes "$t"); $debname"
grep -q "^headless: .* starts, plays, saves and reads its save back" "$logs/binary.log"
promise $? "the build checks the built game headless" "$(grep -c '^headless: ' "$logs/binary.log") line(s)"
as_root "$source_sys" "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends lintian" \
    >"$logs/lintian-install.log" 2>&1 &&
    as_root "$source_sys" "cd /root && lintian -I --pedantic --fail-on error,warning fangzhi_$version.dsc \
        fangzhi_${version}_$arch.changes" >"$logs/lintian.log" 2>&1
rc=$?
tags=$(grep -E '^[EWIPX]: fangzhi' "$logs/lintian.log" | cut -d' ' -f1,3 | sort | uniq -c |
    awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $3 }')
[ $rc -eq 0 ]
promise $? "lintian --pedantic on the source and binary packages: no error, no warning" "${tags:-no tags}"

# --- installed on a third fresh system ---
if [ -f "$source_sys/root/$debname" ]; then
    cp "$source_sys/root/$debname" "$play_sys/root/"
    name=$debname
    note "apt install ./$name on a third fresh system (log: $logs/install.log)"
    as_root "$play_sys" "cd /root && apt-get install --assume-no ./$name" >"$logs/install-plan.log" 2>&1
    plan=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1 packages/p; s/^Need to get \([^ ]* [kMG]*B\).*/\1/p' \
        "$logs/install-plan.log" | paste -sd, - | sed 's/,/, /g')
    as_root "$play_sys" "cd /root && DEBIAN_FRONTEND=noninteractive apt install -y ./$name" \
        >"$logs/install.log" 2>&1
    promise $? "apt install ./$name installs it with what it needs" "${plan:-?}"
    if ! as_root "$play_sys" "dpkg -s fangzhi" >/dev/null 2>&1; then
        note "installing once more after apt-get update, for the checks that follow"
        as_root "$play_sys" "cd /root && apt-get update && DEBIAN_FRONTEND=noninteractive apt install -y ./$name" \
            >>"$logs/install.log" 2>&1
    fi
    as_root "$play_sys" "useradd -m -s /bin/bash player" >/dev/null 2>&1
    out=$(as_player "$play_sys" 'fangzhi --version' 2>&1)
    promise $? "a user starts fangzhi by its name" "$out"
    as_root "$play_sys" 'fangzhi --version' >/dev/null 2>&1
    rc=$?
    out=$(as_root "$play_sys" '/usr/games/fangzhi --version' 2>&1)
    [ $rc -eq 127 ] && [[ $out == "fangzhi "* ]]
    promise $? "root has no /usr/games on its PATH, and starts /usr/games/fangzhi" "$out"
    as_player "$play_sys" 'printf "tick 50\ntext text[4]\nquit\n" | fangzhi --headless --seed 1' \
        >"$logs/installed-headless.log" 2>"$logs/installed-headless.err"
    rc=$?
    [ $rc -eq 0 ] && [ "$(cat "$logs/installed-headless.log")" = "$replies" ]
    promise $? "the user plays it headless" "exit $rc"
    as_player "$play_sys" 'fangzhi' >/dev/null 2>"$logs/installed-window.err" </dev/null
    rc=$?
    expected='fangzhi: cannot open a window (no display found); run `fangzhi --headless` to play on the console instead'
    [ $rc -eq 1 ] && [ "$(cat "$logs/installed-window.err")" = "$expected" ]
    promise $? "without a display it says so in one line, naming fangzhi --headless" \
        "$(wc -l <"$logs/installed-window.err") line(s)"
    as_player "$play_sys" 'fangzhi save show' >"$logs/installed-save.log" 2>&1
    promise $? "the user's save is there and reads back" "$(wc -c <"$logs/installed-save.log") bytes of JSON"
    docs="README.md.gz console.md.gz changelog.gz copyright"
    missing=$(for f in $docs; do [ -s "$play_sys/usr/share/doc/fangzhi/$f" ] || echo "$f"; done)
    [ -z "$missing" ]
    promise $? "the README, the console reference, the changelog and the copyright are in /usr/share/doc/fangzhi" \
        "${missing:+missing: $missing}"
    as_root "$play_sys" "dpkg -L fangzhi" | sort >"$logs/installed-files.log"
    as_root "$play_sys" "DEBIAN_FRONTEND=noninteractive apt-get purge -y fangzhi" >"$logs/purge.log" 2>&1
    rc=$?
    left=$(while read -r f; do [ -f "$play_sys$f" ] && echo "$f"; done <"$logs/installed-files.log")
    as_root "$play_sys" "dpkg -s fangzhi" >/dev/null 2>&1
    still=$?
    [ $rc -eq 0 ] && [ $still -ne 0 ] && [ -z "$left" ] && [ -f "$play_sys/home/player/.local/share/fangzhi/cundang.json" ]
    promise $? "apt-get purge takes every file away, the user's save stays" \
        "$(wc -l <"$logs/installed-files.log") paths listed${left:+; left: $left}"
else
    promise 1 "the package installs on a third fresh system" "no package was built from the source package"
fi

echo "fresh_debian: $kept of $((kept + broken)) promises kept in $(minutes "$start"); logs in $logs"
[ $broken -eq 0 ]
