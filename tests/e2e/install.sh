#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game: `cmake --install` into a temporary DESTDIR, the tree then moved
# elsewhere as a whole, and the game run from there (--version, a headless run that saves,
# the screenshot through the installed module). The desktop entry, the metadata, the icons
# and the manual page are checked with the tools menus, software centres and Debian use.
# Usage: install.sh path/to/build/fangzhi
set -u
bin="$1"
build=$(dirname "$bin")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; return 1; fi; }
id=io.github.fangzhi.Fangzhi
for tool in cmake desktop-file-validate appstreamcli man python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)"; exit 1; }
done

DESTDIR="$dir/stage" cmake --install "$build" --prefix /usr >"$dir/install.log" 2>&1; rc=$?
check "cmake --install succeeds" '[ $rc -eq 0 ]' || cat "$dir/install.log"
# Stripped, as the package is: without the compiler's notes either, as Debian strips.
DESTDIR="$dir/stripped" cmake --install "$build" --prefix /usr --strip >"$dir/strip.log" 2>&1; rc=$?
sections=$(for f in "$dir"/stripped/usr/bin/fangzhi "$dir"/stripped/usr/lib*/fangzhi/fangzhi_front.so; do
    readelf -S "$f" | grep -Eo '\.(comment|symtab)' || echo clean; done)
check "a stripped install keeps no symbol table and no .comment" \
    '[ $rc -eq 0 ] && [ "$sections" = $'"'"'clean\nclean'"'"' ]' || { cat "$dir/strip.log"; echo "$sections"; }
rm -rf "$dir/stripped"
# Nothing in the installed tree may point back to where it was staged.
mv "$dir/stage" "$dir/moved"
root="$dir/moved/usr"
game="$root/bin/fangzhi"
share="$root/share"

(cd "$root" && find . -type f | sed 's|^\./||; s|^lib[^/]*/|LIB/|' | LC_ALL=C sort) >"$dir/files"
expected="LIB/fangzhi/fangzhi_front.so
bin/fangzhi
share/applications/$id.desktop
share/doc/fangzhi/LICENSE
share/doc/fangzhi/README.md
share/doc/fangzhi/changelog.gz
share/doc/fangzhi/console.md
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man6/fangzhi.6.gz
share/metainfo/$id.metainfo.xml"
check "exactly the game's files, the module in the library folder" \
    '[ "$(cat "$dir/files")" = "$expected" ] || { diff <(echo "$expected") "$dir/files"; false; }'

# One version everywhere: the project's.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=$("$game" --version 2>&1); rc=$?
check "--version prints the name and the project's version" \
    '[ $rc -eq 0 ] && [ -n "$version" ] && [ "$out" = "fangzhi $version" ]'
check "the metadata's release is this version, with a date" \
    'grep -Eq "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$share/metainfo/$id.metainfo.xml"'
check "the manual page is of this version" \
    'zcat "$share/man/man6/fangzhi.6.gz" | grep -Eq "^\.TH FANGZHI 6 \"[0-9-]{10}\" \"fangzhi $version\""'
check "the changelog's newest entry is this version" \
    'zcat "$share/doc/fangzhi/changelog.gz" | head -1 | grep -q "^fangzhi ($version) "'

# The installed game plays as the built one does: same seed, same commands, same replies
# and the same picture, drawn by the installed module.
commands=$'click but[24]\ntick 3000\ntext text[6]\ntext text[4]\nquit'
run() {
    local exe=$1 data=$2
    shift 2
    echo "$commands" | "$exe" --headless --no-age-check --time-url http://127.0.0.1:9/ --seed 4 \
        --data-dir "$data" "$@" 2>>"$dir/log"
}
want=$(run "$bin" "$dir/built" --screenshot "$dir/built.png")
got=$(run "$game" "$dir/data" --screenshot "$dir/installed.png"); rc=$?
check "the installed game plays headless" '[ $rc -eq 0 ] && [ "$got" = "$want" ] && [[ "$got" == *金币:* ]]'
check "and saves" '[ -s "$dir/data/cundang.json" ]'
"$game" save show --data-dir "$dir/data" >"$dir/shown.json" 2>>"$dir/log"; rc=$?
check "its save tools read the save" \
    '[ $rc -eq 0 ] && python3 -c "import json,sys; sys.exit(int(json.load(open(sys.argv[1]))[\"wp_sz\"][0]) <= 0)" "$dir/shown.json"'
