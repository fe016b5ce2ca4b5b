// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decorative behaviours: text gradient, no-break spaces, press scaling, frame playback,
// and where the screen design puts them.
#include <filesystem>
#include <set>

#include "game_fixture.h"
#include "widgets/frame_animation.h"
#include "widgets/grid_layout.h"
#include "widgets/no_break_space.h"
#include "widgets/suofang.h"
#include "widgets/text_gradient.h"

using namespace fz;
using namespace fz::test;

namespace {
// The UTF-8 form of U+00A0 is two bytes, so a label grows by one byte for each space replaced.
constexpr const char* kNbsp = "\xC2\xA0";

// Vertices that differ only in y. The four 9s are a mark: a colour still reading 9, 9, 9, 9 shows
// that the behaviour did not paint that vertex.
std::vector<ui::Vertex> column(std::initializer_list<float> ys) {
    std::vector<ui::Vertex> v;
    for (float y : ys) v.push_back(ui::Vertex{3, y, 9, 9, 9, 9});
    return v;
}
Color32 color_of(const ui::Vertex& v) {
    return {v.r, v.g, v.b, v.a};
}

class Widgets : public ::testing::Test {
  protected:
    void SetUp() override { platform::set_host(&host); }
    ui::Node* node(const std::string& name) { return host.root().add(name); }
    platform::Host host;
};
}  // namespace

// --- gradient ---------------------------------------------------------------------------

