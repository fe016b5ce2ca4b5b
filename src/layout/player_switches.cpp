// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The switches' state and keeping, and Esc.
#include "layout/player_switches.h"

#include <algorithm>

#include "layout/unslotted_controls.h"
#include "state/panel_children.h"
#include "state/prefs.h"
#include "state/slots.h"

namespace fz::layout {

namespace {
// Each switch keeps its own choice alone: the others stay as they were kept (a --mute
// start's silence is never written by a press of another switch).
void keep(const ComfortSwitches& c, const char* what, const std::function<void(Prefs&)>& edit) {
    // While `kept` is false the edit is dropped, so a setter can put a value in force without
    // writing it to the choices.
    if (c.kept) game_prefs().change(what, edit);
}

// Reads the node's own state, not its parents'. A node without a group counts as not shown, and a
// faintly faded one (alpha 0.01) still counts if it takes input.
bool shown(const ui::Node& n) {
    return n.active_self() && n.group() && n.group()->alpha > 0 && n.group()->interactable &&
           n.group()->blocks;
}
}  // namespace

void ComfortSwitches::toggle_sound() {
    sound = !sound;
    if (apply_sound) apply_sound(sound);
    show();
    // The edit carries a copy of the new value, so it does not depend on this object when it runs.
    keep(*this, "the sound switch", [on = sound](Prefs& p) { p.sound = on; });
}

void ComfortSwitches::toggle_fullscreen() {
    fullscreen = !fullscreen;
    if (apply_fullscreen) apply_fullscreen(fullscreen);
    show();
    keep(*this, "the full screen", [on = fullscreen](Prefs& p) { p.fullscreen = on; });
}

void ComfortSwitches::set_volume(int percent) {
    // 130 is held as 100 and -5 as 0, so the callback and the kept choice get the same bounded
    // value.
    volume = std::clamp(percent, 0, 100);
    if (apply_volume) apply_volume(volume);
    keep(*this, "the effects' loudness", [v = volume](Prefs& p) { p.volume = v; });
}

void ComfortSwitches::set_large_text(bool on) {
    large_text = on;
    const float want = on ? kLargeText : 1.0f;
    // Labels hold already scaled sizes, so asking again for the size in force must not multiply
    // them twice.
    if (root && want != text_scale) {
        // Templates and pooled copies hang under the root too: every label, now and later.
        const float by = want / text_scale;
        root->for_each([by](ui::Node& n) {
            if (n.label()) {
                n.edit_label()->font_size *= by;
                // Measures kept by a label's version, as the number stacks keep theirs, are worked
                // out anew only when it moves.
                ++n.edit_label()->version;
            }
        });
    }
    // Set after the loop, since the factor divides by the old scale: going back to normal
    // multiplies by 1 / kLargeText.
    text_scale = want;
    keep(*this, "the text size", [on](Prefs& p) { p.large_text = on; });
}

void ComfortSwitches::cycle_floating() {
    floating = floating == FloatMode::all     ? FloatMode::brief
               : floating == FloatMode::brief ? FloatMode::none
                                              : FloatMode::all;
    if (apply_floating) apply_floating(floating);
    show();
    keep(*this, "the floating numbers",
         [word = float_mode_word(floating)](Prefs& p) { p.floating = word; });
}

void ComfortSwitches::toggle_music() {
    music = !music;
    if (apply_music) apply_music(music);
    show();
    keep(*this, "the music switch", [on = music](Prefs& p) { p.music = on; });
}

void ComfortSwitches::toggle_frame_rate() {
    // A kept rate that is neither of the two goes to the smooth one at the first press.
    frame_rate = frame_rate == kSmoothFrameRate ? kRestfulFrameRate : kSmoothFrameRate;
    if (apply_frame_rate) apply_frame_rate(frame_rate);
    keep(*this, "the frame rate", [fps = frame_rate](Prefs& p) { p.frame_rate = fps; });
}

// Captions are read from the fields, so a toggle changes its field before calling this. A button
// that is null is passed over.
void ComfortSwitches::show() const {
    if (music_button)
        text_of(music_button, key_text::caption)->set_text(music ? "音乐:开" : "音乐:关");
    if (sound_button)
        text_of(sound_button, key_text::caption)->set_text(sound ? "音效:开" : "音效:关");
    if (fullscreen_button)
        text_of(fullscreen_button, key_text::caption)->set_text(fullscreen ? "全屏:开" : "全屏:关");
    if (floating_button)
        text_of(floating_button, key_text::caption)->set_text(float_mode_caption(floating));
}

void set_up_comforts(const ScreenLayout& s, bool mute) {
    if (!s.extras) return;
    ComfortSwitches& c = *s.extras->comforts;
    const Prefs& p = game_prefs().choices();
    // A muted start with sound kept on gives false here, while the kept choice stays true.
    c.sound = p.sound && !mute;
    c.fullscreen = p.fullscreen;
    c.volume = p.volume.value_or(100);
    // Needed before the text size is set: without a root no label is rescaled.
    c.root = zhuye::arry_but.at(+but::opening)->parent();
    // Not kept again while the screen takes on the kept choices.
    c.kept = false;
    c.set_large_text(p.large_text.value_or(false));
    c.kept = true;
    c.floating = float_mode_from_word(p.floating);
    if (c.apply_floating) c.apply_floating(c.floating);
    c.music = p.music.value_or(true);
    c.music_volume = p.music_volume.value_or(c.music_volume);
    c.frame_rate = p.frame_rate.value_or(kRestfulFrameRate);
    c.show();
}

bool close_topmost_panel(platform::Host& host) {
    const auto& B = zhuye::arry_but;
    ui::Node* stage = zhuye::arry_image.at(+image::stage_message);
    auto& layers = host.root().children();
    // Walks from the last child, drawn on top, to the first; the test before the decrement ends an
    // empty list at once. Each press returns straight away, so the list is not read after a
    // handler may have changed it.
    for (size_t i = layers.size(); i-- > 0;) {
        ui::Node* layer = layers[i].get();
        if (!shown(*layer)) continue;
        // The start screen and the age-check cover are not panels one closes.
        if (layer == B.at(+but::opening) || layer == B.at(+but::age_cover)) return false;
        if (layer == stage) {
            auto close = stage->buttons();
            return !close.empty() && host.press(close.front());
        }
        if (layer == B.at(+but::help)) return host.press(B.at(+but::close_help));
        if (layer->button && !layer->button->on_click.empty()) return host.press(layer);
        // A shown layer without a click of its own ends the search, so Esc does not reach a panel
        // beneath it.
        return false;
    }
    return false;
}

}  // namespace fz::layout
