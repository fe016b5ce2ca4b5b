// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time away: played by the fight rules it gives exactly what playing gives, saves once, is
// measured from the network-time estimate kept in the record and capped; the record's new
// key reads leniently; the console's `away` and the statistics panel.
#include "screen/offline.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "battle/card.h"
#include "game_fixture.h"
#include "gear/wupin.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/prefs.h"
#include "state/record_check.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "state/tally.h"

using namespace fz;
using namespace fz::test;

namespace {

using json = nlohmann::ordered_json;

ino_t inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// What may differ between playing and catching up: when the record was saved, how much of
// it was time away, and when (so in which order) each achievement was earned.
dang timeless(dang d) {
    if (d.lixian) {
        d.lixian->saved_at = 0;
        d.lixian->away_seconds = 0;
        if (auto& e = d.lixian->earned) {
            for (EarnedAt& a : *e) a.at = a.tt = 0;
            std::sort(e->begin(), e->end(),
                      [](const EarnedAt& a, const EarnedAt& b) { return a.id < b.id; });
        }
    }
    return d;
}

// What the screen shows of the fight's outcome, which time away draws once at its end
// instead of on every victory and blow: the item list (its entries and where they stand),
// the gold, the bag, the character's lines and each card's hit points.
std::vector<std::string> screen_shown() {
    std::vector<std::string> v;
    auto at = [](const ui::Node* n) {
        return " @" + f1(n->pos().x) + "," + f1(n->pos().y) + " x" + f1(n->scale().x);
    };
    for (ui::Node* b : wupin::wupin_button_sz)
        v.push_back("item " + std::string(b->active_self() ? "shown " : "hidden ") +
                    text_of(b, item_text::name)->text() + " " +
                    text_of(b, item_text::count)->text() + at(b));
    v.push_back("gold " + globe::g_arry_text.at(+text::gold)->text());
    for (ui::Node* slot : globe::g_arry_image.at(+image::bag)->buttons())
        v.push_back("slot " + text_of(slot, slot_text::name)->text() + " " +
                    text_of(slot, slot_text::level)->text());
    ui::Node* panel = globe::g_arry_image.at(+image::hero_panel);
    for (auto line : {hero_line::level, hero_line::exp, hero_line::atk, hero_line::hp})
        v.push_back("line " + text_of(panel, line)->text());
    std::vector<ui::Node*> cards{globe::g_arry_but.at(+but::hero),
                                 globe::g_arry_but.at(+but::boss)};
    for (ui::Node* m : globe::g_arry_image.at(+image::monster_row)->buttons()) cards.push_back(m);
    for (ui::Node* c : cards)
        v.push_back("card " + c->name + " " + card_hp_text(c)->text() + " bar" + at(card_bar(c)));
    return v;
}

class Offline : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        settings.encrypt = false;
        settings.machine_clock = [this] { return machine; };
    }
    // The machine's clock the game reads; 0 as the fixture's, a clock never set.
    int64_t machine = 0;
    std::string save_path() const { return settings.data_dir + "/cundang.json"; }
    std::string backup_path() const { return settings.data_dir + "/cundang.json.bak"; }
    dang stored() { return JsonSaveLoadModule::LoadData("cundang.json").value(); }
    json away(int64_t seconds) {
        std::string reply = cmd("away " + std::to_string(seconds));
        EXPECT_EQ(reply.front(), '{') << reply;
        return json::parse(reply);
    }
    // A stored record whose last save was at `saved_at` by network time, with no mark
    // beyond it.
    void store_saved_at(int64_t saved_at) {
        boot();
        globe::cundang_data.away().saved_at = saved_at;
        globe::cundang_data.away().paid_to = 0;
        JsonSaveLoadModule::SaveData(globe::cundang_data);
    }
};

struct Fight {
    const char* name;
    std::function<void()> prepare;  // on the new record, before the start button
    std::function<void(const json&)> check;
};

