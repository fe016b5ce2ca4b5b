// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console: paths, replies and errors.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game_fixture.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "layout/world_panel.h"
#include "state/globe.h"
#include "state/slots.h"

using namespace fz;
using namespace fz::test;

class ConsoleTest : public GameTest {};

TEST_F(ConsoleTest, PathsNameTheControlsOfTheContract) {
    boot();
    auto* c = console.get();
    EXPECT_EQ(c->resolve("image[3]/button[2]"), globe::g_arry_image[+image::bag]->buttons()[2]);
    EXPECT_EQ(c->resolve("but[22]/button[1]"), globe::g_arry_but[+but::forge]->buttons()[1]);
    EXPECT_EQ(c->resolve("image[1]/button[4]/text[0]"),
              globe::g_arry_image[+image::monster_row]->buttons()[4]->labels()[0]);
    EXPECT_EQ(c->resolve("image[0]/text[3]"), globe::g_arry_image[+image::hero_panel]->labels()[3]);
    EXPECT_EQ(c->resolve("box[1]"), globe::g_funqin_sz[+box::item_list]);
    EXPECT_EQ(c->resolve("text[8]"), globe::g_arry_text[+text::age_result]);
}

TEST_F(ConsoleTest, BadInputGivesErrorsAndTheConsoleGoesOn) {
    boot();
    const char* bad[] = {"fly",
                         "click",
                         "click but[32]",
                         "click but[x]",
                         "text foo[1]",
                         "text but[0]/label[0]",
                         "text image[3]/button[99]",
                         "text but[25]",
                         "tick -3",
                         "tick many"};
    for (const char* line : bad)
        EXPECT_TRUE(cmd(line).starts_with("error: ")) << line << " -> " << cmd(line);
    EXPECT_EQ(console->run("# a comment"), std::nullopt);
    EXPECT_EQ(console->run("   "), std::nullopt);
    EXPECT_EQ(cmd("tick 1"), "ok");
}

TEST_F(ConsoleTest, IndicesCountsAndWordsHaveBounds) {
    boot();
    const std::string digits(30000, '7');
    struct Case {
        std::string line;
        std::string reply;  // the start of the reply
    };
    const Case cases[] = {
        // Words after a command's arguments.
        {"record extra", "error: unexpected words after record: extra"},
        {"quit now", "error: unexpected words after quit: now"},
        {"messages all", "error: "},
        {"settle 5", "error: "},
        {"tick 1 2", "error: "},
        {"click but[24] twice", "error: "},
        {"text text[4] text[5]", "error: "},
        // Counts above a billion ticks, or no count at all.
        {"tick 1000000001", "error: tick count above 1000000000"},
        {"tick 18446744073709551615", "error: tick count above 1000000000"},
        {"tick " + digits, "error: tick count above 1000000000"},
        {"tick +3", "error: bad tick count"},
        {"tick 0x10", "error: bad tick count"},
        // Indices past the controls, however many digits they take.
        {"text text[" + digits + "]", "error: index outside the array"},
        {"text image[3]/button[" + digits + "]", "error: index outside the list"},
        {"text text[18446744073709551616]", "error: index outside the array"},
        {"text image[3]/button[6]/text[1]", "error: index outside the list"},
        {"text text[]", "error: malformed path"},
        {"text text[4", "error: malformed path"},
        {"text text[4]]", "error: malformed path"},
        {"text text[4]/", "error: malformed path"},
        {"text text[-1]", "error: malformed path"},
        {"text text[4]/label[0]", "error: malformed path"},
    };
    for (auto& c : cases) {
        std::string reply = cmd(c.line);
        EXPECT_TRUE(reply.starts_with(c.reply))
            << c.line.substr(0, 60) << " -> " << reply.substr(0, 120);
        EXPECT_LT(reply.size(), 300u) << "an error names a long word in short";
    }
    EXPECT_FALSE(console->quit());
    EXPECT_EQ(cmd("tick 0"), "ok");
    EXPECT_EQ(cmd("text\ttext[4]"), "\"游戏时间:0\"") << "tabs separate words too";
    EXPECT_EQ(cmd("  quit  "), "ok");
    EXPECT_TRUE(console->quit());
}

TEST_F(ConsoleTest, LongPathsStepOnAsShortOnesDo) {
    boot();
    // Each step into the button itself stays on it: two hundred thousand of them name the
    // same control as one, read once from left to right.
    std::string path = "image[3]";
    for (int i = 0; i < 200000; ++i) path += "/button[0]";
    EXPECT_EQ(console->resolve(path), globe::g_arry_image[+image::bag]->buttons()[0]);
    EXPECT_EQ(cmd("active " + path), "true");
    path += "/text[0]";
    EXPECT_EQ(console->resolve(path), globe::g_arry_image[+image::bag]->buttons()[0]->labels()[0]);
    EXPECT_TRUE(cmd("text " + path + "/button[1]").starts_with("error: index outside the list"));
}

TEST_F(ConsoleTest, DumpAlphaActiveAndRecord) {
    boot();
    auto d = ojson::parse(cmd("dump text[4]"));
    std::vector<std::string> keys;
    for (auto& [k, v] : d.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"kinds", "active", "alpha", "interactable", "blocks",
                                              "x", "y", "sx", "sy", "text", "color", "children"}));
    EXPECT_EQ(d["kinds"], ojson::array({"text"}));
    EXPECT_EQ(d["text"], "游戏时间:0");
    EXPECT_EQ(cmd("alpha text[4]"), "1");
    EXPECT_EQ(cmd("active text[4]"), "true");
    EXPECT_EQ(cmd("active but[4]"), "false") << "templates are not in the live screen";
    auto r = ojson::parse(cmd("record"));
    EXPECT_EQ(from_json(r), globe::cundang_data);
    EXPECT_EQ(cmd("quit"), "ok");
    EXPECT_TRUE(console->quit());
}

