// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing without a display: the screenshot, the text cache, the label mesh hook, glyph
// coverage of the game's texts, and the hit test that turns pointers into presses.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "app/front.h"
#include "front/canvas.h"
#include "front/hit_test.h"
#include "front/scene_draw.h"
#include "front/viewport.h"
#include "game_fixture.h"
#include "layout/layout.h"
#include "save_fixtures.h"
#include "state/globe.h"
#include "state/slots.h"
#include "widgets/floating_text.h"

namespace fz::test {

namespace {
using front::Canvas;

front::FontFile font() {
    return front::find_cjk_font("");
}

SDL_Color pixel(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Pixels of the surface that differ from the corner pixel (the background).
int ink(SDL_Surface* s) {
    SDL_Color bg = pixel(s, 0, 0);
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            SDL_Color c = pixel(s, x, y);
            if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 60) ++n;
        }
    return n;
}

// A bare scene: a dark backdrop and one label in the middle.
struct OneLabel {
    ui::Node root{"root"};
    ui::Node* text;
    explicit OneLabel(const std::string& s, float size = 120) {
        root.set_size(layout::kDesignW, layout::kDesignH);
        ui::Node* back = root.add("back");
        back->set_size(layout::kDesignW, layout::kDesignH);
        back->edit_image() = ui::Image{{0, 0, 0, 1}, ui::Shape::rect, 0, {}, false};
        text = root.add("text");
        text->set_size(1000, 300);
        text->edit_label() = ui::Label{};
        text->edit_label()->text = s;
        text->edit_label()->font_size = size;
    }
};

// Records the vertices it is shown and paints them red.
class RedMesh : public ui::BehaviourOf<RedMesh> {
  public:
    std::vector<ui::Vertex> seen;
    void modify_mesh(std::vector<ui::Vertex>& v) override {
        seen = v;
        for (auto& x : v) x = ui::Vertex{x.x, x.y, 255, 0, 0, 255};
    }
};
}  // namespace

class Screenshot : public GameTest {};

// The narrower forms a hit-point line is drawn in when it does not fit its card.
TEST(NarrowerNumbers, DropZeroFractionsThenCountInWanAndYi) {
    using front::narrower_numbers;
    EXPECT_EQ(narrower_numbers("11900.0/11900.0", 1), "11900/11900");
    EXPECT_EQ(narrower_numbers("523.5/600.0", 1), "523.5/600");
    EXPECT_EQ(narrower_numbers("11900.0/11900.0", 2), "1.2万/1.2万");
    EXPECT_EQ(narrower_numbers("145371/150000", 2), "14.5万/15万");
    EXPECT_EQ(narrower_numbers("9876.5/10000.0", 2), "9876.5/1万");
    EXPECT_EQ(narrower_numbers("99999999.0/99999999.0", 2), "1亿/1亿");
    EXPECT_EQ(narrower_numbers("12345678/98765432", 2), "1235万/9877万");
    EXPECT_EQ(narrower_numbers("1234567890/1234567890", 2), "12.3亿/12.3亿");
    EXPECT_EQ(narrower_numbers("Lv 595.0", 2), "Lv 595");
}

TEST_F(Screenshot, ABootedGameGivesAPictureOfTheWindowsSize) {
    boot();
    std::string path = dir.path + "/shot.png";
    front::write_screenshot(*host, path, settings);
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, front::kShotW);
    EXPECT_EQ(shot->h, front::kShotH);
    // The opening panel is up: its start button (design (0, -330)) is drawn in cinnabar.
    SDL_Color start = pixel(shot, front::kShotW / 2, front::kShotH / 2 + 165);
    EXPECT_GT(start.r, start.g + 60);
    EXPECT_GT(ink(shot), 2000);  // title, captions and the button, not an empty frame
    SDL_FreeSurface(shot);
}

TEST_F(Screenshot, AnUnwritableTargetIsAnErrorNotACrash) {
    boot();
    EXPECT_THROW(front::write_screenshot(*host, dir.path + "/no/such/folder/shot.png", settings),
                 std::runtime_error);
}

class TextCacheTest : public GameTest {};

TEST_F(TextCacheTest, AnUnchangedFrameRendersNoTextAndAChangedLabelRendersOnce) {
    boot();
    cmd("click but[24]");
    ticks(60);
    Canvas canvas(front::kShotW, front::kShotH, font());
    auto& cache = canvas.scene().texts();
    // Combat numbers float and hide with the ticks: hold the game still between frames.
    canvas.draw(host->root());
    uint64_t first = cache.renders;
    EXPECT_GT(first, 20u);
    canvas.draw(host->root());
    EXPECT_EQ(cache.renders, first);
    EXPECT_GE(cache.hits, first);

    zhuye::arry_text[+text::hint]->set_text("新的提示");
    canvas.draw(host->root());
    EXPECT_EQ(cache.renders, first + 1);
}