// From the same record and seed, N ticks of time away and N ticks of play end in the same
// record, with the random source at the same place; the time away wrote it once, silently.
TEST_F(Offline, CatchingUpIsPlaying) {
    constexpr int64_t kSeconds = 600;
    const Fight fights[] = {
        {"an ordinary map, a new character", [] {},
         [](const json& r) {
             EXPECT_GT(r["kills"].get<int>(), 100);
             EXPECT_EQ(r["defeats"], 0);
             EXPECT_EQ(r["gold"], r["kills"]) << "one gold a kill on map 0";
             EXPECT_GT(r["level_to"].get<int>(), r["level_from"].get<int>());
             EXPECT_FALSE(r["drops"].empty()) << "fruit drops on map 0";
         }},
        {"a boss map (张角) and a strong character",
         [] {
             juse().ditu_in = "30";
             globe::cundang_data.add_sx = {"500", "500", "0"};
         },
         [](const json& r) {
             EXPECT_GT(r["kills"].get<int>(), 10);
             EXPECT_EQ(r["gold"], 0) << "a boss pays no gold";
             EXPECT_FALSE(r["halted"].get<bool>()) << "not a stage boss";
         }},
        {"a late map the character loses on", [] { juse().ditu_in = "29"; },
         [](const json& r) {
             EXPECT_EQ(r["kills"], 0);
             EXPECT_GT(r["defeats"].get<int>(), 10);
             EXPECT_EQ(r["level_to"], r["level_from"]);
         }},
    };
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.name);
        TempDir played_dir, away_dir;
        auto start = [&](const std::string& folder) {
            settings.data_dir = folder;
            boot();
            f.prepare();
            ASSERT_EQ(cmd("click but[24]"), "ok");
            ticks(100);
        };

        // Fruit caps and the like make records meet again after a stray draw; the source's
        // next numbers do not.
        auto next_draws = [&] {
            std::vector<int> v;
            for (int i = 0; i < 4; ++i) v.push_back(host->random().range(0, 1 << 30));
            return v;
        };
        start(played_dir.path);
        ticks(static_cast<int>(kSeconds * 50));
        const dang played = globe::cundang_data;
        const std::vector<std::string> played_screen = screen_shown();
        const std::vector<int> played_draws = next_draws();

        start(away_dir.path);
        const ino_t before = inode(save_path());
        const int attacks = audio().attacks;
        const json r = away(kSeconds);
        EXPECT_EQ(r["seconds"], kSeconds);
        f.check(r);
        EXPECT_EQ(audio().attacks, attacks) << "time away makes no sound";
        EXPECT_EQ(inode(backup_path()), before) << "one save: the old save is now the backup";
        EXPECT_EQ(stored(), globe::cundang_data) << "that save holds the end of the time away";

        EXPECT_EQ(timeless(globe::cundang_data), timeless(played));
        EXPECT_EQ(screen_shown(), played_screen) << "the screen it leaves is play's";
        EXPECT_EQ(next_draws(), played_draws);
        ASSERT_TRUE(globe::cundang_data.lixian.has_value());
        EXPECT_EQ(globe::cundang_data.lixian->away_seconds, kSeconds);
        EXPECT_EQ(globe::cundang_data.lixian->kills, r["kills"].get<int64_t>());
        EXPECT_EQ(globe::cundang_data.lixian->defeats, r["defeats"].get<int64_t>());
        EXPECT_EQ(played.lixian.value_or(TimeAndTotals{}).away_seconds, 0);
    }
}

// Beating a stage boss halts the fights: the time away ends there, with its save.
TEST_F(Offline, AStageBossEndsTheTimeAway) {
    boot();
    juse().ditu_in = "34";  // 赤壁龙渊, 魔*曹操
    globe::cundang_data.add_sx = {"200000", "200000", "0"};
    cmd("click but[24]");
    ticks(30);
    json r = away(3600);
    EXPECT_TRUE(r["halted"].get<bool>());
    EXPECT_EQ(r["kills"], 1);
    EXPECT_LT(r["seconds"].get<int>(), 60);
    EXPECT_EQ(globe::cundang_data.jieduan, "1");
    EXPECT_EQ(stored().jieduan, "1");
    EXPECT_FALSE(globe::battle_bool);
    EXPECT_EQ(cmd("alpha image[5]"), "1") << "the stage message waits behind the summary";
}

