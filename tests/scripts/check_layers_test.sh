#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check_layers.sh on copies of the tree and on small built fixtures: today's tree
# passes; a planted upward or sideways include, an upward link, a member defined below its
# class, SDL or a front-end header or symbol used outside src/front/, and a listed
# breach that is gone each fail, naming the file.
# Usage: check_layers_test.sh SOURCE_DIR CXX
set -euo pipefail
SRC=${1:?usage: check_layers_test.sh SOURCE_DIR CXX}
CXX=${2:?usage: check_layers_test.sh SOURCE_DIR CXX}
CHECK=$SRC/scripts/check_layers.sh
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

fail() {
    echo "check_layers_test: $*" >&2
    [ -f "$W/out" ] && cat "$W/out" >&2
    exit 1
}
# passes ROOT [BUILD]: the check accepts the tree.
passes() {
    LAYER_ROOT=$1 bash "$CHECK" ${2:+"$2"} >"$W/out" 2>&1 || fail "rejected $1 ${2:-}"
}
# fails ROOT BUILD|"" TEXT: the check rejects the tree and its output holds TEXT.
fails() {
    local status=0
    LAYER_ROOT=$1 bash "$CHECK" ${2:+"$2"} >"$W/out" 2>&1 || status=$?
    ((status != 0)) || fail "accepted $1 (expected: $3)"
    grep -qF -- "$3" "$W/out" || fail "rejected $1 without saying: $3"
}
# A fresh copy of the real sources and their list of exceptions.
copy() {
    rm -rf "$W/tree"
    mkdir -p "$W/tree/scripts"
    cp -r "$SRC/src" "$W/tree/src"
    cp "$SRC/scripts/layer_exceptions.txt" "$W/tree/scripts/"
}

# --- includes, on the real tree ---
copy
passes "$W/tree"
# A tree without sources (a wrong root) is no pass.
mkdir -p "$W/empty/src" "$W/empty/scripts"
: >"$W/empty/scripts/layer_exceptions.txt"
fails "$W/empty" "" "nothing to check"

copy
printf '#include "screen/zhuye.h"\n' >>"$W/tree/src/widgets/suofang.cpp"
fails "$W/tree" "" "upward include: src/widgets/suofang.cpp:"

copy  # peers: gear and world are on one rank
printf '#include "world/ditu.h"\n' >>"$W/tree/src/gear/wupin.h"
fails "$W/tree" "" "upward include: src/gear/wupin.h:"

copy  # the app folder is the top: nothing in the game includes it
sed -i '0,/^#include "/s//#include "app\/settings.h"\n#include "/' "$W/tree/src/platform/log.cpp"
fails "$W/tree" "" "includes src/app/settings.h"

copy  # SDL, curl and OpenSSL are for the toolkit and the executable only
printf '#include <SDL2/SDL.h>\n' >>"$W/tree/src/battle/card.cpp"
fails "$W/tree" "" "upward include: src/battle/card.cpp:"

copy  # SDL belongs to the window front-end alone, even within app/
sed -i '0,/^#include "/s//#include <SDL.h>\n#include "/' "$W/tree/src/layout/layout.cpp"
fails "$W/tree" "" "front-end outside src/front/: src/layout/layout.cpp:"

copy  # so do the front-end's headers: a headless file that includes one maps SDL
printf '#include "front/canvas.h"\n' >>"$W/tree/src/app/console.cpp"
fails "$W/tree" "" "front-end outside src/front/: src/app/console.cpp:"

copy  # no listing excuses it
printf '#include "front/hit_test.h"\n' >>"$W/tree/src/app/boot.h"
printf 'include src/app/boot.h -> src/front/hit_test.h  # planted\n' \
    >>"$W/tree/scripts/layer_exceptions.txt"
fails "$W/tree" "" "front-end outside src/front/: src/app/boot.h:"

copy  # a listed breach that went away (or never was) must leave the list too
printf 'include src/state/dang.cpp -> src/world/ditu.h  # planted\n' >>"$W/tree/scripts/layer_exceptions.txt"
fails "$W/tree" "" "'include src/state/dang.cpp -> src/world/ditu.h' no longer happens"

