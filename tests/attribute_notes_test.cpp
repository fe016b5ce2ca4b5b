// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the numbers mean: a press on each figure of the character panel says what it does;
// the help panel turns between 玩法 and 属性说明.
#include "layout/attribute_notes.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/front.h"
#include "game_fixture.h"
#include "state/globe.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

namespace {

class Notes : public GameTest {};

// Walks the note_keyN buttons, checks that each lies over figure N, presses it and compares the
// one message shown with attribute_note(N).
TEST_F(Notes, APressOnAFigureSaysWhatItDoes) {
    boot();
    Node* panel = globe::g_arry_image.at(+image::hero_panel);
    auto labels = panel->labels();
    const char* starts[] = {"等级:", "经验:", "攻击:", "血量:", "速度:", "防御:", "暴击:", "吸血:"};
    int pressed = 0;
    Node* keys = nullptr;
    // The keys are looked for among the panel's siblings, so both positions below are measured
    // from the same parent and can be compared by adding offsets.
    for (auto& c : panel->parent()->children())
        if (c->name == "note_keys") keys = c.get();
    ASSERT_NE(keys, nullptr);
    for (Node* b : keys->buttons()) {
        if (!b->name.starts_with("note_key")) continue;
        // The prefix "note_key" is eight characters, so "note_key3" gives entry 3: label 3 of the
        // panel, but starts[2], "攻击:". Entries count from 1, since label 0 is the panel's title.
        int entry = std::stoi(b->name.substr(8));
        // The key lies over the figure it explains.
        EXPECT_EQ(keys->pos().x + b->pos().x,
                  panel->pos().x + labels.at(static_cast<size_t>(entry))->pos().x);
        EXPECT_EQ(keys->pos().y + b->pos().y,
                  panel->pos().y + labels.at(static_cast<size_t>(entry))->pos().y);
        // Messages of earlier presses are put away first; otherwise the size check below would
        // count them too.
        for (Node* m : globe::texts_list) globe::CanvasGroup_Transform_dis(m, 0);
        ASSERT_TRUE(platform::host().press(b));
        auto shown = nlohmann::json::parse(cmd("messages"));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].get<std::string>(), layout::attribute_note(entry));
        EXPECT_TRUE(shown[0].get<std::string>().starts_with(starts[entry - 1]));
        ++pressed;
    }
    // Without this count, the loop would also pass when some or all of the keys were missing.
    EXPECT_EQ(pressed, 8);
}

TEST_F(Notes, HelpTurnsToItsAttributePageAndBack) {
    boot();
    Node* help = globe::g_arry_but.at(+but::help);
    Node* text = nullptr;
    Node* key = nullptr;
    for (Node* l : help->labels())
        if (l->name == "help_text") text = l;
    for (Node* b : help->buttons())
        if (b->name == "help_page") key = b;
    ASSERT_NE(text, nullptr);
    ASSERT_NE(key, nullptr);
    // Taken before the first turn of the page, as the text both returns to the first page must
    // match.
    const std::string play = text->text();
    cmd("click but[" + std::to_string(+but::open_help) + "]");
    ASSERT_TRUE(platform::host().press(key));
    EXPECT_EQ(text->text(), layout::attribute_page());
    if (const char* d = std::getenv("FZ_SHOT_DIR"))
        front::write_screenshot(*host, std::string(d) + "/help_attributes.png", settings);
    for (const char* word : {"暴击", "吸血", "真伤", "反弹", "速度"})
        EXPECT_NE(text->text().find(word), std::string::npos) << word;
    // The key names the page it leads to, not the one being shown.
    EXPECT_EQ(key->labels().at(0)->text(), "玩法");
    ASSERT_TRUE(platform::host().press(key));
    EXPECT_EQ(text->text(), play);
    // Opened again, the panel starts on its first page.
    ASSERT_TRUE(platform::host().press(key));
    // The press above left the attribute page showing, so only the opening click can have brought
    // the first page back.
    cmd("click but[" + std::to_string(+but::open_help) + "]");
    EXPECT_EQ(text->text(), play);
}

}  // namespace
