// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's drawings: the table that names one for every map, foe, piece and item, the
// labels that keep the screen's images on the right one, and the window drawing them in
// place of its shapes (and its shapes where a drawing is missing).
#include "front/art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "battle/victory.h"
#include "front/canvas.h"
#include "game_fixture.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "layout/art.h"
#include "layout/layout_kit.h"
#include "layout/unslotted_controls.h"
#include "state/globe.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;
using layout::art_for;
using layout::ArtOf;

namespace {
bool drawn(const std::string& drawing) {
    return std::filesystem::exists(std::string(FZ_SOURCE_DIR) + "/data/art/" + drawing + ".svg");
}
}  // namespace

TEST(ArtTable, EveryMapFoeBossPieceAndItemHasADrawingOfItsOwnKind) {
    std::set<std::string> regions, gear, items;
    for (const ditu_gouzao& m : ditu::ditu_gouzao_sz) {
        std::string land = art_for(ArtOf::map, m.name);
        EXPECT_TRUE(land.starts_with("land/") && drawn(land)) << m.name << " " << land;
        regions.insert(land);
        std::string face = art_for(ArtOf::foe, m.gw_name);
        EXPECT_TRUE(face.starts_with("face/") && drawn(face)) << m.gw_name << " " << face;
    }
    // A map shows its region's backdrop; each region has one of its own, and some map lies
    // in it.
    std::set<std::string> lands;
    for (int r = 0; r < kRegionCount; ++r) {
        std::string land = layout::land_art(static_cast<Region>(r));
        EXPECT_TRUE(land.starts_with("land/") && drawn(land)) << "region " << r << " " << land;
        EXPECT_TRUE(regions.count(land)) << land << " is no map's backdrop";
        lands.insert(land);
    }
    EXPECT_EQ(lands.size(), static_cast<size_t>(kRegionCount)) << "two regions share a backdrop";
    for (const ditu_gouzao& m : ditu::ditu_gouzao_sz)
        EXPECT_EQ(art_for(ArtOf::map, m.name), layout::land_art(m.region)) << m.name;
    for (const gouzao_zb& r : zhuangbei::zhuangbei_gouzao_sz) {
        std::string icon = art_for(ArtOf::gear, r.name);
        EXPECT_TRUE(icon.starts_with("icon/") && drawn(icon)) << r.name << " " << icon;
        gear.insert(icon);
    }
    for (const wupin_gouzao& r : wupin::wupin_gouzao_sz) {
        std::string icon = art_for(ArtOf::item, r.name);
        EXPECT_TRUE(icon.starts_with("icon/") && drawn(icon)) << r.name << " " << icon;
        items.insert(icon);
    }
    EXPECT_EQ(gear.size(), zhuangbei::zhuangbei_gouzao_sz.size()) << "two pieces share an icon";
    EXPECT_EQ(items.size(), wupin::wupin_gouzao_sz.size()) << "two items share an icon";
    EXPECT_EQ(art_for(ArtOf::gear, "木剑"), "");
    EXPECT_EQ(art_for(ArtOf::map, "无名之地"), "");
}

TEST(ArtTable, AMonsterIsKnownByTheWordsOfItsNameAndABossByItsOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"溃逃枪兵", "face/spearman"},    {"黄巾残党", "face/bandit"},
        {"西凉斥候", "face/scout"},       {"西凉狼骑", "face/rider"},
        {"焚尸恶鬼", "face/demon"},       {"血泥尸兵", "face/zombie"},
        {"火油弩手", "face/archer"},      {"纸人傀儡", "face/puppet"},
        {"地道鼠王", "face/beast"},       {"蛟龙幼体", "face/dragon"},
        {"马谡悔念", "face/remorse"},     {"断首刀兵", "face/soldier"},
        {"掠民匪徒3", "face/brigand"},    {"无名小卒", "face/soldier"},
        {"焚船怨灵", "face/spirit"},      {"北伐英魂", "face/soul"},
        {"更夫幽魂", "face/soul"},        {"烈焰粮鬼", "face/demon"},
        {"水贼舟师", "face/boatman"},     {"落石山匪", "face/brigand"},
        {"弩车残骸", "face/wreck"},       {"火油弩手", "face/archer"},
        {"妖道张角", "face/zhangjiao"},   {"魔*曹操", "face/caocao"},
        {"魂·诸葛亮", "face/zhugeliang"},
    };
    for (const auto& [name, face] : cases) EXPECT_EQ(art_for(ArtOf::foe, name), face) << name;
    EXPECT_EQ(art_for(ArtOf::foe, ""), "");
    // The map label as the screen writes it, its space kept unbroken.
    EXPECT_EQ(art_for(ArtOf::map, "涿郡桃林 ID:2"), "land/peach");
    EXPECT_EQ(art_for(ArtOf::map, "涿郡桃林\xC2\xA0ID:2"), "land/peach");
}

