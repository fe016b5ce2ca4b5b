// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Platform services: scene graph lookups and copies, the host's order of work, cipher,
// storage and the random source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "game_fixture.h"
#include "platform/cipher.h"
#include "platform/host.h"
#include "platform/storage.h"

using namespace fz;
using namespace fz::platform;

namespace {
// Appends its tag to a list the test owns, so the order of entries is the order of ticks. `out` is
// followed without a check: set it before the first tick, and keep the list alive as long as the
// host ticks.
struct Recorder : ui::BehaviourOf<Recorder> {
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void fixed_tick() override { out->push_back(tag); }
};

// Only a start of its own: the host walks it until it has started.
struct Starter : ui::BehaviourOf<Starter> {
    std::vector<std::string>* out = nullptr;
    void start() override { out->push_back("start"); }
};

// Runs a whole tick of the host from inside its own, once.
struct Nester : ui::BehaviourOf<Nester> {
    bool done = false;
    void fixed_tick() override {
        if (done) return;
        // Set before the inner tick, which walks this same behaviour again; set afterwards, the
        // ticks would nest without end.
        done = true;
        host().tick();
    }
};
}  // namespace

// The list is the node itself, then each child's whole subtree before the next sibling: root, a,
// a1, b. A breadth-first walk would put b ahead of a1.
TEST(SceneGraph, DescendantListsInHierarchyOrderOwnFirst) {
    ui::Node root("root");
    root.button = ui::Button{};
    auto* a = root.add("a");
    a->button = ui::Button{};
    auto* a1 = a->add("a1");
    a1->button = ui::Button{};
    auto* b = root.add("b");
    b->button = ui::Button{};
    b->set_active(false);  // inactive nodes are still listed
    auto list = root.buttons();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], &root);
    EXPECT_EQ(list[1], a);
    EXPECT_EQ(list[2], a1);
    EXPECT_EQ(list[3], b);
    EXPECT_TRUE(root.labels().empty());
}

TEST(SceneGraph, AChangeStampsTheNodeAndItsAncestorsOnly) {
    ui::Node root("root");
    ui::Node* a = root.add("a");
    ui::Node* a1 = a->add("a1");
    ui::Node* b = root.add("b");
    b->edit_label() = ui::Label{};
    // Sealing returns a mark: a node whose stamp is at or below it has not changed since, and any
    // later edit stamps above it.
    uint64_t seen = ui::seal_changes();
    auto unchanged = [&seen](const ui::Node* n) { return n->change_stamp() <= seen; };
    EXPECT_TRUE(unchanged(&root) && unchanged(a) && unchanged(a1) && unchanged(b));
    // Each way of changing what a drawing reads marks the node and every ancestor, and no
    // sibling; reading changes nothing.
    const std::vector<std::pair<const char*, std::function<void(ui::Node&)>>> edits = {
        {"place", [](ui::Node& n) { n.edit_pos().x = 3; }},
        {"scale",
         [](ui::Node& n) {
             n.set_scale({2, 2, 1});
         }},
        {"size", [](ui::Node& n) { n.set_size(10, 20); }},
        {"panel", [](ui::Node& n) { n.edit_group().emplace().alpha = 0.5f; }},
        {"image", [](ui::Node& n) { n.edit_image().emplace(); }},
        {"activity", [](ui::Node& n) { n.set_active(!n.active_self()); }},
        {"a child", [](ui::Node& n) { n.add("new"); }},
        {"a behaviour", [](ui::Node& n) { n.add_behaviour(std::make_unique<Starter>()); }},
    };
    for (const auto& [what, edit] : edits) {
        // Sealed anew for each edit, so that the stamps left by the one before do not count as
        // this one's change.
        seen = ui::seal_changes();
        // Reads go through the const-style accessors, not the edit_ ones, and must leave every
        // stamp at or below the seal. The sum is printed on failure, which also gives the reads a
        // use.
        float read = a1->pos().x + a1->w() + static_cast<float>(a1->image().has_value());
        EXPECT_TRUE(unchanged(&root) && unchanged(a1)) << what << " " << read;
        edit(*a1);
        EXPECT_FALSE(unchanged(a1)) << what;
        EXPECT_FALSE(unchanged(a)) << what;
        EXPECT_FALSE(unchanged(&root)) << what;
        // Only the stamp that covers the subtree moved on the parent; its own stayed behind, which
        // tells a change below a node from a change to the node.
        EXPECT_GT(a->change_stamp(), a->own_change_stamp()) << what;
        EXPECT_TRUE(unchanged(b)) << what;
    }
    // A label's text and colour count only when they differ.
    seen = ui::seal_changes();
    // The label is still as it was made, with empty text, so this sets what is already there.
    b->set_text("");
    b->set_color(b->label()->color);
    EXPECT_TRUE(unchanged(b));
    b->set_text("甲");
    EXPECT_FALSE(unchanged(b));
    EXPECT_FALSE(unchanged(&root));
    // A node made after the seal is new to whoever sealed it.
    seen = ui::seal_changes();
    auto fresh = std::make_unique<ui::Node>("fresh");
    EXPECT_FALSE(unchanged(fresh.get()));
}