// In the window the time away is played in slices between frames behind a progress bar.
TEST_F(Offline, TheWindowPlaysItInSlices) {
    store_saved_at(1800000000);
    settings.offline_progress = true;
    boot();
    fz::Offline::network_time_arrived(1800000000 + 600);
    EXPECT_FALSE(fz::Offline::wants_time()) << "the opening panel is up: no fight yet";
    ticks(10);
    host->press(zhuye::arry_but[+but::start]);  // as a pointer: nothing runs the catch-up yet
    ASSERT_TRUE(fz::Offline::wants_time());
    fz::Offline::service(0);  // the shortest slice
    ASSERT_TRUE(fz::Offline::running());
    EXPECT_EQ(layout.offline.progress->alpha(), 1.0f);
    const float share = layout.offline.progress_bar->scale().x;
    EXPECT_GT(share, 0.0f);
    EXPECT_LT(share, 0.1f);
    const std::string text = layout.offline.progress_text->text();
    const std::string percent = itext(static_cast<int>(share * 100)) + "%";
    EXPECT_EQ(text.substr(0, percent.size()), percent) << text;
    EXPECT_NE(text.find("约剩"), std::string::npos)
        << "the time left, at the pace so far: " << text;
    EXPECT_NE(text.find("点击结束"), std::string::npos) << text;
    for (int frames = 0; fz::Offline::running() && frames < 100000; ++frames)
        fz::Offline::service(0.001);
    EXPECT_FALSE(fz::Offline::running());
    EXPECT_EQ(layout.offline.progress->alpha(), 0.0f);
    EXPECT_EQ(layout.offline.summary->alpha(), 1.0f);
    EXPECT_EQ(fz::Offline::last()->seconds, 600);
    EXPECT_EQ(layout.offline.summary_lines.at(0)->text(), "离线时间:10分钟");
}

// Closed half-way: nothing of it is saved, so the next start pays the whole time again.
TEST_F(Offline, ATimeAwayLeftUnfinishedIsNotSaved) {
    store_saved_at(1800000000);
    const std::string before = read_file(save_path());
    settings.offline_progress = true;
    boot();
    fz::Offline::network_time_arrived(1800000000 + 3600);
    host->press(zhuye::arry_but[+but::start]);
    for (int frames = 0; frames < 20; ++frames) fz::Offline::service(0);
    ASSERT_TRUE(fz::Offline::running());
    ASSERT_GT(Tally::away.kills, 0);
    fz::Offline::abandon();
    EXPECT_FALSE(fz::Offline::running());
    EXPECT_EQ(read_file(save_path()), before);
    ticks(3000);  // play goes on and saves as ever, with the saves held no more
    EXPECT_NE(read_file(save_path()), before);
}