TEST(TextCacheLru, TheLeastRecentlyUsedTextLeavesFirst) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    {
        front::FontSet fonts(font());
        front::TextCache cache(r, fonts, 2);
        auto key = [](const char* t) { return front::TextKey{t, 20, false, 0, 1, 0}; };
        // One text a frame, as a changing label would ask for them.
        auto frame = [&](const char* t) {
            cache.begin_frame();
            return cache.get(key(t));
        };
        ASSERT_NE(frame("甲"), nullptr);
        ASSERT_NE(frame("乙"), nullptr);
        frame("甲");  // 甲 is now the most recent
        frame("丙");  // over budget: 乙 goes
        EXPECT_EQ(cache.size(), 2u);
        uint64_t renders = cache.renders;
        frame("甲");
        EXPECT_EQ(cache.renders, renders);
        frame("乙");
        EXPECT_EQ(cache.renders, renders + 1);
        EXPECT_EQ(frame(""), nullptr);
        // Within one frame nothing it uses is dropped, whatever the budget: the frame's
        // display list still points at the textures.
        cache.begin_frame();
        const front::TextImage* a = cache.get(key("一"));
        const front::TextImage* b = cache.get(key("二"));
        const front::TextImage* c = cache.get(key("三"));
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(cache.size(), 3u);
        EXPECT_FALSE(a->pixels.empty());
        EXPECT_NE(cache.texture(*a), nullptr);

        // A text kept by a frame that reuses its list is not moved up, yet no later text of
        // that frame drives it out; one not kept goes first.
        front::TextCache::Handle first, second;
        cache.begin_frame();
        const front::TextImage* one = cache.get(key("戊"), &first);
        const front::TextImage* two = cache.get(key("己"), &second);
        cache.begin_frame();
        EXPECT_TRUE(cache.keep(first, one));
        EXPECT_FALSE(cache.keep(first, two));      // it holds another image
        ASSERT_NE(cache.get(key("庚")), nullptr);  // over budget: 己 goes, not 戊
        const front::TextImage* seen = nullptr;
        EXPECT_TRUE(cache.again(first, seen));
        EXPECT_EQ(seen, one);
        EXPECT_FALSE(cache.keep(second, two));
        // Every text in use: the search for one to drop ends, and the budget waits.
        EXPECT_NE(cache.get(key("辛")), nullptr);
        EXPECT_EQ(cache.size(), 3u);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

TEST(TextCacheInk, TheInkIsTheSmallestRectangleOfEveryPixelDrawn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    {
        front::FontSet fonts(font());
        front::TextCache cache(r, fonts);
        front::TextKey outlined{"-7416暴击", 24, true, 0, 1, 2};
        outlined.color = {255, 80, 60, 255};
        outlined.ring = {0, 0, 0, 255};
        for (const front::TextKey& key : {front::TextKey{"甲", 20, false, 0, 1, 0},
                                          front::TextKey{"一\n二三", 30, false, 0, 1, 0},
                                          front::TextKey{"、", 40, false, 0, 1, 0}, outlined}) {
            const front::TextImage* image = cache.get(key);
            ASSERT_NE(image, nullptr) << key.text;
            const SDL_Rect& ink = image->ink;
            ASSERT_GT(ink.w, 0) << key.text;
            // Nothing drawn lies outside it, and each of its edges touches something drawn.
            bool left = false, right = false, top = false, bottom = false;
            for (int y = 0; y < image->h; ++y)
                for (int x = 0; x < image->w; ++x) {
                    if (image->pixels[static_cast<size_t>(y * image->w + x)] == 0) continue;
                    ASSERT_TRUE(x >= ink.x && y >= ink.y && x < ink.x + ink.w && y < ink.y + ink.h)
                        << key.text << " " << x << "," << y;
                    left |= x == ink.x;
                    right |= x == ink.x + ink.w - 1;
                    top |= y == ink.y;
                    bottom |= y == ink.y + ink.h - 1;
                }
            EXPECT_TRUE(left && right && top && bottom) << key.text;
            // A line's height holds more than its glyphs: the ink is smaller than the image.
            EXPECT_LT(ink.w * ink.h, image->w * image->h) << key.text;
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

TEST(LabelDrawing, EveryRomanNumeralOfTheGameLeavesInk) {
    // The swords' names end in these; a font may carry a blank glyph for one of them.
    Canvas canvas(270, 480, font());
    for (const char* numeral : {"Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ"}) {
        OneLabel scene(numeral);
        canvas.draw(scene.root);
        EXPECT_GT(ink(canvas.surface()), 50) << numeral;
    }
}

TEST(LabelDrawing, ChineseTextAndLineBreaksAreDrawnOnePerLine) {
    Canvas canvas(270, 480, font());
    OneLabel one("攻击果实:0/6", 40);
    canvas.draw(one.root);
    int single = ink(canvas.surface());
    EXPECT_GT(single, 100);
    OneLabel two("攻击果实:0/6\n血量果实:0/6", 40);
    auto* red = two.text->add_behaviour(std::make_unique<RedMesh>());
    canvas.draw(two.root);
    // Two lines, one quad: the hook saw the block twice as tall as one line.
    ASSERT_EQ(red->seen.size(), 4u);
    float height = red->seen[0].y - red->seen[3].y;
    EXPECT_GT(height, 1.6f * 40);
    EXPECT_GT(ink(canvas.surface()), single * 3 / 2);
}

TEST(LabelDrawing, TheMeshHookSeesTheQuadYUpAndItsColoursAreDrawn) {
    Canvas canvas(270, 480, font());
    OneLabel scene("方志", 200);
    scene.text->edit_label()->color = {0, 1, 0, 1};
    auto* red = scene.text->add_behaviour(std::make_unique<RedMesh>());
    canvas.draw(scene.root);
    ASSERT_EQ(red->seen.size(), 4u);
    // Top-left, top-right, bottom-right, bottom-left, in the label's colour before the hook.
    EXPECT_GT(red->seen[0].y, red->seen[3].y);
    EXPECT_GT(red->seen[1].x, red->seen[0].x);
    EXPECT_EQ(red->seen[0].g, 255);
    EXPECT_EQ(red->seen[0].r, 0);
    int reds = 0, greens = 0;
    SDL_Surface* s = canvas.surface();
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            SDL_Color c = pixel(s, x, y);
            reds += c.r > 200 && c.g < 40;
            greens += c.g > 200 && c.r < 40;
        }
    EXPECT_GT(reds, 100);
    EXPECT_EQ(greens, 0);
}

TEST(LabelDrawing, PanelOpacityReachesEverythingUnderIt) {
    Canvas canvas(270, 480, font());
    OneLabel scene("方志", 200);
    ui::Node* panel = scene.root.add("panel");
    panel->edit_group() = ui::PanelGroup{};
    panel->add_child(scene.text->clone());
    scene.text->set_active(false);
    panel->edit_group()->alpha = 0;
    canvas.draw(scene.root);
    EXPECT_EQ(ink(canvas.surface()), 0);
    EXPECT_EQ(canvas.scene().last.labels, 0);
    panel->edit_group()->alpha = 0.5f;
    canvas.draw(scene.root);
    EXPECT_EQ(canvas.scene().last.labels, 1);
    // Half-transparent white on black: no fully lit pixel anywhere.
    int full = 0;
    SDL_Surface* s = canvas.surface();
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) full += pixel(s, x, y).r > 200;
    EXPECT_EQ(full, 0);
    EXPECT_GT(ink(s), 100);
}

// The columns holding ink (first, last); {-1, -1} for a blank surface.
std::pair<int, int> ink_columns(SDL_Surface* s) {
    SDL_Color bg = pixel(s, 0, 0);
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x)
        for (int y = 0; y < s->h; ++y) {
            SDL_Color c = pixel(s, x, y);
            if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

TEST(LabelDrawing, EachAlignmentKeepsTheTextInsideItsBoxAgainstItsSide) {
    // At a quarter of the design size the box is 200 pixels wide, centred at x 135 (from 35
    // to 235); the text is about 80 pixels wide. A glyph's side bearing is a few pixels.
    Canvas canvas(270, 480, font());
    const int box_left = 35, box_right = 235, slack = 6;
    for (ui::Align align : {ui::Align::left, ui::Align::center, ui::Align::right}) {
        SCOPED_TRACE(static_cast<int>(align));
        OneLabel scene("方志", 160);
        scene.text->set_w(800);
        scene.text->edit_label()->align = align;
        canvas.draw(scene.root);
        auto [first, last] = ink_columns(canvas.surface());
        ASSERT_GE(first, 0) << "no ink";
        EXPECT_GE(first, box_left);
        EXPECT_LE(last, box_right);
        EXPECT_GT(last - first, 60) << "both characters drawn";
        // Against its side: the ink's distance from the box's edges.
        const int from_left = first - box_left, from_right = box_right - last;
        switch (align) {
            case ui::Align::left:
                EXPECT_LE(from_left, slack);
                break;
            case ui::Align::right:
                EXPECT_LE(from_right, slack);
                break;
            default:
                EXPECT_NEAR(from_left, from_right, 2 * slack);
        }
    }
}

// --- what a frame skips, and how it fills ----------------------------------------------

TEST(Pixels, RoundedAsLroundRoundsThem) {
    const float cases[] = {
        0.0f,         -0.0f,       0.5f,        -0.5f,
        1.5f,         -2.5f,       0.49999997f, -0.49999997f,
        8388607.5f,   -8388607.5f, 16777215.0f, 1e9f,
        -1e9f,        3e9f,        -3e9f,       std::numeric_limits<float>::infinity(),
        std::nanf("")};
    auto lround_px = [](float v) { return static_cast<int>(std::lround(v)); };
    for (float v : cases) {
        if (std::isnan(v) || std::abs(v) >= 2e9f) continue;  // no int holds it
        EXPECT_EQ(front::round_px(v), lround_px(v)) << v;
    }
    for (int i = -400000; i <= 400000; ++i) {
        float v = static_cast<float>(i) * 0.0123f + static_cast<float>(i % 3) * 0.5f;
        ASSERT_EQ(front::round_px(v), lround_px(v)) << v;
    }
}

TEST(Uncovered, ThePartsLeftAreExactlyWhatNoCoverTouches) {
    struct Case {
        const char* what;
        SDL_Rect r;
        std::vector<SDL_Rect> covers;
    };
    const Case cases[] = {
        {"no cover", {2, 3, 20, 10}, {}},
        {"a cover beside it", {2, 3, 20, 10}, {{30, 3, 5, 5}}},
        {"a cover over all of it", {2, 3, 20, 10}, {{0, 0, 40, 40}}},
        {"a hole in the middle", {0, 0, 30, 30}, {{10, 10, 10, 10}}},
        {"a band across", {0, 0, 30, 30}, {{-5, 12, 50, 4}}},
        {"overlapping covers", {0, 0, 30, 30}, {{5, 5, 10, 10}, {10, 10, 10, 10}, {0, 25, 3, 9}}},
        {"edges that only touch", {10, 10, 10, 10}, {{0, 0, 10, 30}, {20, 0, 5, 30}}},
        {"a comb of covers",
         {0, 0, 40, 12},
         {{1, 2, 2, 2},
          {5, 2, 2, 2},
          {9, 2, 2, 2},
          {13, 2, 2, 2},
          {17, 2, 2, 2},
          {21, 2, 2, 2},
          {25, 2, 2, 2},
          {29, 2, 2, 2},
          {33, 2, 2, 2},
          {1, 7, 38, 1}}},
    };
    auto inside = [](const SDL_Rect& a, int x, int y) {
        return x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h;
    };
    for (const Case& c : cases) {
        std::vector<SDL_Rect> parts;
        front::uncovered(c.r, c.covers, parts);
        // Pixel by pixel: inside a part exactly once where no cover is, and never under one.
        for (int y = c.r.y - 1; y <= c.r.y + c.r.h; ++y)
            for (int x = c.r.x - 1; x <= c.r.x + c.r.w; ++x) {
                int in_parts = 0;
                for (const SDL_Rect& p : parts) in_parts += inside(p, x, y);
                bool covered = false;
                for (const SDL_Rect& k : c.covers) covered |= inside(k, x, y);
                int want = inside(c.r, x, y) && !covered ? 1 : 0;
                ASSERT_EQ(in_parts, want) << c.what << " at " << x << "," << y;
            }
    }
    // Past the budget of parts the rest is handed back whole: more paint, never less.
    std::vector<SDL_Rect> parts;
    front::uncovered({0, 0, 40, 12}, cases[7].covers, parts, 4);
    long area = 0;
    for (const SDL_Rect& p : parts) area += static_cast<long>(p.w) * p.h;
    EXPECT_LE(parts.size(), 8u);
    EXPECT_GE(area, 40 * 12 - 9 * 4 - 38);
}

TEST(Uncovered, ABackgroundSpendsItsPartsOnItsLargestCoversFirst) {
    // A screen's background: a row of small buttons comes first among the covers (they are
    // in front), the large cards after them.
    const SDL_Rect screen{0, 0, 200, 300};
    std::vector<SDL_Rect> covers;
    for (int i = 0; i < 12; ++i) covers.push_back({2 + i * 16, 282, 12, 12});
    covers.push_back({10, 10, 180, 120});
    covers.push_back({10, 140, 180, 120});
    covers.push_back({500, 500, 40, 40});  // off the screen: no part goes to it
    const long open = 200L * 300 - 12 * 144 - 2 * 180 * 120;
    auto area = [](const std::vector<SDL_Rect>& parts) {
        long a = 0;
        for (const SDL_Rect& p : parts) a += static_cast<long>(p.w) * p.h;
        return a;
    };
    std::vector<SDL_Rect> in_order, largest, scratch;
    front::uncovered(screen, covers, in_order, 16);
    front::uncovered_largest_first(screen, covers, scratch, largest, 16);
    // In the given order the budget runs out among the buttons, and the cards' area is
    // painted for nothing; largest first, both cards are cut away.
    EXPECT_GT(area(in_order), open + 180L * 120);
    EXPECT_LE(area(largest), open + 12 * 144);
    // Every pixel no cover touches is still in exactly one part.
    for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x) {
            int in_parts = 0;
            for (const SDL_Rect& p : largest)
                in_parts += x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h;
            bool covered = false;
            for (const SDL_Rect& k : covers)
                covered |= x >= k.x && y >= k.y && x < k.x + k.w && y < k.y + k.h;
            ASSERT_EQ(in_parts, covered ? in_parts : 1) << x << "," << y;
            ASSERT_LE(in_parts, 1) << x << "," << y;
        }
}

namespace {
// Pixels that differ by more than `by` in a colour channel.
int differing_pixels(SDL_Surface* a, SDL_Surface* b, int by = 0) {
    int differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            SDL_Color p = pixel(a, x, y), q = pixel(b, x, y);
            differ +=
                std::abs(p.r - q.r) > by || std::abs(p.g - q.g) > by || std::abs(p.b - q.b) > by;
        }
    return differ;
}

// The largest difference in a colour channel between two pictures.
int largest_difference(SDL_Surface* a, SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            SDL_Color p = pixel(a, x, y), q = pixel(b, x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

// How far the blends of one picture may stray from SDL's own: its unmodulated copy rounds
// by shifts, ours divides.
constexpr int kBlendTolerance = 3;
// What our tinted blend of a white text image may stray from SDL's colour-modulated one by:
// the same sums in the same order, up to a rounding.
constexpr int kRounding = 1;
// A picture's pixels go through a blend or two (a ring, then the glyphs over it).
constexpr int kPictureTolerance = 2 * kBlendTolerance;

// A software renderer of our own on a plain surface, painting through SDL alone.
struct PlainTarget {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<front::FontSet> fonts;
    std::unique_ptr<front::SceneRenderer> scene;
    PlainTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        fonts = std::make_unique<front::FontSet>(font());
        scene = std::make_unique<front::SceneRenderer>(renderer, *fonts);
    }
    ~PlainTarget() {
        scene.reset();
        fonts.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};
}  // namespace

class FrameCost : public GameTest {};

TEST_F(FrameCost, SkippingCoveredPartsAndFillingTheSurfaceDirectlyChangeNoPixel) {
    boot();
    cmd("click but[24]");
    ticks(90);
    // A panel over the fight, translucent shade included, and cards fading.
    globe::text_dis_f("金币不足!", 80);
    ticks(3);
    Canvas fast(front::kShotW, front::kShotH, font());
    fast.draw(host->root());
    Canvas all(front::kShotW, front::kShotH, font());
    all.scene().skip_covered = false;
    all.draw(host->root());
    PlainTarget plain(front::kShotW, front::kShotH);
    plain.scene->skip_covered = false;
    plain.scene->draw(host->root(), front::kShotW, front::kShotH);
    SDL_RenderFlush(plain.renderer);
    EXPECT_EQ(differing_pixels(fast.surface(), all.surface()), 0);
    // Every text of the game's screen lies 1:1 on whole pixels: none goes through SDL.
    size_t texts = 0, plain_texts = 0;
    for (const front::DrawItem& it : fast.scene().items())
        if (it.kind == front::DrawItem::Kind::text) {
            ++texts;
            plain_texts += it.plain;
        }
    EXPECT_GT(texts, 20u);
    EXPECT_EQ(plain_texts, texts);
    // Text and shape masks are blended into the surface by our own loop, not SDL's.
    EXPECT_EQ(differing_pixels(fast.surface(), plain.surface, kPictureTolerance), 0)
        << "at most " << largest_difference(fast.surface(), plain.surface);
    EXPECT_GT(differing_pixels(fast.surface(), plain.surface), 0);

    cmd("click but[14]");  // the shop: a translucent shade over everything
    ticks(2);
    fast.draw(host->root());
    plain.scene->draw(host->root(), front::kShotW, front::kShotH);
    SDL_RenderFlush(plain.renderer);
    EXPECT_EQ(differing_pixels(fast.surface(), plain.surface, kPictureTolerance), 0);
}

TEST(Blend, AnImageBlendedIntoTheSurfaceMatchesSDLsAlphaModulatedCopy) {
    // Every alpha over a backdrop of every shade, as glyph edges and masks give them, and
    // solid runs.
    constexpr int kW = 256, kH = 64;
    SDL_Surface* straight = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<Uint32> premul(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The first rows solid, as glyphs' insides are.
            Uint32 a = y < 4 ? 255 : static_cast<Uint32>(x), r = 250,
                   g = static_cast<Uint32>(y * 4), b = 17;
            static_cast<Uint32*>(straight->pixels)[y * kW + x] =
                (a << 24) | (r << 16) | (g << 8) | b;
            auto pm = [a](Uint32 c) { return (c * a + 127) / 255; };
            premul[static_cast<size_t>(y * kW + x)] =
                (a << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
        }
    // A fade alone (white), and colours with and without one, as a recoloured label's are.
    const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 200}, {255, 255, 255, 128},
                               {255, 255, 255, 37},  {90, 200, 40, 255},   {240, 16, 128, 77},
                               {0, 0, 0, 255},       {255, 244, 214, 1}};
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const SDL_Color& tint : tints) {
            const Uint8 fade = tint.a;
            SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW + 8, kH + 8, 32, format);
            SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kW + 8, kH + 8, 32, format);
            for (SDL_Surface* s : {ours, theirs})
                for (int y = 0; y < s->h; ++y)
                    for (int x = 0; x < s->w; ++x)
                        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(
                            s->format, static_cast<Uint8>(y * 3), static_cast<Uint8>(255 - x),
                            static_cast<Uint8>(x ^ y), 255);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(ours);
            {
                front::ShapePainter painter(r, ours);
                ASSERT_TRUE(painter.blends());
                // Clipped on the left and at the bottom: nothing outside the clip changes.
                const SDL_Rect clip{10, 0, kW + 8, kH + 2};
                if (tint.r == 255 && tint.g == 255 && tint.b == 255)
                    painter.blend(premul.data(), kW, kH, 4, 4, clip, fade);
                else
                    painter.blend_tinted(premul.data(), kW, kH, 4, 4, clip, &tint, 0);
            }
            SDL_DestroyRenderer(r);
            SDL_Renderer* sr = SDL_CreateSoftwareRenderer(theirs);
            SDL_Texture* t = SDL_CreateTextureFromSurface(sr, straight);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(t, fade);
            SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
            const SDL_Rect clip{10, 0, kW + 8, kH + 2}, at{4, 4, kW, kH};
            SDL_RenderSetClipRect(sr, &clip);
            SDL_RenderCopy(sr, t, nullptr, &at);
            SDL_RenderFlush(sr);
            EXPECT_EQ(differing_pixels(ours, theirs, kBlendTolerance), 0)
                << "tint " << int{tint.r} << "," << int{tint.g} << "," << int{tint.b} << " fade "
                << int{fade} << " format " << SDL_GetPixelFormatName(format) << ", at most "
                << largest_difference(ours, theirs);
            SDL_DestroyTexture(t);
            SDL_DestroyRenderer(sr);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(theirs);
        }
    SDL_FreeSurface(straight);
}

