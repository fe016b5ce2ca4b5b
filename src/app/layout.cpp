// The screen design: where every control sits, how it looks, and which slot it fills.
#include "app/layout.h"

#include "battle/battle.h"
#include "platform/host.h"
#include "state/globe.h"
#include "widgets/floating_text.h"
#include "widgets/grid_layout.h"

namespace fz::app {

namespace {
using ui::Align;
using ui::Color;
using ui::Node;
using ui::Shape;

// Channels run 0 to 255 and are scaled to 0 to 1, while alpha is already 0 to 1: rgb(51, 102, 255)
// gives 0.2, 0.4, 1 at full opacity.
constexpr Color rgb(int r, int g, int b, float a = 1) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Palette: ink-wash night with warm gold accents.
constexpr Color kBackdrop = rgb(24, 26, 36);
constexpr Color kPanel = rgb(38, 42, 58);
constexpr Color kPanelDeep = rgb(30, 33, 46);
constexpr Color kGold = rgb(232, 190, 96);
constexpr Color kText = rgb(236, 232, 220);
constexpr Color kMuted = rgb(160, 164, 180);
constexpr Color kButton = rgb(150, 62, 48);
constexpr Color kButtonCool = rgb(58, 92, 138);
constexpr Color kShade = rgb(8, 9, 14, 0.78f);

// Positions are offsets from the parent's centre with y upward, so callers write h / 2 for the top
// edge and -h / 2 for the bottom one. The other helpers here place their nodes through this one.
Node* node(Node* parent, const std::string& name, float x, float y, float w, float h) {
    Node* n = parent->add(name);
    n->pos = {x, y, 0};
    n->w = w;
    n->h = h;
    return n;
}

// The defaults give the usual rounded box. Covers and anchors have to ask for rect or none
// themselves.
Node* image(Node* parent, const std::string& name, float x, float y, float w, float h, Color c,
            Shape shape = Shape::rounded, float radius = 14) {
    Node* n = node(parent, name, x, y, w, h);
    n->image = ui::Image{c, shape, radius, {}, false};
    return n;
}

Node* label(Node* parent, const std::string& name, float x, float y, float w, float h,
            const std::string& text, float size, Color c = kText, Align align = Align::center) {
    Node* n = node(parent, name, x, y, w, h);
    n->label = ui::Label{};
    n->label->text = text;
    n->label->font_size = size;
    n->label->color = c;
    n->label->align = align;
    return n;
}

// Builds on image(), so a button also carries an image. An empty caption adds no label: callers
// that need a named text, such as the map buttons and templates, add their own child afterwards.
Node* button(Node* parent, const std::string& name, float x, float y, float w, float h, Color c,
             const std::string& caption = {}, float size = 36) {
    Node* n = image(parent, name, x, y, w, h, c);
    n->button = ui::Button{};
    if (!caption.empty()) label(n, name + "_caption", 0, 0, w - 12, h, caption, size);
    return n;
}

// Sets opacity and both input flags together, so a hidden panel neither shows nor reacts. The node
// stays in the tree and keeps its slot.
void panel_group(Node* n, bool shown) {
    n->group = ui::PanelGroup{shown ? 1.0f : 0.0f, shown, shown};
}

// A full-screen button-panel: a click on its shade closes it.
Node* modal(Node* parent, const std::string& name, float w, float h, const std::string& title) {
    Node* shade = button(parent, name, 0, 0, kDesignW, kDesignH, kShade);
    // button() rounds the corners, which would leave gaps in a cover that fills the screen.
    shade->image->shape = Shape::rect;
    panel_group(shade, false);
    // The frame is a child of the shade, added before any content so that the content lies over
    // it. Callers hang their own controls on the returned shade, not on the frame.
    image(shade, name + "_frame", 0, 0, w, h, kPanel, Shape::rounded, 24);
    // Panels whose heading changes at run time pass an empty title and add their own label. That
    // label then follows the close hint in creation order, whereas a fixed title precedes it.
    if (!title.empty()) label(shade, name + "_title", 0, h / 2 - 50, w - 40, 60, title, 40, kGold);
    // Sits 40 below the frame's lower edge: for the shop, h is 1100, the edge is at -550 and the
    // hint at -590.
    label(shade, name + "_close_hint", 0, -h / 2 - 40, w, 40, "点击空白处关闭", 26, kMuted);
    return shade;
}

// A fighter card: image [0] card, [1] bar track, [2] bar, [3] portrait, [4] ring, [5] name
// plate, [6] level badge, [7] shadow, [8] glint, [9] anchor of combat numbers; labels
// [0] hit points, [1] name, [2] level.
Node* fighter_card(Node* parent, const std::string& name, float x, float y, float w, float h,
                   Color portrait, const std::string& caption) {
    // The numbers listed above are simply the order of creation, with the card itself as image 0.
    // Moving or inserting an image() or label() call shifts every later index, so new parts belong
    // at the end.
    Node* card = image(parent, name, x, y, w, h, rgb(52, 56, 76), Shape::rounded, 16);
    card->button = ui::Button{};
    panel_group(card, true);
    // Leaves 10 free on each side: the hero card, 200 wide, gets a bar of 180.
    float bar_w = w - 20;
    image(card, name + "_bar_track", 0, -h / 2 + 22, bar_w, 16, rgb(20, 20, 26), Shape::rounded, 6);
    Node* bar = image(card, name + "_bar", 0, -h / 2 + 22, bar_w, 16, rgb(196, 58, 58), Shape::rounded, 6);
    // Only the bar pivots on its left edge, so it can shorten towards the left while the track
    // behind keeps its full width.
    bar->image->left_pivot = true;
    image(card, name + "_portrait", 0, 10, w * 0.62f, w * 0.62f, portrait, Shape::circle);
    // Slightly larger than the portrait and on the same centre: at w = 200 the portrait is 124
    // across and the ring 132, so 4 show all round.
    image(card, name + "_ring", 0, 10, w * 0.66f, w * 0.66f, kGold, Shape::frame, 4);
    image(card, name + "_plate", 0, h / 2 - 24, w - 12, 34, rgb(30, 32, 44), Shape::rounded, 8);
    image(card, name + "_badge", -w / 2 + 26, h / 2 - 62, 52, 28, rgb(120, 52, 40), Shape::rounded, 8);
    image(card, name + "_shadow", 0, -h / 2 - 6, w * 0.8f, 10, rgb(0, 0, 0, 0.35f), Shape::rounded, 5);
    image(card, name + "_glint", w / 2 - 16, h / 2 - 62, 10, 10, rgb(255, 240, 200, 0.7f), Shape::circle);
    // Invisible, yet made as an image so that it takes its place in the card's image order.
    Node* anchor = image(card, name + "_anchor", 0, h / 2 - 10, 2, 2, rgb(0, 0, 0, 0), Shape::none);
    anchor->container = true;
    label(card, name + "_hp", 0, -h / 2 + 46, w, 28, "", 22, kText);
    label(card, name + "_name", 0, h / 2 - 24, w - 16, 34, caption, 24, kText);
    label(card, name + "_level", -w / 2 + 26, h / 2 - 62, 80, 28, "", 18, kGold);
    // Each card owns its own pair of behaviours, so the hero, the six monsters and the boss do not
    // share one.
    card->add_behaviour(std::make_unique<battle>());
    card->add_behaviour(std::make_unique<jianyin2>());
    return card;
}

// Unused slots still exist so every index of the arrays names a control.
Node* spare(Node* holder, const std::string& name) {
    // Zero size and no image leave nothing to draw, but the button component is present, so code
    // that walks the button slots can use it without a special case.
    Node* n = node(holder, name, 0, 0, 0, 0);
    n->button = ui::Button{};
    return n;
}
}  // namespace

// Builds the whole tree under root and records the controls in the layout's arrays by fixed index.
// Siblings created later are drawn above earlier ones, so the order of the blocks is also the
// stacking order. On return each slot of the four arrays holds a node.
screen_layout build_screen(Node& root) {
    screen_layout s;
    // The sizes are fixed here and the indexing below is unchecked, so a new slot number needs a
    // larger size first.
    s.arry_but.assign(32, nullptr);
    s.arry_image.assign(6, nullptr);
    s.arry_text.assign(9, nullptr);
    s.funqin_sz.assign(4, nullptr);
    auto& B = s.arry_but;
    auto& I = s.arry_image;
    auto& T = s.arry_text;
    auto& F = s.funqin_sz;

    root.w = kDesignW;
    root.h = kDesignH;
    Node* screen = image(&root, "screen", 0, 0, kDesignW, kDesignH, kBackdrop, Shape::rect);

    // Templates live under an inactive holder: never drawn, only copied.
    Node* templates = node(&root, "templates", 0, 0, 0, 0);
    // Being inactive, the holder hides all its children, whatever their own groups say.
    templates->set_active(false);

    // Top bar.
    Node* top = image(screen, "top_bar", 0, 880, 1040, 140, kPanelDeep, Shape::rounded, 20);
    // The left boxes span -500 to 0 and the clock 100 to 500, so text on both sides starts 20
    // inside the bar's edges at -520 and 520.
    T[1] = label(top, "map_label", -250, 30, 500, 50, "", 36, kGold, Align::left);
    T[4] = label(top, "clock", 300, 30, 400, 44, "", 28, kMuted, Align::right);
    T[6] = label(top, "gold", -250, -30, 500, 44, "", 32, kGold, Align::left);
    T[5] = label(top, "hint", 240, -30, 520, 40, "", 24, kMuted, Align::right);

    // Battle field: the character on the left, the monster row sliding in on the right.
    Node* field = image(screen, "field", 0, 470, 1040, 620, rgb(34, 40, 40), Shape::rounded, 24);
    B[0] = fighter_card(field, "hero", -360, 0, 200, 250, rgb(210, 170, 120), "主角");
    // A transparent parent for both the monster group and the boss, so moving this one node moves
    // either of them.
    I[1] = image(field, "monster_row", 260, 0, 560, 560, rgb(0, 0, 0, 0), Shape::none);
    I[4] = image(I[1], "monster_group", 0, 0, 560, 560, rgb(0, 0, 0, 0), Shape::none);
    // The group on this inner node lets all six monsters be hidden at once without touching the
    // boss, which is its sibling.
    panel_group(I[4], true);
    for (int k = 0; k < 6; ++k) {
        // Three columns and two rows, filled row by row: k = 4 gives column 1 and row 1, so x = 0
        // and y = -135. The integer division must happen before the cast, or the rows would come
        // out fractional.
        float x = -180.0f + 180.0f * static_cast<float>(k % 3);
        float y = 135.0f - 270.0f * static_cast<float>(k / 3);
        fighter_card(I[4], "monster" + std::to_string(k), x, y, 160, 240, rgb(120, 150, 110), "");
    }
    B[21] = fighter_card(I[1], "boss", 0, 0, 300, 380, rgb(150, 70, 80), "");
    // fighter_card() leaves its card shown, and the boss shares the middle of the row with the
    // monsters, so it has to be put away at the start.
    globe::CanvasGroup_Transform_dis(B[21], 0);
    // Has the row's x but hangs on the field, so whatever is placed in it stays put when the row
    // slides.
    I[2] = image(field, "reward_anchor", 260, 0, 2, 2, rgb(0, 0, 0, 0), Shape::none);
    I[2]->container = true;
    T[2] = label(field, "drop_progress", -360, -215, 300, 170, "", 22, kMuted, Align::left);
    T[2]->label->wrap = true;

    // Character panel and map navigation.
    I[0] = image(screen, "hero_panel", -265, 0, 510, 300, kPanel, Shape::rounded, 20);
    label(I[0], "hero_title", 0, 120, 480, 44, "角色属性", 32, kGold);
    const char* stat_names[] = {"level", "exp", "atk", "hp", "speed", "def", "crit", "steal"};
    for (int k = 0; k < 8; ++k) {
        // Even k goes left and odd k right, two to a row: k = 5 ("def") lands at x = 120, y = 70 -
        // 50 * 2 = -30. Reordering the names moves the stats on screen.
        float x = k < 2 ? -120.0f + 240.0f * static_cast<float>(k) : (k % 2 == 0 ? -120.0f : 120.0f);
        float y = k < 2 ? 70.0f : 70.0f - 50.0f * static_cast<float>(k / 2);
        label(I[0], std::string("hero_") + stat_names[k], x, y, 240, 44, "", 26, kText, Align::left);
    }
    Node* nav = image(screen, "map_nav", 265, 0, 510, 300, kPanel, Shape::rounded, 20);
    B[9] = button(nav, "map_here", 0, 0, 200, 80, rgb(90, 70, 40));
    label(B[9], "map_here_name", 0, 0, 190, 70, "", 28, kGold);
    // Both tables and the slots share one order: B[5] north, B[6] south, B[7] west, B[8] east.
    // Change them together.
    const float dir_xy[4][2] = {{0, 100}, {0, -100}, {-165, 0}, {165, 0}};
    const char* dir_names[] = {"north", "south", "west", "east"};
    for (int k = 0; k < 4; ++k) {
        B[5 + k] = button(nav, std::string("map_") + dir_names[k], dir_xy[k][0], dir_xy[k][1], 150, 64,
                          kButtonCool);
        label(B[5 + k], std::string("map_") + dir_names[k] + "_name", 0, 0, 146, 60, "", 24);
        // Each direction starts hidden on its own, so that those without a neighbouring map can
        // stay out of sight.
        panel_group(B[5 + k], false);
    }

    // Equipment bag: six slots, each tinted by quality (background, then frame).
    I[3] = image(screen, "bag", 0, -290, 1040, 240, kPanel, Shape::rounded, 20);
    label(I[3], "bag_title", -440, 90, 200, 40, "装备", 28, kGold, Align::left);
    for (int k = 0; k < 6; ++k) {
        // A step of 170 with slots 150 wide leaves gaps of 20: the centres run from -425 to 425
        // and the outer edges lie at -500 and 500.
        float x = -425.0f + 170.0f * static_cast<float>(k);
        // Background and frame take entry 0 of two separate colour tables, so a change of quality
        // has to recolour both images.
        Node* slot = image(I[3], "bag_slot" + std::to_string(k), x, -15, 150, 160, globe::clo_sz_zb[0]);
        slot->button = ui::Button{};
        image(slot, "bag_frame" + std::to_string(k), 0, 0, 150, 160, globe::clo_sz_zb_k[0], Shape::frame, 4);
        label(slot, "bag_name" + std::to_string(k), 0, 20, 140, 60, "", 26, kText);
        label(slot, "bag_level" + std::to_string(k), 0, -45, 140, 36, "", 22, kGold);
    }

    // Item list.
    Node* items = image(screen, "items", 0, -560, 1040, 260, kPanel, Shape::rounded, 20);
    label(items, "items_title", -440, 100, 200, 40, "物品", 28, kGold, Align::left);
    F[1] = node(items, "item_list", 0, -20, 1000, 200);
    F[1]->container = true;
    auto* grid = F[1]->add_behaviour(std::make_unique<grid_layout>());
    // Five cells of 190 need 950 of the list's 1000. The cell size equals that of the item
    // template below, so resize both together.
    grid->columns = 5;
    grid->cell_w = 190;
    grid->cell_h = 90;
    // Copied once per item shown. The name label comes before the count label, and the copies keep
    // that order.
    B[4] = button(templates, "item_template", 0, 0, 190, 90, rgb(64, 70, 96));
    label(B[4], "item_name", 0, 14, 180, 40, "", 26);
    label(B[4], "item_count", 0, -22, 180, 32, "", 22, kGold);

    // Bottom actions.
    Node* actions = node(screen, "actions", 0, -800, 1040, 140);
    B[14] = button(actions, "open_shop", -350, 0, 300, 110, kButton, "商店", 40);
    B[23] = button(actions, "open_forge", 0, 0, 300, 110, kButton, "铁匠铺", 40);
    B[27] = button(actions, "open_help", 350, 0, 300, 110, kButtonCool, "玩法", 40);

    // Panels, drawn above the screen in this order.
    B[10] = modal(&root, "item_detail", 760, 520, "");
    label(B[10], "item_detail_title", 0, 180, 700, 60, "", 40, kGold);
    // label() returns the node, so wrapping can be switched on in the same statement. Without it a
    // long description would run on in one line.
    label(B[10], "item_detail_text", 0, 40, 680, 180, "", 30)->label->wrap = true;
    B[11] = button(B[10], "use_item", 0, -170, 260, 96, kButton, "使用", 36);
    // The button has its own group besides the panel's, so opening the panel does not by itself
    // offer the use of the item.
    panel_group(B[11], false);

    B[12] = modal(&root, "shop", 900, 1100, "商店");
    F[3] = node(B[12], "shop_list", 0, -20, 860, 900);
    F[3]->container = true;
    auto* shop_grid = F[3]->add_behaviour(std::make_unique<grid_layout>());
    // One offer per row. Before any spacing, six rows of 130 take 780 of the list's 900, and a
    // seventh would need 910.
    shop_grid->columns = 1;
    shop_grid->cell_w = 840;
    shop_grid->cell_h = 130;
    // Has the size of the shop grid's cell. Name and attribute start 20 inside the left edge, and
    // the price ends 20 inside the right one.
    B[13] = button(templates, "offer_template", 0, 0, 840, 130, rgb(58, 64, 88));
    label(B[13], "offer_name", -250, 20, 300, 50, "", 34, kText, Align::left);
    label(B[13], "offer_attr", -250, -30, 300, 40, "", 26, kMuted, Align::left);
    label(B[13], "offer_price", 300, 0, 200, 50, "", 34, kGold, Align::right);

    B[15] = modal(&root, "offer_detail", 760, 480, "");
    label(B[15], "offer_detail_name", 0, 160, 700, 60, "", 40, kGold);
    label(B[15], "offer_detail_text", 0, 30, 680, 160, "", 30)->label->wrap = true;
    B[16] = button(B[15], "buy", 0, -160, 260, 96, kButton, "购买", 36);

    B[17] = modal(&root, "gear_detail", 760, 620, "");
    label(B[17], "gear_detail_title", 0, 230, 700, 60, "", 40, kGold);
    label(B[17], "gear_detail_text", 0, 30, 680, 300, "", 30)->label->wrap = true;
    B[18] = button(B[17], "sell", 0, -220, 260, 96, kButton, "出售", 36);

    B[19] = modal(&root, "boss_panel", 800, 620, "");
    label(B[19], "boss_name", 0, 230, 740, 60, "", 44, kGold);
    label(B[19], "boss_text", 0, 40, 720, 280, "", 28)->label->wrap = true;
    B[20] = button(B[19], "challenge", 0, -220, 300, 100, kButton, "挑战", 40);

    B[22] = modal(&root, "forge", 940, 1300, "铁匠铺");
    const char* recipes[12] = {"合成吞虹剑", "合成磐石",     "合成追月弓",     "合成遇强则强",
                               "合成龙胆",   "升级遇强则强", "合成绝世好剑",   "融合绝世好剑Ⅱ",
                               "融合绝世好剑Ⅲ", "融合绝世好剑Ⅳ", "融合绝世好剑Ⅴ", "融合绝世好剑Ⅵ"};
    for (int k = 0; k < 12; ++k) {
        // Two columns, six rows: k = 11 lands at x = 220, y = 470 - 170 * 5 = -380. These buttons
        // take no array slot; k ties the node's name to its caption, so recipe4 is 合成龙胆 and the
        // order of the list matters.
        float x = k % 2 == 0 ? -220.0f : 220.0f;
        float y = 470.0f - 170.0f * static_cast<float>(k / 2);
        button(B[22], "recipe" + std::to_string(k), x, y, 400, 130, rgb(96, 66, 50), recipes[k], 32);
    }

    // Opaque, unlike the modal shades, so the game behind does not show through. It starts hidden
    // like the other panels.
    B[25] = button(&root, "opening", 0, 0, kDesignW, kDesignH, rgb(16, 18, 26));
    B[25]->image->shape = Shape::rect;
    panel_group(B[25], false);
    label(B[25], "opening_title", 0, 300, 900, 160, "方志", 140, kGold);
    label(B[25], "opening_sub", 0, 140, 900, 60, "一个人的三国征途", 40, kMuted);
    B[24] = button(B[25], "start", 0, -300, 420, 140, kButton, "开始游戏", 48);

    B[29] = modal(&root, "help", 860, 1000, "玩法");
    label(B[29], "help_text", 0, 20, 780, 760,
          "角色会自动与当前地图的怪物战斗。\n击败小怪获得金币和经验,还可能掉落果实。\n"
          "在物品栏使用果实,永久提升属性。\n在商店购买装备,在铁匠铺合成神器。\n"
          "用右侧的方向按钮前往相邻地图,\n击败首领可以进入新的阶段。",
          30)
        ->label->wrap = true;
    B[28] = button(B[29], "close_help", 0, -420, 260, 90, kButtonCool, "知道了", 34);

    // Stage message: its own close button leads to the resume cover.
    I[5] = image(&root, "stage_message", 0, 0, 860, 700, kPanel, Shape::rounded, 24);
    panel_group(I[5], false);
    label(I[5], "stage_title", 0, 270, 800, 60, "阶段通关", 44, kGold);
    T[7] = label(I[5], "stage_text", 0, 40, 780, 360, "", 32);
    T[7]->label->wrap = true;
    // Has no array slot. wire_design_controls() finds it as the panel's first button, so no other
    // button may be added before it.
    button(I[5], "stage_close", 0, -270, 300, 100, kButton, "继续", 40);

    B[31] = button(&root, "resume", 0, 0, kDesignW, kDesignH, kShade);
    B[31]->image->shape = Shape::rect;
    panel_group(B[31], false);
    label(B[31], "resume_text", 0, 0, 900, 80, "点击屏幕继续战斗", 48, kGold);

    // Created after all the panels and the resume cover, so it lies over them when shown. It gets
    // no closing control of its own.
    B[30] = image(&root, "age_cover", 0, 0, kDesignW, kDesignH, rgb(10, 10, 14, 0.94f), Shape::rect);
    B[30]->button = ui::Button{};
    panel_group(B[30], false);
    label(B[30], "age_cover_text", 0, 120, 900, 80, "实名认证未通过", 48, kGold);

    // The age-check result stays readable above its cover.
    T[8] = label(&root, "age_result", 0, -900, 1000, 36, "", 24, kMuted);

    // Floating messages rise above everything.
    F[2] = node(&root, "messages", 0, 200, 0, 0);
    F[2]->container = true;
    // The root label stays empty at size 1; the visible words belong in its child message_text,
    // which is added after the backing so that it is drawn on top.
    T[3] = label(templates, "message_template", 0, 0, 760, 70, "", 1);
    panel_group(T[3], true);
    // Visible but deaf to input: a message drifting over a button must not swallow the click meant
    // for it.
    T[3]->group->interactable = false;
    T[3]->group->blocks = false;
    image(T[3], "message_back", 0, 0, 760, 70, rgb(10, 10, 16, 0.82f), Shape::rounded, 35);
    label(T[3], "message_text", 0, 0, 740, 64, "", 32, kText);
    T[3]->add_behaviour(std::make_unique<text_dis>());

    // Unlike the message template, the number is written in the root label itself, and there is no
    // backing.
    T[0] = label(templates, "combat_number", 0, 0, 300, 44, "", 34, kText);
    panel_group(T[0], true);
    T[0]->group->interactable = false;
    T[0]->group->blocks = false;
    T[0]->add_behaviour(std::make_unique<text_dis>());

    F[0] = node(templates, "spare_container", 0, 0, 0, 0);
    F[0]->container = true;
    // These are the four button slots that nothing above fills. This runs last, so a number left
    // in the list after its slot gets a real control would overwrite that control.
    for (int i : {1, 2, 3, 26}) B[i] = spare(templates, "spare" + std::to_string(i));
    return s;
}

// Needs the finished layout from build_screen(): at() throws if a slot number is out of range, and
// the stage panel must already have its button.
void wire_design_controls(const screen_layout& s) {
    Node* stage = s.arry_image.at(5);
    Node* close = stage->buttons().at(0);
    Node* resume = s.arry_but.at(31);
    // Captures the two nodes and not the layout, which may therefore go away first. The host is
    // looked up at each click, so the sound goes to the host current at that moment.
    close->button->on_click.push_back([stage, resume] {
        platform::host().audio().play(platform::Sound::click);
        globe::CanvasGroup_Transform_dis(stage, 0);
        globe::CanvasGroup_Transform_dis(resume, 1);
    });
}

}  // namespace fz::app