// The copied behaviour keeps the same `out` pointer and tag, so it writes to the same list as the
// template's would. A single "copy" after one tick therefore shows that just one of the two ran.
TEST(SceneGraph, InstantiateDeepCopiesBehaviours) {
    Host h;
    set_host(&h);
    std::vector<std::string> seen;
    ui::Node tpl("tpl");
    tpl.edit_label() = ui::Label{};
    tpl.add("child")->edit_label() = ui::Label{};
    auto* r = tpl.add_behaviour(std::make_unique<Recorder>());
    r->out = &seen;
    r->tag = "copy";
    ui::Node* copy = ui::instantiate(tpl, &h.root());
    EXPECT_EQ(copy->parent(), &h.root());
    EXPECT_EQ(copy->labels().size(), 2u);
    ASSERT_NE(copy->get<Recorder>(), nullptr);
    EXPECT_NE(copy->get<Recorder>(), r);
    h.tick();
    EXPECT_EQ(seen, std::vector<std::string>{"copy"});  // the template is not in the scene
}

// One tick runs the main tick, then behaviours with parents before children, then tweens, routines
// and delivered answers. A tick lasts 0.02 s, so the tween and the routine, both given 0.02,
// finish within this single tick.
TEST(Host, OrderOfWorkWithinATick) {
    Host h;
    set_host(&h);
    std::vector<std::string> seen;
    h.set_main_tick([&] { seen.push_back("main"); });
    auto* n1 = h.root().add("n1");
    auto* b1 = n1->add_behaviour(std::make_unique<Recorder>());
    b1->out = &seen;
    b1->tag = "b1";
    auto* n2 = n1->add("n2");
    auto* b2 = n2->add_behaviour(std::make_unique<Recorder>());
    b2->out = &seen;
    b2->tag = "b2";
    auto* hidden = h.root().add("off");
    auto* b3 = hidden->add_behaviour(std::make_unique<Recorder>());
    b3->out = &seen;
    b3->tag = "inactive";
    hidden->set_active(false);
    h.move_x(n1, 100, 0.02f, [&] { seen.push_back("tween"); });
    h.after(0.02f, [&] { seen.push_back("routine"); });
    auto cancelled = h.after(0.02f, [&] { seen.push_back("cancelled"); });
    h.cancel(cancelled);
    // Counts a request as pending; the delivery below settles it, and the count is back to 0 after
    // the tick.
    h.begin_request();
    h.deliver([&] { seen.push_back("outside"); });
    h.tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"main", "b1", "b2", "tween", "routine", "outside"}));
    EXPECT_EQ(n1->pos().x, 100);
    EXPECT_EQ(h.pending_requests(), 0);
}

// The first tick gives start and b1, then the nester's inner tick runs b1 and b2 in full, and the
// outer walk resumes with its own b2. The second tick adds b1 and b2 only: a start runs once and
// the nester is done.
TEST(Host, BehavioursWithoutATickStartAndATickInsideATickWalksItsOwnList) {
    Host h;
    set_host(&h);
    std::vector<std::string> seen;
    h.root().add("s")->add_behaviour(std::make_unique<Starter>())->out = &seen;
    auto* b1 = h.root().add("b1")->add_behaviour(std::make_unique<Recorder>());
    b1->out = &seen;
    b1->tag = "b1";
    h.root().add("nest")->add_behaviour(std::make_unique<Nester>());
    auto* b2 = h.root().add("b2")->add_behaviour(std::make_unique<Recorder>());
    b2->out = &seen;
    b2->tag = "b2";
    h.tick();
    h.tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "b1", "b1", "b2", "b2", "b1", "b2"}));
}

