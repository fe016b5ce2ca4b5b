// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fight as `boxes` reports it: an ordinary fight, a late-game one, a boss and the last
// stage boss, at the small and the large screen, read at each fight's busiest moments (and,
// in the long scan, after every tick of thousands). No two numbers overlap, none lies on a
// name plate, level badge or hit-point line, every text lies inside its panel at the size it
// was designed for, and none is under 14 pixels on the small screen.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "boxes.h"
#include "game_fixture.h"
#include "save_fixtures.h"
#include "state/globe.h"

namespace fz::test {

namespace {

struct Fight {
    const char* test;      // the test's name, which keys the table of moments
    const char* name;      // the fight, for the messages
    const char* late_map;  // null: a new game's first fight
    int ticks;
};

constexpr Fight kFights[] = {
    {"AnOrdinaryFight", "a new game's fights", nullptr, 3000},
    {"ALateGameFight", "a late-game fight", "29", 3000},
    {"ABossFight", "the boss 赵云", "33", 2500},
    // 魂·诸葛亮 strikes back with critical hits, life steal and reflection.
    {"TheLastStageBoss", "the stage boss 魂·诸葛亮", "37", 2500},
};

const Fight& fight(const std::string& test) {
    for (const Fight& f : kFights)
        if (test == f.test) return f;
    throw std::invalid_argument("no fight " + test);
}

// A fight is seeded and headless time moves only by ticks, so the same ticks of it are the
// busiest on every run: the ones with the most numbers on the screen at once, and the first
// with a critical hit and with life steal. The quick tests read `boxes` there only (a read
// after each of thousands of ticks takes minutes under the sanitizers); the every-tick scan
// (FightBoxesScan, labelled long) checks every tick, finds these moments again and fails
// with the row to put here when the fight has changed under them.
struct Moments {
    const char* test;
    int w;
    std::vector<int> ticks;
};

const std::vector<Moments> kMoments = {
    {"AnOrdinaryFight", 540, {528, 1028, 1528, 1548, 1578, 2028, 2528, 2548}},
    {"AnOrdinaryFight", 1080, {528, 1028, 1528, 1548, 1578, 2028, 2528, 2548}},
    {"ALateGameFight", 540, {69, 151, 192, 356, 504, 524, 545, 586, 668, 750}},
    {"ALateGameFight", 1080, {69, 151, 192, 356, 504, 524, 545, 586, 668, 750}},
    {"ABossFight", 540, {69, 89, 135, 155, 245, 265, 308, 328, 374, 679, 1767}},
    {"ABossFight", 1080, {69, 89, 135, 155, 245, 265, 308, 328, 374, 679, 1767}},
    {"TheLastStageBoss", 540, {69, 123, 252, 293, 334, 476, 517, 553, 659, 700, 2249}},
    {"TheLastStageBoss", 1080, {69, 123, 252, 293, 334, 476, 517, 553, 659, 700, 2249}},
};

// What one tick showed, as far as choosing the moments goes.
struct Shown {
    int numbers = 0;
    bool critical = false, steal = false;
    bool notice = false;  // a victory banner or the defeat's stamp shows
};

// The first critical and life steal, the busiest tick while a banner or stamp shows (where
// numbers must yield to it), then the busiest ticks; each tick taken keeps its neighbours
// out, where the same numbers have only drifted.
std::vector<int> busiest(const std::vector<Shown>& shown) {
    constexpr size_t kMost = 8;
    constexpr int kApart = 20;
    std::vector<int> out;
    for (bool Shown::*first : {&Shown::critical, &Shown::steal})
        for (size_t t = 0; t < shown.size(); ++t)
            if (shown[t].*first) {
                out.push_back(static_cast<int>(t));
                break;
            }
    int under_notice = -1;
    for (size_t t = 0; t < shown.size(); ++t)
        if (shown[t].notice && shown[t].numbers > 0 &&
            (under_notice < 0 ||
             shown[t].numbers > shown[static_cast<size_t>(under_notice)].numbers))
            under_notice = static_cast<int>(t);
    if (under_notice >= 0) out.push_back(under_notice);
    std::vector<int> order(shown.size());
    for (size_t t = 0; t < order.size(); ++t) order[t] = static_cast<int>(t);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return shown[static_cast<size_t>(a)].numbers > shown[static_cast<size_t>(b)].numbers;
    });
    size_t taken = 0;
    for (int t : order) {
        if (taken == kMost || shown[static_cast<size_t>(t)].numbers == 0) break;
        bool near = false;
        for (int o : out) near = near || std::abs(o - t) < kApart;
        if (near) continue;
        out.push_back(t);
        ++taken;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

struct Screen {
    int w, h;
};

class FightBoxes : public GameTest, public ::testing::WithParamInterface<Screen> {
  protected:
    std::vector<std::string> faults;
    std::map<std::string, int> seen;  // what the run showed: a kind never shown proves nothing

    void fault(const std::string& f) {
        if (faults.size() < 25) faults.push_back(f);
    }

    // The size the renderer draws a label at when nothing makes it smaller (for a label
    // that may be set smaller, such as a long hit-point line, the smallest it may take).
    int design_px(const std::string& path) {
        const ui::Node* n = console->resolve(path);
        if (!n->label()) return 0;
        float sy = 1;
        for (const ui::Node* p = n; p; p = p->parent()) sy *= p->scale().y;
        float scale = std::min(static_cast<float>(GetParam().w) / 1080.0f,
                               static_cast<float>(GetParam().h) / 1920.0f);
        float size = n->label()->min_size > 0 ? n->label()->min_size : n->label()->font_size;
        return static_cast<int>(std::lround(size * scale * std::abs(sy)));
    }

    Shown check(int tick) {
        auto boxes = parse_boxes(cmd("boxes"));
        std::string when = " at tick " + std::to_string(tick);
        std::vector<const Box*> numbers, marks, panels, notices;
        for (const Box& b : boxes) {
            if (b.kind == "number") numbers.push_back(&b);
            // The words of a boss victory's banner and of a defeat's stamp.
            if (b.kind == "label" && b.text &&
                (*b.text == "战败" || *b.text == "击败首领" ||
                 b.text->find("首领不给金币和经验") != std::string::npos))
                notices.push_back(&b);
            if (b.kind == "name_plate" || b.kind == "level_badge" || b.kind == "hp_line")
                marks.push_back(&b);
            if (b.kind == "panel") panels.push_back(&b);
        }
        Shown shown;
        shown.numbers = static_cast<int>(numbers.size());
        for (const Box* n : numbers) {
            bool critical = n->text->find("暴击") != std::string::npos;
            bool steal = n->text->find("吸血") != std::string::npos;
            shown.critical = shown.critical || critical;
            shown.steal = shown.steal || steal;
            ++seen[critical ? "critical" : steal ? "life steal" : "number"];
        }
        seen["most numbers at once"] = std::max(seen["most numbers at once"], shown.numbers);
        for (size_t i = 0; i < numbers.size(); ++i)
            for (size_t j = i + 1; j < numbers.size(); ++j)
                if (numbers[i]->overlaps(*numbers[j]))
                    fault(numbers[i]->str() + " overlaps " + numbers[j]->str() + when);
        for (const Box* n : numbers)
            for (const Box* m : marks)
                if (n->overlaps(*m)) fault(n->str() + " lies on " + m->str() + when);
        seen["banner or stamp"] += notices.empty() ? 0 : 1;
        shown.notice = !notices.empty();
        for (const Box* n : numbers)
            for (const Box* m : notices)
                if (n->overlaps(*m)) fault(n->str() + " covers the notice " + m->str() + when);
        for (const Box& b : boxes) {
            if (!b.is_text() || b.text->empty()) continue;
            if (GetParam().w <= 540 && b.px < 14)
                fault(b.str() + " is drawn at " + std::to_string(b.px) + " px" + when);
            // Its panel: the smallest that holds its middle.
            const Box* home = nullptr;
            for (const Box* p : panels)
                if (p->holds_centre_of(b) && (!home || p->area() < home->area())) home = p;
            if (home && !b.inside(*home))
                fault(b.str() + " leaves its panel " + home->str() + when);
            if (b.path) {
                int want = design_px(*b.path);
                if (want > 0 && b.px < want)
                    fault(b.str() + " is set smaller than its " + std::to_string(want) +
                          " px to fit its box" + when);
            }
        }
        return shown;
    }

    const Fight& start() {
        const Fight& f = fight(test_name());
        settings.screen_w = GetParam().w;
        settings.screen_h = GetParam().h;
        boot();
        if (f.late_map) {
            make_late_game_record(f.late_map);
            globe::save();
            boot();
        }
        cmd("click but[24]");
        return f;
    }

    // The test's own name without the screen size: the fight it plays.
    static std::string test_name() {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return n.substr(0, n.find('/'));
    }

    void report(const Fight& f) {
        std::string shown;
        for (auto& [k, n] : seen) shown += " " + k + "=" + std::to_string(n);
        std::string all;
        for (auto& s : faults) all += "  " + s + "\n";
        EXPECT_TRUE(faults.empty()) << f.name << ":\n" << all << "seen:" << shown;
        EXPECT_GT(seen["number"] + seen["critical"], 0) << f.name << ": no number shown";
    }

    // The quick run: the fight played through its busiest moments, `boxes` read at those.
    void play() {
        const Fight& f = start();
        const Moments* row = nullptr;
        for (const Moments& m : kMoments)
            if (m.test == test_name() && m.w == GetParam().w) row = &m;
        ASSERT_NE(row, nullptr) << "no moments of " << f.name << " at this size: run "
                                << "`ctest --preset asan -R FightBoxesScan` for them";
        int at = -1;
        for (int t : row->ticks) {
            ticks(t - at);
            at = t;
            if (check(t).numbers == 0)
                fault("no number shown at tick " + std::to_string(t) +
                      ", one of the busiest: the fight has changed; `ctest --preset asan -R "
                      "FightBoxesScan` finds its moments again");
        }
        report(f);
    }

    // Every tick of the fight, and its moments found again.
    void scan() {
        const Fight& f = start();
        std::vector<Shown> shown;
        for (int t = 0; t < f.ticks; ++t) {
            ticks(1);
            shown.push_back(check(t));
        }
        report(f);
        auto found = busiest(shown);
        std::vector<int> kept;
        for (const Moments& m : kMoments)
            if (m.test == test_name() && m.w == GetParam().w) kept = m.ticks;
        std::string row = "    {\"" + test_name() + "\", " + std::to_string(GetParam().w) + ", {";
        for (size_t i = 0; i < found.size(); ++i) row += (i ? ", " : "") + std::to_string(found[i]);
        row += "}},";
        EXPECT_EQ(found, kept) << "the busiest moments of " << f.name
                               << " have moved; their row in kMoments is now\n"
                               << row;
    }
};

class FightBoxesScan : public FightBoxes {};

std::string size_name(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}
}  // namespace

TEST_P(FightBoxes, AnOrdinaryFight) {
    play();
}

TEST_P(FightBoxes, ALateGameFight) {
    play();
    EXPECT_GT(seen["critical"], 0);
    EXPECT_GT(seen["life steal"], 0);
}

// The boss falls at its first moments and its banner stands through the next; the stage
// boss beats the character, whose stamp stands through some.
TEST_P(FightBoxes, ABossFight) {
    play();
    EXPECT_GT(seen["banner or stamp"], 0);
}

TEST_P(FightBoxes, TheLastStageBoss) {
    play();
    EXPECT_GT(seen["banner or stamp"], 0);
}

// Every card's hit points on one line under its face: a first map's monster, the last
// ordinary map's (11900), the last boss's (150000), and a hundred million on every card, the
// hero's too, whose hit points grow with its level and fruits. The lines that do not fit at
// their smallest size are drawn in a narrower form, the label's own text untouched.
TEST_P(FightBoxes, HitPointsStayUnderTheFaceAtTheirWidest) {
    settings.screen_w = GetParam().w;
    settings.screen_h = GetParam().h;
    // The last ordinary map's six monster cards, the narrowest, then the last boss's card.
    for (const char* map : {"29", "37"}) {
        SCOPED_TRACE(map);
        boot();
        make_late_game_record(map);
        globe::save();
        boot();
        cmd("click but[24]");
        ticks(2);
        for (const char* text :
             {"100.0/100.0", "11900.0/11900.0", "150000.0/150000.0", "99999999.0/99999999.0"}) {
            SCOPED_TRACE(text);
            std::vector<ui::Node*> lines;
            host->root().for_each([&](ui::Node& n) {
                if (n.label() && n.label()->min_size > 0 &&
                    n.label()->text.find('/') != std::string::npos)
                    lines.push_back(&n);
            });
            ASSERT_GE(lines.size(), 2u) << "the hero's and the boss's";
            for (ui::Node* n : lines) n->set_text(text);
            const auto boxes = parse_boxes(cmd("boxes"));
            std::vector<const Box*> cards, faces;
            for (const Box& b : boxes) {
                if (b.kind == "card") cards.push_back(&b);
                if (b.kind == "portrait") faces.push_back(&b);
            }
            int looked = 0;
            for (const Box& hp : boxes) {
                if (hp.kind != "hp_line") continue;
                ++looked;
                EXPECT_EQ(hp.text, text) << "the label keeps its text";
                EXPECT_LT(hp.y1 - hp.y0, 1.7f * static_cast<float>(hp.px))
                    << hp.str() << " one line";
                if (GetParam().w <= 540) {
                    EXPECT_GE(hp.px, 14) << hp.str();
                }
                const Box* card = nullptr;
                for (const Box* c : cards)
                    if (c->holds_centre_of(hp)) card = c;
                ASSERT_NE(card, nullptr) << hp.str();
                EXPECT_TRUE(hp.inside(*card)) << hp.str() << " leaves " << card->str();
                for (const Box* f : faces) {
                    if (card->holds_centre_of(*f)) {
                        EXPECT_FALSE(hp.overlaps(*f)) << hp.str() << " on " << f->str();
                    }
                }
            }
            EXPECT_GE(looked, map == std::string("29") ? 7 : 2);
        }
    }
}

TEST_P(FightBoxesScan, AnOrdinaryFight) {
    scan();
}

TEST_P(FightBoxesScan, ALateGameFight) {
    scan();
    EXPECT_GT(seen["critical"], 0);
    EXPECT_GT(seen["life steal"], 0);
}

TEST_P(FightBoxesScan, ABossFight) {
    scan();
}

TEST_P(FightBoxesScan, TheLastStageBoss) {
    scan();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FightBoxes, ::testing::Values(Screen{540, 960}, Screen{1080, 1920}),
                         size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, FightBoxesScan,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 1920}), size_name);

}  // namespace fz::test

