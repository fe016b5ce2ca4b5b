// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arranges the active children of a container in a grid, left to right, top to bottom,
// so pooled list buttons line up however many are shown.
#pragma once

#include <vector>

#include "platform/ui.h"

namespace fz {

class GridLayout : public ui::BehaviourOf<GridLayout> {
  public:
    int columns = 1;
    float cell_w = 100, cell_h = 100;
    float gap_x = 10, gap_y = 10;

    GridLayout();
    GridLayout(const GridLayout& o);
    GridLayout& operator=(const GridLayout&) = delete;
    ~GridLayout() override;

    void arrange();
    // Arranges again only when something under the container changed since the last time
    // (a child shown or hidden, added, resized), or the grid's own measures did: a grid at
    // rest costs its tick a comparison and marks nothing changed.
    void fixed_tick() override;

    // The same for every grid shown now. A list filled by a press (a panel opened between
    // two ticks) would otherwise be drawn with all its entries on one spot until the next
    // tick: whoever shows the screen calls this before looking at it.
    static void arrange_shown();

  private:
    struct Measures {
        int columns = 0;
        float cell_w = 0, cell_h = 0, gap_x = 0, gap_y = 0;
        bool operator==(const Measures&) const = default;
    };
    Measures arranged_by_;
    uint64_t arranged_at_ = 0;  // the change clock sealed after arranging (0: never)

    static std::vector<GridLayout*>& alive();
};

}  // namespace fz