// The screen's look runs once after the ticks before it is asked for, never inside a tick;
// while unwatched, what only keeps the screen current waits and the rest goes on.
TEST(Host, TheLookAndTheUnwatchedTicks) {
    Host h;
    set_host(&h);
    std::vector<std::string> seen;
    h.set_look([&] { seen.push_back("look"); });
    auto* rule = h.root().add("rule")->add_behaviour(std::make_unique<Recorder>());
    rule->out = &seen;
    rule->tag = "rule";
    auto* screen = h.root().add("screen")->add_behaviour(std::make_unique<Recorder>());
    screen->out = &seen;
    screen->tag = "screen";
    // Marks the behaviour as one that merely keeps the screen current, so unwatched ticks skip it
    // while `rule` still runs.
    screen->screen_only = true;
    h.tick();
    h.tick();
    h.look();
    h.look();  // nothing ticked since
    EXPECT_EQ(seen, (std::vector<std::string>{"rule", "screen", "rule", "screen", "look"}));
    seen.clear();
    h.set_unwatched(true);
    h.tick();
    EXPECT_EQ(seen, std::vector<std::string>{"rule"});
    h.set_unwatched(false);
    // The skipped tick is not made up for: screen runs once here, not twice.
    h.tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"rule", "rule", "screen"}));
}

namespace {
// The behaviours a tick walks, found by walking the whole tree: those of the nodes active
// with every node above them, not taken off, that tick or have yet to start; while nobody
// watches, not those that only keep the screen current.
void walk_ticked(const ui::Node& n, bool unwatched, std::vector<ui::Behaviour*>& out) {
    if (!n.active_self()) return;
    for (auto& b : n.behaviours())
        if (!b->removed && (b->ticks || !b->awoken || !b->started) &&
            !(unwatched && b->screen_only))
            out.push_back(b.get());
    for (auto& c : n.children()) walk_ticked(*c, unwatched, out);
}
std::vector<ui::Behaviour*> walk_ticked(const ui::Node& root, bool unwatched) {
    std::vector<ui::Behaviour*> out;
    walk_ticked(root, unwatched, out);
    return out;
}

// On one of its ticks, adds a child to its node with a behaviour of its own kind.
struct Grower : ui::BehaviourOf<Grower> {
    std::mt19937* rng = nullptr;
    bool grown = false;
    void fixed_tick() override {
        if (grown || (*rng)() % 4 != 0) return;
        grown = true;
        node()->add("grown")->add_behaviour(std::make_unique<Grower>())->rng = rng;
    }
};
}  // namespace

// The list the host keeps as the tree changes is the one a walk of the tree finds, in its
// order, after each of many random changes of every kind, made between ticks and inside them.
TEST(Host, TheTickedListFollowsEveryChangeOfTheTree) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Host h;
        set_host(&h);
        std::mt19937 rng(seed);
        std::vector<ui::Node*> nodes{&h.root()};
        std::vector<std::string> seen;
        ui::Node templates("templates");  // outside the scene: copied in whole
        auto* tpl = templates.add("tpl");
        tpl->add_behaviour(std::make_unique<Recorder>())->out = &seen;
        tpl->add("inner")->add_behaviour(std::make_unique<Starter>())->out = &seen;
        tpl->add("off")->set_active(false);
        tpl->children().back()->add_behaviour(std::make_unique<Recorder>())->out = &seen;
        bool unwatched = false;
        auto pick = [&] { return nodes[rng() % nodes.size()]; };
        auto gather = [&](ui::Node* n) {
            std::vector<ui::Node*> below;
            std::function<void(ui::Node*)> add = [&](ui::Node* m) {
                below.push_back(m);
                for (auto& c : m->children()) add(c.get());
            };
            add(n);
            return below;
        };
        for (int step = 0; step < 400; ++step) {
            ui::Node* n = pick();
            switch (rng() % 9) {
                case 0: {  // a new child, on or off, maybe with children of its own
                    auto child = std::make_unique<ui::Node>("c");
                    if (rng() % 2)
                        child->add("cc")->add_behaviour(std::make_unique<Recorder>())->out = &seen;
                    if (rng() % 3 == 0) child->set_active(false);
                    nodes.push_back(n->add_child(std::move(child)));
                    for (auto& c : nodes.back()->children()) nodes.push_back(c.get());
                    break;
                }
                case 1: {
                    ui::Node* copy = ui::instantiate(*tpl, n);
                    for (ui::Node* m : gather(copy)) nodes.push_back(m);
                    break;
                }
                case 2:
                    if (n != &h.root()) n->set_active(!n->active_self());
                    break;
                case 3: {
                    auto* r = n->add_behaviour(std::make_unique<Recorder>());
                    r->out = &seen;
                    r->screen_only = rng() % 2;
                    break;
                }
                case 4:
                    n->add_behaviour(std::make_unique<Starter>())->out = &seen;
                    break;
                case 5:
                    if (!n->behaviours().empty()) {
                        n->behaviours()[rng() % n->behaviours().size()]->removed = true;
                        n->purge_removed_behaviours();
                    }
                    break;
                case 6:
                    unwatched = !unwatched;
                    h.set_unwatched(unwatched);
                    break;
                case 7:
                    n->add_behaviour(std::make_unique<Grower>())->rng = &rng;
                    break;
                default:
                    h.tick();
                    nodes = gather(&h.root());
                    break;
            }
            ASSERT_EQ(h.ticked(), walk_ticked(h.root(), unwatched)) << "step " << step;
        }
    }
}

