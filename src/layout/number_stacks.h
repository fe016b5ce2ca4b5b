// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the numbers of a fight stand: each card's own numbers in the middle of the card,
// between its level badge and its hit points, one line each, the newest at the bottom
// pushing the older ones up; the rewards of a kill in the column between the character and
// the monsters. No number covers another, and those that no longer find room end early.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui.h"
#include "state/fight_number.h"

namespace fz {
class text_dis;
}

namespace fz::layout {

// How many numbers the player asked for: all, only critical hits, killing blows and
// rewards, or only the rewards.
enum class FloatMode { all, brief, none };

// The caption of the switch, and its mode from the choices file's word.
const char* float_mode_caption(FloatMode m);
const char* float_mode_word(FloatMode m);
FloatMode float_mode_from_word(const std::string& word);

// Sizes of the numbers (design units): a number below kSmallShare of its card's maximum
// hit points is set smaller; rewards stand at the small size.
inline constexpr float kNumberSize = 32;
inline constexpr float kSmallNumberSize = 28;
inline constexpr float kSmallShare = 0.05f;

// Whether a mode shows this number on a card whose fighter has (or has not) fallen; rewards
// show in every mode.
bool keeps_number(FloatMode mode, const FightNumber& n, bool card_fallen);
// The size a number is set at, on a card of this many hit points at most.
float number_size(const FightNumber& n, float card_maxhp);

class NumberStacks : public ui::BehaviourOf<NumberStacks> {
  public:
    ui::Node* field = nullptr;              // the battle panel: every place is in its frame
    std::vector<ui::Node*> cards;           // fighter cards, each with its own stack
    std::vector<ui::Node*> reward_anchors;  // what floats in the reward column
    // Banners and stamps on the battle panel (a victory's, a defeat's): while one shows,
    // no number stands on it.
    std::vector<ui::Node*> notices;
    float reward_x0 = 0, reward_x1 = 0;  // the column's edges
    float reward_y0 = 0;                 // its foot (its head: the panel's top)
    FloatMode mode = FloatMode::all;

    // The screen's stacks now (none while no screen is built): the host's look asks them
    // to arrange before the screen is shown or read, once the cards' lunges have moved.
    static inline NumberStacks* live = nullptr;
    NumberStacks() { live = this; }
    ~NumberStacks() override {
        if (live == this) live = nullptr;
    }

    // A number was just shown (it carries its FightNumber): size it, drop it if the mode
    // wants none such, place it at the next look.
    void shown(ui::Node* entry);
    void arrange();
    // Drops what the stacks keep between looks (where the cards stand and what they keep
    // clear, the numbers' measures), so that the next look works all of it out anew.
    void forget();

    // The battle panel's frame: where a node's children are placed, and what a part covers.
    struct Frame {
        float x = 0, y = 0, sx = 1, sy = 1;
    };
    struct Box {
        float x0, y0, x1, y1;
        bool overlaps(float ax0, float ay0, float ax1, float ay1) const {
            return ax0 < x1 && x0 < ax1 && ay0 < y1 && y0 < ay1;
        }
    };
    struct Region {
        float cx = 0, x0 = 0, x1 = 0;  // where a line centres, and the room it may take
        float y0 = 0, y1 = 0;          // from the lowest line's foot to the highest line's head
    };

