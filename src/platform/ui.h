// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The retained scene graph the game draws on: nodes with a transform, an active flag,
// ordered children and optional parts (panel group, button, image, label, behaviours).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace fz::ui {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Opacity and input flags covering a node and everything under it.
struct PanelGroup {
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
};

struct Button {
    std::vector<std::function<void()>> on_click;
    bool interactable = true;
};

// How the front-end paints an image; the game only tints and scales it.
enum class Shape { rect, rounded, frame, circle, none };

struct Image {
    Color color;
    Shape shape = Shape::rounded;
    float radius = 12;  // corner radius for rounded shapes, line width for frames
    // A drawing the front-end shows in the node's box instead of the shape, where it has
    // that drawing ("face/hero"); the shape stays the fallback.
    std::string sprite;
    // Bars grow from the left edge when their x scale shows a ratio.
    bool left_pivot = false;
    // Part of the shapes a drawing replaces: not drawn while the parent or an earlier
    // sibling shows its drawing.
    bool stand_in = false;
};

enum class Align { left, center, right };

struct Label {
    std::string text;
    Color color;
    float font_size = 28;
    Align align = Align::center;
    bool wrap = false;  // break lines at the node width
    bool bold = false;
    // A line too wide for its box is set smaller, down to this size (design units; 0: the
    // renderer's own floor); a text still too wide then breaks after its '/'.
    float min_size = 0;
    bool bottom = false;   // the text stands on its box's lower edge, not in its middle
    uint64_t version = 0;  // bumped on every change of what is drawn
};

// One vertex of a label's mesh as the front-end builds it, for behaviours that recolour it.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

class Node;
class TickList;

// A piece of logic attached to a node, driven by the host's lifecycle and tick.
class Behaviour {
  public:
    virtual ~Behaviour() = default;
    virtual std::unique_ptr<Behaviour> clone() const = 0;

    virtual void awake() {}
    virtual void start() {}
    virtual void fixed_tick() {}
    virtual void on_disable() {}
    virtual void pointer_down() {}
    virtual void pointer_up() {}
    // The label on this node changed: its vertices will be rebuilt.
    virtual void on_label_dirty() {}
    // The front-end built the label's vertices; a behaviour may rewrite them.
    virtual void modify_mesh(std::vector<Vertex>&) {}

    Node* node() const { return node_; }
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool removed = false;  // asked to be taken off its node
    // It has a fixed_tick of its own; once awoken and started, the host ticks only those.
    bool ticks = true;
    // Its tick only keeps the screen current (a floating text's motion, a watcher of marks
    // and captions): while nobody watches (time away) it waits, and catches up on its
    // first tick after.
    bool screen_only = false;
    // It rewrites label meshes (has a modify_mesh of its own); set by BehaviourOf.
    bool meshes = true;
    // It makes its label a floating text (combat numbers, messages).
    bool floats = false;

  private:
    friend class Node;
    friend class TickList;
    Node* node_ = nullptr;
    // In a tick list now. A copy is in none: it starts on no node.
    struct Listed {
        bool on = false;
        Listed() = default;
        Listed(const Listed&) {}
        Listed& operator=(const Listed&) { return *this; }
    } listed_;
};

// Convenience base giving behaviours a clone through their copy constructor.
template <class Derived>
class BehaviourOf : public Behaviour {
  public:
    BehaviourOf() {
        ticks = !std::is_same_v<decltype(&Derived::fixed_tick), void (Behaviour::*)()>;
        meshes = !std::is_same_v<decltype(&Derived::modify_mesh),
                                 void (Behaviour::*)(std::vector<Vertex>&)>;
    }
    std::unique_ptr<Behaviour> clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        return copy;
    }
};

enum class Kind { button, image, label };

class Node {
  public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The members come in the order a frame's walk reads them, the small ones first, so a
    // node costs it few cache lines; the name and the button come last. What a drawing
    // reads is changed only through the edit_ and set_ members, which mark the node and its
    // ancestors changed (see change_stamp).
  private:
    bool active_ = true;
    uint8_t kinds_ = 0;  // what the behaviours may do, kMeshes | kFloats
    bool clips_floating_ = false;

  public:
    // A slot the front end may keep its memo of this node's drawing in (0: none yet); it
    // checks the slot is still this node's before trusting it.
    mutable uint32_t draw_slot = 0;

  private:
    uint64_t stamp_;       // the clock when this node or one below it last changed
    uint64_t self_stamp_;  // the clock when this node's own parts last changed
    Vec3 pos_;             // local position, y up, relative to the parent's centre
    Vec3 scale_{1, 1, 1};
    float w_ = 0, h_ = 0;  // size in layout units, centred on pos
    std::optional<PanelGroup> group_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::optional<Image> image_;
    std::optional<Label> label_;

    TickList* tick_list_ = nullptr;  // on the root of a ticked tree: the list it keeps

  public:
    bool container = false;
    std::optional<Button> button;
    std::string name;

    // What a drawing reads.
    const Vec3& pos() const { return pos_; }
    const Vec3& scale() const { return scale_; }
    float w() const { return w_; }
    float h() const { return h_; }
    const std::optional<PanelGroup>& group() const { return group_; }
    const std::optional<Image>& image() const { return image_; }
    const std::optional<Label>& label() const { return label_; }
    // Floating labels (and what they carry) are drawn only inside this node's rectangle.
    bool clips_floating() const { return clips_floating_; }

