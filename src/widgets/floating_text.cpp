// Panel switching, the floating message pool and the per-tick floating and fading.
#include "widgets/floating_text.h"

#include "platform/log.h"
#include "state/globe.h"
#include "state/slots.h"

namespace fz {

void globe::CanvasGroup_Transform_dis(Node* obj, int sz) {
    if (!obj->group) throw std::logic_error("panel switch on a control without panel group: " + obj->name);
    auto& g = *obj->group;
    bool on = sz != 0;
    g.alpha = on ? 1.0f : 0.0f;
    g.interactable = on;
    g.blocks = on;
}

namespace {
void place_message(Node* copy, const std::string& str, float yy) {
    auto labels = copy->labels();
    if (labels.size() < 2) throw std::logic_error("message template needs a second label");
    labels[1]->set_text(str);
    copy->pos = {0, yy, 0};
    auto* td = copy->get<text_dis>();
    if (!td) throw std::logic_error("message template has no floating behaviour");
    td->y_qs = yy;
    td->max_jc = 60;
}
}  // namespace

void globe::text_dis_f(const std::string& str, float yy) {
    platform::log_info("{}", yy);
    for (Node* copy : texts_list) {
        if (copy->alpha() == 0.0f) {
            place_message(copy, str, yy);
            copy->group->alpha = 1;
            copy->group->interactable = false;
            copy->group->blocks = false;
            return;
        }
    }
    Node* copy =
        ui::instantiate(*g_arry_text.at(+text::message_template), g_funqin_sz.at(+box::messages));
    texts_list.push_back(copy);
    place_message(copy, str, yy);
}

void text_dis::awake() {
    if (!tt_dis) tt_dis = node();
}

std::unique_ptr<ui::Behaviour> text_dis::clone() const {
    auto c = std::make_unique<text_dis>(*this);
    if (tt_dis == node()) c->tt_dis = nullptr;  // a copy drives its own label
    return c;
}

void text_dis::fixed_tick() {
    Node* n = tt_dis ? tt_dis : node();
    float a = n->alpha();
    if (jc > max_jc && a == 1.0f) {
        n->group->alpha = 0;
        n->group->interactable = false;
        n->group->blocks = false;
        jc = 0;
        return;
    }
    if (a == 1.0f) {
        ++jc;
        n->pos = {x_qs + yxx * static_cast<float>(jc), y_qs + 1.5f * static_cast<float>(jc), 0};
    }
}

void jianyin2::awake() {
    if (!but) but = node();
}

std::unique_ptr<ui::Behaviour> jianyin2::clone() const {
    auto c = std::make_unique<jianyin2>(*this);
    if (but == node()) c->but = nullptr;
    return c;
}

void jianyin2::fixed_tick() {
    Node* n = but ? but : node();
    if (n->group && n->group->alpha > 0 && js == 1) {
        n->group->alpha -= 0.03f;
    } else {
        js = -1;
    }
}

}  // namespace fz
