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
    void fixed_tick() override { arrange(); }
};

}  // namespace fz
