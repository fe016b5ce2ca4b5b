// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The map table: the maps on an integer grid, fixed for the whole run. A row's position is
// the map index the save stores (juese_data.ditu_in) and the place of its drop counters, so
// the order is part of the save format. The rows are written out one per map in
// ditu_table.cpp, with everything the game knows of a map: what else the game keeps per map
// (the backdrops, the record's map bits, the achievements' routes and goals) is derived
// from the rows and kDituCount. A new map is a new row there (at the end) and a new count
// here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fz {

// What a map is to the game: a map of the path, a boss map, or one of the two boss maps
// whose fall ends a stage of the game (juese's jieduan).
enum class MapKind { path, boss, stage_one_end, stage_two_end };

// The land a map lies in, which gives it its backdrop (layout/art.cpp holds a drawing for
// each).
enum class Region { plains, peach, pass, river, night, forest, fire, camp, palace, wall, stage };
inline constexpr int kRegionCount = static_cast<int>(Region::stage) + 1;

// A boss's gifts beyond what its level gives, as the attribute record holds them; an empty
// text keeps the level's own value.
struct MonsterGifts {
    const char* xixue = "";
    const char* fantan = "";
    const char* cri = "";
};

struct ditu_gouzao {
    std::string name;
    int x = 0;
    int y = 0;
    std::string gw_nandu;
    std::string gw_name;
    std::optional<std::string> shuoming;
    std::string diao_style;
    std::string diao_id;
    std::string diao_lv;
    int id = -1;
    std::array<int, 4> id_sz{-1, -1, -1, -1};
    MapKind kind = MapKind::path;
    Region region = Region::plains;
    MonsterGifts gifts;
    bool boss() const { return kind != MapKind::path; }
};

// The number of maps and the rows the game names; ditu_table.cpp checks them against its
// rows when it compiles.
inline constexpr int kDituCount = 38;
inline constexpr int kDituLast = kDituCount - 1;
inline constexpr int kDituStageOneEnd = 34;  // 赤壁龙渊: 魔*曹操 ends the first stage
inline constexpr int kDituStageTwoEnd = 37;  // 七星灯冢: 魂·诸葛亮 ends the game

extern const std::vector<ditu_gouzao> kDituTable;

}  // namespace fz
