// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel: its rows come from one table, so a new setting is one more row there.
#include "layout/settings_panel.h"

#include <algorithm>

#include "layout/layout_kit.h"
#include "layout/number_stacks.h"
#include "layout/retreat.h"
#include "layout/unslotted_controls.h"
#include "platform/host.h"
#include "screen/offline.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::layout {

namespace {
using namespace kit;
using namespace kit::panels;

// Holds a reference, not a value, so a copy of a Ctx still acts on the same ComfortSwitches, and
// that object must outlive every handler that uses one.
struct Ctx {
    ComfortSwitches& c;
};

// One setting: its caption, whether it steps (− and +) or cycles (one key), what it shows,
// and what a press does (step −1 or +1; a cycling key always gives +1).
struct SettingRow {
    const char* name;
    const char* caption;
    // Decides the row's shape in build_settings_panel: true gives two keys with the value between
    // them, false one key that carries the value as its own text.
    bool stepper;
    // Plain function pointers, so the lambdas in kRows can capture nothing: a row reaches its
    // setting through Ctx or through a global.
    std::string (*shown)(const Ctx&);
    void (*change)(Ctx&, int step);
};

const char* on_off(bool on) {
    return on ? "开" : "关";
}

// Moves the cap to a neighbouring entry of away_cap_steps and stays at the ends. From 12 hours, +
// gives 24 and − gives 8. From 10, which is not an entry, lower_bound stops at 12, so + gives 12
// itself and − gives 8. From 200 it stops past the end, and both directions clamp to 168.
void step_away_cap(Ctx&, int step) {
    const auto& steps = away_cap_steps();
    const int now = static_cast<int>(Offline::cap_seconds / 3600);
    // The step after (or before) the current cap, whatever value it had.
    auto it = std::lower_bound(steps.begin(), steps.end(), now);
    int i = static_cast<int>(it - steps.begin());
    if (step > 0) i = it != steps.end() && *it == now ? i + 1 : i;
    if (step < 0) i = i - 1;
    i = std::clamp(i, 0, static_cast<int>(steps.size()) - 1);
    Offline::cap_seconds = int64_t{steps[static_cast<size_t>(i)]} * 3600;
    game_prefs().change("the cap of time away", [hours = steps[static_cast<size_t>(i)]](Prefs& p) {
        p.offline_hours = hours;
    });
}

// The page is asked once a start, so the switch counts from the next one; this start keeps
// the time it has.
void toggle_time_page(Ctx&, int) {
    zhuye::time_page = !zhuye::time_page;
    game_prefs().change("the choice of the time page",
                        [on = zhuye::time_page](Prefs& p) { p.time_page = on; });
}

// clang-format off
constexpr SettingRow kRows[] = {
    {"sound", "音效", false,
     [](const Ctx& x) { return std::string(on_off(x.c.sound)); },
     [](Ctx& x, int) { x.c.toggle_sound(); }},
    {"volume", "音效音量", true,
     [](const Ctx& x) { return itext(x.c.volume) + "%"; },
     [](Ctx& x, int step) { x.c.set_volume(x.c.volume + 10 * step); }},
    {"music", "音乐", false,
     [](const Ctx& x) { return std::string(on_off(x.c.music)); },
     [](Ctx& x, int) { x.c.toggle_music(); }},
    {"fullscreen", "全屏", false,
     [](const Ctx& x) { return std::string(on_off(x.c.fullscreen)); },
     [](Ctx& x, int) { x.c.toggle_fullscreen(); }},
    {"floating", "飘字", false,
     [](const Ctx& x) {
         // Keeps what follows the colon. With no colon, find gives npos, npos + 1 wraps to 0, and
         // the whole caption is shown.
         const std::string caption = float_mode_caption(x.c.floating);  // "飘字:全部"
         return caption.substr(caption.find(':') + 1);
     },
     [](Ctx& x, int) { x.c.cycle_floating(); }},
    {"text_size", "文字大小", false,
     [](const Ctx& x) { return std::string(x.c.large_text ? "大" : "标准"); },
     [](Ctx& x, int) { x.c.set_large_text(!x.c.large_text); }},
    {"away", "离线收益", false,
     [](const Ctx&) { return std::string(on_off(Offline::enabled)); },
     [](Ctx&, int) {
         // Flipped before the hook runs, so the hook is given the new value. The hook may be
         // unset, hence the test.
         Offline::enabled = !Offline::enabled;
         if (Offline::keep_choice) Offline::keep_choice(Offline::enabled);
         Offline::refresh_statistics();
     }},
    {"away_cap", "离线上限", true,
     [](const Ctx&) { return itext(Offline::cap_seconds / 3600) + "小时"; },
     step_away_cap},
    {"time_page", "网络时间", false,
     [](const Ctx&) { return std::string(zhuye::time_page ? "开" : "仅本机时钟"); },
     toggle_time_page},
    {"retreat", "自动撤退", false,
     [](const Ctx&) { return std::string(on_off(Retreat::on())); },
     [](Ctx&, int) { Retreat::set(!Retreat::on()); }},
    {"frame_rate", "画面帧率", false,
     [](const Ctx& x) {
         // Any rate other than kSmoothFrameRate is shown as the saving one.
         return std::string(x.c.frame_rate == kSmoothFrameRate ? "流畅 50帧" : "省电 25帧");
     },
     [](Ctx& x, int) { x.c.toggle_frame_rate(); }},
};
// clang-format on
constexpr int kRowCount = static_cast<int>(std::size(kRows));

constexpr float kCardW = 900;
constexpr float kRowStep = 118, kRowH = 104;
// The 420 is the room for the title above the rows and for the version line and close key below
// them. With eleven rows the card is 420 + 118 * 11 = 1718 high, so a new row makes it 118 taller.
constexpr float kCardH = 420 + kRowStep * kRowCount;

// Null until wire_settings_panel fills it; until then show_values leaves the labels as built.
std::shared_ptr<Ctx> g_ctx;

// Keeps the values right while the panel is open, whatever changed them (M, F11).
class SettingsWatch : public ui::BehaviourOf<SettingsWatch> {
  public:
    SettingsWatch() { screen_only = true; }
    const SettingsPanel* panel = nullptr;
    void fixed_tick() override {
        // The counter stands last in the condition, so it advances only while the panel is shown:
        // the labels are rewritten on every tenth such tick.
        if (panel && panel->panel->alpha() > 0 && ++ticks_ % 10 == 0) panel->show_values();
    }