namespace {
// What a monster is, as its name says it: the name's last character (a number after it
// left out), the word that names the kind (怨灵, 恶鬼, 英魂, 悔念, 刀兵). Two words end in a
// character that only completes them, and the names shorten both to their first: 傀儡 (木傀)
// and 匪徒 (山匪).
std::string kind_word(std::string name) {
    while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
    for (std::string word : {"傀儡", "匪徒"})
        if (name.ends_with(word)) return word.substr(0, word.size() / 2);
    size_t last = name.size();
    while (last > 0 && (static_cast<unsigned char>(name[last - 1]) & 0xC0) == 0x80) --last;
    return last > 0 ? name.substr(last - 1) : name;
}
}  // namespace

TEST(ArtTable, MonstersOfDifferentKindsNeverShareAFace) {
    ASSERT_EQ(kind_word("焚船怨灵"), "灵");
    ASSERT_EQ(kind_word("掠民匪徒3"), "匪");
    ASSERT_EQ(kind_word("攻城傀儡"), "傀");
    std::map<std::string, std::set<std::string>> kinds_of;  // face -> the kind words it shows
    std::map<std::string, std::string> seen_on;             // face -> a monster showing it
    std::set<std::string> boss_faces;
    for (const ditu_gouzao& m : ditu::ditu_gouzao_sz) {
        std::string face = art_for(ArtOf::foe, m.gw_name);
        EXPECT_TRUE(drawn(face)) << m.gw_name << " " << face;
        if (m.boss()) {
            EXPECT_TRUE(boss_faces.insert(face).second) << m.gw_name << " shares " << face;
            continue;
        }
        std::string word = kind_word(m.gw_name);
        if (!kinds_of[face].count(word) && !kinds_of[face].empty())
            ADD_FAILURE() << m.gw_name << " (" << word << ") shows " << face << " as "
                          << seen_on[face] << " does";
        kinds_of[face].insert(word);
        seen_on.emplace(face, m.gw_name);
    }
    for (const auto& [face, words] : kinds_of) EXPECT_FALSE(boss_faces.count(face)) << face;
    // The dead of every kind are told apart.
    std::set<std::string> dead;
    for (const char* name : {"焚船怨灵", "焚城恶鬼", "北伐英魂", "马谡悔念"})
        dead.insert(art_for(ArtOf::foe, name));
    EXPECT_EQ(dead.size(), 4u);
}

TEST(ArtBlobs, EveryDrawingIsBuiltAtTheSizesTheScreenShowsIt) {
    // Backdrops at both screen sizes, faces on every card, icons in every list.
    EXPECT_EQ(front::art_widths("land/night"), (std::vector<int>{520, 1040}));
    for (int w : {48, 64, 90, 96, 128, 180})
        EXPECT_EQ(front::nearest_width(front::art_widths("face/hero"), static_cast<float>(w)), w);
    for (int w : {24, 32, 40, 48, 64, 80, 96})
        EXPECT_EQ(front::nearest_width(front::art_widths("icon/jinbi"), static_cast<float>(w)), w);
    EXPECT_TRUE(front::art_widths("face/nobody").empty());
    // Between two sizes the nearer wins, the wider one on a tie.
    EXPECT_EQ(front::nearest_width({48, 96}, 60), 48);
    EXPECT_EQ(front::nearest_width({48, 96}, 72), 96);
    EXPECT_EQ(front::nearest_width({48, 96}, 500), 96);
}

class ScreenArt : public GameTest {};

