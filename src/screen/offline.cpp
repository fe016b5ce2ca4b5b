// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time away, played: the same fixed ticks as play, the random source included, silently and
// with the saves of its victories held to one at the end.
#include "screen/offline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "gear/wupin.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/chengjiu.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/owed_redraws.h"
#include "state/panel_children.h"
#include "state/tally.h"
#include "widgets/grid_layout.h"

namespace fz {

namespace {
using platform::host;
using Clock = std::chrono::steady_clock;

constexpr int64_t kTicksPerSecond = 50;
// How often a slice looks at the clock: a tick is about a microsecond.
constexpr uint64_t kClockEvery = 256;
constexpr double kRateFrom = 60;  // seconds of game time before rates are shown

// Values copied before the first tick. The ticks change the save data in place, so finish can only
// work out gains against copies.
struct Snapshot {
    std::string level;
    std::vector<std::string> items;
    std::vector<class_zb> bag;
    FightFigures figures;
    int64_t stage_clears = 0;
};

struct RunState {
    uint64_t total = 0;
    uint64_t done = 0;
    int64_t seconds_away = 0;
    bool halted = false;
    bool cut_short = false;  // the player stopped it: what was played stays
    double spent = 0;        // seconds of the clock its slices took so far
    Snapshot before;
    std::unique_ptr<HeldSaves> hold;
};

OfflineControls g_controls;
std::optional<RunState> g_run;
int64_t g_armed = 0;  // time away waiting for a fight to be laid out
std::optional<AwaySummary> g_last;

Snapshot take_snapshot() {
    const dang& d = globe::cundang_data;
    return {d.juse ? d.juse->level : std::string("1"), d.wp_sz, d.zhuangbei_sz, Tally::away,
            Tally::stage_clears};
}

bool fight_laid_out() {
    return globe::battle_sz.size() >= 2;
}

void show(ui::Node* n, bool on) {
    if (n && n->group()) globe::CanvasGroup_Transform_dis(n, on ? 1 : 0);
}

void set_text(ui::Node* n, const std::string& text) {
    if (n && n->label()) n->set_text(text);
}

// Counts are kept as text. A missing or non-numeric entry counts as 0, so lists of different
// lengths can be compared index by index.
int64_t count_of(const std::vector<std::string>& v, size_t i) {
    if (i >= v.size() || !is_int(v[i])) return 0;
    return to_i64(v[i]);
}

void show_progress() {
    const auto& c = g_controls;
    const RunState& r = *g_run;
    double share = r.total ? static_cast<double>(r.done) / r.total : 1.0;
    if (c.progress_bar) c.progress_bar->edit_scale().x = static_cast<float>(share);
    std::string text = itext(static_cast<int64_t>(share * 100)) + "%";
    // The time left at the pace of the slices so far; a press on the panel stops it there.
    if (r.done > 0 && r.done < r.total && r.spent > 0) {
        const double left = r.spent * static_cast<double>(r.total - r.done) / r.done;
        text +=
            "  约剩" + Offline::duration_text(static_cast<int64_t>(std::ceil(left))) + "  点击结束";
    }
    set_text(c.progress_text, text);
}

void begin(int64_t seconds, int64_t seconds_away) {
    // With the default cap, ten hours away (36,000 s) become 28,800 s, or 1,440,000 ticks.
    // seconds_away keeps the uncapped figure for the summary.
    seconds = std::clamp<int64_t>(seconds, 0, Offline::cap_seconds);
    RunState r;
    r.total = static_cast<uint64_t>(seconds * kTicksPerSecond);
    r.seconds_away = seconds_away;
    // Must come before the first tick, or part of the gains would be missing from the summary.
    r.before = take_snapshot();
    r.hold = std::make_unique<HeldSaves>();
    g_run = std::move(r);
    // These three switches stay on between slices; finish and abandon each turn them off again.
    AwayClock::catching_up = true;
    host().set_hushed(true);
    host().set_unwatched(true);
    show(g_controls.progress, true);
    show_progress();
    platform::log_info("time away: playing {} s of {} s", seconds, seconds_away);
}

// Plays until the run is over or the deadline passes; true when it is over.
bool play_for(std::optional<Clock::time_point> deadline) {
    RunState& r = *g_run;
    const auto from = Clock::now();
    while (r.done < r.total && !r.cut_short) {
        host().tick();
        ++r.done;
        // Beating a stage boss halts the fights: nothing more to play.
        if (Tally::stage_clears != r.before.stage_clears) {
            r.halted = true;
            break;
        }
        if (deadline && r.done % kClockEvery == 0 && Clock::now() >= *deadline) break;
    }
    r.spent += std::chrono::duration<double>(Clock::now() - from).count();
    show_progress();
    return r.halted || r.cut_short || r.done >= r.total;
}

std::string summary_line(const char* what, int64_t v, bool plus) {
    return std::string(what) + (plus && v > 0 ? "+" : "") + itext(v);
}

// What the time away earned; their own announcement follows when the summary is closed.
std::string achievements_line() {
    const auto names = chengjiu::pending_names();
    if (names.empty()) return "";
    std::string line = "新成就:";
    // Names at most three and then gives the full number: five names A to E become "A、B、C 等5项".
    for (size_t i = 0; i < names.size() && i < 3; ++i) line += (i ? "、" : "") + names[i];
    if (names.size() > 3) line += " 等" + itext(static_cast<int64_t>(names.size())) + "项";
    return line;
}

void show_summary(const AwaySummary& s) {
    const auto& lines = g_controls.summary_lines;
    std::vector<std::string> text;
    std::string away = "离线时间:" + Offline::duration_text(s.seconds);
    if (s.cut_short)
        away += "(离开" + Offline::duration_text(s.seconds_away) + ",提前结束)";
    else if (s.seconds_away > s.seconds && !s.halted)
        away += "(离开" + Offline::duration_text(s.seconds_away) + ",按上限计)";
    text.push_back(away);
    text.push_back(summary_line("击败敌人:", s.kills, false));
    text.push_back(summary_line("战斗失败:", s.defeats, false));
    text.push_back(summary_line("获得金币:", s.gold, true));
    text.push_back(summary_line("获得经验:", s.exp, true));
    text.push_back("等级:" + s.level_from + " → " + s.level_to);
    std::string drops;
    for (const auto& [name, n] : s.drops)
        drops += (drops.empty() ? "" : "  ") + name + "+" + itext(n);
    text.push_back("掉落:" + (drops.empty() ? std::string("无") : drops));
    std::string pieces;
    for (const auto& p : s.pieces) pieces += (pieces.empty() ? "" : "  ") + p;
    text.push_back("装备:" + (pieces.empty() ? std::string("无变化") : pieces));
    text.push_back(s.halted ? "击败了阶段首领,战斗已停止" : achievements_line());
    for (size_t i = 0; i < lines.size(); ++i) set_text(lines[i], i < text.size() ? text[i] : "");
    show(g_controls.summary, true);
}

// What the screen would have shown all along, drawn once when the time away ends, and its
// lists lined up as their grids' next tick would have lined them up.
void settle_screen() {
    OwedRedraws::settle();
    GridLayout::arrange_shown();
}

AwaySummary finish() {
    RunState r = std::move(*g_run);
    g_run.reset();
    AwayClock::catching_up = false;
    host().set_hushed(false);
    host().set_unwatched(false);
    settle_screen();

    const dang& d = globe::cundang_data;
    AwaySummary s;
    s.seconds_away = r.seconds_away;
    s.seconds = static_cast<int64_t>(r.done) / kTicksPerSecond;
    s.kills = Tally::away.kills - r.before.figures.kills;
    s.defeats = Tally::away.defeats - r.before.figures.defeats;
    s.gold = Tally::away.gold - r.before.figures.gold;
    s.exp = Tally::away.exp - r.before.figures.exp;
    s.level_from = r.before.level;
    s.level_to = d.juse ? d.juse->level : s.level_from;
    s.halted = r.halted;
    s.cut_short = r.cut_short && !r.halted && r.done < r.total;
    // Gold is item 0 and has its own line.
    for (size_t i = 1; i < d.wp_sz.size() && i < wupin::wupin_gouzao_sz.size(); ++i) {
        int64_t gained = count_of(d.wp_sz, i) - count_of(r.before.items, i);
        if (gained > 0) s.drops.emplace_back(wupin::wupin_gouzao_sz[i].name, gained);
    }
    for (const class_zb& p : d.zhuangbei_sz) {
        const class_zb* was = nullptr;
        for (const class_zb& q : r.before.bag)
            if (q.zid == p.zid) was = &q;
        if (!was)
            s.pieces.push_back("获得" + p.name);
        else if (is_int(was->level) && is_int(p.level) && to_i(p.level) > to_i(was->level))
            s.pieces.push_back(p.name + " Lv" + was->level + "→Lv" + p.level);
    }

    Tally::away_seconds = saturating_add(Tally::away_seconds, s.seconds);
    TimeAndTotals& all = globe::cundang_data.away();
    all.away_seconds = saturating_add(all.away_seconds, s.seconds);
    // One save for the whole time away, whether or not a victory asked for one: the new
    // estimate in it keeps the next start from paying the same time again.
    r.hold.reset();
    globe::save();

    show(g_controls.progress, false);
    show_summary(s);
    platform::log_info("time away: played {} s, {} kills, {} defeats, {} gold, {} exp", s.seconds,
                       s.kills, s.defeats, s.gold, s.exp);
    g_last = s;
    return s;
}

void click_sound() {
    host().audio().play(platform::Sound::click);
}

void on_click(ui::Node* b, std::function<void()> fn) {
    if (!b || !b->button) return;
    b->button->on_click.push_back([fn = std::move(fn)] {
        click_sound();
        fn();
    });
}

// Keeps an open statistics panel current, once a second of game time.
class StatsRefresh : public ui::BehaviourOf<StatsRefresh> {
  public:
    StatsRefresh() { screen_only = true; }
    void fixed_tick() override {
        if (++ticks_ < kTicksPerSecond) return;
        ticks_ = 0;
        if (g_controls.stats && g_controls.stats->alpha() > 0) Offline::refresh_statistics();
    }