check "its screenshot is the built game's picture" \
    '[ -s "$dir/installed.png" ] && cmp -s "$dir/built.png" "$dir/installed.png"'
# Without its installed module the installed game draws nothing: it never borrows the
# build folder's.
module=$(ls "$root"/lib*/fangzhi/fangzhi_front.so)
mv "$module" "$dir/"
run "$game" "$dir/data" --screenshot "$dir/none.png" >/dev/null; rc=$?
check "without the installed module the screenshot fails, naming both places" \
    '[ $rc -eq 1 ] && [ ! -e "$dir/none.png" ] && grep -q "cannot be loaded: found neither at $root/bin/fangzhi_front.so nor at $root/lib.*/fangzhi/fangzhi_front.so" "$dir/log"'
mv "$dir/fangzhi_front.so" "$module"
# Nor does it load code from a folder other users may write into.
libdir=$(dirname "$(dirname "$module")")
chmod o+w "$libdir"
run "$game" "$dir/data" --screenshot "$dir/none.png" >/dev/null; rc=$?
chmod o-w "$libdir"
check "a module in a folder others can write is refused" \
    '[ $rc -eq 1 ] && [ ! -e "$dir/none.png" ] && grep -q "cannot be loaded: $libdir can be written by other users" "$dir/log"'

# The desktop entry and the metadata, as menus and software centres read them.
desktop="$share/applications/$id.desktop"
desktop-file-validate "$desktop" >"$dir/desktop.out" 2>&1; rc=$?
check "desktop-file-validate passes" '[ $rc -eq 0 ] && [ ! -s "$dir/desktop.out" ]' || cat "$dir/desktop.out"
entry() { sed -n "s/^$1=//p" "$desktop"; }
check "the entry starts the installed program" '[ -x "$root/bin/$(entry Exec)" ]'
check "its icon is installed under its name" '[ "$(entry Icon)" = "$id" ]'
check "Chinese name and comment, categories Game and RolePlaying" \
    '[ "$(entry "Name\[zh_CN\]")" = 方志 ] && [ -n "$(entry "Comment\[zh_CN\]")" ] && [ -n "$(entry Comment)" ] &&
     [ "$(entry Categories)" = "Game;RolePlaying;" ]'
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$dir/appstream.out" 2>&1; rc=$?
check "appstreamcli validate passes" '[ $rc -eq 0 ]' || cat "$dir/appstream.out"
check "the metadata launches the desktop entry" \
    'grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml"'

# The icons: each PNG of its size, the SVG a picture of its own.
for size in 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "none")' "$png")
    check "the $size px icon is a $size x $size PNG" '[ "$dims" = "${size}x${size}" ]'
done
check "the scalable icon is an SVG" \
    'python3 -c "import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); sys.exit(r.tag != \"{http://www.w3.org/2000/svg}svg\")" \
     "$share/icons/hicolor/scalable/apps/$id.svg"'

# The manual page: formats without a warning and documents every option the game takes.
page="$share/man/man6/fangzhi.6.gz"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>"$dir/man.err"; rc=$?
check "the manual page formats without warnings" '[ $rc -eq 0 ] && [ ! -s "$dir/man.err" ]' || cat "$dir/man.err"
LC_ALL=C MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$dir/man.err"; rc=$?
check "and in the C locale, where the Chinese title cannot show" '[ $rc -eq 0 ] && [ ! -s "$dir/man.err" ]' ||
    cat "$dir/man.err"
check "the name line is plain ASCII" \
    '[ -n "$(zcat "$page" | sed -n "/^\.SH NAME/{n;p}")" ] && ! zcat "$page" | sed -n "/^\.SH NAME/{n;p}" | LC_ALL=C grep -q "[^ -~]"'
zcat "$page" | sed 's/\\-/-/g' >"$dir/page"
options() { "$game" "$@" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u; }
subcommands() { "$game" "$@" --help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z]*\) .*/\1/p'; }
missing=""
documented() { grep -Eq -- "$1([^a-z-]|\$)" "$dir/page"; }
for opt in $(options); do documented "$opt" || missing+=" $opt"; done
for sub in $(subcommands save); do
    grep -Eq "save $sub([^a-z]|\$)" "$dir/page" || missing+=" save $sub"
    for opt in $(options save "$sub"); do documented "$opt" || missing+=" save $sub $opt"; done
done
check "every option of --help and every save tool is in the manual page" '[ -z "$missing" ]' ||
    echo "  missing:$missing"

[ $fail -eq 0 ] && echo "install: all checks passed"
exit $fail
