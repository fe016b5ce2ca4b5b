// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel: every row changes what it says at once, is kept in the choices file,
// and comes back so at the next start; Esc closes the panel.
#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "gear/wupin.h"
#include "layout/player_switches.h"
#include "layout/retreat.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "screen/offline.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::test {

namespace {
// Drives the settings panel as a player would and checks each choice in up to three places: the
// row's shown value, the running game and the choices file. Rows are pressed through the host, and
// the file is parsed straight from the test's own directory. The accessors go through
// layout.extras on every call, so nothing from one boot() is held into the next. A row can only be
// pressed once boot() and open() have run.
class Settings : public GameTest {
  protected:
    layout::SettingsPanel& panel() { return *layout.extras->settings; }
    layout::ComfortSwitches& comforts() { return *layout.extras->comforts; }
    void open() {
        ASSERT_TRUE(host->press(panel().open));
        ASSERT_EQ(panel().panel->alpha(), 1);
    }
    // Row k's value as shown, after pressing its key j (0: the only one, or −; 1: +).
    std::string press(size_t k, size_t j = 0) {
        // A failed press is only recorded, because ASSERT_TRUE cannot be used in a function that
        // returns a value. at() throws when the row has no key j, so a wrong row or key does not
        // go unnoticed.
        EXPECT_TRUE(host->press(panel().rows.at(k).keys.at(j)));
        return panel().rows.at(k).value->text();
    }
    std::string value(size_t k) { return panel().rows.at(k).value->text(); }
    nlohmann::json kept() {
        // Read from disk again on each call, so the checks see what was stored and not what the
        // game holds in memory. Text that is not valid JSON throws and fails the test.
        return nlohmann::json::parse(read_file(dir.path + "/" + Prefs::file_name));
    }
    float size_of(ui::Node* n) { return n->label()->font_size; }
};

enum Row : size_t {
    sound,
    volume,
    music,
    fullscreen,
    floating,
    text_size,
    away,
    away_cap,
    time_page,
    retreat,
    frame_rate
};
}  // namespace

