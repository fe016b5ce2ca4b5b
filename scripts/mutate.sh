#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Plants small faults in source files, one at a time, and lists those the quick tests miss.
#
#   scripts/mutate.sh [options] FILE[:FIRST-LAST]...
#
# Each mutant changes one line of one file in place: a comparison flipped or loosened
# (< <=, > >=, == !=), a bound dropped (std::clamp/min/max replaced by an argument, the
# return or continue of a guard removed), std::max(a, b) turned into a + b, an if's
# condition inverted, an off-by-one (+ 1 and - 1 swapped or dropped, a literal n made n+1).
# Lines in comments, lines that hold only a string, includes and static_asserts are left
# alone. After each mutant it rebuilds the test program (one object and the links), runs
# it, and puts the file back; the file is put back too when the run fails or is stopped.
# A mutant the compiler rejects counts as killed and is listed apart; one the tests do not
# fail on survives and is printed with its place, the line as it was and the line as
# changed. FILE:FIRST-LAST limits a file's mutants to those lines.
#
# Options:
#   --build DIR     the build tree (default build/asan)
#   --target T      what to build for each mutant (default fangzhi_tests; with --ctest the
#                   whole tree, since CTest's scripts drive the game's binary)
#   --bin PATH      the test program (default DIR/tests/fangzhi_tests); it gets the filter
#                   as --gtest_filter=...
#   --filter F      a gtest filter for the test program (default: every test)
#   --ctest         also run CTest's quick set (without the tests labelled long)
#   --ctest-regex R only CTest's tests whose names match R (implies --ctest)
#   --max N         at most N mutants a file, spread over the file's mutants
#   --stride K      every K-th mutant of a file only
#   --seed S        take the mutants of a file in a shuffled order, from seed S
#   --timeout S     seconds a test run may take before it counts as killed (default: ten
#                   times the run on the unchanged code, at least 60)
#   --list          print the mutants and change nothing
#   --jobs N        build width (default 6)
#   --shards N      test processes side by side (default: --jobs)
#
# The last lines are the survivors; the exit status is 0 when none survived, 1 when some
# did, 2 when the run could not start (bad option, missing file, a failing baseline).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build=build/asan
target=""
bin=""
filter="*"
use_ctest=0
ctest_regex=""
max=0
stride=1
seed=""
timeout_s=""
list_only=0
jobs=6
shards=""
files=()

usage() {
    sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --target) target=$2; shift 2 ;;
        --bin) bin=$2; shift 2 ;;
        --filter) filter=$2; shift 2 ;;
        --ctest) use_ctest=1; shift ;;
        --ctest-regex) use_ctest=1; ctest_regex=$2; shift 2 ;;
        --max) max=$2; shift 2 ;;
        --stride) stride=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --timeout) timeout_s=$2; shift 2 ;;
        --list) list_only=1; shift ;;
        --jobs) jobs=$2; shift 2 ;;
        --shards) shards=$2; shift 2 ;;
        -h | --help) usage ;;
        --*) echo "mutate: unknown option $1" >&2; usage ;;
        *) files+=("$1"); shift ;;
    esac