TEST(Blend, EightPixelsAtATimeGiveTheSamePixelsAsFour) {
    // Random premultiplied pixels with runs of empty and solid ones, at odd widths and
    // offsets so that every path (eight, four, one at a time) is taken.
    constexpr int kW = 77, kH = 23;
    std::mt19937 random(7);
    std::vector<Uint32> image(kW * kH);
    for (size_t i = 0; i < image.size(); ++i) {
        const Uint32 kind = (i / 9) % 4, a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        auto ch = [&] { return a == 0 ? 0u : static_cast<Uint32>(random() % (a + 1)); };
        image[i] = a == 0 ? 0 : (a << 24) | (ch() << 16) | (ch() << 8) | ch();
    }
    // Fades alone, a colour, and a colour for each row (a gradient, fading out at the bottom).
    struct Tints {
        const char* id;
        std::vector<SDL_Color> rows;  // one: for every row
    };
    std::vector<SDL_Color> gradient;
    for (int y = 0; y < kH; ++y)
        gradient.push_back(SDL_Color{255, static_cast<Uint8>(240 - 9 * y),
                                     static_cast<Uint8>(30 + 5 * y),
                                     static_cast<Uint8>(255 - 11 * y)});
    const Tints cases[] = {{"solid", {{255, 255, 255, 255}}},
                           {"faded", {{255, 255, 255, 160}}},
                           {"nearly gone", {{255, 255, 255, 9}}},
                           {"coloured", {{90, 200, 40, 255}}},
                           {"coloured and faded", {{240, 16, 128, 77}}},
                           {"a gradient", gradient}};
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Tints& tints : cases) {
            const SDL_Color& tint = tints.rows.front();
            const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
            SDL_Surface* out[2];
            for (int wide = 0; wide < 2; ++wide) {
                out[wide] = SDL_CreateRGBSurfaceWithFormat(0, kW + 20, kH + 6, 32, format);
                SDL_Surface* s = out[wide];
                for (int y = 0; y < s->h; ++y)
                    for (int x = 0; x < s->w; ++x)
                        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                            SDL_MapRGBA(s->format, static_cast<Uint8>(x * 5),
                                        static_cast<Uint8>(y * 11), static_cast<Uint8>(x ^ y), 255);
                SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
                {
                    front::ShapePainter painter(r, s);
                    painter.wide = wide == 1;
                    const SDL_Rect clip{5, 0, kW + 20, kH + 6};
                    // An opaque fill under it, of an odd width, clipped on the left.
                    painter.paint(front::Piece{SDL_Rect{0, 1, 45, 9}, SDL_Color{10, 200, 30, 255}},
                                  clip);
                    if (tints.rows.size() > 1)
                        painter.blend_tinted(image.data(), kW, kH, 3, 2, clip, tints.rows.data(),
                                             1);
                    else if (white)
                        painter.blend(image.data(), kW, kH, 3, 2, clip, tint.a);
                    else
                        painter.blend_tinted(image.data(), kW, kH, 3, 2, clip, &tint, 0);
                }
                SDL_DestroyRenderer(r);
            }
            EXPECT_EQ(differing_pixels(out[0], out[1]), 0)
                << tints.id << ", format " << SDL_GetPixelFormatName(format);
            SDL_FreeSurface(out[0]);
            SDL_FreeSurface(out[1]);
        }
}