TEST_F(ScreenArt, ImagesFollowTheMapTheFoesTheBagAndTheItemList) {
    boot();
    cmd("click but[24]");
    ticks(40);
    ui::Node* field = zhuye::arry_but[+but::hero]->parent();
    EXPECT_EQ(field->image()->sprite, "land/plains");
    auto portrait = [](ui::Node* card) { return card->images().at(3)->image()->sprite; };
    EXPECT_EQ(portrait(zhuye::arry_but[+but::hero]), "face/hero");
    ui::Node* first = zhuye::arry_image[+image::monster_group]->buttons().at(0);
    EXPECT_EQ(portrait(first), "face/spearman");

    cmd("click but[5]");  // north, to 涿郡桃林 and its 黄巾残党
    ticks(5);
    EXPECT_EQ(field->image()->sprite, "land/peach");
    EXPECT_EQ(portrait(first), "face/bandit");

    // The bag's icons follow its pieces, an emptied slot shows none.
    auto& bag = globe::cundang_data.zhuangbei_sz;
    ASSERT_TRUE(zhuangbei::add_zb("8"));
    auto slots = zhuye::arry_image[+image::bag]->buttons();
    auto icon = [](ui::Node* n, const char* name) {
        for (auto& c : n->children())
            if (c->name.ends_with(name)) return c->image()->sprite;
        return std::string("(none)");
    };
    EXPECT_EQ(icon(slots.at(bag.size() - 1), "_icon"), "icon/zhuiyue");
    bag.clear();
    zhuangbei::zhuangbei_dis();
    EXPECT_EQ(icon(slots.at(0), "_icon"), "");

    // Each entry of the item list, a copy of one template, follows its own name.
    globe::cundang_data.wp_sz.at(0) = "5";
    globe::cundang_data.wp_sz.at(8) = "3";
    wupin::wupin_dis();
    std::set<std::string> shown;
    for (ui::Node* b : zhuye::funqin_sz[+box::item_list]->buttons())
        if (b->active_self()) shown.insert(icon(b, "item_icon"));
    EXPECT_TRUE(shown.count("icon/longhun"));
    EXPECT_TRUE(shown.count("icon/jinbi"));

    // The window shows them: the backdrop, seven faces and the item icons are pictures, and
    // the shapes they replace are not drawn.
    front::Canvas canvas(540, 960, front::find_cjk_font(""));
    canvas.draw(host->root());
    int pictures = 0;
    for (const front::DrawItem& it : canvas.scene().items())
        pictures += it.kind == front::DrawItem::Kind::picture;
    EXPECT_GE(pictures, 1 + 7 + 2);
    front::Canvas plain(540, 960, front::find_cjk_font(""));
    plain.scene().pictures = false;
    plain.draw(host->root());
    EXPECT_LT(canvas.scene().last.images, plain.scene().last.images);

    // The layout remembers each node's picture between frames, and finds it again when the
    // shelf dropped its pictures or the node shows another drawing: the frame is the same
    // as a fresh canvas draws.
    auto same_pixels = [](SDL_Surface* a, SDL_Surface* b) {
        return a->h == b->h && a->pitch == b->pitch &&
               std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h) == 0;
    };
    canvas.scene().forget_textures();
    canvas.draw(host->root());
    front::Canvas fresh(540, 960, front::find_cjk_font(""));
    fresh.draw(host->root());
    EXPECT_TRUE(same_pixels(canvas.surface(), fresh.surface()));
    globe::cundang_data.wp_sz.at(0) = "0";
    globe::cundang_data.wp_sz.at(2) = "4";
    wupin::wupin_dis();
    canvas.draw(host->root());
    front::Canvas fresh_again(540, 960, front::find_cjk_font(""));
    fresh_again.draw(host->root());
    EXPECT_TRUE(same_pixels(canvas.surface(), fresh_again.surface()));
    EXPECT_FALSE(same_pixels(fresh.surface(), fresh_again.surface())) << "the list changed";
}