// Stopped by the player (Esc presses the progress panel, as a click on it does): what was
// played stays and is saved once, the rest is paid neither now nor at the next start.
TEST_F(Offline, ATimeAwayCutShortKeepsWhatWasPlayedAndPaysTheRestNever) {
    constexpr int64_t T = 1800000000;
    for (const char* how : {"key", "press"}) {
        SCOPED_TRACE(how);
        TempDir folder;
        settings.data_dir = folder.path;
        store_saved_at(T);
        const std::string before = read_file(save_path());
        settings.offline_progress = true;
        boot();
        fz::Offline::network_time_arrived(T + 3600);
        host->press(zhuye::arry_but[+but::start]);
        for (int frames = 0; frames < 20; ++frames) fz::Offline::service(0);
        ASSERT_TRUE(fz::Offline::running());
        const int64_t kills = Tally::away.kills;
        ASSERT_GT(kills, 0);
        if (std::string(how) == "key") {
            // The console serves the time away after each command: it ends there.
            ASSERT_EQ(cmd("key Escape"), "ok");
        } else {
            ASSERT_TRUE(host->press(layout.offline.progress));
            EXPECT_TRUE(fz::Offline::running()) << "it ends at the next slice, not in the press";
            fz::Offline::service(0);
        }
        ASSERT_FALSE(fz::Offline::running());
        const AwaySummary& s = *fz::Offline::last();
        EXPECT_TRUE(s.cut_short);
        EXPECT_GT(s.seconds, 0);
        EXPECT_LT(s.seconds, 3600);
        EXPECT_EQ(s.seconds_away, 3600);
        EXPECT_EQ(s.kills, kills) << "nothing more is played after the press";
        EXPECT_EQ(layout.offline.progress->alpha(), 0.0f);
        EXPECT_EQ(layout.offline.summary->alpha(), 1.0f);
        EXPECT_EQ(layout.offline.summary_lines.at(0)->text(),
                  "离线时间:" + fz::Offline::duration_text(s.seconds) + "(离开1小时,提前结束)");
        EXPECT_NE(read_file(save_path()), before);
        ASSERT_TRUE(stored().lixian.has_value());
        EXPECT_EQ(stored().lixian->away_seconds, s.seconds) << "what was played is paid";
        EXPECT_EQ(stored().lixian->kills, kills);

        // Started again a little later: only the time since counts.
        boot();
        fz::Offline::network_time_arrived(T + 3600 + 30);
        EXPECT_EQ(fz::Offline::armed_seconds(), 0) << "the rest of the hour is not paid later";
    }
}

// The player's switch: kept in the choices file, which the next start of the window reads.
TEST_F(Offline, TheSwitchIsKeptInTheChoicesFile) {
    settings.offline_progress = false;
    boot();
    cmd("click image[0]/button[0]");
    ASSERT_TRUE(host->press(layout.offline.choice));
    EXPECT_TRUE(fz::Offline::enabled);
    EXPECT_EQ(layout.offline.choice->labels().at(0)->text(), "离线收益:开");
    EXPECT_EQ(Prefs::load(dir.path).offline_progress, true);
    ASSERT_TRUE(host->press(layout.offline.choice));
    EXPECT_EQ(Prefs::load(dir.path).offline_progress, false);
    EXPECT_TRUE(Prefs::load(dir.path).sound) << "the other choices stay";
}