  private:
    int ticks_ = 0;
};
}  // namespace

namespace {
void arm(int64_t away) {
    if (!Offline::enabled || Offline::cap_seconds <= 0 || away < Offline::kMinSeconds) return;
    g_armed = away;
    platform::log_info("time away: {} s since the last save", away);
}
}  // namespace

void Offline::network_time_arrived(int64_t t) {
    // A page that says 1970 said nothing.
    if (t <= 0) return without_time_page();
    arm(AwayClock::arrived(t));
}

void Offline::without_time_page() {
    // Where time away is not played the saves claim no time, as they always did: a start
    // with it switched off (the console's default) writes the record it wrote before.
    if (!enabled || AwayClock::ntime > 0) return;
    const int64_t now = AwayClock::machine_now();
    // A machine whose clock was never set says 1970; that is no time at all.
    if (now <= 0) return;
    platform::log_info("time away: no time page, the machine's clock is used");
    arm(AwayClock::arrived(now));
}

int64_t Offline::armed_seconds() {
    return g_armed;
}

bool Offline::running() {
    return g_run.has_value();
}

bool Offline::wants_time() {
    return g_run || (g_armed > 0 && fight_laid_out());
}

void Offline::cut_short() {
    if (!g_run) return;
    g_run->cut_short = true;
    platform::log_info("time away: stopped by the player after {} s",
                       static_cast<int64_t>(g_run->done) / kTicksPerSecond);
}

// Meant to be called again and again while wants_time() is true: the first call begins the run,
// later ones continue it, and the call that completes it also finishes it. With nothing armed or
// no fight laid out it does nothing.
void Offline::service(double budget) {
    if (!g_run) {
        if (g_armed <= 0 || !fight_laid_out()) return;
        int64_t away = g_armed;
        // Disarmed before the run begins, so the same time away cannot start a second run when
        // this one ends.
        g_armed = 0;
        begin(away, away);
    }
    // Set after begin, so the budget covers the ticks and not the preparation. A budget of 0.008
    // allows about 8 ms; a negative one leaves no deadline and plays to the end.
    std::optional<Clock::time_point> deadline;
    if (budget >= 0)
        deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(budget));
    if (play_for(deadline)) finish();
}

