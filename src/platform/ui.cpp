// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Scene graph: hierarchy, activity, lookups and deep copies.
#include "platform/ui.h"

#include <atomic>
#include <stdexcept>

namespace fz::ui {

namespace {
uint64_t g_version = 1;
uint64_t g_clock = 1;
std::atomic<int64_t> g_live{0};

void wake_subtree(Node& n) {
    if (!n.active_self()) return;
    for (auto& b : n.behaviours())
        if (!b->awoken && !b->removed) {
            b->awoken = true;
            b->awake();
        }
    for (auto& c : n.children()) wake_subtree(*c);
}

void disable_subtree(Node& n) {
    if (!n.active_self()) return;  // was already inactive below this point
    for (auto& b : n.behaviours())
        if (b->awoken && !b->removed) b->on_disable();
    for (auto& c : n.children()) disable_subtree(*c);
}
}  // namespace

uint64_t tree_version() {
    return g_version;
}
void bump_tree_version() {
    ++g_version;
}
uint64_t change_clock() {
    return g_clock;
}
uint64_t seal_changes() {
    return g_clock++;
}
int64_t live_nodes() {
    return g_live.load();
}

// A new node is a change: a drawing never saw it (nor a node that stood at its address).
Node::Node(std::string n) : stamp_(g_clock), self_stamp_(g_clock), name(std::move(n)) {
    ++g_live;
}

void Node::changed() {
    self_stamp_ = g_clock;
    // Every ancestor's stamp is at least its descendants': the walk up may stop at the
    // first that carries this reading already.
    for (Node* n = this; n && n->stamp_ != g_clock; n = n->parent_) n->stamp_ = g_clock;
}
Node::~Node() {
    --g_live;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    changed();
    bump_tree_version();
    return children_.back().get();
}

Node* Node::add(std::string child_name) {
    return add_child(std::make_unique<Node>(std::move(child_name)));
}

bool Node::active_in_hierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::set_active(bool on) {
    if (on == active_) return;
    bool was = active_in_hierarchy();
    if (!on && was) disable_subtree(*this);
    active_ = on;
    changed();
    bump_tree_version();
    if (on && active_in_hierarchy()) wake_subtree(*this);
}

void Node::set_text(const std::string& t) {
    if (!label_) throw std::logic_error("set_text on a node without a label: " + name);
    if (label_->text == t) return;
    changed();
    label_->text = t;
    ++label_->version;
    for (auto& b : behaviours_)
        if (b->enabled && !b->removed && b->awoken) b->on_label_dirty();
}

const std::string& Node::text() const {
    if (!label_) throw std::logic_error("text of a node without a label: " + name);
    return label_->text;
}

void Node::set_color(Color c) {
    if (label_) {
        if (!(label_->color == c)) {
            changed();
            label_->color = c;
            ++label_->version;
        }
    } else if (image_) {
        if (!(image_->color == c)) {
            changed();
            image_->color = c;
        }
    } else {
        throw std::logic_error("set_color on a node without label or image: " + name);
    }
}

void Node::attach(std::unique_ptr<Behaviour> b) {
    b->node_ = this;
    note_kinds(*b);
    behaviours_.push_back(std::move(b));
    changed();
    bump_tree_version();
    if (active_in_hierarchy()) {
        auto& nb = behaviours_.back();
        nb->awoken = true;
        nb->awake();
    }
}

void Node::purge_removed_behaviours() {
    std::erase_if(behaviours_, [](auto& b) { return b->removed; });
    kinds_ = 0;
    for (auto& b : behaviours_) note_kinds(*b);
    changed();
    bump_tree_version();
}

void Node::collect(Kind kind, std::vector<Node*>& out) {
    bool match = (kind == Kind::button && button) || (kind == Kind::image && image_) ||
                 (kind == Kind::label && label_);
    if (match) out.push_back(this);
    for (auto& c : children_) c->collect(kind, out);
}

std::vector<Node*> Node::find_all(Kind kind) {
    std::vector<Node*> out;
    collect(kind, out);
    return out;
}

std::unique_ptr<Node> Node::clone() const {
    auto n = std::make_unique<Node>(name);
    n->pos_ = pos_;
    n->scale_ = scale_;
    n->w_ = w_;
    n->h_ = h_;
    n->group_ = group_;
    n->button = button;
    n->image_ = image_;
    n->label_ = label_;
    n->container = container;
    n->clips_floating_ = clips_floating_;
    n->active_ = active_;
    for (auto& b : behaviours_) {
        if (b->removed) continue;
        auto copy = b->clone();
        copy->node_ = n.get();
        copy->awoken = false;
        copy->started = false;
        n->note_kinds(*copy);
        n->behaviours_.push_back(std::move(copy));
    }
    for (auto& c : children_) n->add_child(c->clone());
    return n;
}

float Node::effective_alpha() const {
    float a = 1;
    for (const Node* n = this; n; n = n->parent_)
        if (n->group_) a *= n->group_->alpha;
    return a;
}

bool Node::can_press() const {
    if (!button || !button->interactable) return false;
    if (!active_in_hierarchy()) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (n->group_ && (!n->group_->interactable || !n->group_->blocks)) return false;
    return true;
}

void Node::for_each(const std::function<void(Node&)>& fn) {
    fn(*this);
    for (auto& c : children_) c->for_each(fn);
}

Node* instantiate(const Node& tpl, Node* parent) {
    Node* n = parent->add_child(tpl.clone());
    // Behaviours wake at once, before anyone touches the copy, as a fresh object would.
    if (n->active_in_hierarchy()) wake_subtree(*n);
    return n;
}

}  // namespace fz::ui