TEST_F(Offline, TheConsoleCommandAnswersOrRefuses) {
    settings.offline_hours = 1;
    boot();
    EXPECT_EQ(cmd("away 60").rfind("error: no fight", 0), 0u) << "nothing laid out yet";
    cmd("click but[24]");
    for (const char* bad : {"away", "away -5", "away 1.5", "away x", "away 99999999999999999999"})
        EXPECT_EQ(cmd(bad).rfind("error: ", 0), 0u) << bad;
    json r = away(5000);
    EXPECT_EQ(r["seconds"], 3600) << "capped as start-up is";
    EXPECT_EQ(r["seconds_away"], 5000);
    for (const char* key : {"seconds", "kills", "defeats", "gold", "exp", "level_from", "level_to"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(away(0)["kills"], 0);
    // The summary panel is up and names what was played.
    const auto& lines = layout.offline.summary_lines;
    EXPECT_EQ(layout.offline.summary->alpha(), 1.0f);
    EXPECT_EQ(lines.at(0)->text(), "离线时间:0秒");
    ASSERT_TRUE(host->press(layout.offline.summary_close));
    EXPECT_EQ(layout.offline.summary->alpha(), 0.0f);
}

// Time away = this start's network time − the last save's estimate − the time played before
// the answer came; at least a minute, at most the cap; none without an estimate.
TEST_F(Offline, TimeAwayIsMeasuredByTheNetworkTime) {
    constexpr int64_t T = 1800000000;
    struct Case {
        const char* name;
        int64_t saved_at;  // 0: the record has no estimate
        int64_t now;       // 0: no network time this start
        int played_ticks;  // before the answer comes
        bool enabled;
        int64_t expect;  // the time away, before the cap
    };
    const Case cases[] = {
        {"an hour", T, T + 3600, 0, true, 3600},
        {"less the time already played", T, T + 3600, 500, true, 3590},
        {"longer than the cap", T, T + 86400, 0, true, 86400},
        {"within the same minute", T, T + 59, 0, true, 0},
        {"a clock that went back", T, T - 3600, 0, true, 0},
        {"no estimate in the record", 0, T + 3600, 0, true, 0},
        {"switched off", T, T + 3600, 0, false, 0},
    };
    settings.offline_hours = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_saved_at(c.saved_at);
        settings.offline_progress = c.enabled;
        boot();
        const int64_t paid_before =
            globe::cundang_data.lixian.value_or(TimeAndTotals{}).away_seconds;
        ticks(c.played_ticks);
        fz::Offline::network_time_arrived(c.now);
        EXPECT_EQ(fz::Offline::armed_seconds(), c.expect < 60 ? 0 : c.expect);
        cmd("click but[24]");  // the fight is laid out: it is played after this command
        EXPECT_EQ(fz::Offline::armed_seconds(), 0);
        const auto& last = fz::Offline::last();
        if (c.expect == 0) {
            EXPECT_FALSE(last.has_value());
            continue;
        }
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->seconds_away, c.expect);
        EXPECT_EQ(last->seconds, std::min<int64_t>(c.expect, 2 * 3600));
        EXPECT_EQ(globe::cundang_data.lixian->away_seconds - paid_before, last->seconds);
        // The end save carries the new estimate: a start right after pays nothing again.
        EXPECT_EQ(stored().lixian->saved_at, c.now);
    }
    // A cap of no hours plays nothing at all.
    store_saved_at(T);
    settings.offline_hours = 0;
    boot();
    fz::Offline::network_time_arrived(T + 3600);
    EXPECT_EQ(fz::Offline::armed_seconds(), 0);
}

// Without a time page (it does not answer, or the player switched it off) time away goes by
// the machine's own clock, with the same rules: from the record's mark, at least a minute,
// at most the cap, nothing for a clock behind the mark. Where time away is not played the
// machine's clock is not read, and the saves claim no time as before.
TEST_F(Offline, WithoutATimePageTheMachinesClockMeasuresTimeAway) {
    constexpr int64_t T = 1800000000;
    struct Case {
        const char* id;
        int64_t saved_at;  // 0: the record has no estimate
        int64_t paid_to;   // the record's mark beyond it; 0 none
        int64_t now;       // the machine's clock at this start
        bool page;         // the time page is asked (and does not answer)
        bool enabled;
        int64_t expect;  // the time away, before the cap
    };
    const Case cases[] = {
        {"page_silent_an_hour", T, 0, T + 3600, true, true, 3600},
        {"page_off_an_hour", T, 0, T + 3600, false, true, 3600},
        {"longer_than_the_cap", T, 0, T + 86400, false, true, 86400},
        {"within_a_minute", T, 0, T + 59, true, true, 0},
        {"clock_moved_back", T, 0, T - 3600, false, true, 0},
        {"clock_before_the_mark", T, T + 7200, T + 3600, true, true, 0},
        {"from_the_mark_not_the_save", T, T + 7200, T + 7200 + 600, false, true, 600},
        {"no_estimate_in_the_record", 0, 0, T + 3600, false, true, 0},
        {"clock_never_set", T, 0, 0, false, true, 0},
        {"time_away_switched_off", T, 0, T + 3600, false, false, 0},
    };
    settings.offline_hours = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::filesystem::remove(dir.path + "/" + Prefs::file_name);
        machine = c.now;
        store_saved_at(c.saved_at);
        globe::cundang_data.away().paid_to = c.paid_to;
        JsonSaveLoadModule::SaveData(globe::cundang_data);
        if (!c.page) game_prefs().change("test", [](Prefs& p) { p.time_page = false; });
        settings.offline_progress = c.enabled;
        boot();
        ASSERT_EQ(host->pending_requests(), c.page ? 1 : 0);
        ASSERT_EQ(cmd("settle"), "ok");  // the page's failure is in
        EXPECT_EQ(fz::Offline::armed_seconds(), c.expect < 60 ? 0 : c.expect);
        cmd("click but[24]");
        const auto& last = fz::Offline::last();
        if (c.expect < 60) {
            EXPECT_FALSE(last.has_value());
            globe::save();
            if (!c.enabled || c.now <= 0) {
                EXPECT_EQ(stored().lixian->saved_at, 0) << "no clock read: the save claims none";
            }
            continue;
        }
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->seconds_away, c.expect);
        EXPECT_EQ(last->seconds, std::min<int64_t>(c.expect, 2 * 3600));
        // The end save holds the machine's time (and the tick settle ran), so the next
        // start measures from it.
        EXPECT_EQ(stored().lixian->saved_at, c.now);
        EXPECT_EQ(stored().lixian->paid_to, 0);
        EXPECT_EQ(globe::cundang_data.times().ntime, 0)
            << "the record's network time is the page's only";
    }
}