namespace {
// What two pictures of one size differ by: the most in any colour channel, and where.
struct Difference {
    int most = 0;
    long over = 0;  // pixels that differ by more than the tolerance asked for
    int x = -1, y = -1;
};

Difference difference(SDL_Surface* a, SDL_Surface* b, int tolerance) {
    // Canvases are ARGB: read as it is, a frame at 1080 x 1920 is two million pixels.
    EXPECT_EQ(a->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(b->format->format, SDL_PIXELFORMAT_ARGB8888);
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) +
                                                         static_cast<ptrdiff_t>(y) * a->pitch);
        const auto* pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) +
                                                         static_cast<ptrdiff_t>(y) * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (pa[x] == pb[x]) continue;
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((pa[x] >> shift) & 255) -
                                               static_cast<int>((pb[x] >> shift) & 255)));
            d.over += most > tolerance;
            if (most > d.most) {
                d.most = most;
                d.x = x;
                d.y = y;
            }
        }
    }
    return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d) {
    return out << "at most " << d.most << " (at " << d.x << "," << d.y << "), " << d.over
               << " pixels past the tolerance";
}

// Sets the four vertex colours of a label (top-left, top-right, bottom-right, bottom-left),
// optionally moving the quad off whole pixels.
class Recolour : public ui::BehaviourOf<Recolour> {
  public:
    SDL_Color colour[4]{};
    float shift = 0;  // design units, to the right
    void modify_mesh(std::vector<ui::Vertex>& v) override {
        for (size_t i = 0; i < v.size() && i < 4; ++i)
            v[i] = ui::Vertex{v[i].x + shift, v[i].y,      colour[i].r,
                              colour[i].g,    colour[i].b, colour[i].a};
    }
};
}  // namespace

