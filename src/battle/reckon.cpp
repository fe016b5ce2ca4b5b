// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reckoning: waves played tick by tick on plain numbers, in the order a tick of the game
// runs them (the director every fifth tick, then the fighters' timers and fades in the order
// of the cards, then the lunges that end), with the lay-out's half-second entry, the lunge's
// tenth of a second and the fade of a fallen card. Hits go through the same arithmetic as the
// fight's (battle/hit_math.h), with rolls from a source of the reckoning's own.
#include "battle/reckon.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/enemy.h"
#include "battle/hit_math.h"
#include "platform/host.h"
#include "platform/random.h"
#include "state/numtext.h"
#include "world/ditu.h"

namespace fz {

namespace {

constexpr float kStep = platform::kFixedStep;
// As the fighter's timer: summed steps fall a hair short of the interval.
constexpr float kTimerSlack = 1e-4f;
constexpr float kFadeStep = 0.03f;
// A lunge started in a tick's fighter pass ends in the tween pass four ticks later (0.1 s);
// the entry move started by the director ends in the tween pass 24 ticks later (0.5 s).
constexpr int64_t kLungeTicks = 4;
constexpr int64_t kEntryTicks = 24;
constexpr int64_t kDirectorEvery = 5;

struct Fighter : FighterStats {
    float sudu = 0;
    float f_jc = 0;  // carried from wave to wave, as the cards' timers are
    float alpha = 1;
    int js = -1;
    bool felled = false;
};

struct Lunge {
    int64_t due;
    int side;  // the attacker's side: 0 the character, 1 the enemies
    size_t who;
    size_t wz;
};

Fighter from_record(const shuxing_obj& r, float sudu) {
    Fighter f;
    static_cast<FighterStats&>(f) = stats_of(r);
    f.sudu = sudu;
    return f;
}

class Waves {
  public:
    Waves(int map, const shuxing_obj& hero)
        : row_(ditu::ditu_gouzao_sz.at(static_cast<size_t>(map))),
          foe_(enemy_record(row_)),
          boss_(to_i(row_.gw_nandu) < 0),
          rng_(0x5eed0000u + static_cast<uint64_t>(map)) {
        // The character's card with the enemies' share, as the lay-out gives it.
        shuxing_obj me = hero;
        float p = to_f(me.d_swei) / 100;
        me.atk = f1(to_f(me.atk) + p * to_f(foe_.atk));
        me.hp = f1(to_f(me.hp) + p * to_f(foe_.hp));
        me.maxhp = me.hp;
        me.def = f1(to_f(me.def) + p * to_f(foe_.def));
        hero_base_ = from_record(me, to_f(me.sudu));
        sides_[0].push_back(hero_base_);
        size_t count = boss_ ? 1 : 6;
        for (size_t k = 0; k < count; ++k)
            sides_[1].push_back(from_record(foe_, boss_ ? 5.0f : 5.0f * static_cast<float>(k)));
    }

    struct Wave {
        bool won;
        bool ended;  // false: still running at the limit
        int64_t ticks;
        float left;
    };

    Wave play() {
        lay_out();
        const int64_t t0 = now_;
        const int64_t limit = static_cast<int64_t>(kReckonWaveLimit / kStep);
        for (;; ++now_) {
            if (now_ > t0 && (now_ - t0) % kDirectorEvery == 0 && (!present(0) || !present(1))) {
                bool won = true;
                for (const Fighter& f : sides_[1]) won = won && f.felled;
                const Fighter& h = sides_[0][0];
                return {won, true, now_ - t0, h.maxhp > 0 ? h.hp / h.maxhp : 0};
            }
            if (now_ - t0 > limit) return {false, false, now_ - t0, 0};
            for (int side = 0; side < 2; ++side)
                for (size_t k = 0; k < sides_[side].size(); ++k) {
                    fighter_tick(side, k);
                    fade_tick(sides_[side][k]);
                }
            end_lunges();
            if (now_ - t0 == kEntryTicks) {
                running_ = true;
                for (Fighter& f : sides_[1]) f.alpha = 1;
            }
        }
    }

  private:
    void lay_out() {
        running_ = false;
        Fighter& h = sides_[0][0];
        float timer = h.f_jc;
        h = hero_base_;
        h.f_jc = timer;
        for (Fighter& f : sides_[1]) {
            Fighter fresh = from_record(foe_, f.sudu);
            fresh.f_jc = f.f_jc;
            f = fresh;
        }
    }