copy  # a malformed line is not silently skipped
printf 'include src/a.cpp src/b.h\n' >>"$W/tree/scripts/layer_exceptions.txt"
fails "$W/tree" "" "not 'include|link|define FROM -> TO"

# --- the link, on a small built fixture whose sources include nothing ---
F=$W/fixture
mkdir -p "$F/src/widgets" "$F/src/screen" "$F/src/battle" "$F/scripts"
cat >"$F/src/screen/panel.h" <<'EOF'
#pragma once
struct panel {
    static int width();
    static int height();
};
EOF
cat >"$F/src/screen/panel.cpp" <<'EOF'
#include "screen/panel.h"
int panel::width() { return 4; }
int screen_size() { return 2; }
EOF
cat >"$F/src/widgets/gauge.cpp" <<'EOF'
int screen_size();  // declared by hand: no include shows the link
int gauge() { return screen_size() + 1; }
EOF
cat >"$F/src/battle/board.cpp" <<'EOF'
struct panel {  // a copy of the screen's class, so that no include shows it
    static int width();
    static int height();
};
int panel::height() { return 3; }
EOF
B=$F/build
for s in screen/panel widgets/gauge battle/board; do
    mkdir -p "$B/CMakeFiles/fangzhi_core.dir/src/$(dirname $s)"
    "$CXX" -std=c++20 -I"$F/src" -c "$F/src/$s.cpp" -o "$B/CMakeFiles/fangzhi_core.dir/src/$s.cpp.o"
done
: >"$F/scripts/layer_exceptions.txt"
passes "$F"  # the includes alone are fine
fails "$F" "$B" "upward link: src/widgets/gauge.cpp uses screen_size() of src/screen/panel.cpp"
fails "$F" "$B" "upward define: src/battle/board.cpp defines panel::height(), members of a class of src/screen/panel.h"
cat >"$F/scripts/layer_exceptions.txt" <<'EOF'
link src/widgets/gauge.cpp -> src/screen/panel.cpp    # fixture
define src/battle/board.cpp -> src/screen/panel.h     # fixture
EOF
passes "$F" "$B"
rm "$B/CMakeFiles/fangzhi_core.dir/src/widgets/gauge.cpp.o"
fails "$F" "$B" "'link src/widgets/gauge.cpp -> src/screen/panel.cpp' no longer happens"
rm -rf "$B"
mkdir -p "$B"
fails "$F" "$B" "no objects of the game"

# --- the front-end's link, on a second fixture: the loader defines the module's entry point
# itself, so only a symbol defined nowhere but in the front-end counts ---
G=$W/front
mkdir -p "$G/src/front" "$G/src/app" "$G/scripts"
cat >"$G/src/front/draw.cpp" <<'EOF'
int draw_frame() { return 1; }
int run_window() { return draw_frame(); }
EOF
cat >"$G/src/app/loader.cpp" <<'EOF'
int run_window() { return 0; }
EOF
cat >"$G/src/app/main.cpp" <<'EOF'
int run_window();  // the loader's or the front-end's, whichever is linked
int main() { return run_window(); }
EOF
cat >"$G/src/app/console.cpp" <<'EOF'
int draw_frame();  // declared by hand: no include shows the link
int show() { return draw_frame(); }
EOF
: >"$G/scripts/layer_exceptions.txt"
obj() {  # obj TARGET SOURCE: compiles src/SOURCE.cpp where CMake puts TARGET's objects
    mkdir -p "$G/build/CMakeFiles/$1.dir/src/$(dirname "$2")"
    "$CXX" -std=c++20 -c "$G/src/$2.cpp" -o "$G/build/CMakeFiles/$1.dir/src/$2.cpp.o"
}
obj fangzhi_front_objs front/draw
obj fangzhi app/loader
obj fangzhi app/main
passes "$G" "$G/build"
obj fangzhi_app_base app/console
fails "$G" "$G/build" "front-end outside src/front/: src/app/console.cpp uses draw_frame() of src/front/draw.cpp"

echo "check_layers_test: every planted breach was caught"