    // Changing it: each of these marks the node changed, so call them only to write.
    Vec3& edit_pos() { return changed(), pos_; }
    Vec3& edit_scale() { return changed(), scale_; }
    void set_pos(Vec3 p) { edit_pos() = p; }
    void set_scale(Vec3 s) { edit_scale() = s; }
    void set_w(float v) { changed(), w_ = v; }
    void set_h(float v) { changed(), h_ = v; }
    void set_size(float width, float height) { changed(), w_ = width, h_ = height; }
    std::optional<PanelGroup>& edit_group() { return changed(), group_; }
    std::optional<Image>& edit_image() { return changed(), image_; }
    std::optional<Label>& edit_label() { return changed(), label_; }
    void set_clips_floating(bool on) { changed(), clips_floating_ = on; }

    // The change clock's reading when this node or anything under it (its parts, its
    // children, their activity and behaviours) last changed; a drawing that saw the scene
    // at a reading of at least this has seen all of this subtree as it is now.
    uint64_t change_stamp() const { return stamp_; }
    // The same for the node's own parts alone.
    uint64_t own_change_stamp() const { return self_stamp_; }
    // Marks the node changed (its parts are edited in place, or something a drawing reads
    // of it changed out of sight).
    void changed();

    // Hierarchy.
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* add_child(std::unique_ptr<Node> child);
    Node* add(std::string child_name);  // a new empty child

    // Activity.
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    // Label text; notifies behaviours so they can react to the change.
    void set_text(const std::string& text);
    const std::string& text() const;
    void set_color(Color c);  // label colour when a label, else image tint

    // Behaviours.
    template <class T>
    T* add_behaviour(std::unique_ptr<T> b) {
        T* raw = b.get();
        attach(std::move(b));
        return raw;
    }
    // The first behaviour here that is a T and not taken off. A final T has no kinds below
    // it: comparing the types is enough, and cheaper than a cast.
    template <class T>
    T* get() const {
        for (auto& b : behaviours_) {
            if (b->removed) continue;
            if constexpr (std::is_final_v<T>) {
                const auto& behaviour = *b;  // typeid of a plain reference: nothing to run
                if (typeid(behaviour) == typeid(T)) return static_cast<T*>(b.get());
            } else if (auto* t = dynamic_cast<T*>(b.get())) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    void purge_removed_behaviours();
    // Could a behaviour here rewrite the label's mesh, or make it float? False means
    // certainly not, so a drawing need not look at the behaviours (true: ask them).
    bool may_modify_mesh() const { return kinds_ & kMeshes; }
    bool may_float() const { return kinds_ & kFloats; }

    // Descendant lists of one kind in depth-first hierarchy order, this node first when it
    // is of that kind; inactive nodes included.
    std::vector<Node*> find_all(Kind kind);
    std::vector<Node*> buttons() { return find_all(Kind::button); }
    std::vector<Node*> images() { return find_all(Kind::image); }
    std::vector<Node*> labels() { return find_all(Kind::label); }

    // Deep copy of this node and its subtree, behaviours included, not yet attached.
    std::unique_ptr<Node> clone() const;

    // Opacity of the node's own panel group, 1 when it has none.
    float alpha() const { return group_ ? group_->alpha : 1.0f; }
    // Effective opacity: the product of every panel group on this node and above.
    float effective_alpha() const;
    // Can a pointer press this button now (active, groups interactable and blocking,
    // button's own setting on)?
    bool can_press() const;

    void for_each(const std::function<void(Node&)>& fn);

  private:
    friend class TickList;
    void attach(std::unique_ptr<Behaviour> b);
    // The tick list of the tree this node is in, when it and every node above it are active.
    TickList* live_list();
    void collect(Kind kind, std::vector<Node*>& out);
    void note_kinds(const Behaviour& b) {
        kinds_ |= (b.meshes ? kMeshes : 0) | (b.floats ? kFloats : 0);
    }
    static constexpr uint8_t kMeshes = 1, kFloats = 2;
};

// Copy a template under a parent (deep copy); wakes the copy's behaviours when it is active.
Node* instantiate(const Node& tpl, Node* parent);

// The behaviours a host ticks, in hierarchy order (a node's own in their order, then its
// children's): those on the nodes that are active with every node above them, not taken off,
// that tick or have yet to start. The tree tells the list of each change as it is made (a
// node added or switched on or off, a behaviour added or purged) and the host of each start,
// so the list is never found by walking the tree.
class TickList {
  public:
    // Keeps the list of the tree under `root` (a node without a parent), as it is now and as
    // it changes, until the list is destroyed.
    explicit TickList(Node& root);
    ~TickList();
    TickList(const TickList&) = delete;
    TickList& operator=(const TickList&) = delete;

    const std::vector<Behaviour*>& all() const { return list_; }
    // The same without the behaviours that only keep the screen current (time away).
    const std::vector<Behaviour*>& unwatched();
    // Their screen_only flags may have changed: read them again for unwatched().
    void refilter() { filtered_ = false; }
    // b has just started: one without a tick of its own leaves the list.
    void started(Behaviour& b);

  private:
    friend class Node;
    void join(Node& n);   // n and the nodes below it have come into the ticked tree
    void leave(Node& n);  // ... are about to leave it
    void add(Behaviour& b);
    void drop(Behaviour& b);
    size_t place_of(const Node& n) const;  // where the behaviours of n itself end
    static void gather(Node& n, std::vector<Behaviour*>& out);
    Node& root_;
    std::vector<Behaviour*> list_;
    std::vector<Behaviour*> unwatched_;
    bool filtered_ = false;
};

// The change clock: every change of a node is stamped with its reading. `seal_changes`
// gives the reading that every change made so far carries at most, and moves the clock on,
// so that a subtree whose stamp is at most that reading has not changed since the call.
uint64_t change_clock();
uint64_t seal_changes();

// Counts every node alive (for soak checks).
int64_t live_nodes();

}  // namespace fz::ui