done
[ ${#files[@]} -gt 0 ] || usage
for n in "$max" "$stride" "$jobs" ${shards:+"$shards"} ${timeout_s:+"$timeout_s"} ${seed:+"$seed"}; do
    [[ $n =~ ^[0-9]+$ ]] || { echo "mutate: not a number: $n" >&2; exit 2; }
done
[ "$stride" -ge 1 ] || { echo "mutate: --stride must be at least 1" >&2; exit 2; }
[ -n "$shards" ] || shards=$jobs
[ "$shards" -ge 1 ] || { echo "mutate: --shards must be at least 1" >&2; exit 2; }
[ -n "$bin" ] || bin=$build/tests/fangzhi_tests
if [ -z "$target" ] && [ "$use_ctest" = 0 ]; then target=fangzhi_tests; fi

work=$(mktemp -d)
# The file being mutated and the copy that puts it back; empty while no file is changed.
live=""
saved=""
# The test processes of the run under way.
shard_pids=()
stop_shards() {
    if [ ${#shard_pids[@]} -gt 0 ]; then
        # timeout passes the signal on to the test program it runs
        kill "${shard_pids[@]}" 2>/dev/null || true
        wait "${shard_pids[@]}" 2>/dev/null || true
        shard_pids=()
    fi
}
restore() {
    if [ -n "$live" ]; then
        # cp keeps the file's inode and mode; the new time stamp makes the next build
        # compile the restored object again (from ccache, usually).
        cp "$saved" "$live"
        live=""
    fi
}
finish() {
    stop_shards
    restore
    rm -rf "$work"
}
trap finish EXIT
trap 'stop_shards; restore; echo "mutate: stopped, the file is as it was" >&2; exit 130' INT
trap 'stop_shards; restore; exit 143' TERM

# mutants SRC FIRST LAST OUT: writes each mutant of SRC's lines FIRST..LAST to OUT as three
# NUL-ended fields: the line number, the operator's name and the changed line.
mutants() {
    python3 - "$@" <<'PY'
import re, sys

src, first, last, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
lines = open(src, encoding="utf-8").read().split("\n")


def mask(text, in_block):
    """Blanks comments and the insides of string and character literals, so that what the
    operators look for is only ever code. Returns the masked line and whether a block
    comment runs on into the next line."""
    res, i, n = [], 0, len(text)
    while i < n:
        if in_block:
            end = text.find("*/", i)
            if end < 0:
                res.append(" " * (n - i))
                return "".join(res), True
            res.append(" " * (end + 2 - i))
            i, in_block = end + 2, False
        elif text.startswith("//", i):
            res.append(" " * (n - i))
            break
        elif text.startswith("/*", i):
            in_block = True
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            close = text.find(")" + m.group(1) + '"', i) if m else -1
            end = n if close < 0 else close + len(m.group(1)) + 2
            res.append('"' + " " * (end - i - 2) + '"' if end - i >= 2 else " " * (end - i))
            i = end
        elif text[i] in "\"'":
            q, j = text[i], i + 1
            while j < n and text[j] != q:
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            res.append(q + " " * max(0, j - i - 2) + (q if j - i >= 2 else ""))
            i = j
        else:
            res.append(text[i])
            i += 1
    return "".join(res), in_block


def close_paren(code, open_at):
    """The index of the parenthesis that closes the one at open_at, or -1."""
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] in "([{":
            depth += 1
        elif code[k] in ")]}":
            depth -= 1
            if depth == 0:
                return k if code[k] == ")" else -1
    return -1


def split_args(code, start, end):
    """The spans of the comma-separated arguments between start and end, at depth 0."""
    spans, depth, begin = [], 0, start
    for k in range(start, end):
        c = code[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "<" and code[k - 1:k] not in (" ",) and code[k + 1:k + 2] not in (" ", "=", "<"):
            depth += 1  # a template argument list: std::min<int>(a, b)
        elif c == ">" and depth > 0 and code[k - 1:k] != " " and code[k - 1:k] != "-":
            depth -= 1
        elif c == "," and depth == 0:
            spans.append((begin, k))
            begin = k + 1
    spans.append((begin, end))
    return spans


def trimmed(text, span):
    a, b = span
    while a < b and text[a] == " ":
        a += 1
    while b > a and text[b - 1] == " ":
        b -= 1
    return a, b


SWAPS = {" < ": " <= ", " <= ": " < ", " > ": " >= ", " >= ": " > ", " == ": " != ", " != ": " == "}


def line_mutants(text, code, prev_code, next_code):
    found = []

    def put(op, a, b, new):
        found.append((op, text[:a] + new + text[b:]))

    for m in re.finditer(r"(?= (<=|>=|==|!=|<|>) )", code):
        a = m.start()
        op = " " + m.group(1) + " "
        put("cmp", a, a + len(op), SWAPS[op])
    for m in re.finditer(r"\bstd::(clamp|min|max)\b(<[\w:]+>)?\(", code):
        open_at = m.end() - 1
        close = close_paren(code, open_at)
        if close < 0:
            continue
        args = [trimmed(text, s) for s in split_args(code, open_at + 1, close)]
        name = m.group(1)
        if name == "clamp" and len(args) == 3:
            put("bound", m.start(), close + 1, text[args[0][0]:args[0][1]])
        elif name in ("min", "max") and len(args) == 2:
            for a, b in args:
                put("bound", m.start(), close + 1, text[a:b])
            if name == "max":
                sums = " + ".join(text[a:b] for a, b in args)
                put("max-sum", m.start(), close + 1, "(" + sums + ")")
    for m in re.finditer(r"\bif (constexpr )?\(", code):
        open_at = m.end() - 1
        close = close_paren(code, open_at)
        if close < 0:
            continue
        inner = text[open_at + 1:close]
        if ";" in code[open_at + 1:close]:
            continue  # an if with an initialiser: if (auto x = f(); x) has no one condition
        put("if-not", open_at, close + 1, "(!(" + inner + "))")
        # if (c) return x;  ->  if (c) {}
        rest = code[close + 1:]
        g = re.match(r" (return\b[^;]*|continue);\s*$", rest)
        if g:
            put("guard", close + 1, len(text), " {}")
    # A return or continue alone in an if's braces: the guard's body goes.
    g = re.match(r"^(\s*)(return\b[^;]*|continue);\s*$", code)
    if g and re.search(r"\bif \(.*\{\s*$", prev_code) and re.match(r"^\s*\}", next_code):
        found.append(("guard", g.group(1) + "(void)0;"))
    for m in re.finditer(r" ([+-]) 1\b(?![.\w'])", code):
        a, b = m.start(), m.end()
        other = "-" if m.group(1) == "+" else "+"
        put("off-by-one", a, b, " " + other + " 1")
        put("off-by-one", a, b, "")
    for m in re.finditer(r"(?<![\w.'])(\d+)(?![\w.'])", code):
        if code[m.end():m.end() + 1] in ("e", "E"):
            continue
        put("literal", m.start(), m.end(), str(int(m.group(1)) + 1))
    return found


skip = re.compile(r"^\s*(#|static_assert\b)")
only_string = re.compile(r'^\s*(u8|u|U|L)?"')
in_block = False
masked = []
for text in lines:
    code, in_block = mask(text, in_block)
    masked.append(code)
with open(out, "wb") as f:
    for no in range(max(1, first), min(last, len(lines)) + 1):
        text, code = lines[no - 1], masked[no - 1]
        if skip.match(text) or not code.strip():
            continue
        if only_string.match(text) and not re.sub(r'"\s*"', "", code).strip(' ;,)+'):
            continue  # a line that holds only a string (a message's second line)
        prev_code = next((c for c in reversed(masked[:no - 1]) if c.strip()), "")
        next_code = next((c for c in masked[no:] if c.strip()), "")
        seen = set()
        for op, new in line_mutants(text, code, prev_code, next_code):
            if new != text and new not in seen:
                seen.add(new)
                f.write(f"{no}\0{op}\0{new}\0".encode("utf-8"))
PY
}

# pick COUNT: the indexes 0..COUNT-1 that --seed, --stride and --max leave, one a line.
pick() {
    python3 - "$1" "$seed" "$stride" "$max" <<'PY'
import random, sys

count, seed, stride, cap = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
order = list(range(count))
if seed:
    random.Random(int(seed)).shuffle(order)
order = order[::stride]
if cap and len(order) > cap:
    # spread over the whole file rather than its first lines
    order = [order[i * len(order) // cap] for i in range(cap)]
if seed:
    order.sort()
print("\n".join(map(str, order)))
PY
}

run_build() {
    if [ -n "$target" ]; then
        cmake --build "$build" --target "$target" -j "$jobs" >"$work/build.log" 2>&1
    else
        cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1
    fi
}
# run_tests LIMIT: 0 when every test passes within LIMIT seconds (0: no limit). The test
# program runs as --shards processes side by side, each with a share of the tests, and stops
# at its first failure; the first shard to fail stops the others.
run_tests() {
    local limit=$1 s failed=0
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    shard_pids=()
    for ((s = 0; s < shards; s++)); do
        # In a subshell of its own, so that a test program the sanitizers abort is reported
        # in its log rather than on the terminal.
        (
            GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$s timeout -k 10 "$limit" "$bin" \
                --gtest_filter="$filter" --gtest_brief=1 --gtest_fail_fast
            exit $?
        ) >"$work/test.$s.log" 2>&1 &
        shard_pids+=($!)
    done
    # The shards are the script's only jobs: each wait -n gives the status of one.
    for ((s = 0; s < shards; s++)); do
        wait -n || { failed=1; break; }
    done
    stop_shards
    [ "$failed" = 0 ] || return 1
    if [ "$use_ctest" = 1 ]; then
        local sel=(-LE long)
        [ -z "$ctest_regex" ] || sel+=(-R "$ctest_regex")
        timeout -k 10 "$limit" ctest --test-dir "$build" "${sel[@]}" -j "$jobs" \
            --stop-on-failure >"$work/ctest.log" 2>&1 || return 1
    fi
}

cd "$root"
declare -a plans=()
for spec in "${files[@]}"; do
    file=$spec
    first=1
    last=1000000000
    if [[ $spec =~ ^(.*):([0-9]+)-([0-9]+)$ ]]; then
        file=${BASH_REMATCH[1]}
        first=${BASH_REMATCH[2]}
        last=${BASH_REMATCH[3]}
    fi
    [ -f "$file" ] || { echo "mutate: no such file: $file" >&2; exit 2; }
    plans+=("$file|$first|$last")
done

if [ "$list_only" = 0 ]; then
    [ -d "$build" ] || { echo "mutate: no build tree $build (cmake --preset asan)" >&2; exit 2; }
    echo "mutate: building and testing the unchanged code" >&2
    run_build || { cat "$work/build.log" >&2; echo "mutate: the build fails as it is" >&2; exit 2; }
    start=$SECONDS
    run_tests 0 || {
        tail -n 40 "$work"/test.*.log "$work/ctest.log" 2>/dev/null >&2
        echo "mutate: the tests fail on the unchanged code" >&2
        exit 2
    }
    base=$((SECONDS - start))
    ran=$(cat "$work"/test.*.log | awk '/^\[==========\] [0-9]+ tests? from/ { n += $2 } END { print n + 0 }')
    [ "$ran" -gt 0 ] || { echo "mutate: the filter $filter leaves no test" >&2; exit 2; }
    if [ -z "$timeout_s" ]; then
        timeout_s=$((base * 10))
        [ "$timeout_s" -ge 60 ] || timeout_s=60
    fi
    echo "mutate: $ran tests take ${base} s; a mutant's run may take ${timeout_s} s" >&2
fi

survivors=()
compile_killed=()
killed=0
total=0
for plan in "${plans[@]}"; do
    IFS='|' read -r file first last <<<"$plan"
    mutants "$file" "$first" "$last" "$work/mutants"
    nos=()
    ops=()
    news=()
    while IFS= read -r -d '' no && IFS= read -r -d '' op && IFS= read -r -d '' new; do
        nos+=("$no")
        ops+=("$op")
        news+=("$new")
    done <"$work/mutants"
    mapfile -t chosen < <(pick "${#nos[@]}")
    [ -n "${chosen[0]:-}" ] || chosen=()
    echo "mutate: $file: ${#chosen[@]} of ${#nos[@]} mutants" >&2
    cp -p "$file" "$work/saved"
    saved=$work/saved
    for i in "${chosen[@]}"; do
        no=${nos[$i]}
        orig=$(sed -n "${no}p" "$saved")
        place="$file:$no [${ops[$i]}]"
        if [ "$list_only" = 1 ]; then
            printf '%s\n  - %s\n  + %s\n' "$place" "$orig" "${news[$i]}"
            continue
        fi
        total=$((total + 1))
        live=$file
        # The changed line goes in as it is, never through sed's replacement text, so that
        # no character of the code is read as sed syntax.
        {
            head -n $((no - 1)) "$saved"
            printf '%s\n' "${news[$i]}"
            tail -n +$((no + 1)) "$saved"
        } >"$file"
        if ! run_build; then
            compile_killed+=("$place"$'\n'"  - $orig"$'\n'"  + ${news[$i]}")
            echo "  $place: does not compile" >&2
        elif run_tests "$timeout_s"; then
            survivors+=("$place"$'\n'"  - $orig"$'\n'"  + ${news[$i]}")
            echo "  $place: SURVIVED" >&2
        else
            killed=$((killed + 1))
            echo "  $place: killed" >&2
        fi
        restore
    done
done
[ "$list_only" = 0 ] || exit 0
# Leave the build as the unchanged code has it.
run_build || true

echo "mutate: $total mutants: $killed killed by the tests," \
    "${#compile_killed[@]} by the compiler, ${#survivors[@]} survived"
if [ ${#compile_killed[@]} -gt 0 ]; then
    echo "killed by the compiler:"
    printf '%s\n' "${compile_killed[@]}"
fi
if [ ${#survivors[@]} -gt 0 ]; then
    echo "survivors:"
    printf '%s\n' "${survivors[@]}"
    exit 1
fi
