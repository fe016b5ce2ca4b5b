// The screen's control arrays, indexed by the slots of state/slots.h, kept in one place: the
// screen design fills them, the game reads them as globe::g_arry_*, zhuye::arry_* and
// ScreenLayout's arrays, which all refer to these.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui.h"

namespace fz {

struct Controls {
    static inline std::vector<ui::Node*> but;
    static inline std::vector<ui::Node*> image;
    static inline std::vector<ui::Node*> text;
    static inline std::vector<ui::Node*> box;
};

// One of the arrays above as a value handed round (ScreenLayout): a view, never a copy.
class ControlArray {
  public:
    explicit ControlArray(std::vector<ui::Node*>& v) : v_(&v) {}

    ui::Node*& operator[](size_t i) const { return (*v_)[i]; }
    ui::Node* at(size_t i) const { return v_->at(i); }
    size_t size() const { return v_->size(); }
    bool empty() const { return v_->empty(); }
    auto begin() const { return v_->begin(); }
    auto end() const { return v_->end(); }
    void assign(size_t n, ui::Node* value) const { v_->assign(n, value); }
    std::vector<ui::Node*>& vector() const { return *v_; }
    operator const std::vector<ui::Node*>&() const { return *v_; }

  private:
    std::vector<ui::Node*>* v_;
};

}  // namespace fz
