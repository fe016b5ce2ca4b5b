#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Bag, selling, the shop and the forge through the headless console, on a plain save
# prepared with jq; the file is checked after each run.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
game() { "$bin" --headless --no-age-check --seed 5 --plain-save --data-dir "$dir/d" 2>>"$dir/log"; }
save="$dir/d/cundang.json"
edit() { jq "$1" "$save" >"$dir/next" && mv "$dir/next" "$save"; }

out=$(printf '%s\n' 'text image[3]/button[0]/text[0]' 'text image[3]/button[0]/text[1]' \
      'text image[0]/text[1]' 'text image[0]/text[3]' 'text image[0]/text[5]' 'text image[0]/text[6]' | game)
expected=$'"头盔"\n"Lv 1"\n"等级:1.0"\n"攻击:4.0"\n"速度:50"\n"防御:5.0"'
check "new game: helmet in slot 0 and a level-1 panel" '[ "$out" = "$expected" ]'

# Sell slot 2 of a bag of five.
edit '.wp_sz[0] = "100" | .zhuangbei_sz = [
  {zid:"0",level:"5",name:"铁剑",jy:"0"}, {zid:"1",level:"1",name:"头盔",jy:"0"},
  {zid:"2",level:"3",name:"铠甲",jy:"0"}, {zid:"3",level:"2",name:"泣血",jy:"0"},
  {zid:"14",level:"10",name:"方天戟",jy:"0"}]'
out=$(printf '%s\n' 'click image[3]/button[2]' 'click but[18]' 'messages' 'text text[6]' \
      'text image[3]/button[2]/text[0]' 'text image[3]/button[4]/text[0]' | game)
expected=$'ok\nok\n["获得金币:+240"]\n"金币:340"\n"泣血"\n""'
check "selling slot 2 credits 240 and moves the rest up" '[ "$out" = "$expected" ]'
check "the file holds the sale" '[ "$(jq -c "[.wp_sz[0], [.zhuangbei_sz[].zid]]" "$save")" = "[\"340\",[\"0\",\"1\",\"3\",\"14\"]]" ]'

# The shop's gate comes before its gold test, and neither saves.
edit '.wp_sz[0] = "10000"'
before=$(cat "$save")
out=$(printf '%s\n' 'click but[14]' 'click box[3]/button[3]' 'click but[16]' 'messages' | game)
check "gate message" '[ "$(echo "$out" | tail -1)" = "[\"需要通关魔*曹操才能购买!\"]" ]'
check "a refused purchase leaves the file" '[ "$(cat "$save")" = "$before" ]'

# Recipe 7 on a fixed seed: the material and five stones are spent whichever way it rolls.
edit '.wp_sz[9] = "5" | .zhuangbei_sz = [{zid:"15",level:"1",name:"绝世好剑",jy:"0"},
  {zid:"14",level:"10",name:"方天戟",jy:"0"}]'
out=$(printf '%s\n' 'click but[23]' 'click but[22]/button[8]' 'messages' | game)
msg=$(echo "$out" | tail -1)
check "fusion shows one of its two outcomes" \
  '[ "$msg" = "[\"融合成功!绝世好剑Ⅱ!\"]" ] || [ "$msg" = "[\"融合失败!,方天戟已销毁!\"]" ]'
check "stones and material are spent and saved" \
  '[ "$(jq -r ".wp_sz[9]" "$save")" = "0" ] && ! jq -e "any(.zhuangbei_sz[]; .zid == \"14\")" "$save" >/dev/null'

[ $fail -eq 0 ] && echo "gear console: all checks passed"
exit $fail
