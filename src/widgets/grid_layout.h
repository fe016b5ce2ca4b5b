// Arranges the active children of a container in a grid, left to right, top to bottom,
// so pooled list buttons line up however many are shown.
#pragma once

#include "platform/ui.h"

namespace fz {

class GridLayout : public ui::BehaviourOf<GridLayout> {
  public:
    int columns = 1;
    float cell_w = 100, cell_h = 100;
    float gap_x = 10, gap_y = 10;

    void arrange();
    // Arranges again only when something under the container changed since the last time
    // (a child shown or hidden, added, resized), or the grid's own measures did: a grid at
    // rest costs its tick a comparison and marks nothing changed.
    void fixed_tick() override;

  private:
    struct Measures {
        int columns = 0;
        float cell_w = 0, cell_h = 0, gap_x = 0, gap_y = 0;
        bool operator==(const Measures&) const = default;
    };
    Measures arranged_by_;
    uint64_t arranged_at_ = 0;  // the change clock sealed after arranging (0: never)
};

}  // namespace fz