// A recoloured label blended by our own loop, as SDL's renderer draws its quad: a colour
// (the fight's numbers) or one at the top and one at the bottom (the opening's title), over
// every size of glyph image the texts give, odd and even.
TEST(TintedText, LooksAsSDLsRendererDrawsTheColouredQuad) {
    const SDL_Color gold{255, 244, 214, 255}, brown{196, 128, 40, 255};
    struct Case {
        const char* id;
        SDL_Color colour[4];
        float shift = 0;
        float panel_alpha = 1;
        bool blended = true;  // by our own loop
    };
    const Case cases[] = {
        {"one colour",
         {{90, 200, 40, 255}, {90, 200, 40, 255}, {90, 200, 40, 255}, {90, 200, 40, 255}}},
        {"one translucent colour",
         {{240, 16, 128, 120}, {240, 16, 128, 120}, {240, 16, 128, 120}, {240, 16, 128, 120}}},
        {"a gradient", {gold, gold, brown, brown}},
        {"a gradient under a fading panel", {gold, gold, brown, brown}, 0, 0.55f},
        {"a gradient into transparency", {gold, gold, {196, 128, 40, 0}, {196, 128, 40, 0}}},
        // Not 1:1 on whole pixels, or coloured across: SDL's renderer still draws them.
        {"moved off whole pixels", {gold, gold, brown, brown}, 0.5f, 1, false},
        {"a gradient across", {gold, brown, brown, gold}, 0, 1, false},
    };
    const char* texts[] = {"方志", "-1742.6真伤", "一统天下"};
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
        for (const Case& c : cases)
            for (const char* text : texts)
                for (float size : {90.0f, 121.0f}) {
                    OneLabel scene(text, size);
                    // A light panel behind half of it, so the blend shows over two shades.
                    ui::Node* card = scene.root.add("card");
                    card->edit_pos() = {200, 0, 0};
                    card->set_size(400, 500);
                    card->edit_image() =
                        ui::Image{{0.9f, 0.85f, 0.7f, 1}, ui::Shape::rect, 0, {}, false};
                    ui::Node* panel = scene.root.add("panel");
                    panel->edit_group() = ui::PanelGroup{};
                    panel->edit_group()->alpha = c.panel_alpha;
                    ui::Node* label = panel->add_child(scene.text->clone());
                    scene.text->set_active(false);
                    auto* recolour = label->add_behaviour(std::make_unique<Recolour>());
                    std::copy(std::begin(c.colour), std::end(c.colour), recolour->colour);
                    recolour->shift = c.shift;
                    Canvas own(w, h, font()), sdl(w, h, font());
                    sdl.scene().blend_own = false;
                    own.draw(scene.root);
                    sdl.draw(scene.root);
                    const std::string at = std::string(c.id) + ", " + text + " at " +
                                           std::to_string(size) + ", " + std::to_string(w) + "x" +
                                           std::to_string(h);
                    size_t tinted = 0;
                    for (const front::DrawItem& it : own.scene().items())
                        if (it.kind == front::DrawItem::Kind::text) {
                            tinted += it.tinted;
                            // No texture is made for what our loop blends.
                            EXPECT_EQ(it.image->texture == nullptr, c.blended) << at;
                        }
                    EXPECT_EQ(tinted, c.blended ? 1u : 0u) << at;
                    for (const front::DrawItem& it : sdl.scene().items())
                        if (it.kind == front::DrawItem::Kind::text) {
                            EXPECT_NE(it.image->texture, nullptr) << at;
                        }
                    EXPECT_GT(ink(own.surface()), 200) << at;
                    const Difference d = difference(own.surface(), sdl.surface(), kRounding);
                    EXPECT_EQ(d.over, 0) << at << ": " << d;
                }
}

// Real screens drawn by our own loops (pictures copied and blended, recoloured texts tinted)
// and through SDL's renderer: the same pixels, whole frames and frames repainted only where
// they changed, at both window sizes.
class OwnBlend : public GameTest {};

TEST_F(OwnBlend, PicturesAndRecolouredTextsLookAsSDLsRendererDrawsThem) {
    struct Scene {
        const char* id;
        std::function<void()> start;
        int frames;  // two ticks apart
        // What the screen shows at some frame, at the least: solid and see-through pictures,
        // faded ones, texts in one colour and in a gradient.
        bool solid, see_through, faded, one_colour, gradient;
    };
    int folder = 0;
    auto fresh = [&] {
        settings.data_dir = dir.path + "/" + std::to_string(++folder);
        std::filesystem::create_directories(settings.data_dir);
    };
    auto late_game = [&] {
        fresh();
        boot();
        make_late_game_record();
        globe::save();
        boot();
        cmd("click but[24]");
    };
    const Scene scenes[] = {
        {"the opening",
         [&] {
             fresh();
             boot();
         },
         1, false, false, false, false, true},
        {"a new game's fight",
         [&] {
             fresh();
             boot();
             cmd("click but[24]");
         },
         40, true, true, false, false, false},
        {"a late game's fight",
         [&] {
             late_game();
             ticks(40);
             globe::text_dis_f("金币不足!", 80);
         },
         40, true, true, true, true, false},
        {"the shop over a late game's fight",
         [&] {
             late_game();
             ticks(40);
             cmd("click but[14]");
         },
         6, true, true, false, false, false},
    };
    for (const Scene& scene : scenes)
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            scene.start();
            Canvas own(w, h, font()), repainted(w, h, font()), sdl(w, h, font());
            sdl.scene().blend_own = false;
            repainted.draw(host->root());
            bool solid = false, see_through = false, faded = false, one_colour = false,
                 gradient = false;
            for (int frame = 0; frame < scene.frames; ++frame) {
                const std::string at = std::string(scene.id) + ", frame " + std::to_string(frame) +
                                       ", " + std::to_string(w) + "x" + std::to_string(h);
                if (frame > 0) ticks(2);
                own.draw(host->root());
                sdl.draw(host->root());
                // Only what changed, each rectangle painted under its clip.
                auto& part = repainted.scene();
                part.layout(host->root(), w, h);
                for (const SDL_Rect& r : part.damage()) part.paint(&r);
                repainted.flush();
                for (const front::DrawItem& it : own.scene().items()) {
                    if (it.kind == front::DrawItem::Kind::picture) {
                        EXPECT_EQ(it.picture->texture, nullptr) << at;
                        solid |= it.solid && it.fade == 255;
                        see_through |= !it.solid;
                        faded |= it.fade < 255;
                    }
                    if (it.kind == front::DrawItem::Kind::text && it.tinted) {
                        EXPECT_EQ(it.image->texture, nullptr) << at;
                        const bool one = it.quad[0].color.r == it.quad[3].color.r &&
                                         it.quad[0].color.g == it.quad[3].color.g &&
                                         it.quad[0].color.b == it.quad[3].color.b &&
                                         it.quad[0].color.a == it.quad[3].color.a;
                        (one ? one_colour : gradient) = true;
                    }
                }
                const Difference whole = difference(own.surface(), sdl.surface(), kBlendTolerance);
                EXPECT_EQ(whole.over, 0) << at << ": " << whole;
                const Difference part_diff =
                    difference(repainted.surface(), sdl.surface(), kBlendTolerance);
                EXPECT_EQ(part_diff.over, 0) << at << ", repainted where it changed: " << part_diff;
                if (whole.over > 0 || part_diff.over > 0) break;
            }
            const std::string at =
                std::string(scene.id) + ", " + std::to_string(w) + "x" + std::to_string(h);
            EXPECT_TRUE(solid || !scene.solid) << at;
            EXPECT_TRUE(see_through || !scene.see_through) << at;
            EXPECT_TRUE(faded || !scene.faded) << at;
            EXPECT_TRUE(one_colour || !scene.one_colour) << at;
            EXPECT_TRUE(gradient || !scene.gradient) << at;
        }
}