// Time away by the machine's clock is paid once: the next start pays only what passed since
// the last save. One mark holds for both clocks, so a clock behind it, the machine's after
// the page's or the machine's own moved back, pays nothing until it is passed.
TEST_F(Offline, TheMachinesClockPaysEachSpanOnceWhicheverClockSetTheMark) {
    constexpr int64_t T = 1800000000;
    enum class By { page, machine };
    // One start whose time comes by `by` at `t`, a fight, a save; the time away it paid.
    auto start = [&](By by, int64_t t) {
        machine = t;
        boot();
        if (by == By::page) fz::Offline::network_time_arrived(t);  // before the failure
        EXPECT_EQ(cmd("settle"), "ok");
        const int64_t before = globe::cundang_data.away().away_seconds;
        cmd("click but[24]");
        ticks(50);
        globe::save();
        return stored().lixian->away_seconds - before;
    };
    struct Case {
        const char* id;
        By first;
        int64_t ahead;  // how far the first start's clock stood ahead of the last save
    };
    const Case cases[] = {
        {"machine_then_machine", By::machine, 0},
        {"page_then_machine", By::page, 0},
        {"machine_moved_back", By::machine, 7200},
        {"page_ahead_of_the_machine", By::page, 7200},
    };
    settings.offline_hours = 8;
    settings.offline_progress = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        store_saved_at(T);
        const int64_t first = T + 3600 + c.ahead;
        EXPECT_EQ(start(c.first, first), 3600 + c.ahead);
        const int64_t mark = stored().lixian->saved_at;
        ASSERT_GE(mark, first);
        EXPECT_EQ(start(By::machine, mark), 0) << "a second start pays nothing more";
        EXPECT_EQ(start(By::machine, mark + 30), 0) << "nor one within a minute";
        if (c.ahead > 0) {
            EXPECT_EQ(start(By::machine, T + 3600 + 600), 0) << "a clock behind the mark";
            EXPECT_GE(stored().lixian->paid_to, mark) << "the mark is kept";
        }
        const int64_t held = std::max(stored().lixian->saved_at, stored().lixian->paid_to);
        EXPECT_EQ(start(By::machine, held + 600), 600) << "only what passed since";
    }
}

