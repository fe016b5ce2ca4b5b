// The scene's fingerprint: equal values, equal pictures, so a still frame costs a walk.
#include "front/hasher.h"
#include "front/scene_draw.h"

namespace fz::front {

namespace {
void sign(const ui::Node& n, float alpha, Hasher& h) {
    if (!n.active_self()) return;
    float a = alpha * (n.group() ? n.group()->alpha : 1.0f);
    if (a <= 0) return;
    h.pod(&n);
    h.pod(n.pos());
    h.pod(n.scale());
    h.pod(n.w());
    h.pod(n.h());
    h.pod(a);
    if (n.image()) {
        h.pod(n.image()->color);
        h.pod(n.image()->shape);
        h.pod(n.image()->radius);
        h.pod(n.image()->left_pivot);
        h.pod(n.image()->stand_in);
        h.bytes(n.image()->sprite.data(), n.image()->sprite.size());
    }
    if (n.label()) {
        h.bytes(n.label()->text.data(), n.label()->text.size());
        h.pod(n.label()->color);
        h.pod(n.label()->font_size);
        h.pod(n.label()->align);
        h.pod(n.label()->wrap);
        h.pod(n.label()->bold);
        h.pod(n.label()->min_size);
        h.pod(n.label()->bottom);
    }
    h.pod(n.children().size());
    for (auto& c : n.children()) sign(*c, a, h);
}
}  // namespace

uint64_t scene_signature(const ui::Node& root, int out_w, int out_h) {
    Hasher h;
    h.pod(out_w);
    h.pod(out_h);
    if (!root.active_self()) return h.h;
    // Only the layers that show: what an opaque cover hides cannot change the picture.
    size_t from = first_visible_layer(root);
    float a = root.group() ? root.group()->alpha : 1.0f;
    h.pod(from);
    h.pod(a);
    h.pod(root.children().size());
    for (size_t i = from; i < root.children().size(); ++i) sign(*root.children()[i], a, h);
    return h.h;
}

}  // namespace fz::front