TEST(FloatingDrawing, TheNumberBakedOnItsRingLooksAsBothDrawnInTurn) {
    // A floating number over a light card and a dark one: one image, glyphs on their ring.
    OneLabel scene("-1742.6真伤", 90);
    ui::Node* card = scene.root.add("card");
    card->edit_pos() = {-300, 0, 0};
    card->set_size(500, 400);
    card->edit_image() = ui::Image{{0.9f, 0.85f, 0.7f, 1}, ui::Shape::rounded, 40, {}, false};
    ui::Node* number = scene.root.add_child(scene.text->clone());
    scene.text->set_active(false);
    number->add_behaviour(std::make_unique<text_dis>());
    Canvas baked(540, 960, font());
    baked.draw(scene.root);
    EXPECT_EQ(baked.scene().last.labels, 1);
    size_t texts = 0;
    for (const front::DrawItem& it : baked.scene().items())
        if (it.kind == front::DrawItem::Kind::text) {
            ++texts;
            EXPECT_TRUE(it.plain);  // blended straight into the surface
        }
    EXPECT_EQ(texts, 1u);
    // SDL's renderer alone: the ring, then the glyphs over it.
    PlainTarget plain(540, 960);
    plain.scene->bake_floating = false;
    plain.scene->draw(scene.root, 540, 960);
    SDL_RenderFlush(plain.renderer);
    size_t plain_texts = 0;
    for (const front::DrawItem& it : plain.scene->items())
        plain_texts += it.kind == front::DrawItem::Kind::text;
    EXPECT_EQ(plain_texts, 2u);
    EXPECT_GT(ink(baked.surface()), 500);
    EXPECT_EQ(differing_pixels(baked.surface(), plain.surface, kPictureTolerance), 0)
        << "at most " << largest_difference(baked.surface(), plain.surface);
}

// --- floating texts -----------------------------------------------------------------------

namespace {
// A dark screen with a clipping panel in the middle and one floating label half out of it,
// and a message layer of its own above (straddling the panel's top edge, which does not clip
// it), as a layout builds them.
struct FloatingScene {
    ui::Node root{"root"};
    ui::Node *panel, *number, *plain, *message;
    FloatingScene() {
        root.set_size(layout::kDesignW, layout::kDesignH);
        ui::Node* screen = root.add("screen");
        screen->set_size(layout::kDesignW, layout::kDesignH);
        screen->edit_image() = ui::Image{{0, 0, 0, 1}, ui::Shape::rect, 0, {}, false};
        panel = screen->add("panel");
        panel->set_size(600, 400);
        panel->edit_image() = ui::Image{{0.1f, 0.1f, 0.2f, 1}, ui::Shape::rect, 0, {}, false};
        panel->set_clips_floating(true);
        number = floating(panel, "number", 300, 0);  // centred on the panel's right edge
        plain = screen->add("plain");  // an ordinary label, not floating, outside the panel
        plain->edit_pos() = {0, 600, 0};
        plain->set_size(600, 120);
        plain->edit_label() = ui::Label{};
        plain->edit_label()->text = "方志";
        plain->edit_label()->font_size = 100;
        ui::Node* messages = root.add("messages");
        message = floating(messages, "message", 0, 200);  // straddles the panel's top edge
    }
    static ui::Node* floating(ui::Node* parent, const char* name, float x, float y) {
        ui::Node* n = parent->add(name);
        n->edit_pos() = {x, y, 0};
        n->set_size(400, 120);
        n->edit_label() = ui::Label{};
        n->edit_label()->text = "-1742.6真伤";
        n->edit_label()->font_size = 90;
        n->add_behaviour(std::make_unique<text_dis>());
        return n;
    }
};

// Lit pixels of the surface inside (or outside) a rectangle of pixels.
int lit(SDL_Surface* s, const SDL_Rect& r, bool inside) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            bool in = x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
            SDL_Color c = pixel(s, x, y);
            if (in == inside && c.r + c.g + c.b > 300) ++n;
        }
    return n;
}
}  // namespace

TEST(FloatingDrawing, IsDrawnOnlyInsideTheClippingPanelOfItsLayer) {
    FloatingScene scene;
    Canvas canvas(540, 960, font());
    canvas.draw(scene.root);
    // The panel: 600 x 400 design units in the middle, half size in pixels.
    const SDL_Rect panel{270 - 150, 480 - 100, 300, 200};
    SDL_Surface* s = canvas.surface();
    EXPECT_GT(lit(s, panel, true), 200);  // both floating texts show their inner halves
    // Outside the panel: the ordinary label and the message's upper half, nothing of the
    // number.
    const SDL_Rect plain{270 - 150, 480 - 300 - 30, 300, 60};
    const SDL_Rect message_top{0, 480 - 100 - 30, 540, 30};
    const SDL_Rect number_out{270 + 150, 480 - 30, 100, 60};
    int outside = lit(s, panel, false);
    EXPECT_GT(lit(s, message_top, true), 50) << "the message layer has no clipping panel";
    EXPECT_EQ(lit(s, number_out, true), 0) << "the number keeps to its panel";
    EXPECT_EQ(outside, lit(s, plain, true) + lit(s, message_top, true));

    // Without a clipping panel nothing is clipped.
    scene.panel->set_clips_floating(false);
    canvas.draw(scene.root);
    EXPECT_GT(lit(s, panel, false), outside + 200);
}

TEST(FloatingDrawing, ALightNumberOverALightCardKeepsADarkOutline) {
    OneLabel scene("-6135", 120);
    scene.root.children()[0]->edit_image()->color = {0.95f, 0.95f, 0.95f, 1};
    scene.text->edit_label()->color = {1, 1, 1, 1};
    Canvas canvas(270, 480, font());
    canvas.draw(scene.root);
    int dark_plain = 0, dark_floating = 0;
    SDL_Surface* s = canvas.surface();
    auto count_dark = [s] {
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) n += pixel(s, x, y).r < 100;
        return n;
    };
    dark_plain = count_dark();
    scene.text->add_behaviour(std::make_unique<text_dis>());
    canvas.draw(scene.root);
    dark_floating = count_dark();
    EXPECT_EQ(dark_plain, 0);  // white on white: invisible without the outline
    EXPECT_GT(dark_floating, 60);
}

// --- the font -----------------------------------------------------------------------------

TEST(Font, TheChosenFontDrawsTheRomanNumeralsItselfAndTheFallbackSpellsThem) {
    front::FontSet chosen(font());
    // Zen Hei holds real glyphs for every numeral the sword names use.
    for (const char* name : {"绝世好剑Ⅱ", "绝世好剑Ⅳ", "绝世好剑Ⅴ", "绝世好剑Ⅵ"})
        EXPECT_EQ(chosen.drawable(name), name) << chosen.file().path;
    const char* micro = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!std::filesystem::exists(micro)) GTEST_SKIP() << "no WenQuanYi Micro Hei to compare";
    front::FontSet fallback(front::FontFile{micro, 0});
    EXPECT_EQ(fallback.drawable("绝世好剑Ⅴ"), "绝世好剑V");
    EXPECT_EQ(fallback.drawable("绝世好剑Ⅵ"), "绝世好剑Ⅵ");  // its Ⅵ has a glyph
}