TEST_F(Settings, EveryRowActsAtOnceAndIsKeptForTheNextStart) {
    boot();
    open();
    EXPECT_EQ(value(sound), "开");
    EXPECT_EQ(value(volume), "100%");
    EXPECT_EQ(value(fullscreen), "关");
    EXPECT_EQ(value(text_size), "标准");
    const bool away_was = Offline::enabled;
    EXPECT_EQ(value(away), away_was ? "开" : "关");
    EXPECT_EQ(value(away_cap), "8小时");
    EXPECT_EQ(value(time_page), "开");
    EXPECT_EQ(value(retreat), "关");
    EXPECT_EQ(value(frame_rate), "省电 25帧");

    std::vector<int> volumes;
    std::vector<bool> screens, sounds;
    comforts().apply_volume = [&](int v) { volumes.push_back(v); };
    comforts().apply_fullscreen = [&](bool on) { screens.push_back(on); };
    comforts().apply_sound = [&](bool on) { sounds.push_back(on); };

    EXPECT_EQ(press(sound), "关");
    EXPECT_EQ(sounds, std::vector<bool>{false});
    EXPECT_EQ(layout.extras->comforts->sound_button->labels().at(0)->text(), "音效:关")
        << "the top bar's switch says so too";
    EXPECT_EQ(kept()["sound"], false);

    EXPECT_EQ(press(volume, 0), "90%");
    EXPECT_EQ(press(volume, 0), "80%");
    EXPECT_EQ(press(volume, 1), "90%");
    EXPECT_EQ(volumes, (std::vector<int>{90, 80, 90}));
    EXPECT_EQ(kept()["volume"], 90);
    for (int i = 0; i < 12; ++i) press(volume, 0);
    EXPECT_EQ(value(volume), "0%") << "held at its end";
    for (int i = 0; i < 7; ++i) press(volume, 1);
    EXPECT_EQ(value(volume), "70%");

    EXPECT_EQ(value(music), "开");
    EXPECT_EQ(press(music), "关");
    EXPECT_FALSE(comforts().music);
    EXPECT_EQ(kept()["music"], false);

    EXPECT_EQ(press(fullscreen), "开");
    EXPECT_EQ(screens, std::vector<bool>{true});
    EXPECT_EQ(kept()["fullscreen"], true);

    EXPECT_EQ(value(floating), "全部");
    EXPECT_EQ(press(floating), "精简");
    EXPECT_EQ(layout.extras->comforts->floating_button->labels().at(0)->text(), "飘字:精简")
        << "the top bar's switch says so too";
    EXPECT_EQ(kept()["floating"], "brief");

    ui::Node* gold = zhuye::arry_text[+text::gold];
    const float gold_size = size_of(gold);
    EXPECT_EQ(press(text_size), "大");
    EXPECT_FLOAT_EQ(size_of(gold), gold_size * 1.25f);
    EXPECT_FLOAT_EQ(size_of(panel().rows[sound].value), 32 * 1.25f) << "the panel's own too";
    EXPECT_EQ(kept()["large_text"], true);

    EXPECT_EQ(press(away), away_was ? "关" : "开");
    EXPECT_EQ(Offline::enabled, !away_was);
    EXPECT_EQ(kept()["offline_progress"], !away_was);

    EXPECT_EQ(press(away_cap, 0), "6小时");
    EXPECT_EQ(press(away_cap, 1), "8小时");
    EXPECT_EQ(press(away_cap, 1), "12小时");
    EXPECT_EQ(Offline::cap_seconds, 12 * 3600);
    EXPECT_EQ(kept()["offline_hours"], 12);

    EXPECT_FALSE(kept().contains("time_page")) << "never chosen: not written";
    EXPECT_EQ(press(time_page), "仅本机时钟");
    EXPECT_FALSE(zhuye::time_page);
    EXPECT_EQ(kept()["time_page"], false);

    EXPECT_EQ(press(retreat), "开");
    EXPECT_TRUE(layout::Retreat::on());
    EXPECT_EQ(kept()["auto_retreat"], true);

    std::vector<int> rates;
    comforts().apply_frame_rate = [&](int fps) { rates.push_back(fps); };
    EXPECT_EQ(press(frame_rate), "流畅 50帧");
    EXPECT_EQ(kept()["frame_rate"], 50);
    EXPECT_EQ(press(frame_rate), "省电 25帧");
    EXPECT_EQ(press(frame_rate), "流畅 50帧");
    EXPECT_EQ(rates, (std::vector<int>{50, 25, 50})) << "the window takes each at once";

    // Esc closes the panel as a tap beside it does.
    EXPECT_TRUE(layout::close_topmost_panel(*host));
    EXPECT_EQ(panel().panel->alpha(), 0);

    // The next start comes up as they were left.
    boot();
    open();
    EXPECT_EQ(value(sound), "关");
    EXPECT_EQ(value(volume), "70%");
    EXPECT_EQ(value(music), "关");
    EXPECT_EQ(value(fullscreen), "开");
    EXPECT_EQ(value(floating), "精简");
    EXPECT_EQ(value(text_size), "大");
    EXPECT_EQ(value(away), away_was ? "关" : "开");
    EXPECT_EQ(value(away_cap), "12小时");
    EXPECT_EQ(value(time_page), "仅本机时钟");
    EXPECT_EQ(host->pending_requests(), 0) << "this start asked no page";
    EXPECT_EQ(value(retreat), "开");
    EXPECT_EQ(value(frame_rate), "流畅 50帧");
    EXPECT_EQ(Offline::cap_seconds, 12 * 3600);
    EXPECT_FLOAT_EQ(size_of(zhuye::arry_text[+text::gold]), gold_size * 1.25f);
    // A label copied from a template later is large as well, and standard again after.
    cmd("click but[24]");
    ticks(600);
    ASSERT_FALSE(wupin::wupin_button_sz.empty());
    ui::Node* item_name = wupin::wupin_button_sz.front()->labels().at(0);
    const float template_size = size_of(zhuye::arry_but[+but::item_template]->labels().at(0));
    EXPECT_FLOAT_EQ(size_of(item_name), template_size);
    EXPECT_EQ(press(text_size), "标准");
    EXPECT_FLOAT_EQ(size_of(zhuye::arry_text[+text::gold]), gold_size) << "exactly back";
    EXPECT_FLOAT_EQ(size_of(item_name), template_size / 1.25f);
    // The command line's cap outranks the kept one.
    settings.offline_hours = 3;
    settings.offline_hours_given = true;
    boot();
    EXPECT_EQ(Offline::cap_seconds, 3 * 3600);
}