// Input is read a bounded line at a time: a line over 1 MiB is answered with one error and
// skipped to its end, the lines around it run as usual, and the last line needs no newline.
TEST_F(ConsoleTest, ALineOverTheBoundIsSkippedWhole) {
    boot();
    const size_t most = app::Console::kMaxLineBytes;
    std::string text = "tick 1\n" + std::string(most + 1, 'a') + "\n" + std::string(most, ' ') +
                       "\n" + std::string(3 * most, 'b') + "\ntick 1\n" +
                       std::string(most - 1, 'c') + "\ntick 1";
    std::istringstream in(text);
    std::ostringstream out;
    console->run_all(in, out);
    const std::string skipped = "error: line longer than 1 MiB, skipped";
    std::istringstream replies(out.str());
    std::vector<std::string> lines;
    for (std::string l; std::getline(replies, l);) lines.push_back(l.substr(0, 60));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ok", skipped, skipped, "ok",
                                        "error: unknown command: " + std::string(36, 'c'), "ok"}));
}

// Error replies quote what came as one line of UTF-8: bytes that are not UTF-8 and control
// characters are written as \xNN.
TEST_F(ConsoleTest, ErrorRepliesEscapeWhatIsNotText) {
    boot();
    EXPECT_EQ(cmd("fly\xff\xfe"), "error: unknown command: fly\\xff\\xfe");
    EXPECT_EQ(cmd("飞\x01"), "error: unknown command: 飞\\x01");
    EXPECT_EQ(cmd("a\\b"), "error: unknown command: a\\\\b");
}

TEST_F(ConsoleTest, KeyPressesAsTheWindowsKeyboardDoes) {
    using Shown = std::function<bool(const ScreenLayout&)>;
    const auto open = [](ui::Node* (*panel)(const ScreenLayout&)) {
        return [panel](const ScreenLayout& s) { return panel(s)->alpha() > 0; };
    };
    const auto but_of = [](but b) {
        return [b](const ScreenLayout&) { return zhuye::arry_but[+b]->alpha() > 0; };
    };
    const auto on_map = [](const char* map) {
        return [map](const ScreenLayout&) { return juse().ditu_in == map; };
    };
    const Shown settings = open([](const ScreenLayout& s) { return s.extras->settings->panel; });
    const struct {
        std::vector<const char*> keys;
        Shown expect;
    } table[] = {
        {{"Enter"},
         [](const ScreenLayout&) { return zhuye::arry_but[+but::opening]->alpha() == 0; }},
        {{"Enter", "S"}, but_of(but::shop)},
        {{"Enter", "F"}, but_of(but::forge)},
        {{"Enter", "H"}, but_of(but::help)},
        {{"Enter", "T"}, open([](const ScreenLayout& s) { return s.offline.stats; })},
        {{"Enter", "A"}, open([](const ScreenLayout& s) { return s.chengjiu.panel; })},
        {{"Enter", "W"}, [](const ScreenLayout&) { return layout::world_panel()->alpha() > 0; }},
        {{"Enter", "O"}, settings},
        // After the start the ring stands on the top bar's first key, 设置.
        {{"Enter", "Space"}, settings},
        {{"Enter", "Tab", "Shift+Tab", "Enter"}, settings},
        {{"Enter", "Up"}, on_map("1")},
        {{"Enter", "Up", "Down"}, on_map("0")},
        {{"Enter", "Left"}, on_map("0")},  // nothing to the west: still ok
        {{"Enter", "S", "Escape"},
         [](const ScreenLayout&) { return zhuye::arry_but[+but::shop]->alpha() == 0; }},
        // A letter that opens nothing, and Esc with nothing to close.
        {{"Enter", "Z", "Escape", "Escape"}, on_map("0")},
    };
    for (const auto& row : table) {
        // Each row from a new record: the map the last one travelled to is saved.
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        boot();
        std::string line;
        for (const char* k : row.keys) {
            line += std::string(" ") + k;
            EXPECT_EQ(cmd(std::string("key ") + k), "ok") << line;
            ticks(1);
        }
        EXPECT_TRUE(row.expect(layout)) << "after" << line;
    }
    // Names are the contract's, exactly.
    boot();
    for (const char* bad : {"key", "key tab", "key s", "key F11", "key Shift+tab", "key AB",
                            "key Return", "key 1", "key Tab Tab"})
        EXPECT_TRUE(cmd(bad).starts_with("error: ")) << bad << " -> " << cmd(bad);
    EXPECT_EQ(cmd("key Enter"), "ok") << "and the console goes on";
}

TEST_F(ConsoleTest, TheScreenHoldsNoKeyboardUntilAKeyIsPressed) {
    // The keyboard's focus ring is a control under the screen's root: a console that never
    // presses a key shows the screen exactly as before.
    boot();
    const size_t layers = host->root().children().size();
    cmd("tick 5");
    EXPECT_EQ(host->root().children().size(), layers);
    cmd("key Tab");
    EXPECT_EQ(host->root().children().size(), layers + 1);
    EXPECT_EQ(host->root().children().back()->name, "focus_ring");
}