  private:
    int ticks_ = 0;
};
}  // namespace

// Must stay in ascending order and not empty: step_away_cap searches it with lower_bound and
// clamps to its last index.
const std::vector<int>& away_cap_steps() {
    static const std::vector<int> steps{1, 2, 4, 6, 8, 12, 24, 48, 72, 168};
    return steps;
}

// Row k of the panel belongs to entry k of kRows; the two are matched by index alone.
void SettingsPanel::show_values() const {
    if (!g_ctx) return;
    for (size_t k = 0; k < rows.size() && k < std::size(kRows); ++k)
        rows[k].value->set_text(kRows[k].shown(*g_ctx));
}

std::shared_ptr<SettingsPanel> build_settings_panel(Node& root) {
    auto p = std::make_shared<SettingsPanel>();
    Node* top = zhuye::arry_text.at(+text::map_label)->parent();
    // Left of the music switch, clear of the clock.
    p->open = key(top, "settings_open", -113, -28, 100, 46, rgb(74, 84, 116), "设置", 28);
    Node* card = card_on_shade(&root, "settings", kCardW, kCardH, p->panel);
    // Gives the shade a button of its own, which wire_settings_panel needs to attach the closing
    // press.
    p->panel->button = ui::Button{};
    const float top_y = kCardH / 2;
    label(card, "settings_title", 0, top_y - 80, 600, 70, "设置", 50, kGold, Align::center, true);
    for (int k = 0; k < kRowCount; ++k) {
        const SettingRow& r = kRows[k];
        const std::string n = std::string("settings_") + r.name;
        const float y = top_y - 190 - kRowStep * static_cast<float>(k);
        SettingsPanel::Row row;
        row.back =
            image(card, n, 0, y, kCardW - 80, kRowH, k % 2 ? kPanel : kRow, Shape::rounded, 16);
        label(row.back, n + "_caption", -200, 0, 360, 56, r.caption, 34, kGoldPale, Align::left,
              true);
        if (r.stepper) {
            // The − key must go in before the +: the wiring takes the first of two keys as step
            // −1.
            row.keys.push_back(key(row.back, n + "_less", 90, 0, 84, 76, kBlue, "－", 36));
            row.value = label(row.back, n + "_value", 215, 0, 150, 52, "", 32, kText);
            row.keys.push_back(key(row.back, n + "_more", 340, 0, 84, 76, kBlue, "＋", 36));
        } else {
            Node* b = key(row.back, n + "_key", 215, 0, 250, 76, rgb(74, 84, 116), "", 32);
            row.keys.push_back(b);
            // The key's own label is the value, so show_values rewrites the text on the key.
            row.value = b->labels().at(0);
        }
        p->rows.push_back(row);
    }
    const float about_y = top_y - 190 - kRowStep * static_cast<float>(kRowCount) + 10;
    p->about = label(card, "settings_about", 0, about_y, kCardW - 80, 70, "", 22, kMuted);
    p->about->edit_label()->wrap = true;
    p->close = key(card, "settings_close", 0, -kCardH / 2 + 80, 300, 100, kBlue, "关闭", 38);
    label(p->panel, "settings_close_hint", 0, -kCardH / 2 - 46, kCardW, 44, "点击空白处关闭", 28,
          kMuted);
    auto* watch = p->panel->add_behaviour(std::make_unique<SettingsWatch>());
    // A plain pointer that owns nothing: the SettingsPanel has to live as long as the watcher
    // ticks. Once wired, the click handlers share its ownership too.
    watch->panel = p.get();
    return p;
}