TEST_F(Settings, ItsLastLineNamesTheVersionAndTheDataFolder) {
    boot();
    const std::string about = panel().about->text();
    // Only the parts that matter are searched for, so the wording around them may change.
    EXPECT_NE(about.find(std::string("版本 ") + FZ_VERSION), std::string::npos) << about;
    EXPECT_NE(about.find(dir.path), std::string::npos) << about;
}

// Each row's change, either way, is what the next start shows: a switch turned on and off
// again comes back off (each row keeps its own choice, and a choice back at its default is
// kept too once chosen).
TEST_F(Settings, EachChangeEitherWayIsKeptAcrossAStart) {
    struct Step {
        size_t key;  // 0: the only one, or −; 1: +
        const char* shows;
    };
    struct Case {
        const char* id;
        Row row;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"sound", sound, {{0, "关"}, {0, "开"}}},
        {"volume", volume, {{0, "90%"}, {1, "100%"}}},
        {"music", music, {{0, "关"}, {0, "开"}}},
        {"fullscreen", fullscreen, {{0, "开"}, {0, "关"}}},
        {"floating", floating, {{0, "精简"}, {0, "关"}, {0, "全部"}}},
        {"text size", text_size, {{0, "大"}, {0, "标准"}}},
        {"away", away, {{0, "关"}, {0, "开"}}},
        {"away cap", away_cap, {{1, "12小时"}, {0, "8小时"}}},
        {"time page", time_page, {{0, "仅本机时钟"}, {0, "开"}}},
        {"retreat", retreat, {{0, "开"}, {0, "关"}}},
        {"frame rate", frame_rate, {{0, "流畅 50帧"}, {0, "省电 25帧"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::filesystem::remove(dir.path + "/" + Prefs::file_name);
        boot();
        open();
        for (const Step& s : c.steps) {
            EXPECT_EQ(press(c.row, s.key), s.shows);
            boot();
            open();
            EXPECT_EQ(value(c.row), s.shows) << "after a start";
        }
    }
}

// The cap steps through its list from whatever it holds: a cap the file or the command line
// set between two steps goes to the step either side of it, and the ends hold.
TEST_F(Settings, TheAwayCapStepsFromWhateverItHolds) {
    struct Case {
        const char* id;
        int hours;   // as the choices file holds it
        size_t key;  // 0: −; 1: +
        const char* shows;
    };
    const Case cases[] = {
        {"between 2 and 4, up", 3, 1, "4小时"},
        {"between 2 and 4, down", 3, 0, "2小时"},
        {"a step, up", 4, 1, "6小时"},
        {"a step, down", 4, 0, "2小时"},
        {"the first, down", 1, 0, "1小时"},
        {"the second, down", 2, 0, "1小时"},
        {"the last, up", 168, 1, "168小时"},
        {"below the last, up", 100, 1, "168小时"},
        {"below the last, down", 100, 0, "72小时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        write_file(dir.path + "/" + Prefs::file_name,
                   R"({"offline_hours": )" + std::to_string(c.hours) + "}");
        boot();
        open();
        ASSERT_EQ(value(away_cap), std::to_string(c.hours) + "小时");
        EXPECT_EQ(press(away_cap, c.key), c.shows);
        EXPECT_EQ(kept()["offline_hours"], std::stoi(c.shows));
    }
}

// A choices file the game could not take is kept as it is, whatever the player changes:
// the panel acts on each change, and the file stays as the player left it.
TEST_F(Settings, AChoicesFileNotTakenIsNeverWrittenOver) {
    const std::string text = R"({"offline_hours": 12, "volume": "loud"})";
    write_file(dir.path + "/" + Prefs::file_name, text);
    boot();
    open();
    EXPECT_EQ(value(away_cap), "12小时") << "what it holds rightly is taken";
    EXPECT_EQ(value(volume), "100%");
    for (Row row :
         {sound, music, fullscreen, floating, text_size, away, time_page, retreat, frame_rate})
        press(row);
    EXPECT_EQ(press(volume, 0), "90%");
    EXPECT_EQ(press(away_cap, 1), "24小时");
    EXPECT_EQ(value(text_size), "大") << "held for the rest of the game";
    EXPECT_EQ(read_file(dir.path + "/" + Prefs::file_name), text);
}

}  // namespace fz::test
