// art_tour OUT_DIR: pictures of the game's drawings where a player meets them, at 540 x 960
// and 1080 x 1920: a late-game player on one map of every region, before each boss, with
// the shop and the forge open, and a new player's first fight. OUT_DIR/<scene>@<width>.png.
#include <filesystem>
#include <iostream>

#include "app/boot.h"
#include "app/console.h"
#include "front/canvas.h"
#include "late_game.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace {
using namespace fz;

struct Scene {
    const char* name;
    int map;                // -1: a new game on its first map
    const char* then = "";  // a console command after the fight has begun
};

// One map of every region (the backdrops), each boss's ground, then the panels.
const Scene kScenes[] = {
    {"plains", 0},
    {"peach", 1},
    {"pass", 2},
    {"river", 3},
    {"night", 6},
    {"forest", 8},
    {"fire", 9},
    {"camp", 11},
    {"palace", 13},
    {"wall", 20},
    {"boss_zhangjiao", 30},
    {"boss_lvbu", 31},
    {"boss_yuanshao", 32},
    {"boss_zhaoyun", 33},
    {"boss_caocao", 34},
    {"boss_sunquan", 35},
    {"boss_zhouyu", 36},
    {"boss_zhugeliang", 37},
    {"shop", 29, "click but[14]"},
    {"forge", 29, "click but[23]"},
    {"late_fight", 29},
    {"first_fight", -1},
};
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
        for (const Scene& scene : kScenes) {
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
                canvas.save_png(
                    (out / (std::string(scene.name) + "@" + std::to_string(w) + ".png")).string());
            }
        }
        std::filesystem::remove_all(out / ".data");
    } catch (const std::exception& e) {
        std::cerr << "art_tour: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
