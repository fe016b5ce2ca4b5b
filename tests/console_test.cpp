// The console: paths, replies and errors.
#include "game_fixture.h"
#include "state/globe.h"

using namespace fz;
using namespace fz::test;

class ConsoleTest : public GameTest {};

TEST_F(ConsoleTest, PathsNameTheControlsOfTheContract) {
    boot();
    auto* c = console.get();
    EXPECT_EQ(c->resolve("image[3]/button[2]"), globe::g_arry_image[3]->buttons()[2]);
    EXPECT_EQ(c->resolve("but[22]/button[1]"), globe::g_arry_but[22]->buttons()[1]);
    EXPECT_EQ(c->resolve("image[1]/button[4]/text[0]"), globe::g_arry_image[1]->buttons()[4]->labels()[0]);
    EXPECT_EQ(c->resolve("image[0]/text[3]"), globe::g_arry_image[0]->labels()[3]);
    EXPECT_EQ(c->resolve("box[1]"), globe::g_funqin_sz[1]);
    EXPECT_EQ(c->resolve("text[8]"), globe::g_arry_text[8]);
}

TEST_F(ConsoleTest, BadInputGivesErrorsAndTheConsoleGoesOn) {
    boot();
    const char* bad[] = {"fly", "click", "click but[32]", "click but[x]", "text foo[1]", "text but[0]/label[0]",
                         "text image[3]/button[99]", "text but[25]", "tick -3", "tick many"};
    for (const char* line : bad) EXPECT_TRUE(cmd(line).starts_with("error: ")) << line << " -> " << cmd(line);
    EXPECT_EQ(console->run("# a comment"), std::nullopt);
    EXPECT_EQ(console->run("   "), std::nullopt);
    EXPECT_EQ(cmd("tick 1"), "ok");
}

TEST_F(ConsoleTest, DumpAlphaActiveAndRecord) {
    boot();
    auto d = ojson::parse(cmd("dump text[4]"));
    std::vector<std::string> keys;
    for (auto& [k, v] : d.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"kinds", "active", "alpha", "interactable", "blocks", "x", "y", "sx",
                                              "sy", "text", "color", "children"}));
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
