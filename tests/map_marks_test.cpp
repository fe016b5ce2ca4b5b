// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The map panel's compass as `boxes` reports it, at the small and the large screen, at both
// text sizes, in a new game (every neighbour lost: the marks say the level they need) and a
// late one: each key's texts inside it and apart, each reckoning mark inside its own key,
// clear of every other key and every other text on the screen. Three maps between them
// have a neighbour in each direction.
#include <string>
#include <vector>

#include "boxes.h"
#include "game_fixture.h"
#include "layout/unslotted_controls.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/slots.h"

namespace fz::test {

namespace {

struct Look {
    int w, h;
    bool large, late;
    std::string name() const {
        return std::to_string(w) + "x" + std::to_string(h) + (large ? "_large" : "_standard") +
               (late ? "_late" : "_new");
    }
};

// A mark lies on its key or touches it: the word's box may reach this far past the edge.
constexpr float kBeside = 4;

class MapPanelReckonMarks : public GameTest, public ::testing::WithParamInterface<Look> {
  protected:
    // The screen on `map`, the game started.
    std::vector<Box> screen_on(const std::string& map) {
        const Look look = GetParam();
        settings.screen_w = look.w;
        settings.screen_h = look.h;
        boot();
        if (look.late) make_late_game_record(map);
        juse().ditu_in = map;
        globe::save();
        boot();
        if (look.large) layout.extras->comforts->set_large_text(true);
        EXPECT_EQ(cmd("click but[" + std::to_string(+but::start) + "]"), "ok");
        ticks(2);
        return parse_boxes(cmd("boxes"));
    }
};

std::string key_path(size_t k) {
    return "but[" + std::to_string(+but::map_north + k) + "]";
}

const Box* find(const std::vector<Box>& boxes, const std::string& path) {
    for (const Box& b : boxes)
        if (b.path && *b.path == path) return &b;
    return nullptr;
}

bool near_or_inside(const Box& b, const Box& key) {
    return b.x0 >= key.x0 - kBeside && b.x1 <= key.x1 + kBeside && b.y0 >= key.y0 - kBeside &&
           b.y1 <= key.y1 + kBeside;
}

TEST_P(MapPanelReckonMarks, EachMarkStandsOnItsOwnKeyClearOfEverythingElse) {
    int directions = 0;
    for (const char* map : {"3", "19", "24"}) {
        const std::vector<Box> boxes = screen_on(map);
        std::vector<const Box*> keys, texts;
        for (size_t k = 0; k < 4; ++k)
            if (const Box* key = find(boxes, key_path(k))) keys.push_back(key);
        for (const Box& b : boxes)
            if (b.is_text() && b.text->find_first_not_of(' ') != std::string::npos)
                texts.push_back(&b);
        const std::string on = std::string(" on map ") + map;
        for (size_t k = 0; k < 4; ++k) {
            const Box* key = find(boxes, key_path(k));
            if (!key) continue;
            directions |= 1 << k;
            // Name, direction, level; the mark's word last.
            std::vector<const Box*> lines;
            for (int t = 0; t < 4; ++t) {
                const Box* line = find(boxes, key_path(k) + "/text[" + std::to_string(t) + "]");
                ASSERT_NE(line, nullptr) << key_path(k) << "/text[" << t << "]" << on;
                EXPECT_TRUE(t == 3 ? near_or_inside(*line, *key) : line->inside(*key))
                    << line->str() << " is not on its key " << key->str() << on;
                for (const Box* other : lines)
                    EXPECT_FALSE(line->overlaps(*other))
                        << line->str() << " overlaps " << other->str() << on;
                lines.push_back(line);
            }
            const Box* mark = lines.back();
            for (const Box* other : keys) {
                if (other == key) continue;
                EXPECT_FALSE(mark->overlaps(*other))
                    << mark->str() << " lies on another key " << other->str() << on;
            }
            for (const Box* t : texts) {
                if (t == mark) continue;
                EXPECT_FALSE(mark->overlaps(*t)) << mark->str() << " overlaps " << t->str() << on;
            }
            // The pill itself, in the key's own units: inside it.
            ui::Node* b = zhuye::arry_but.at(+but::map_north + k);
            ui::Node* pill = nullptr;
            for (auto& c : b->children())
                if (c->name == b->name + "_mark") pill = c.get();
            ASSERT_NE(pill, nullptr) << b->name;
            EXPECT_TRUE(pill->active_self()) << b->name << on;
            EXPECT_LE(std::abs(pill->pos().x) + pill->w() / 2, b->w() / 2) << b->name;
            EXPECT_LE(std::abs(pill->pos().y) + pill->h() / 2, b->h() / 2) << b->name;
        }
    }
    EXPECT_EQ(directions, 0xF) << "the maps looked at have no neighbour in some direction";
}

const Look kLooks[] = {{540, 960, false, false},   {540, 960, false, true},
                       {540, 960, true, false},    {540, 960, true, true},
                       {1080, 1920, false, false}, {1080, 1920, false, true},
                       {1080, 1920, true, false},  {1080, 1920, true, true}};

INSTANTIATE_TEST_SUITE_P(Looks, MapPanelReckonMarks, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
}  // namespace fz::test