  private:
    struct Seen {
        long serial = 0;  // order of showing: the newest stands lowest
        int jc = 0;       // its counter when last seen (a smaller one: shown anew)
        float lift = 0;   // how far newer numbers have pushed it up
        // Its measure, kept while its label's text and size stay.
        uint64_t version = 0;
        float size = -1, w = 0, h = 0;
    };
    Seen& seen(ui::Node* entry, int jc);
    // What is worked out from some nodes' own parts (their places, sizes, activity, panel
    // groups, labels), kept until one of them changes.
    struct Kept {
        std::vector<const ui::Node*> reads;  // the nodes it is worked out from
        uint64_t at = 0;  // the change clock sealed after working it out (0: due)
        bool fresh() const {
            if (at == 0) return false;
            for (const ui::Node* n : reads)
                if (n->own_change_stamp() > at) return false;
            return true;
        }
    };
    // The hit-point line's measure, kept while its text and size stay.
    struct HpLine {
        bool known = false;
        uint64_t version = 0;  // the label's: its text changes only with it
        float font_size = 0, min_size = 0, sy = 0, box_w = 0;
        float wide = 0, tall = 0;
    };
    // A row of cards (or the character's own place): how much of it shows, and the frame of
    // its children, kept while it and every node above it stay as they are.
    struct Row {
        const ui::Node* node = nullptr;
        Kept kept;
        float shade = 0;
        Frame at;
        bool moved = false;  // worked out again at this look
    };
    // Each card's parts, found once per set of cards (a card's children never change, and
    // looking them up was most of a tick's work), and what the stacks read of the card:
    // kept between looks. Whether it is in the fight and where it stands are worked out
    // again when its row or the card changed (a lunge, a fade); what its parts cover only
    // when it stands elsewhere or one of its parts changed (a blow's hit-point line).
    struct CardParts {
        ui::Node *anchor = nullptr, *hp = nullptr, *plate = nullptr, *badge = nullptr;
        HpLine line;
        size_t row = 0;  // in rows_
        Kept card_kept, parts_kept;
        bool in_fight = false;
        Frame at, anchor_at;  // the card's children's frame and its numbers' frame
        Box plate_box{}, badge_box{}, hp_box{};
        bool hp_shown = false;  // the hit-point line holds a text
        Region region;
    };
    std::vector<CardParts>& parts();
    Box hp_line(CardParts& p, Frame h);
    void work_out(CardParts& p, const ui::Node* card);
    std::vector<Row> rows_;
    std::vector<Kept*> due_;  // worked out again at this look, to be sealed
    // A banner's fence, and the frame a reward anchor places its numbers in.
    struct NoticeFence {
        Kept kept;
        bool shown = false;
        Box box{};
    };
    struct AnchorFrame {
        Kept kept;
        Frame at;
    };
    // Brings every kept part up to date; true when all of them were already. Each part
    // worked out again joins due_, to be sealed with the changes it read.
    bool refence();
    void refence_rows();
    void refence_cards(std::vector<CardParts>& part);
    void refence_notices();
    // Nothing shows at the last look, and no number has changed since.
    bool still_quiet() const;
    std::unordered_map<const ui::Node*, Seen> seen_;
    long serial_ = 0;
    std::vector<ui::Node*> parts_of_;
    const ui::Node* parts_field_ = nullptr;
    std::vector<CardParts> parts_;
    std::vector<ui::Node*> notices_of_, rewards_of_;
    std::vector<NoticeFence> notice_fences_;
    std::vector<AnchorFrame> reward_frames_;
    uint64_t quiet_at_ = 0;  // the clock sealed after a look found nothing shown (0: none)
    // Kept between ticks so that arranging allocates nothing.
    struct Item {
        ui::Node* e;
        text_dis* td;
        Seen* s;
        size_t stack;  // index in cards; cards.size(): the reward column
        float w, h;
        Frame at;  // the frame its anchor places it in
    };
    std::vector<Item> items_;
    void collect_numbers();
    void collect(ui::Node* anchor, size_t stack, const Frame& at);
    // The fences of the cards and banners, in their order, and the cards' places.
    void fence();
    std::vector<Box> fences_;
    bool fences_due_ = true;
    void open_reward_column();
    void place(Item& it);
    std::vector<Region> regions_;
    std::vector<Box> placed_;
    std::vector<size_t> count_;
};

// The width and height a text of this size covers on the battle panel, outline included,
// never less than the window draws (design units; a bound, not a measure).
float number_width(const std::string& text, float size);
float number_height(float size);

}  // namespace fz::layout
