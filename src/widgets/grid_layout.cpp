// Grid arrangement of a container's children.
#include "widgets/grid_layout.h"

namespace fz {

void GridLayout::arrange() {
    ui::Node* c = node();
    float left = -c->w() / 2 + cell_w / 2;
    float top = c->h() / 2 - cell_h / 2;
    int i = 0;
    for (auto& child : c->children()) {
        if (!child->active_self()) continue;
        int col = i % columns, row = i / columns;
        child->edit_pos().x = left + static_cast<float>(col) * (cell_w + gap_x);
        child->edit_pos().y = top - static_cast<float>(row) * (cell_h + gap_y);
        ++i;
    }
}

}  // namespace fz