namespace fz::test {

// The reply as outside tools read it: eight keys in order on every entry, every kind of
// card part and text there, paths that name the control and texts that are its own.
class BoxesReply : public GameTest {};

TEST_F(BoxesReply, NamesEveryPartOfTheFight) {
    boot();
    cmd("click but[24]");
    ticks(120);
    auto reply = nlohmann::ordered_json::parse(cmd("boxes"));
    ASSERT_TRUE(reply.is_array());
    std::map<std::string, int> kinds;
    const std::vector<std::string> keys = {"kind", "path", "text", "x", "y", "w", "h", "px"};
    for (const auto& e : reply) {
        std::vector<std::string> have;
        for (auto it = e.begin(); it != e.end(); ++it) have.push_back(it.key());
        ASSERT_EQ(have, keys) << e.dump();
        std::string kind = e["kind"];
        ++kinds[kind];
        bool text = kind == "number" || kind == "message" || kind == "label" || kind == "hp_line";
        EXPECT_EQ(e["text"].is_string(), text) << e.dump();
        EXPECT_EQ(e["px"].is_number(), text) << e.dump();
        EXPECT_GT(e["w"].get<float>(), 0) << e.dump();
        if (e["path"].is_string() && text) {
            EXPECT_EQ(console->resolve(e["path"])->text(), e["text"]) << e.dump();
        }
    }
    for (const char* k : {"card", "name_plate", "level_badge", "portrait", "hp_line", "hp_bar",
                          "panel", "label", "number"})
        EXPECT_GT(kinds[k], 0) << k;
    EXPECT_EQ(kinds["card"], 7) << "the character and six monsters";
    // The first slot of an array is named like the others: the character's panel and its
    // fighter card.
    std::set<std::string> slots;
    for (const auto& e : reply)
        if (e["path"].is_string()) {
            const std::string path = e["path"];
            slots.insert(path.substr(0, path.find('/')));
        }
    for (const char* slot : {"image[0]", "but[0]"}) EXPECT_TRUE(slots.count(slot)) << slot;
    EXPECT_EQ(cmd("boxes extra"), "error: unexpected words after boxes: extra");
    // The whole picture at the small size: the battle panel in it.
    bool field = false;
    for (const auto& e : reply)
        field = field || (e["kind"] == "panel" && e["w"].get<float>() == 520.0f &&
                          e["h"].get<float>() == 300.0f);
    EXPECT_TRUE(field) << "the 1040x600 battle panel is 520x300 pixels at 540x960";
}

}  // namespace fz::test
