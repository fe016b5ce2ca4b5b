// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// art_tour OUT_DIR: pictures of the game's drawings where a player meets them, at 540 x 960
// and 1080 x 1920: a late-game player on one map of every region, before each boss, with
// the shop and the forge open, and a new player's first fight. OUT_DIR/<scene>@<width>.png.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/console.h"
#include "front/canvas.h"
#include "late_game.h"
#include "layout/art.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "world/ditu.h"

namespace {
using namespace fz;

struct Scene {
    std::string name;
    int map;                // -1: a new game on its first map
    const char* then = "";  // a console command after the fight has begun
};

// The first ordinary map of every region (the backdrops), each boss's ground by its face,
// then the panels, from the map table.
std::vector<Scene> scenes() {
    std::vector<Scene> out;
    std::set<Region> shown;
    const auto& rows = ditu::ditu_gouzao_sz;
    for (size_t m = 0; m < rows.size(); ++m)
        if (!rows[m].boss() && shown.insert(rows[m].region).second)
            out.push_back({layout::land_art(rows[m].region).substr(5), static_cast<int>(m)});
    for (size_t m = 0; m < rows.size(); ++m)
        if (rows[m].boss())
            out.push_back({"boss_" + layout::art_for(layout::ArtOf::foe, rows[m].gw_name).substr(5),
                           static_cast<int>(m)});
    out.push_back({"shop", bench::kLateMap, "click but[14]"});
    out.push_back({"forge", bench::kLateMap, "click but[23]"});
    out.push_back({"late_fight", bench::kLateMap});
    out.push_back({"first_fight", -1});
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: art_tour OUT_DIR\n";
        return 2;
    }
    try {
        std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        platform::log_quiet(true);
        front::FontFile font = front::find_cjk_font("");
        for (const Scene& scene : scenes()) {
            std::filesystem::path data = out / ".data";
            std::filesystem::remove_all(data);
            auto s = app::Settings::defaults();
            s.data_dir = data.string();
            s.age_check = false;
            s.seed = 3;
            s.time_url = "http://127.0.0.1:9/";  // nothing listens there
            {
                platform::Host host;
                app::boot(host, s);
                if (scene.map >= 0) {
                    bench::make_late_game();
                    globe::cundang_data.juese().ditu_in = itext(scene.map);
                    globe::save();
                }
            }
            platform::Host host;
            ScreenLayout layout = app::boot(host, s);
            app::Console console(host, layout);
            console.run("click but[24]");
            for (int i = 0; i < 75; ++i) host.tick();
            if (*scene.then) {
                console.run(scene.then);
                for (int i = 0; i < 3; ++i) host.tick();
            }
            host.look();
            for (int w : {540, 1080}) {
                front::Canvas canvas(w, w * 16 / 9, font);
                canvas.draw(host.root());
                canvas.save_png((out / (scene.name + "@" + std::to_string(w) + ".png")).string());
            }
        }
        std::filesystem::remove_all(out / ".data");
    } catch (const std::exception& e) {
        std::cerr << "art_tour: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