// Ignores the enabled switch, as it is asked for directly. The checks all come before begin, so a
// refused call leaves the game as it was.
AwaySummary Offline::play(int64_t seconds) {
    if (seconds < 0) throw std::runtime_error("time away cannot be negative");
    if (g_run) throw std::runtime_error("time away is already being played");
    if (!fight_laid_out()) throw std::runtime_error("no fight is laid out yet");
    begin(seconds, seconds);
    play_for(std::nullopt);
    return finish();
}

const std::optional<AwaySummary>& Offline::last() {
    return g_last;
}

void Offline::attach(const OfflineControls& c) {
    g_controls = c;
    on_click(c.stats_open, [] { show_statistics(); });
    on_click(c.stats_close, [] { show(g_controls.stats, false); });
    on_click(c.stats, [] { show(g_controls.stats, false); });
    on_click(c.summary_close, [] { show(g_controls.summary, false); });
    // A press on the progress panel (Esc closes the topmost panel by pressing it) stops the
    // time away where it is: what was played stays, saved once, and the rest is not paid.
    if (c.progress && !c.progress->button) c.progress->button = ui::Button{};
    on_click(c.progress, [] { cut_short(); });
    on_click(c.choice, [] {
        enabled = !enabled;
        if (keep_choice) keep_choice(enabled);
        refresh_statistics();
    });
    if (c.stats) c.stats->add_behaviour(std::make_unique<StatsRefresh>());
}