void wire_settings_panel(const ScreenLayout& s, const std::string& version,
                         const std::string& data_dir) {
    if (!s.extras || !s.extras->settings) return;
    std::shared_ptr<SettingsPanel> p = s.extras->settings;
    // The comforts must exist by now, as they are dereferenced here. This also has to come before
    // the show_values at the end, which does nothing without a context.
    g_ctx = std::make_shared<Ctx>(Ctx{*s.extras->comforts});
    p->about->set_text("版本 " + version + " · 数据目录 " + data_dir);
    // Adds a handler that plays the click and then runs fn, so the sound is asked for before a
    // press on the sound or volume row changes anything.
    auto press = [](Node* b, std::function<void()> fn) {
        b->button->on_click.push_back([fn = std::move(fn)] {
            platform::host().audio().play(globe::g_anniu);
            fn();
        });
    };
    auto show_panel = [p](bool on) {
        globe::CanvasGroup_Transform_dis(p->panel, on ? 1 : 0);
        // Rewritten on opening, so that old values do not stand until the watcher's next turn.
        if (on) p->show_values();
    };
    press(p->open, [show_panel] { show_panel(true); });
    press(p->close, [show_panel] { show_panel(false); });
    press(p->panel, [show_panel] { show_panel(false); });
    for (size_t k = 0; k < p->rows.size(); ++k) {
        const auto& keys = p->rows[k].keys;
        for (size_t j = 0; j < keys.size(); ++j) {
            // On the volume row key 0 gives −1 and key 1 gives +1, so 50% becomes 40% or 60% when
            // asked; a lone key gives +1.
            int step = keys.size() == 2 && j == 0 ? -1 : 1;
            press(keys[j], [p, k, step] {
                Ctx ctx = *g_ctx;
                kRows[k].change(ctx, step);
                // Reads the settings back instead of assuming the step was taken: − on a cap of 1
                // hour still shows 1.
                p->show_values();
            });
        }
    }
    p->show_values();
}

}  // namespace fz::layout
