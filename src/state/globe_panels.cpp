// globe's panel switch and the floating message pool: a message reuses an idle copy of the
// template label or adds one, and floats by the floating-text behaviour (widgets).
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "state/globe.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "state/tally.h"
#include "widgets/floating_text.h"

namespace fz {

void globe::CanvasGroup_Transform_dis(Node* obj, int shown) {
    if (!obj->group())
        throw std::logic_error("panel switch on a control without panel group: " + obj->name);
    auto& g = *obj->edit_group();
    bool on = shown != 0;
    g.alpha = on ? 1.0f : 0.0f;
    g.interactable = on;
    g.blocks = on;
}

namespace {
void place_message(Node* copy, const std::string& str, float yy) {
    text_of(copy, message_text::text)->set_text(str);
    copy->edit_pos() = {0, yy, 0};
    auto* td = copy->get<text_dis>();
    if (!td) throw std::logic_error("message template has no floating behaviour");
    td->y_qs = yy;
    td->max_jc = 60;
}
}  // namespace

void globe::text_dis_f(const std::string& str, float yy) {
    platform::log_debug("{}", yy);
    // Time away is played unwatched: its messages would only pile up unseen.
    if (AwayClock::catching_up) return;
    for (Node* copy : texts_list) {
        if (copy->alpha() == 0.0f) {
            place_message(copy, str, yy);
            copy->edit_group()->alpha = 1;
            copy->edit_group()->interactable = false;
            copy->edit_group()->blocks = false;
            return;
        }
    }
    Node* copy =
        ui::instantiate(*g_arry_text.at(+text::message_template), g_funqin_sz.at(+box::messages));
    texts_list.push_back(copy);
    place_message(copy, str, yy);
}

}  // namespace fz
