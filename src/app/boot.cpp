// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One way to start the game, shared by the window, the console and the tests.
#include "app/boot.h"

#include "app/services.h"
#include "layout/decorative_behaviours.h"
#include "layout/layout.h"
#include "layout/player_switches.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "platform/log.h"
#include "screen/offline.h"
#include "state/chengjiu.h"
#include "state/globe.h"
#include "state/prefs.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "state/tally.h"

namespace fz::app {

ScreenLayout boot(platform::Host& host, const Settings& s) {
    // A start in a folder that cannot be written fails every one of its saves alike; say
    // it once, with the count.
    platform::RepeatFold fold;
    platform::set_host(&host);
    zhuye::reset_all();
    const std::string folder = s.data_dir.empty() ? platform::default_data_folder() : s.data_dir;
    host.set_data_folder(folder);
    host.set_random(platform::make_random(s.seed));
    JsonSaveLoadModule::configure(s.save_key, s.save_iv);
    globe::cunjia_jiami = s.encrypt ? "1" : "0";
    zhuye::url = s.time_url;
    zhuye::shiming = s.age_check;
    AwayClock::machine_clock = s.machine_clock;
    // Read once a start, here: every panel reads and keeps its choice through these.
    open_game_prefs(folder);
    const Prefs& kept = game_prefs().choices();
    // --time-url names the page; whether it is asked at all is the player's.
    zhuye::time_page = kept.time_page.value_or(true);
    // The command line outranks the player's kept choices.
    Offline::enabled = s.offline_progress.value_or(kept.offline_progress.value_or(!s.headless));
    const int hours =
        s.offline_hours_given ? s.offline_hours : kept.offline_hours.value_or(s.offline_hours);
    Offline::cap_seconds = static_cast<int64_t>(hours) * 3600;
    install_services(host, s);

    ScreenLayout layout = layout::build_screen(host.root());
    layout::decorate();
    host.set_main_tick([] { zhuye::fixed_tick(); });
    platform::Host::guard("start-up", [&] { zhuye::start(layout); });
    layout::wire_design_controls();
    layout::wire_extras(layout);
    layout::set_up_comforts(layout, s.mute);
    // The login flow is no part of start-up's own order; the player asks for it, and it
    // ends by starting the age check once more.
    if (s.login) platform::Host::guard("login", [] { zhuye::shiming_fun(); });
    Offline::attach(layout.offline);
    layout::wire_settings_panel(layout, FZ_VERSION, folder);
    ChengjiuPanel::attach(layout.chengjiu);
    // Achievements earned wait for the player: behind the opening panel, while time away is
    // played and while its summary is read, they would go unseen.
    ui::Node* opening = zhuye::arry_but.at(+but::opening);
    ui::Node* progress = layout.offline.progress;
    ui::Node* summary = layout.offline.summary;
    chengjiu::quiet = [opening, progress, summary] {
        auto up = [](ui::Node* n) { return n && n->alpha() > 0; };
        return up(opening) || Offline::running() || up(progress) || up(summary);
    };
    // A record from before the achievements earns at once what it already holds.
    platform::Host::guard("achievements", [] { chengjiu::judge(); });
    // The player's switch of time away is kept in the choices file for the next starts.
    Offline::keep_choice = [](bool on) {
        game_prefs().change("the choice of time away", [on](Prefs& p) { p.offline_progress = on; });
    };
    return layout;
}

}  // namespace fz::app