// 0.5 s at 0.02 s a tick is 25 ticks: after 24 the node is still short of 260, and the 25th lands
// on it exactly and calls back. The main tick throws in each of them, so the error is logged 25
// times while the tween goes on.
TEST(Host, TweenTakesItsDurationAndFailuresDoNotStopTheTick) {
    Host h;
    set_host(&h);
    LogCapture log;
    auto* n = h.root().add("n");
    n->edit_pos().x = 540;
    bool done = false;
    h.move_x(n, 260, 0.5f, [&] { done = true; });
    h.set_main_tick([] { throw std::runtime_error("boom"); });
    for (int i = 0; i < 24; ++i) h.tick();
    EXPECT_FALSE(done);
    EXPECT_GT(n->pos().x, 260);
    h.tick();
    EXPECT_TRUE(done);
    EXPECT_EQ(n->pos().x, 260);
    EXPECT_EQ(log.count("[error] main tick: boom"), 25);
}

TEST(Cipher, RoundTripAndDamage) {
    std::string key(32, 'k'), iv(16, 'v');
    std::string text = "{\n  \"名字\": \"绝世好剑Ⅵ\"\n}";
    std::string b64 = base64_encode(aes_cbc_encrypt(text, key, iv));
    EXPECT_EQ(b64.find('\n'), std::string::npos);
    EXPECT_EQ(aes_cbc_decrypt(base64_decode(b64), key, iv), text);
    // Two bytes are 16 bits, which fill three base64 characters and leave one "=" of padding.
    EXPECT_EQ(base64_encode("ab"), "YWI=");
    EXPECT_EQ(base64_decode("YWI="), "ab");
    // Three kinds of damage: padding before the end, a length that is not a multiple of four, and
    // a character outside the alphabet.
    EXPECT_THROW(base64_decode("YW=I"), std::runtime_error);
    EXPECT_THROW(base64_decode("YWI"), std::runtime_error);
    EXPECT_THROW(base64_decode("Y*I="), std::runtime_error);
    EXPECT_THROW(aes_cbc_decrypt(base64_decode(b64), std::string(32, 'x'), iv), std::runtime_error);
    EXPECT_TRUE(valid_utf8(text));
    // C3 opens a two-byte sequence, but 28 is not a continuation byte (80 to BF).
    EXPECT_FALSE(valid_utf8("\xC3\x28"));
    EXPECT_FALSE(valid_utf8("\xED\xA0\x80"));  // a surrogate
}

TEST(Storage, WriteReplacesWholeFileAndLeavesNoTemporaries) {
    test::TempDir dir;
    DataFolder f(dir.path);
    EXPECT_FALSE(f.exists("a.json"));
    f.write("a.json", "first, longer content");
    // Shorter than the first text on purpose: writing over the old bytes in place would leave its
    // tail behind.
    f.write("a.json", "second");
    EXPECT_EQ(f.read("a.json"), "second");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) (void)e, ++files;
    EXPECT_EQ(files, 1);
    EXPECT_THROW(f.read("missing"), std::runtime_error);
}

// Ranges are half-open: the low end can come up, the high end cannot.
TEST(Random, SeededIsRepeatableAndInRange) {
    SeededRandom a(5), b(5);
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1000);
        float f = a.range_f(1e9f, 1e10f);
        // The result is dropped, but the draw keeps b in step with a; without it the next range()
        // calls would compare different places in the sequence.
        b.range_f(1e9f, 1e10f);
        EXPECT_GE(f, 1e9f);
        EXPECT_LT(f, 1e10f);
    }
    // An empty range gives its low end.
    EXPECT_EQ(a.range(3, 3), 3);
}