namespace {
SDL_Color at(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
int differing(SDL_Surface* a, SDL_Surface* b, const SDL_Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            SDL_Color p = at(a, x, y), q = at(b, x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return n;
}

// A dark screen with a disc that may carry a drawing and a stand-in figure on it.
struct Portrait {
    ui::Node root{"root"};
    ui::Node *disc, *figure;
    explicit Portrait(const std::string& sprite) {
        root.set_size(layout::kDesignW, layout::kDesignH);
        ui::Node* screen = root.add("screen");
        screen->set_size(layout::kDesignW, layout::kDesignH);
        screen->edit_image() = ui::Image{{0, 0, 0, 1}, ui::Shape::rect, 0, {}, false};
        disc = screen->add("disc");
        disc->set_size(192, 192);  // 96 pixels in a 540 x 960 picture
        disc->edit_image() = ui::Image{{0.2f, 0.3f, 0.5f, 1}, ui::Shape::circle, 0, sprite, false};
        figure = screen->add("figure");
        figure->set_size(60, 60);
        figure->edit_image() = ui::Image{{1, 1, 1, 1}, ui::Shape::circle, 0, {}, false, true};
    }
};
}  // namespace

TEST(ArtDrawing, ADrawingReplacesTheShapesAndAMissingOneLeavesThem) {
    front::FontFile font = front::find_cjk_font("");
    const SDL_Rect box{270 - 48, 480 - 48, 96, 96};
    front::Canvas shapes(540, 960, font), face(540, 960, font), missing(540, 960, font);
    Portrait plain(""), hero("face/hero"), nobody("face/nobody");
    shapes.draw(plain.root);
    face.draw(hero.root);
    missing.draw(nobody.root);
    // The figure stands in for the drawing: the white disc at the centre is gone.
    SDL_Color centre = at(face.surface(), 270, 480);
    EXPECT_FALSE(centre.r > 250 && centre.g > 250 && centre.b > 250);
    EXPECT_GT(differing(shapes.surface(), face.surface(), box), 96 * 96 / 3);
    // Nothing to draw: the shapes, pixel for pixel.
    EXPECT_EQ(differing(shapes.surface(), missing.surface(), box), 0);
    // A window of another size: the drawing is scaled to its box once and copied as it is.
    front::Canvas odd(600, 1067, font);
    odd.draw(hero.root);
    int pictures = 0;
    for (const front::DrawItem& it : odd.scene().items())
        if (it.kind == front::DrawItem::Kind::picture) {
            ++pictures;
            EXPECT_NEAR(it.bounds.w, 106.7, 1);  // 192 design units at 600 / 1080
            EXPECT_NEAR(it.bounds.h, 106.7, 1);
            ASSERT_NE(it.picture, nullptr);
            EXPECT_EQ(it.picture->w, it.bounds.w);
            EXPECT_EQ(it.picture->h, it.bounds.h);
            EXPECT_EQ(it.picture->pixels.size(), static_cast<size_t>(it.bounds.w * it.bounds.h));
        }
    EXPECT_EQ(pictures, 1);
    // Switched off, the window draws the shapes even where it has the drawing.
    front::Canvas off(540, 960, font);
    off.scene().pictures = false;
    off.draw(hero.root);
    EXPECT_EQ(differing(shapes.surface(), off.surface(), box), 0);
}

namespace {
// A colour's relative luminance, from its contrast with black: (L + 0.05) / 0.05.
float luminance(ui::Color c) {
    return 0.05f * (layout::contrast_ratio(c, ui::Color{0, 0, 0, 1}) - 1);
}

// The relative luminance of every pixel of a drawing, as the window shows it at `width`.
std::vector<float> luminances(const std::string& drawing, int width, const SDL_Rect* only) {
    const front::ArtBlob* blob = nullptr;
    for (const front::ArtBlob* b = front::kArtBlobs; b->name; ++b)
        if (drawing == b->name && b->width == width) blob = b;
    std::vector<float> out;
    if (!blob) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(blob->data, static_cast<int>(blob->size));
    SDL_Surface* png = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    SDL_Rect all{0, 0, s->w, s->h};
    const SDL_Rect r = only ? *only : all;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            SDL_Color c = at(s, x, y);
            out.push_back(luminance(ui::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}));
        }
    SDL_FreeSurface(s);
    return out;
}

float contrast(float la, float lb) {
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
}  // namespace

TEST(ArtContrast, EveryBackdropKeepsTheFightsTextsReadable) {
    std::set<std::string> lands;
    for (int r = 0; r < kRegionCount; ++r) lands.insert(layout::land_art(static_cast<Region>(r)));
    // The floating numbers' colours as the fight draws them (each has its outline too).
    const ui::Color floating[] = {kWhite, kCriticalRed, kGainGreen, kReflectGrey, kRewardBlue};
    // The drop-progress lines stand without an outline in the lower left corner.
    const ui::Color progress = layout::kit::rgb(196, 204, 180);
    const SDL_Rect corner{520 - 412 - 100, 300 + 212 - 75, 200, 150};
    for (const std::string& land : lands) {
        std::vector<float> l = luminances(land, 1040, nullptr);
        ASSERT_FALSE(l.empty()) << land;
        std::sort(l.begin(), l.end());
        // All but the brightest hundredth (a moon, a flame, a star) is as dark as the
        // panel the colours were chosen on.
        float bright = l[l.size() * 99 / 100];
        for (ui::Color c : floating) {
            float lc = luminance(layout::readable_on_field(c));
            EXPECT_GE(contrast(lc, bright), 4.5f) << land;
        }
        float lp = luminance(progress);
        for (float lb : luminances(land, 1040, &corner))
            ASSERT_GE(contrast(lp, lb), 4.5f) << land << ": the drop-progress corner";
    }
}