// A time page that says a century ahead on one start and the true time on the next: a
// time so far ahead of the machine's clock and of the record's estimate is paid nothing,
// however often it flips, and only the real time between starts counts after it. A start
// without network time in between does not forget how far the record was paid.
TEST_F(Offline, ATimePageThatJumpsBackAndForthIsNeverPaidForTheJump) {
    constexpr int64_t T = 1800000000;
    constexpr int64_t kCentury = int64_t{100} * 365 * 86400;
    settings.offline_hours = 1;
    store_saved_at(T);
    settings.offline_progress = true;
    int64_t real = T;
    for (int start = 0; start < 7; ++start) {
        SCOPED_TRACE(start);
        real += 120;  // two minutes of real time between starts
        boot();
        if (start != 5) {  // the sixth start gets no network time at all
            fz::Offline::network_time_arrived(start % 2 == 0 ? real + kCentury : real);
        }
        if (start % 2 == 0) {
            EXPECT_EQ(fz::Offline::armed_seconds(), 0);
        }
        cmd("click but[24]");
        ticks(50);
        globe::save();
    }
    const int64_t paid = stored().lixian->away_seconds;
    EXPECT_LE(paid, 7 * 120) << "no more than the real time between starts";
}

// A time page that once said 9999-12-31 (or a record an older build saved from one) holds
// back no later start: the first start after it pays nothing (how long it lasted is
// unknown), and from then on the time between starts is paid again.
TEST_F(Offline, ATimePageFarAheadOnceBlocksNoLaterTimeAway) {
    constexpr int64_t T = 1800000000;
    struct Case {
        const char* id;
        std::function<void()> first;  // the start with the page far ahead, or its record
    };
    const Case cases[] = {
        {"page_said_9999",
         [&] {
             boot();
             fz::Offline::network_time_arrived(kLatestSavedAt);
             EXPECT_EQ(fz::Offline::armed_seconds(), 0) << "the page's jump is not paid";
             cmd("click but[24]");
             ticks(50);
             globe::save();
         }},
        {"record_marked_9999",
         [&] {
             boot();
             globe::cundang_data.away().saved_at = T;
             globe::cundang_data.away().paid_to = kLatestSavedAt;
             JsonSaveLoadModule::SaveData(globe::cundang_data);
         }},
    };
    settings.offline_hours = 2;
    settings.offline_progress = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        store_saved_at(T);
        c.first();
        boot();
        fz::Offline::network_time_arrived(T + 600);
        EXPECT_EQ(fz::Offline::armed_seconds(), 0);
        cmd("click but[24]");
        globe::save();
        EXPECT_EQ(stored().lixian->saved_at, T + 600);
        EXPECT_EQ(stored().lixian->paid_to, 0) << "the far mark is gone";

        boot();
        fz::Offline::network_time_arrived(T + 600 + 3600);
        EXPECT_EQ(fz::Offline::armed_seconds(), 3600) << "an hour away is paid again";
    }
}

// Saves keep this session's estimate, which moves with the game time played since the
// network time came (never with time away); without network time they claim nothing.
TEST_F(Offline, EverySaveKeepsTheEstimate) {
    constexpr int64_t T = 1800000000;
    boot();
    globe::save();
    EXPECT_FALSE(stored().lixian.has_value()) << "nothing to keep yet: the record stays as it was";
    fz::Offline::network_time_arrived(T);
    ticks(500);
    globe::save();
    EXPECT_EQ(stored().lixian->saved_at, T + 10);
    cmd("click but[24]");
    away(600);
    EXPECT_EQ(stored().lixian->saved_at, T + 10) << "time away is not time played";

    boot();  // a start without network time
    cmd("click but[24]");
    ticks(2000);
    EXPECT_EQ(stored().lixian->saved_at, 0) << "its saves claim no time";
    EXPECT_GT(stored().lixian->kills, 0) << "the all-time figures carry on";
}

