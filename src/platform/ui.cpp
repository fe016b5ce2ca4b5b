// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Scene graph: hierarchy, activity, lookups and deep copies.
#include "platform/ui.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace fz::ui {

namespace {
// Starts at 1, so a reading of 0 is older than the stamp of every node.
uint64_t g_clock = 1;
std::atomic<int64_t> g_live{0};

// Wakes a node's own behaviours before those below it. An inactive node ends the descent; its
// subtree is woken by set_active when that node is switched on.
void wake_subtree(Node& n) {
    if (!n.active_self()) return;
    for (auto& b : n.behaviours())
        if (!b->awoken && !b->removed) {
            // Set before the call: if awake() leads back here, say by switching a node, this
            // behaviour is not woken twice.
            b->awoken = true;
            b->awake();
        }
    for (auto& c : n.children()) wake_subtree(*c);
}

// Must run while the node still counts as active, or the first test would end it at once. awoken
// stays set, so switching the node on again does not repeat awake().
void disable_subtree(Node& n) {
    if (!n.active_self()) return;  // was already inactive below this point
    for (auto& b : n.behaviours())
        if (b->awoken && !b->removed) b->on_disable();
    for (auto& c : n.children()) disable_subtree(*c);
}
}  // namespace

uint64_t change_clock() {
    return g_clock;
}
uint64_t seal_changes() {
    // The old reading is returned and the clock then moves on: at 5 this gives 5, and the next
    // change is stamped 6, which tells it from all that was sealed.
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

// Takes ownership of the child. Its behaviours may enter the tick list here but are not woken;
// instantiate does that for copies.
Node* Node::add_child(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    // Keeps the ancestors' stamps no lower than the child's. Without it, a child already stamped
    // with this reading would stop the walk in changed() and its next change would never reach the
    // nodes above.
    changed();
    Node* c = children_.back().get();
    if (c->active_)
        if (TickList* t = live_list()) t->join(*c);
    return c;
}

Node* Node::add(std::string child_name) {
    return add_child(std::make_unique<Node>(std::move(child_name)));
}

bool Node::active_in_hierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

// Null has two meanings: a node on the way up is inactive, or the root keeps no list.
TickList* Node::live_list() {
    for (Node* n = this;; n = n->parent_) {
        if (!n->active_) return nullptr;
        if (!n->parent_) return n->tick_list_;
    }
}

void Node::set_active(bool on) {
    if (on == active_) return;
    bool was = active_in_hierarchy();
    if (!on && was) disable_subtree(*this);
    // Leaving comes before the flag is cleared: afterwards live_list() would give null, and
    // leave() would not enter this node. Joining has the opposite need and follows the flag below.
    if (!on)
        if (TickList* t = live_list()) t->leave(*this);
    active_ = on;
    changed();
    if (on)
        if (TickList* t = live_list()) t->join(*this);
    if (on && active_in_hierarchy()) wake_subtree(*this);
}

void Node::set_text(const std::string& t) {
    if (!label_) throw std::logic_error("set_text on a node without a label: " + name);
    // An equal text changes nothing: no stamp, no version, no notice to the behaviours.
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

// A label takes the colour even when the node has an image as well. Behaviours are not told of it;
// only the stamp and the label's version show the change.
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
    // The reference is to the behaviour itself, not to its slot, so it holds even if behaviours_
    // grows while awake() runs.
    Behaviour& nb = *behaviours_.emplace_back(std::move(b));
    changed();
    // On an inactive node the behaviour just waits: set_active lists and wakes it later.
    if (!active_in_hierarchy()) return;
    TickList* t = live_list();
    if (t) t->add(nb);
    nb.awoken = true;
    nb.awake();
    // Taken off as it woke: the host never sees it.
    if (t && nb.removed) t->drop(nb);
}

void Node::purge_removed_behaviours() {
    TickList* list = nullptr;
    // The tick list holds plain pointers, so listed behaviours must be dropped from it before the
    // erase below destroys them. The root is looked up only once one is found.
    for (auto& b : behaviours_)
        if (b->removed && b->listed_.on) {
            if (!list) {
                Node* top = this;
                while (top->parent_) top = top->parent_;
                list = top->tick_list_;
            }
            list->drop(*b);
        }
    std::erase_if(behaviours_, [](auto& b) { return b->removed; });
    // Flags are only ever or-ed in, so they are rebuilt from zero: with 3 (meshes and floats),
    // losing the only floating behaviour leaves 1.
    kinds_ = 0;
    for (auto& b : behaviours_) note_kinds(*b);
    changed();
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
        // The copy may bring these flags along from a running behaviour; cleared, it goes through
        // awake and start on its own node.
        copy->awoken = false;
        copy->started = false;
        n->note_kinds(*copy);
        n->behaviours_.push_back(std::move(copy));
    }
    // The new root has no parent and no tick list, so nothing is listed while the copy is built.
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

namespace {
// Would the host tick b, were its node in the ticked tree?
bool listable(const Behaviour& b) {
    // One without a tick is still listed until it has awoken and started, since the host has yet
    // to start it.
    return !b.removed && (b.ticks || !b.awoken || !b.started);
}

size_t depth(const Node* n) {
    size_t d = 0;
    for (; n->parent(); n = n->parent()) ++d;
    return d;
}

// Does m come before n in hierarchy order (a node before the nodes below it, siblings in
// their order)? Both are in one tree.
bool before(const Node* m, const Node* n) {
    if (m == n) return false;
    size_t dm = depth(m), dn = depth(n);
    // Kept now, because the loops below bring both nodes to one depth. With m at depth 3 and n at
    // 1, m climbs twice; if it lands on n, it was below n and comes after it.
    bool m_lower = dm > dn;
    for (; dm > dn; --dm) m = m->parent();
    for (; dn > dm; --dn) n = n->parent();
    // One holds the other: the one above comes first.
    if (m == n) return !m_lower;
    // Both are at one depth and differ, so they climb together until they are siblings; the order
    // under that parent decides.
    while (m->parent() != n->parent()) {
        m = m->parent();
        n = n->parent();
    }
    for (auto& c : m->parent()->children()) {
        if (c.get() == m) return true;
        if (c.get() == n) return false;
    }
    throw std::logic_error("a node is not among its parent's children");
}
}  // namespace

TickList::TickList(Node& root) : root_(root) {
    if (root.parent()) throw std::logic_error("a tick list keeps a whole tree: " + root.name);
    if (root.tick_list_) throw std::logic_error("the tree has a tick list already: " + root.name);
    root.tick_list_ = this;
    join(root);
}

// Writes to the listed behaviours and to the root, so the tree must outlive its list.
TickList::~TickList() {
    for (Behaviour* b : list_) b->listed_.on = false;
    root_.tick_list_ = nullptr;
}

// Rebuilt only after the list or the flags changed; the reference returned is to a buffer that the
// next rebuild overwrites.
const std::vector<Behaviour*>& TickList::unwatched() {
    if (!filtered_) {
        unwatched_.clear();
        for (Behaviour* b : list_)
            if (!b->screen_only) unwatched_.push_back(b);
        filtered_ = true;
    }
    return unwatched_;
}

void TickList::started(Behaviour& b) {
    if (!b.ticks) drop(b);
}

void TickList::gather(Node& n, std::vector<Behaviour*>& out) {
    if (!n.active_self()) return;
    for (auto& b : n.behaviours())
        if (!b->listed_.on && listable(*b)) {
            // The mark goes with membership of list_, and keeps a behaviour from being listed
            // twice.
            b->listed_.on = true;
            out.push_back(b.get());
        }
    for (auto& c : n.children()) gather(*c, out);
}

size_t TickList::place_of(const Node& n) const {
    // The list is in hierarchy order: those of n and of the nodes before it come first.
    auto at = std::partition_point(list_.begin(), list_.end(), [&n](const Behaviour* b) {
        return b->node() == &n || before(b->node(), &n);
    });
    return static_cast<size_t>(at - list_.begin());
}

void TickList::join(Node& n) {
    std::vector<Behaviour*> joined;
    gather(n, joined);
    if (joined.empty()) return;
    // The gathered behaviours are one unbroken run in hierarchy order, so a single insertion is
    // enough: with [a, c] listed and a node between them bringing b1 and b2, the place is 1 and
    // the list becomes [a, b1, b2, c].
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(place_of(n)), joined.begin(),
                 joined.end());
    filtered_ = false;
}

