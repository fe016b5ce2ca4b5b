// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Grid arrangement of a container's children.
#include "widgets/grid_layout.h"

#include <algorithm>

namespace fz {

std::vector<GridLayout*>& GridLayout::alive() {
    static std::vector<GridLayout*> grids;
    return grids;
}

GridLayout::GridLayout() {
    // Where the entries stand only matters to whoever looks, and the look arranges the
    // shown grids anyway: while time away is played the grids wait.
    screen_only = true;
    alive().push_back(this);
}

GridLayout::GridLayout(const GridLayout& o)
    : ui::BehaviourOf<GridLayout>(o),
      columns(o.columns),
      cell_w(o.cell_w),
      cell_h(o.cell_h),
      gap_x(o.gap_x),
      gap_y(o.gap_y) {
    // A copy sits on another node: it arranges that one from scratch.
    alive().push_back(this);
}

GridLayout::~GridLayout() {
    std::erase(alive(), this);
}

void GridLayout::arrange() {
    ui::Node* c = node();
    float left = -c->w() / 2 + cell_w / 2;
    float top = c->h() / 2 - cell_h / 2;
    int i = 0;
    for (auto& child : c->children()) {
        if (!child->active_self()) continue;
        int col = i % columns, row = i / columns;
        const ui::Vec3 at{left + static_cast<float>(col) * (cell_w + gap_x),
                          top - static_cast<float>(row) * (cell_h + gap_y), child->pos().z};
        // Written only when it moves: a write marks the cell changed for the next frame.
        if (!(child->pos() == at)) child->set_pos(at);
        ++i;
    }
}

void GridLayout::fixed_tick() {
    const Measures now{columns, cell_w, cell_h, gap_x, gap_y};
    if (arranged_at_ != 0 && node()->change_stamp() <= arranged_at_ && now == arranged_by_) return;
    arrange();
    arranged_by_ = now;
    arranged_at_ = ui::seal_changes();
}

void GridLayout::arrange_shown() {
    // As the tick would: only grids it reaches (awake, on a node active in the hierarchy).
    for (GridLayout* g : alive())
        if (g->enabled && g->awoken && !g->removed && g->node() && g->node()->active_in_hierarchy())
            g->fixed_tick();
}

}  // namespace fz
