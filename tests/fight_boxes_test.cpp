// The fight as `boxes` reports it, read after every tick of thousands: an ordinary fight, a
// late-game one, a boss and the last stage boss, at the small and the large screen. No two
// numbers overlap, none lies on a name plate, level badge or hit-point line, every text
// lies inside its panel at the size it was designed for, and none is under 14 pixels on
// the small screen.
#include <nlohmann/json.hpp>
#include <optional>

#include "boxes.h"
#include "game_fixture.h"
#include "save_fixtures.h"
#include "state/globe.h"

namespace fz::test {

namespace {

struct Fight {
    const char* name;
    std::optional<std::string> late_map;  // none: a new game's first fight
    int ticks;
};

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

    void check(int tick) {
        auto boxes = parse_boxes(cmd("boxes"));
        std::string when = " at tick " + std::to_string(tick);
        std::vector<const Box*> numbers, marks, panels;
        for (const Box& b : boxes) {
            if (b.kind == "number") numbers.push_back(&b);
            if (b.kind == "name_plate" || b.kind == "level_badge" || b.kind == "hp_line")
                marks.push_back(&b);
            if (b.kind == "panel") panels.push_back(&b);
        }
        for (const Box* n : numbers)
            ++seen[n->text->find("暴击") != std::string::npos   ? "critical"
                   : n->text->find("吸血") != std::string::npos ? "life steal"
                                                                : "number"];
        seen["most numbers at once"] =
            std::max(seen["most numbers at once"], static_cast<int>(numbers.size()));
        for (size_t i = 0; i < numbers.size(); ++i)
            for (size_t j = i + 1; j < numbers.size(); ++j)
                if (numbers[i]->overlaps(*numbers[j]))
                    fault(numbers[i]->str() + " overlaps " + numbers[j]->str() + when);
        for (const Box* n : numbers)
            for (const Box* m : marks)
                if (n->overlaps(*m)) fault(n->str() + " lies on " + m->str() + when);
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
    }

    void play(const Fight& f) {
        settings.screen_w = GetParam().w;
        settings.screen_h = GetParam().h;
        boot();
        if (f.late_map) {
            make_late_game_record(*f.late_map);
            globe::save();
            boot();
        }
        cmd("click but[24]");
        for (int t = 0; t < f.ticks; ++t) {
            ticks(1);
            check(t);
        }
        std::string shown;
        for (auto& [k, n] : seen) shown += " " + k + "=" + std::to_string(n);
        std::string all;
        for (auto& s : faults) all += "  " + s + "\n";
        EXPECT_TRUE(faults.empty()) << f.name << ":\n" << all << "seen:" << shown;
        EXPECT_GT(seen["number"] + seen["critical"], 0) << f.name << ": no number shown";
    }
};
}  // namespace

TEST_P(FightBoxes, AnOrdinaryFight) {
    play({"a new game's fights", std::nullopt, 3000});
}

TEST_P(FightBoxes, ALateGameFight) {
    play({"a late-game fight", "29", 3000});
    EXPECT_GT(seen["critical"], 0);
    EXPECT_GT(seen["life steal"], 0);
}

TEST_P(FightBoxes, ABossFight) {
    play({"the boss 赵云", "33", 2500});
}

TEST_P(FightBoxes, TheLastStageBoss) {
    // 魂·诸葛亮 strikes back with critical hits, life steal and reflection.
    play({"the stage boss 魂·诸葛亮", "37", 2500});
}

INSTANTIATE_TEST_SUITE_P(Sizes, FightBoxes, ::testing::Values(Screen{540, 960}, Screen{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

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
    EXPECT_EQ(cmd("boxes extra"), "error: unexpected words after boxes: extra");
    // The whole picture at the small size: the battle panel in it.
    bool field = false;
    for (const auto& e : reply)
        field = field || (e["kind"] == "panel" && e["w"].get<float>() == 520.0f &&
                          e["h"].get<float>() == 300.0f);
    EXPECT_TRUE(field) << "the 1040x600 battle panel is 520x300 pixels at 540x960";
}

}  // namespace fz::test
