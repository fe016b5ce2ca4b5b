// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which drawing of data/art/ shows what: the backdrop of each map, the face of each kind of
// monster and of each boss, the icon of each piece of gear and item. The drawings are names
// ("land/river"); the window shows them where it has them and draws the screen's own
// shapes where it has not.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui.h"
#include "state/tables/ditu_table.h"

namespace fz::layout {

enum class ArtOf {
    map,   // a map's name, or the map label ("新野荒原 ID:1")
    foe,   // a monster's or a boss's name
    gear,  // a piece's name
    item,  // an item's name
};

// The drawing for a name, empty where the table has none. A map's is its region's backdrop.
std::string art_for(ArtOf kind, std::string_view name);
// The backdrop of a region.
std::string land_art(Region region);

// The hero's face.
inline constexpr const char* kHeroFace = "face/hero";

// Keeps `target`'s drawing matched to the text of `label`: each change of the text looks
// the drawing up again. A label copied from a template finds its target by name among its
// siblings (`target` empty), so the copies follow their own labels.
void follow_art(ui::Node* label, ArtOf kind, ui::Node* target);
void follow_art(ui::Node* label, ArtOf kind, const std::string& sibling);

}  // namespace fz::layout
