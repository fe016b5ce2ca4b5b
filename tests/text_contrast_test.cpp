// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the screen reads against what the renderer draws under it: a contrast of
// at least 4.5 to 1 between the text's colour and the colours beneath its middle, at the
// states play reaches (the opening, fights early and late, a boss, the shop, the forge, the
// boss panel, the help). Floating numbers have their own rule and an outline of their own
// (FightColours); texts whose colour a behaviour rewrites (the gradient of the title) are
// judged by their look, not here.
#include <sstream>

#include "app/front.h"
#include "game_fixture.h"
#include "layout/player_switches.h"
#include "layout/unslotted_controls.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/slots.h"
#include "widgets/floating_text.h"

namespace fz::test {

namespace {

ui::Color blend(ui::Color top, float alpha, ui::Color under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha), 1};
}

bool covers(const front::DrawnPart& p, float x, float y) {
    if (x < p.x || y < p.y || x >= p.x + p.w || y >= p.y + p.h) return false;
    if (p.node->image()->shape != ui::Shape::circle) return true;
    float dx = (x - p.x) / p.w - 0.5f, dy = (y - p.y) / p.h - 0.5f;
    return dx * dx + dy * dy <= 0.25f;
}

bool floats(const ui::Node* n) {
    for (; n; n = n->parent())
        if (n->label() && n->get<text_dis>()) return true;
    return false;
}

class TextContrast : public GameTest {
  protected:
    std::vector<std::string> faults;
    int checked = 0;

    void check(const std::string& state) {
        std::vector<front::DrawnPart> parts;
        front::measure_screen(*host, 1080, 1920, settings, parts);
        for (size_t i = 0; i < parts.size(); ++i) {
            const front::DrawnPart& t = parts[i];
            if (!t.text || floats(t.node) || !t.node->behaviours().empty()) continue;
            float cx = t.x + t.w / 2, cy = t.y + t.h / 2;
            // What lies under the text's middle: the images drawn before it, composed.
            ui::Color under{8 / 255.0f, 9 / 255.0f, 12 / 255.0f, 1};
            for (size_t j = 0; j < i; ++j) {
                const front::DrawnPart& p = parts[j];
                if (p.text || p.node->image()->shape == ui::Shape::frame || !covers(p, cx, cy))
                    continue;
                ui::Color c = p.node->image()->color;
                under = blend(c, c.a * p.node->effective_alpha(), under);
            }
            ui::Color ink = t.node->label()->color;
            ink = blend(ink, ink.a * t.node->effective_alpha(), under);
            ++checked;
            float ratio = layout::contrast_ratio(ink, under);
            if (ratio < 4.5f) {
                std::ostringstream s;
                s << state << ": " << t.node->name << " \"" << t.node->label()->text << "\" at "
                  << ratio << ":1";
                faults.push_back(s.str());
            }
        }
    }

    std::string report() {
        std::string out;
        for (auto& f : faults) out += "  " + f + "\n";
        return out + "texts checked: " + std::to_string(checked);
    }
};
}  // namespace

TEST_F(TextContrast, EveryTextReadsOnWhatLiesUnderIt) {
    boot();
    check("opening");
    cmd("click but[24]");
    ticks(300);
    check("first fight");
    for (const char* b : {"but[14]", "but[23]", "but[27]"}) {
        cmd(std::string("click ") + b);
        check(std::string("panel ") + b);
        layout::close_topmost_panel(*host);
    }
    make_late_game_record("29");
    globe::save();
    boot();
    cmd("click but[24]");
    ticks(300);
    check("late-game fight");
    // The boss panel of 魂·诸葛亮, south of the last ordinary map.
    cmd("click but[6]");
    check("boss panel");
    cmd("click but[20]");
    ticks(100);
    check("boss fight");
    EXPECT_TRUE(faults.empty()) << report();
    EXPECT_GT(checked, 200);
}

}  // namespace fz::test