void TickList::leave(Node& n) {
    // Nothing below an inactive node is listed.
    bool any = false;
    // Only clears the marks; one pass over list_ then removes all unmarked entries, instead of a
    // search for each.
    auto unmark = [&any](auto& self, Node& at) -> void {
        if (!at.active_self()) return;
        for (auto& b : at.behaviours())
            if (b->listed_.on) {
                b->listed_.on = false;
                any = true;
            }
        for (auto& c : at.children()) self(self, *c);
    };
    unmark(unmark, n);
    if (!any) return;
    std::erase_if(list_, [](const Behaviour* b) { return !b->listed_.on; });
    filtered_ = false;
}

void TickList::add(Behaviour& b) {
    if (b.listed_.on || !listable(b)) return;
    b.listed_.on = true;
    // attach puts a new behaviour last on its node, and place_of gives the end of that node's own
    // entries, so the two orders agree.
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(place_of(*b.node())), &b);
    filtered_ = false;
}

void TickList::drop(Behaviour& b) {
    if (!b.listed_.on) return;
    b.listed_.on = false;
    std::erase(list_, &b);
    filtered_ = false;
}

Node* instantiate(const Node& tpl, Node* parent) {
    // The parent must not be null. Under an inactive parent the copy stays asleep until the nodes
    // above it are switched on.
    Node* n = parent->add_child(tpl.clone());
    // Behaviours wake at once, before anyone touches the copy, as a fresh object would.
    if (n->active_in_hierarchy()) wake_subtree(*n);
    return n;
}

}  // namespace fz::ui