class Damage : public GameTest {};

TEST_F(Damage, OnlyWhatChangedIsRepaintedAndThePartialPictureEqualsTheFullOne) {
    boot();
    cmd("click but[24]");
    ticks(30);
    Canvas canvas(front::kShotW, front::kShotH, font());
    auto& scene = canvas.scene();
    scene.layout(host->root(), front::kShotW, front::kShotH);
    ASSERT_EQ(scene.damage().size(), 1u);  // a first frame is all new
    scene.paint(nullptr);
    scene.layout(host->root(), front::kShotW, front::kShotH);
    EXPECT_TRUE(scene.damage().empty());

    // The clock ticks on: the repaint covers the clock and little else.
    zhuye::arry_text[+text::clock]->set_text("游戏时间:99999");
    scene.layout(host->root(), front::kShotW, front::kShotH);
    auto rects = scene.damage();
    ASSERT_FALSE(rects.empty());
    long area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<long>(r.w) * r.h;
    EXPECT_LT(area, front::kShotW * front::kShotH / 50);
    for (const SDL_Rect& r : rects) scene.paint(&r);
    // A fight goes on: cards lunge, numbers rise, cards fade, bars shrink.
    for (int frame = 0; frame < 40; ++frame) {
        ticks(2);
        scene.layout(host->root(), front::kShotW, front::kShotH);
        for (const SDL_Rect& r : scene.damage()) scene.paint(&r);
    }
    canvas.flush();

    // Painting only the damage leaves exactly the picture a full repaint gives.
    Canvas full(front::kShotW, front::kShotH, font());
    full.draw(host->root());
    SDL_Surface* a = canvas.surface();
    SDL_Surface* b = full.surface();
    int differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            SDL_Color p = pixel(a, x, y), q = pixel(b, x, y);
            differ += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    EXPECT_EQ(differ, 0);
}

namespace {
// Where two display lists first differ in what they paint, -1 when they paint alike (each
// renderer has images of its own: texts are compared by their looks, pictures by place).
long first_difference(const std::vector<front::DrawItem>& a,
                      const std::vector<front::DrawItem>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size()) return static_cast<long>(i);
        const front::DrawItem &p = a[i], &q = b[i];
        // A picture's look names its texture, which is each renderer's own.
        const bool picture = p.kind == front::DrawItem::Kind::picture;
        bool same = p.kind == q.kind && (picture || p.look == q.look) &&
                    SDL_RectEquals(&p.bounds, &q.bounds) && p.solid == q.solid &&
                    p.fade == q.fade && p.clipped == q.clipped && p.plain == q.plain &&
                    p.box.x0 == q.box.x0 && p.box.y0 == q.box.y0 && p.box.x1 == q.box.x1 &&
                    p.box.y1 == q.box.y1 && p.color.r == q.color.r && p.color.a == q.color.a &&
                    (!p.clipped || SDL_RectEquals(&p.clip, &q.clip));
        if (!same) return static_cast<long>(i);
    }
    return -1;
}
}  // namespace

class Reuse : public GameTest {};

TEST_F(Reuse, AListWithTheLastFramesSubtreesEqualsOneWalkedInFull) {
    boot();
    make_late_game_record();
    globe::save();
    boot();
    cmd("click but[24]");
    Canvas reused(front::kShotW, front::kShotH, font());
    Canvas walked(front::kShotW, front::kShotH, font());
    walked.scene().reuse_unchanged = false;
    int frames_reusing = 0;
    // `same_damage`: both renderers have the frame before to compare with.
    auto frame = [&](const std::string& when, int w = front::kShotW, int h = front::kShotH,
                     bool same_damage = true) {
        reused.scene().layout(host->root(), w, h);
        walked.scene().layout(host->root(), w, h);
        ASSERT_EQ(first_difference(reused.scene().items(), walked.scene().items()), -1) << when;
        EXPECT_EQ(walked.scene().last.reused, 0);
        frames_reusing += reused.scene().last.reused > 0;
        if (!same_damage) return;
        // Passing over what was taken unchanged finds the very rectangles a comparison of
        // the whole lists finds.
        auto a = reused.scene().damage(), b = walked.scene().damage();
        ASSERT_EQ(a.size(), b.size()) << when;
        for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SDL_RectEquals(&a[i], &b[i])) << when;
    };
    // The fight: cards lunge and fade, numbers rise, bars shrink, the clock ticks.
    for (int i = 0; i < 150; ++i) {
        ticks(2);
        frame("fight, frame " + std::to_string(i));
    }
    EXPECT_GT(frames_reusing, 140);
    // Every control pressed in turn (panels open over the fight and close), a message, a
    // window of another size, textures lost.
    for (int b = 0; b < 40; ++b) {
        cmd("click but[" + std::to_string(b) + "]");
        for (int i = 0; i < 4; ++i) {
            ticks(2);
            frame("after but[" + std::to_string(b) + "], frame " + std::to_string(i));
        }
    }
    globe::text_dis_f("金币不足!", 80);
    ticks(2);
    frame("a message");
    frame("another size", 360, 640);
    frame("back to its size");
    reused.scene().forget_textures();
    frame("textures lost", front::kShotW, front::kShotH, false);
    ticks(2);
    frame("after the textures");
}

TEST(ReuseBare, WhatASubtreeTakesFromAboveItIsLaidOutAgain) {
    // A panel with an outline of its size (which takes the panel's corners), a bar growing
    // from its left edge, and a plate that stands in for a drawing the panel lacks.
    OneLabel scene("方志");
    ui::Node* panel = scene.root.add("panel");
    panel->set_size(600, 300);
    panel->edit_image() = ui::Image{{0.2f, 0.3f, 0.4f, 1}, ui::Shape::rounded, 12, {}, false};
    ui::Node* outline = panel->add("outline");
    outline->set_size(600, 300);
    outline->edit_image() = ui::Image{{1, 1, 1, 1}, ui::Shape::frame, 3, {}, false};
    ui::Node* holder = panel->add("holder");
    ui::Node* bar = holder->add("bar");
    bar->set_size(400, 20);
    bar->edit_image() = ui::Image{{0, 1, 0, 1}, ui::Shape::rect, 0, {}, true};
    ui::Node* plate = panel->add("plate");
    plate->set_size(100, 100);
    plate->edit_image() = ui::Image{{1, 0, 0, 1}, ui::Shape::rect, 0, {}, false, true};
    Canvas reused(front::kShotW, front::kShotH, font());
    Canvas walked(front::kShotW, front::kShotH, font());
    walked.scene().reuse_unchanged = false;
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"nothing", [] {}},
        {"the panel's corners", [&] { panel->edit_image()->radius = 40; }},
        {"the panel's size", [&] { panel->set_size(500, 300); }},
        {"the holder's scale",
         [&] {
             holder->set_scale({0.5f, 1, 1});
         }},
        {"the panel's opacity",
         [&] {
             panel->edit_group() = ui::PanelGroup{0.5f, true, true};
         }},
        {"the panel's place", [&] { panel->edit_pos().y = 100; }},
        {"a drawing the plate stands in for", [&] { panel->edit_image()->sprite = "face/hero"; }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        reused.scene().layout(scene.root, front::kShotW, front::kShotH);
        walked.scene().layout(scene.root, front::kShotW, front::kShotH);
        EXPECT_EQ(first_difference(reused.scene().items(), walked.scene().items()), -1) << what;
    }
    // Unchanged, the panel's whole subtree is taken from the frame before.
    reused.scene().layout(scene.root, front::kShotW, front::kShotH);
    EXPECT_GT(reused.scene().last.reused, 0);
    EXPECT_LE(reused.scene().last.walked, 2);
}