    bool present(int side) const {
        for (const Fighter& f : sides_[side])
            if (f.alpha > 0) return true;
        return false;
    }

    void fighter_tick(int side, size_t k) {
        Fighter& f = sides_[side][k];
        if (!running_ || f.hp <= 0) return;
        f.f_jc += kStep;
        if (f.f_jc + kTimerSlack < 2 * (100 - f.sudu) / 100) return;
        f.f_jc = 0;
        const auto& targets = sides_[1 - side];
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i].hp > 0) {
                lunges_.push_back({now_ + kLungeTicks, side, k, i});
                return;
            }
    }

    static void fade_tick(Fighter& f) {
        if (f.alpha > 0 && f.js == 1)
            f.alpha -= kFadeStep;
        else
            f.js = -1;
    }

    void end_lunges() {
        // In the order they began; a hit may fell a fighter whose own lunge is still due.
        size_t kept = 0;
        std::vector<Lunge> due;
        for (const Lunge& l : lunges_) {
            if (l.due == now_)
                due.push_back(l);
            else
                lunges_[kept++] = l;
        }
        lunges_.resize(kept);
        for (const Lunge& l : due) hit(l);
    }

    void hit(const Lunge& l) {
        auto& targets = sides_[1 - l.side];
        if (l.wz >= targets.size()) return;
        Fighter& a = sides_[l.side][l.who];
        Fighter& e = targets[l.wz];
        HitResult r =
            strike(hit_input(a, e), [this](int lo, int hi) { return rng_.range(lo, hi); });
        if (r.s > 0) a.hp = r.h_steal;
        if (r.attacker_falls) a.js = 1;
        if (r.f > 0) a.hp = r.h_a;
        e.hp = r.h_e;
        if (r.h_e == 0.0f) {
            e.js = 1;
            e.felled = true;
        }
    }

    const ditu_gouzao& row_;
    shuxing_obj foe_;
    bool boss_;
    platform::SeededRandom rng_;
    Fighter hero_base_;
    std::vector<Fighter> sides_[2];
    std::vector<Lunge> lunges_;
    int64_t now_ = 0;
    bool running_ = false;
};

}  // namespace

Reckoning reckon_map(int map, const shuxing_obj& hero) {
    Reckoning out;
    out.map = map;
    Waves waves(map, hero);
    const int needed = kReckonWaves / 2 + 1;
    int64_t won_ticks = 0;
    float least = 1;
    while (out.won < needed && out.waves - out.won < needed) {
        Waves::Wave w = waves.play();
        ++out.waves;
        if (w.won) {
            ++out.won;
            won_ticks += w.ticks;
            least = std::min(least, w.left);
        }
        // A wave that never ends is the same every time.
        if (!w.ended) break;
    }
    out.wins = out.won >= needed;
    if (out.wins) {
        out.least_left = least;
        double seconds = static_cast<double>(won_ticks) * kStep / out.won;
        out.wave_seconds = static_cast<double>(static_cast<int64_t>(seconds * 10 + 0.5)) / 10;
        out.mark = out.won == out.waves && least >= kReckonThinMargin ? ReckonMark::wins
                                                                      : ReckonMark::close;
    }
    return out;
}

std::optional<int> reckon_needs_level(int from, const std::function<bool(int)>& wins_at) {
    if (from < 1) from = 1;
    if (from > kReckonLevelCap) return wins_at(from) ? std::optional<int>(from) : std::nullopt;
    if (wins_at(from)) return from;
    // lo loses; look for a level that wins, at aligned points ever further away.
    int lo = from, hi = 0;
    for (int step = 1;; step *= 2) {
        int at = std::min(kReckonLevelCap, (lo / step + 1) * step);
        if (wins_at(at)) {
            hi = at;
            break;
        }
        if (at == kReckonLevelCap) return std::nullopt;
        lo = at;
    }
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (wins_at(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

const char* reckon_word(ReckonMark m) {
    switch (m) {
        case ReckonMark::wins:
            return "能赢";
        case ReckonMark::close:
            return "难赢";
        case ReckonMark::loses:
            break;
    }
    return "打不过";
}

}  // namespace fz
