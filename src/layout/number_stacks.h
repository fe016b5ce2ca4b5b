// Where the numbers of a fight stand: each card's own numbers in the middle of the card,
// between its level badge and its hit points, one line each, the newest at the bottom
// pushing the older ones up; the rewards of a kill in the column between the character and
// the monsters. No number covers another, and those that no longer find room end early.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui.h"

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

class NumberStacks : public ui::BehaviourOf<NumberStacks> {
  public:
    ui::Node* field = nullptr;              // the battle panel: every place is in its frame
    std::vector<ui::Node*> cards;           // fighter cards, each with its own stack
    std::vector<ui::Node*> reward_anchors;  // what floats in the reward column
    float reward_x0 = 0, reward_x1 = 0;     // the column's edges
    float reward_y0 = 0;                    // its foot (its head: the panel's top)
    FloatMode mode = FloatMode::all;

    // The screen's stacks now (none while no screen is built): the host asks them to
    // arrange at the end of every tick, once the cards' lunges have moved.
    static inline NumberStacks* live = nullptr;
    NumberStacks() { live = this; }
    ~NumberStacks() override {
        if (live == this) live = nullptr;
    }

    // A number was just shown: size it, drop it if the mode wants none such, place it.
    void shown(ui::Node* entry);
    void arrange();

  private:
    struct Seen {
        long serial = 0;  // order of showing: the newest stands lowest
        int jc = 0;       // its counter when last seen (a smaller one: shown anew)
        float lift = 0;   // how far newer numbers have pushed it up
    };
    Seen& seen(ui::Node* entry, int jc);
    // The parts of each card the stacks keep clear of, found once per set of cards: a
    // card's children never change, and looking them up is most of a tick's work.
    struct CardParts {
        ui::Node *anchor, *hp, *plate, *badge;
    };
    const std::vector<CardParts>& parts();
    std::unordered_map<const ui::Node*, Seen> seen_;
    long serial_ = 0;
    std::vector<ui::Node*> parts_of_;
    std::vector<CardParts> parts_;
};

// The width and height a text of this size covers on the battle panel, outline included,
// never less than the window draws (design units; a bound, not a measure).
float number_width(const std::string& text, float size);
float number_height(float size);

}  // namespace fz::layout