void Offline::show_statistics() {
    // Its figures include the summary's; the two are never wanted at once.
    show(g_controls.summary, false);
    refresh_statistics();
    show(g_controls.stats, true);
}

namespace {
// Experience still to earn before the next level; negative when the record cannot say.
double exp_to_go() {
    const auto& j = globe::cundang_data.juse;
    if (!j || !is_int(j->level) || !is_num(j->jy) || to_i(j->level) < 1) return -1;
    const double need = static_cast<double>(to_f(jy_threshold(to_i(j->level))));
    return std::max(0.0, need - static_cast<double>(to_f(j->jy)));
}
}  // namespace

void Offline::refresh_statistics() {
    const auto& c = g_controls;
    const TimeAndTotals all = globe::cundang_data.lixian.value_or(TimeAndTotals{});
    const FightFigures here = Tally::session;
    const FightFigures rate = Tally::per_hour();
    const int64_t rows[4][3] = {{here.kills, all.kills, rate.kills},
                                {here.defeats, all.defeats, rate.defeats},
                                {here.gold, all.gold, rate.gold},
                                {here.exp, all.exp, rate.exp}};
    // A rate over a few seconds says nothing yet.
    const double window = Tally::window_seconds();
    const bool rated = window >= kRateFrom;
    for (size_t i = 0; i < c.stats_cells.size() && i < 12; ++i)
        set_text(c.stats_cells[i],
                 i % 3 == 2 && !rated ? std::string("—") : itext(rows[i / 3][i % 3]));
    std::vector<std::string> lines;
    // The window holds the last ten minutes, less the part of a bucket just begun.
    const bool full = window >= (Tally::kBuckets - 1) * Tally::kBucketTicks / kTicksPerSecond;
    const std::string span = full ? "10分钟" : duration_text(static_cast<int64_t>(window));
    lines.push_back(rated ? "每小时按最近" + span + "游戏时间计算"
                          : "每小时的数字在战斗一分钟后显示");
    if (g_last || Tally::away_seconds > 0) {
        const FightFigures a = Tally::away;
        lines.push_back("本次离线:" + duration_text(Tally::away_seconds) + "  击败" +
                        itext(a.kills) + "  金币+" + itext(a.gold) + "  经验+" + itext(a.exp));
    } else {
        lines.push_back("本次离线:无");
    }
    lines.push_back("离线累计:" + duration_text(all.away_seconds));
    if (c.choice)
        text_of(c.choice, key_text::caption)->set_text(enabled ? "离线收益:开" : "离线收益:关");
    const FightFigures pace = Tally::pace();
    const auto pace_lines = pace_texts(pace.exp, pace.gold, Tally::pace_seconds(), exp_to_go());
    for (size_t i = 0; i < c.pace_cells.size() && i < pace_lines.size(); ++i)
        set_text(c.pace_cells[i], pace_lines[i]);
    for (size_t i = 0; i < c.stats_lines.size(); ++i)
        set_text(c.stats_lines[i], i < lines.size() ? lines[i] : "");
}