TEST_F(Widgets, GradientQuarterAndFiveEighthsWithTheDefaultColours) {
    auto* label = node("title");
    label->edit_label() = ui::Label{};
    auto* g = label->add_behaviour(std::make_unique<UICustomTextGradient>());
    // With the centre at 0.25 the mix runs in two halves. y 10 is 20/80 = 0.25, the half-way
    // colour 127; y 40 is 50/80 = 0.625, half of the way from the centre to the top, so 127 + 128
    // * 0.5 = 191.
    g->center = 0.25f;
    // Height 80 from -10: vertices at 0, 1/4, 5/8 and the full height, in a scrambled order.
    auto mesh = column({40, -10, 10, 70});
    g->modify_mesh(mesh);
    EXPECT_EQ(color_of(mesh[0]), (Color32{191, 191, 191, 255}));
    EXPECT_EQ(color_of(mesh[1]), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(color_of(mesh[2]), (Color32{127, 127, 127, 255}));
    EXPECT_EQ(color_of(mesh[3]), (Color32{255, 255, 255, 255}));
    // Positions stay; only the colours are replaced.
    EXPECT_EQ(mesh[0].y, 40);
    EXPECT_EQ(mesh[0].x, 3);

    // Default centre: the half-way mix at half height; values truncate (50.8 gives 50).
    g->center = 0.5f;
    // y 16 is 0.2 of the height, or 0.4 of the way to the centre. The half-way colour is already
    // cut to 127, so the result is 127 * 0.4 = 50.8; one straight mix from 0 to 255 would give 51.
    auto half = column({0, 40, 80, 16});
    g->modify_mesh(half);
    EXPECT_EQ(color_of(half[1]), (Color32{127, 127, 127, 255}));
    EXPECT_EQ(color_of(half[3]), (Color32{50, 50, 50, 255}));
}

TEST_F(Widgets, GradientCentreAtTheEndsPaintsOneColour) {
    auto* label = node("title");
    label->edit_label() = ui::Label{};
    auto* g = label->add_behaviour(std::make_unique<UICustomTextGradient>());
    g->bottomColor = {10, 20, 30, 40};
    g->topColor = {200, 150, 100, 250};
    // At either end one of the two halves has no length, so a share of it would divide by zero. At
    // 0 the whole mesh takes bottomColor, its highest vertex included; at 1 it takes topColor.
    for (float c : {0.0f, 1.0f}) {
        g->center = c;
        auto mesh = column({0, 5, 12.5f, 20});
        g->modify_mesh(mesh);
        Color32 want = c == 0 ? g->bottomColor : g->topColor;
        for (auto& v : mesh) EXPECT_EQ(color_of(v), want) << "center " << c;
    }
}

TEST_F(Widgets, GradientLeavesTheMeshAloneWhenOffAndCopesWithNoHeight) {
    auto* label = node("title");
    label->edit_label() = ui::Label{};
    auto* g = label->add_behaviour(std::make_unique<UICustomTextGradient>());
    g->bottomColor = {10, 20, 30, 40};

    // One line of vertices (h = 0): no 0/0, the whole label takes the bottom colour.
    for (float c : {0.0f, 0.25f, 0.5f}) {
        g->center = c;
        auto flat = column({7, 7, 7});
        g->modify_mesh(flat);
        for (auto& v : flat) EXPECT_EQ(color_of(v), g->bottomColor) << "center " << c;
    }

    std::vector<ui::Vertex> empty;
    g->modify_mesh(empty);
    EXPECT_TRUE(empty.empty());

    auto untouched = column({0, 10});
    g->enabled = false;
    g->modify_mesh(untouched);
    EXPECT_EQ(color_of(untouched[0]), (Color32{9, 9, 9, 9}));
    // Switched on again first, so that the inactive node alone accounts for the second skip.
    g->enabled = true;
    label->set_active(false);
    g->modify_mesh(untouched);
    EXPECT_EQ(color_of(untouched[1]), (Color32{9, 9, 9, 9}));
}

TEST_F(Widgets, LerpClampsAndTruncatesPerChannel) {
    Color32 a{0, 255, 100, 0}, b{255, 0, 101, 255};
    EXPECT_EQ(UICustomTextGradient::Lerp(a, b, -1), a);
    EXPECT_EQ(UICustomTextGradient::Lerp(a, b, 2), b);
    // 0 + 255 * 0.3 = 76.5, 255 - 255 * 0.3 = 178.5, 100 + 0.3: each cut toward zero.
    EXPECT_EQ(UICustomTextGradient::Lerp(a, b, 0.3f), (Color32{76, 178, 100, 76}));
}

// --- no-break spaces --------------------------------------------------------------------

TEST_F(Widgets, NoBreakSpacesReplaceOrdinarySpacesOnly) {
    auto* label = node("map");
    label->edit_label() = ui::Label{};
    label->edit_label()->text = "already here";
    // Added after the text is set, so this checks the conversion done on waking; the set_text
    // calls below check the one done on a later change.
    label->add_behaviour(std::make_unique<NonBreakingSpaceTextComponent>());
    EXPECT_EQ(label->text(), std::string("already") + kNbsp + "here") << "on waking";

    label->set_text("a b");
    EXPECT_EQ(label->text(), std::string("a") + kNbsp + "b");
    label->set_text("  x  ");
    EXPECT_EQ(label->text(), std::string(kNbsp) + kNbsp + "x" + kNbsp + kNbsp);

    // Tabs, line breaks and full-width spaces stay; such a label is not touched at all.
    const std::string others = "a\tb\nc\u3000d";
    uint64_t before = label->label()->version;
    // set_text accounts for one step of the version. A second step would mean that the behaviour
    // wrote the text back although it found nothing to replace.
    label->set_text(others);
    EXPECT_EQ(label->text(), others);
    EXPECT_EQ(label->label()->version, before + 1);
    label->set_text("新野荒原 ID:1");
    EXPECT_EQ(label->text(), std::string("新野荒原") + kNbsp + "ID:1");
}

// --- press scaling ----------------------------------------------------------------------

TEST_F(Widgets, APressShrinksTheButtonToNinetyPercent) {
    auto* b = node("button");
    b->button = ui::Button{};
    // Set before the behaviour is added, because originalScale is taken then. The uneven x shows
    // that a press multiplies the scale, 2 * 0.9 = 1.8, rather than setting 0.9 on each axis.
    b->edit_scale() = {2, 1, 1};
    auto* s = b->add_behaviour(std::make_unique<suofang>());
    EXPECT_EQ(s->originalScale, (ui::Vec3{2, 1, 1}));
    s->pointer_down();
    EXPECT_FLOAT_EQ(b->scale().x, 1.8f);
    EXPECT_FLOAT_EQ(b->scale().y, 0.9f);
    EXPECT_FLOAT_EQ(b->scale().z, 0.9f);
    s->pointer_up();
    EXPECT_EQ(b->scale(), (ui::Vec3{2, 1, 1}));

    // Only the button's own setting counts, not a panel group above it.
    b->edit_group() = ui::PanelGroup{1, false, false};
    s->pointer_down();
    EXPECT_FLOAT_EQ(b->scale().x, 1.8f);
    s->pointer_up();
    b->button->interactable = false;
    s->pointer_down();
    EXPECT_EQ(b->scale(), (ui::Vec3{2, 1, 1}));
}

TEST_F(Widgets, PressScalingOfAnotherTransformUsesTheOwnScale) {
    auto* b = node("button");
    b->button = ui::Button{};
    b->edit_scale() = {2, 2, 1};
    auto* other = node("picture");
    auto s = std::make_unique<suofang>();
    s->tf = other;
    auto* sp = b->add_behaviour(std::move(s));
    sp->pointer_down();
    // The size comes from the button, 2 * 0.9 = 1.8, though the picture's own scale was never set
    // here. Releasing therefore leaves the picture at the button's (2, 2, 1), not at what it had
    // before the press.
    EXPECT_FLOAT_EQ(other->scale().x, 1.8f);
    EXPECT_EQ(b->scale(), (ui::Vec3{2, 2, 1}));
    sp->pointer_up();
    EXPECT_EQ(other->scale(), (ui::Vec3{2, 2, 1}));
}

TEST_F(Widgets, PressScalingLeavesForGoodWhenTheControlIsDeactivated) {
    auto* b = node("button");
    b->button = ui::Button{};
    auto* s = b->add_behaviour(std::make_unique<suofang>());
    s->pointer_down();
    b->set_active(false);
    // The object is still used after it was taken off its node, so a removed behaviour has to stay
    // allocated for a while; get no longer finds it.
    EXPECT_TRUE(s->removed);
    // The scale is not restored, and later presses change nothing.
    EXPECT_FLOAT_EQ(b->scale().x, 0.9f);
    b->set_active(true);
    s->pointer_up();
    EXPECT_FLOAT_EQ(b->scale().x, 0.9f);
    EXPECT_EQ(b->get<suofang>(), nullptr);
}

TEST_F(Widgets, ACopiedButtonScalesItselfNotItsTemplate) {
    // As in the screen design: the holder is inactive before its templates get behaviours.
    auto* holder = node("templates");
    holder->set_active(false);
    auto* tpl = holder->add("template");
    tpl->button = ui::Button{};
    tpl->add_behaviour(std::make_unique<suofang>());
    // The copied behaviour must aim at its new node. If it kept the template as its target, a
    // press on the copy would shrink the template, which the last check would show.
    ui::Node* copy = ui::instantiate(*tpl, &host.root());
    ASSERT_NE(copy->get<suofang>(), nullptr);
    copy->get<suofang>()->pointer_down();
    EXPECT_FLOAT_EQ(copy->scale().x, 0.9f);
    EXPECT_EQ(tpl->scale().x, 1);
}

// --- frame playback ---------------------------------------------------------------------

class Frames : public Widgets {
  protected:
    // The fields are filled before the behaviour is added, since playback starts by itself with
    // the next tick. img is kept because run reads the sprite from it.
    FrameAnimation* make(std::vector<std::string> frames, bool loop) {
        img = node("glint");
        img->edit_image() = ui::Image{};
        auto a = std::make_unique<FrameAnimation>();
        a->targetImage = img;
        a->frames = std::move(frames);
        a->loop = loop;
        return img->add_behaviour(std::move(a));
    }
    // The sprite after each of n ticks.
    std::string run(int n) {
        // One character for each tick, because the tests use one-letter sprite names: the position
        // in the string is the tick, and a dash stands for no sprite.
        std::string seen;
        for (int i = 0; i < n; ++i) {
            host.tick();
            seen += img->image()->sprite.empty() ? "-" : img->image()->sprite;
        }
        return seen;
    }
    ui::Node* img = nullptr;
};

TEST_F(Frames, ALoopShowsEachFrameForItsIntervalInOrder) {
    auto* a = make({"a", "b", "c"}, true);
    // Starts with the screen (the first tick); 0.1 s is five ticks.
    EXPECT_EQ(run(32), "aaaaabbbbbcccccaaaaabbbbbcccccaa");
    EXPECT_TRUE(a->isPlaying);
    EXPECT_EQ(a->currentFrame, 0);
}

TEST_F(Frames, AOneShotStopsOnItsLastFrameAndPlaysAgainFromTheStart) {
    auto* a = make({"a", "b", "c"}, false);
    EXPECT_EQ(run(25), std::string(5, 'a') + std::string(5, 'b') + std::string(15, 'c'));
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(a->currentFrame, 3) << "one past the last frame";
    a->StartAnimation();
    EXPECT_EQ(a->currentFrame, 0);
    // StartAnimation shows frame a at once, between two ticks, so the following ticks see it four
    // times instead of five; b has its full five and c holds for the other seven.
    EXPECT_EQ(run(16), "aaaabbbbbccccccc");
}

TEST_F(Frames, StoppingKeepsTheFrameAndStartingResumesThere) {
    auto* a = make({"a", "b", "c"}, true);
    EXPECT_EQ(run(7), "aaaaabb");
    a->StopAnimation();
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(run(20), std::string(20, 'b'));
    a->StartAnimation();
    a->StartAnimation();  // already playing: no second routine
    // The interval begins anew: b had already stood for two ticks before the stop, yet it stays
    // for four more before c. A second routine would advance the frames too soon.
    EXPECT_EQ(run(12), "bbbbcccccaaa");
}

TEST_F(Frames, NoFramesNothingHappens) {
    auto* a = make({}, true);
    EXPECT_EQ(run(10), "----------");
    a->StartAnimation();
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(run(10), "----------");
}

// --- the screen design ------------------------------------------------------------------

class ScreenDesign : public GameTest {};

TEST_F(ScreenDesign, PressableButtonsShrinkAndTheOpeningIsDecorated) {
    boot();
    auto pressable = [&](const std::string& path) {
        return console->resolve(path)->get<suofang>() != nullptr;
    };
    for (const char* p :
         {"but[24]", "but[14]", "but[23]", "but[27]", "but[5]", "but[18]", "but[22]/button[1]",
          "but[22]/button[12]", "image[3]/button[0]", "image[3]/button[5]", "image[5]/button[0]"})
        EXPECT_TRUE(pressable(p)) << p;
    for (const char* p : {"but[25]", "but[22]", "but[30]", "but[31]", "but[0]"})
        EXPECT_FALSE(pressable(p)) << p;

    // The pointer path the window takes: down shrinks, up restores.
    ui::Node* start = console->resolve("but[24]");
    start->get<suofang>()->pointer_down();
    EXPECT_FLOAT_EQ(start->scale().x, 0.9f);
    start->get<suofang>()->pointer_up();
    EXPECT_FLOAT_EQ(start->scale().x, 1.0f);

    EXPECT_NE(console->resolve("but[25]/text[0]")->get<UICustomTextGradient>(), nullptr);
    EXPECT_NE(console->resolve("text[5]")->get<NonBreakingSpaceTextComponent>(), nullptr);

    // Nothing on the screen waits for sprites the window has none of: an animation that
    // flips names no one draws would be a still picture pretending to move, and every
    // drawing an image names is one of data/art/.
    host->root().for_each([](ui::Node& n) {
        EXPECT_FALSE(n.get<FrameAnimation>() != nullptr) << n.name;
        // An image without a sprite name is allowed. A name carries no extension, so "a" is looked
        // up as data/art/a.svg under the source directory.
        if (n.image() && !n.image()->sprite.empty()) {
            EXPECT_TRUE(std::filesystem::exists(std::string(FZ_SOURCE_DIR) + "/data/art/" +
                                                n.image()->sprite + ".svg"))
                << n.name << " " << n.image()->sprite;
        }
    });
}

// --- grid -------------------------------------------------------------------------------

TEST_F(Widgets, AGridLinesUpItsShownChildrenAndAtRestWritesNothing) {
    ui::Node* list = node("list");
    list->set_size(300, 300);
    auto* grid = list->add_behaviour(std::make_unique<GridLayout>());
    grid->columns = 2;
    grid->cell_w = 100;
    grid->cell_h = 50;
    grid->gap_x = grid->gap_y = 10;
    std::vector<ui::Node*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(list->add("cell" + std::to_string(i)));
    auto at = [](const ui::Node* n) { return std::pair{n->pos().x, n->pos().y}; };
    host.tick();
    // Positions are cell centres measured from the middle of the list, y upward: x is -150 + 50 =
    // -100 and y is 150 - 25 = 125. One column on adds 100 + 10 and one row down takes 50 + 10,
    // which puts cell 3 at (10, 65).
    EXPECT_EQ(at(cells[0]), std::pair(-100.0f, 125.0f));
    EXPECT_EQ(at(cells[1]), std::pair(10.0f, 125.0f));
    EXPECT_EQ(at(cells[3]), std::pair(10.0f, 65.0f));
    // At rest: the ticks after it change nothing a drawing could see.
    uint64_t seen = ui::seal_changes();
    host.tick();
    host.tick();
    EXPECT_LE(list->change_stamp(), seen);
    // A hidden cell closes the gap; a new measure moves them all.
    cells[1]->set_active(false);
    host.tick();
    // Three cells are left to place, so cell 2 moves to the second place and cell 3 to the third,
    // the start of the second row.
    EXPECT_EQ(at(cells[2]), std::pair(10.0f, 125.0f));
    EXPECT_EQ(at(cells[3]), std::pair(-100.0f, 65.0f));
    grid->columns = 3;
    host.tick();
    // With three columns the third shown cell ends the first row: -100 + 2 * 110 = 120.
    EXPECT_EQ(at(cells[3]), std::pair(120.0f, 125.0f));
}