TEST_F(Offline, TheKeyReadsLenientlyAndOldRecordsStayAsTheyWere) {
    boot();
    cmd("click but[24]");
    ticks(2000);
    dang d = globe::cundang_data;
    ASSERT_TRUE(d.lixian.has_value());
    d.lixian->saved_at = 1800000000;
    d.lixian->away_seconds = 77;
    EXPECT_EQ(to_text(d), to_json(d).dump(2));
    EXPECT_EQ(read_checked(to_text(d)).record, d);

    // A record written before this key existed: read, checked and written back byte for byte.
    dang old = d;
    old.lixian.reset();
    std::string old_text = to_text(old);
    EXPECT_EQ(old_text.find("lixian"), std::string::npos);
    CheckedRecord c = read_checked(old_text);
    EXPECT_FALSE(c.record.lixian.has_value());
    EXPECT_TRUE(c.missing.empty());
    EXPECT_EQ(to_text(c.record), old_text);

    struct Case {
        const char* name;
        json value;
        std::optional<TimeAndTotals> expect;
    };
    TimeAndTotals only_kills;
    only_kills.kills = 5;
    const Case cases[] = {
        {"not an object", "soon", std::nullopt},
        {"a list", json::array({1, 2}), std::nullopt},
        {"a negative estimate", {{"saved_at", -5}, {"kills", 5}}, only_kills},
        {"an estimate past year 9999", {{"saved_at", 253402300800LL}, {"kills", 5}}, only_kills},
        {"an estimate as text", {{"saved_at", "1800000000"}, {"kills", 5}}, only_kills},
        {"a fraction", {{"saved_at", 1.5}, {"kills", 5}}, only_kills},
        {"beyond 64 bits", {{"saved_at", 18446744073709551615ULL}, {"kills", 5}}, only_kills},
        {"a negative count", {{"kills", 5}, {"gold", -1}}, only_kills},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        json doc = to_json(old);
        doc["lixian"] = k.value;
        log->lines.clear();
        CheckedRecord r = read_checked(doc.dump(2));  // never a damaged save
        EXPECT_EQ(r.record.lixian, k.expect);
        EXPECT_FALSE(r.repaired.empty()) << "the bad value is named, and the file kept as it was";
    }
    dang bad = d;
    bad.lixian->saved_at = -1;
    EXPECT_THROW(check_record(bad), RecordError);
}

TEST_F(Offline, TheStatisticsPanelShowsSessionAllTimeAndRates) {
    boot();
    EXPECT_EQ(cmd("click image[0]/button[0]"), "ok") << "the button on the character panel";
    EXPECT_EQ(layout.offline.stats->alpha(), 1.0f);
    EXPECT_EQ(layout.offline.stats_cells.at(0)->text(), "0");
    EXPECT_EQ(layout.offline.stats_cells.at(2)->text(), "—") << "no rate before a minute of fights";
    host->press(layout.offline.stats_close);
    EXPECT_EQ(layout.offline.stats->alpha(), 0.0f);

    cmd("click but[24]");
    ticks(30000);  // ten minutes of fights
    const int64_t kills = Tally::session.kills;
    ASSERT_GT(kills, 100);
    away(600);
    cmd("click image[0]/button[0]");
    const auto& cells = layout.offline.stats_cells;
    EXPECT_EQ(cells.at(0)->text(), itext(kills)) << "this session: time away aside";
    EXPECT_EQ(cells.at(1)->text(), itext(globe::cundang_data.lixian->kills));
    EXPECT_EQ(to_i64(cells.at(1)->text()), kills + fz::Offline::last()->kills);
    // Ten minutes of game time, the time away's last ones: a rate of about six times as many.
    const int64_t rate = to_i64(cells.at(2)->text());
    EXPECT_NEAR(static_cast<double>(rate), 6.0 * static_cast<double>(fz::Offline::last()->kills),
                0.05 * static_cast<double>(rate));
    EXPECT_EQ(cells.at(6)->text(), itext(Tally::session.gold));
    EXPECT_EQ(layout.offline.stats_lines.at(0)->text(), "每小时按最近10分钟游戏时间计算");
    EXPECT_EQ(layout.offline.choice->labels().at(0)->text(), "离线收益:开")
        << "a start as the window's: on";
    EXPECT_NE(layout.offline.stats_lines.at(1)->text().find("10分"), std::string::npos)
        << layout.offline.stats_lines.at(1)->text();
}

}  // namespace