TEST(ReuseBare, TheRootsStampTellsAStillPictureFromAChangedOne) {
    // The window skips a frame when the root's stamp is no later than the last layout's seal.
    OneLabel scene("方志");
    Canvas canvas(front::kShotW, front::kShotH, font());
    auto& r = canvas.scene();
    EXPECT_EQ(r.sealed(), 0u);
    auto still = [&] { return scene.root.change_stamp() <= r.sealed(); };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a text", [&] { scene.text->set_text("三国"); }},
        {"a place", [&] { scene.text->edit_pos().x = 5; }},
        {"a colour",
         [&] {
             scene.text->set_color({1, 0, 0, 1});
         }},
        {"activity", [&] { scene.text->set_active(false); }},
        {"a new node", [&] { scene.root.add("new"); }},
    };
    for (const auto& [what, change] : changes) {
        r.layout(scene.root, front::kShotW, front::kShotH);
        EXPECT_TRUE(still()) << what;
        r.layout(scene.root, front::kShotW, front::kShotH);
        EXPECT_TRUE(still()) << what;
        change();
        EXPECT_FALSE(still()) << what;
    }
}

// --- hit test ---------------------------------------------------------------------------

namespace {
// Counts the pointer events it gets.
class Presses : public ui::BehaviourOf<Presses> {
  public:
    int downs = 0, ups = 0;
    void pointer_down() override { ++downs; }
    void pointer_up() override { ++ups; }
};

ui::Node* rect_node(ui::Node* parent, const std::string& name, float x, float y, float w, float h,
                    bool button, bool image = true) {
    ui::Node* n = parent->add(name);
    n->edit_pos() = {x, y, 0};
    n->set_size(w, h);
    if (image) n->edit_image() = ui::Image{};
    if (button) n->button = ui::Button{};
    return n;
}

// A screen button, a hidden full-screen panel over it, and a shown panel with a body and
// a button of its own on the right half.
struct Board {
    ui::Node root{"root"};
    ui::Node *under, *hidden, *hidden_button, *shown, *body, *over, *label_only;
    Board() {
        under = rect_node(&root, "under", -200, 0, 300, 300, true);
        hidden = rect_node(&root, "hidden", 0, 0, 1080, 1920, true);
        hidden->edit_group() = ui::PanelGroup{0, false, false};
        hidden_button = rect_node(hidden, "hidden_button", -200, 0, 100, 100, true);
        shown = rect_node(&root, "shown", 300, 0, 400, 400, false, false);
        body = rect_node(shown, "body", 0, 0, 400, 400, false);
        body->edit_group() = ui::PanelGroup{};
        over = rect_node(shown, "over", 0, 100, 200, 100, true);
        label_only = rect_node(&root, "label", -200, 300, 200, 100, false, false);
        label_only->edit_label() = ui::Label{};
    }
};
}  // namespace

TEST(HitTest, TheTopmostButtonWhoseGroupsTakeInputWins) {
    Board b;
    struct Case {
        const char* where;
        float x, y;
        ui::Node* Board::*expect;
    };
    const Case cases[] = {
        {"a button under a hidden panel", -200, 0, &Board::under},
        {"the shown panel's own button", 300, 100, &Board::over},
        {"the shown panel's body shields", 300, -100, nullptr},
        {"a label alone takes nothing", -200, 300, nullptr},
        {"empty space", -450, -800, nullptr},
    };
    for (const Case& c : cases) {
        ui::Node* want = c.expect ? b.*(c.expect) : nullptr;
        EXPECT_EQ(front::hit_test(b.root, c.x, c.y), want) << c.where;
    }
    // Once shown, the full-screen panel takes the point from the button under it ...
    b.hidden->edit_group() = ui::PanelGroup{};
    EXPECT_EQ(front::hit_test(b.root, -200, 0), b.hidden_button);
    EXPECT_EQ(front::hit_test(b.root, 0, -800), b.hidden);
    // ... and an inactive control is not there at all.
    b.hidden_button->set_active(false);
    EXPECT_EQ(front::hit_test(b.root, -200, 0), b.hidden);
}

TEST(HitTest, APressShrinksOnDownAndClicksOnlyOnReleaseOverTheSameButton) {
    platform::Host host;
    Board b;
    int clicks = 0;
    b.over->button->on_click.push_back([&] { ++clicks; });
    auto* presses = b.over->add_behaviour(std::make_unique<Presses>());
    front::Pointer p;
    p.down(b.root, 300, 100);
    EXPECT_EQ(presses->downs, 1);
    EXPECT_FALSE(p.up(host, b.root, -200, 0));  // slid off before letting go
    EXPECT_EQ(presses->ups, 1);
    EXPECT_EQ(clicks, 0);
    p.down(b.root, 300, 100);
    EXPECT_TRUE(p.up(host, b.root, 310, 110));
    EXPECT_EQ(clicks, 1);
    // A button whose own setting is off is still hit (it shields), but does not click.
    b.over->button->interactable = false;
    p.down(b.root, 300, 100);
    EXPECT_FALSE(p.up(host, b.root, 300, 100));
    EXPECT_EQ(clicks, 1);
}

class ScreenHitTest : public GameTest {};

TEST_F(ScreenHitTest, TheStartButtonFirstThenTheScreenAndNeverAHiddenPanel) {
    boot();
    ui::Node& root = host->root();
    ui::Node* start = zhuye::arry_but[+but::start];
    ui::Node* shop_button = zhuye::arry_but[+but::open_shop];
    // The opening panel covers the whole screen: only its start button is there.
    EXPECT_EQ(front::hit_test(root, start->pos().x, start->pos().y), start);
    EXPECT_EQ(front::hit_test(root, -350, -826), zhuye::arry_but[+but::opening]);

    front::Pointer p;
    p.down(root, start->pos().x, start->pos().y);
    EXPECT_TRUE(p.up(*host, root, start->pos().x, start->pos().y));
    EXPECT_EQ(zhuye::arry_but[+but::opening]->alpha(), 0.0f);
    // Every panel is hidden now, and none of them stands in the way.
    EXPECT_EQ(front::hit_test(root, -350, -826), shop_button);
    ui::Node* bag0 = zhuye::arry_image[+image::bag]->buttons().at(0);
    EXPECT_EQ(front::hit_test(root, -425, -336), bag0);

    // The shop opens over everything: a tap beside its card closes it, a tap on the card
    // does nothing, a tap on an offer opens that offer.
    p.down(root, -350, -826);
    p.up(*host, root, -350, -826);
    ASSERT_EQ(zhuye::arry_but[+but::shop]->alpha(), 1.0f);
    EXPECT_EQ(front::hit_test(root, -350, -826), zhuye::arry_but[+but::shop]);
    EXPECT_EQ(front::hit_test(root, 0, -580), nullptr);
    ticks(1);  // the list arranges its offers on the tick
    ui::Node* offer = zhuye::funqin_sz[+box::shop_list]->buttons().at(0);
    float oy = zhuye::arry_but[+but::shop]->pos().y + zhuye::funqin_sz[+box::shop_list]->pos().y +
               offer->pos().y;
    EXPECT_EQ(front::hit_test(root, offer->pos().x, oy), offer);
}

}  // namespace fz::test