std::vector<std::string> Offline::pace_texts(int64_t exp_per_hour, int64_t gold_per_hour,
                                             double window, double exp_to_go) {
    const bool rated = window >= kRateFrom;
    const std::string none = "—";
    std::vector<std::string> out;
    out.push_back("每小时经验 " + (rated ? grouped(exp_per_hour) : none));
    out.push_back("每小时金币 " + (rated ? grouped(gold_per_hour) : none));
    std::string to_go = none;
    if (rated && exp_per_hour > 0 && exp_to_go >= 0) {
        const double hours = exp_to_go / static_cast<double>(exp_per_hour);
        if (hours < 1) {
            // Whole minutes, rounded up: "about 0 minutes" would promise a level now.
            const auto minutes = static_cast<int64_t>(std::ceil(hours * 60));
            to_go = itext(std::max<int64_t>(minutes, 1)) + " 分钟";
        } else if (hours < 1e6) {
            to_go = f1(static_cast<float>(hours)) + " 小时";
        } else {
            to_go = "100万小时以上";
        }
    }
    out.push_back("升级约需 " + to_go);
    const bool full = window >= static_cast<double>(Tally::kPaceBuckets) * Tally::kPaceBucketTicks /
                                    static_cast<double>(kTicksPerSecond);
    const std::string span = full ? "1小时" : duration_text(static_cast<int64_t>(window));
    out.push_back(rated ? "按最近" + span + "游戏时间" : "战斗一分钟后显示");
    return out;
}

// Gives at most two units and drops the rest: 3659 s is "1小时", 90 s is "1分30秒" and 60 s is "1分钟".
// Negative input reads as zero seconds.
std::string Offline::duration_text(int64_t s) {
    if (s < 0) s = 0;
    int64_t h = s / 3600, m = s % 3600 / 60, sec = s % 60;
    if (h > 0) return itext(h) + "小时" + (m > 0 ? itext(m) + "分" : "");
    if (m > 0) return sec > 0 ? itext(m) + "分" + itext(sec) + "秒" : itext(m) + "分钟";
    return itext(sec) + "秒";
}

void Offline::abandon() {
    if (!g_run) return;
    g_run->hold.reset();
    g_run.reset();
    AwayClock::catching_up = false;
    host().set_hushed(false);
    host().set_unwatched(false);
    // Play goes on from what was played: the screen shows it.
    settle_screen();
    show(g_controls.progress, false);
    platform::log_info("time away: left unfinished, nothing of it saved");
}

void Offline::reset() {
    if (g_run) {
        // The game state goes back to its start; a half-played time away goes with it.
        g_run->hold.reset();
        g_run.reset();
    }
    OwedRedraws::drop();
    g_controls = {};
    g_armed = 0;
    g_last.reset();
    enabled = false;
    keep_choice = nullptr;
    cap_seconds = 8 * 3600;
    AwayClock::reset();
    Tally::reset();
}

}  // namespace fz
