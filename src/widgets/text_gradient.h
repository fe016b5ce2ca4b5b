// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A vertical colour gradient over a label's vertices, bottom colour to top colour through
// their half-way mix at the height fraction `center`.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui.h"

namespace fz {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

class UICustomTextGradient : public ui::BehaviourOf<UICustomTextGradient> {
  public:
    Color32 topColor{255, 255, 255, 255};
    Color32 bottomColor{0, 0, 0, 255};
    float center = 0.5f;

    void modify_mesh(std::vector<ui::Vertex>& vertices) override { ModifyMesh(vertices); }
    // Replaces every vertex colour. A label whose vertices all lie at one height takes the
    // colour of height fraction 0.
    void ModifyMesh(std::vector<ui::Vertex>& vh) const;
    Color32 CenterColor(Color32 bc, Color32 tc, float time) const;
    // Per channel a + (b - a) * s in single precision, truncated; s clamped to 0..1.
    static Color32 Lerp(Color32 a, Color32 b, float s);
};

}  // namespace fz
