// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Records at the ends of their 32-bit counters: every bound stops where it is, the rest
// of a victory is still paid and saved, and nothing overflows (UBSan runs with the tests).
#include <functional>
#include <limits>

#include "game_fixture.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"

using namespace fz;
using namespace fz::test;

namespace {

// The record keeps most of its counters as text, so the bound is needed as text too: 2147483647.
const std::string kMax = std::to_string(std::numeric_limits<int32_t>::max());
const char* const kGoldFull = "金币已满!";
const char* const kSaleRefused = "金币已满,无法出售!";

class Bounds : public GameTest {
  protected:
    std::string save_path() { return dir.path + "/cundang.json"; }
    // Reads the file rather than the globals, so a check against it fails when a change was made
    // in memory but never saved.
    dang stored() { return JsonSaveLoadModule::decode(read_file(save_path())); }
    // A new game's record, changed, then started on as the stored save.
    void start_on(const std::function<void(dang&)>& change) {
        // The folder is emptied first because table tests call this once per case; a save left by
        // the case before would otherwise be loaded instead of a new game.
        for (auto& e : std::filesystem::directory_iterator(dir.path))
            std::filesystem::remove_all(e.path());
        boot();
        // A copy, so that the change reaches the running game only through the file and the second
        // boot, the way a player's save would.
        dang d = globe::cundang_data;
        change(d);
        write_file(save_path(), JsonSaveLoadModule::encode(d));
        boot();
        // Start-up dates the achievements the record earns (a full purse is one); the rest
        // is as stored.
        dang loaded = globe::cundang_data;
        // Only achievements earned at start-up may explain a difference. A record that was stored
        // with a lixian part is compared in full.
        if (loaded.lixian && !d.lixian && loaded.lixian->earned) loaded.lixian.reset();
        ASSERT_EQ(loaded, d) << "the record is no damage";
        // Taken after the second boot, start-up's additions included, so tests can ask whether the
        // running record has changed since.
        start = globe::cundang_data;
    }
    // Fights on map 0 for n ticks; gives how often `text` came up as a floating message.
    int fight(int n, const std::string& text = "") {
        cmd("click but[24]");
        int shown = 0;
        // A message stays up for many ticks, so only the tick on which it appears is counted:
        // absent, shown, shown, absent, shown makes two.
        bool was = false;
        for (int i = 0; i < n; ++i) {
            ticks(1);
            // Without a text to look for, the console is not asked and the result is 0.
            if (text.empty()) continue;
            bool is = cmd("messages").find(text) != std::string::npos;
            shown += is && !was;
            was = is;
        }
        return shown;
    }
    // Lines about the network time are left out, since they depend on the machine's connection and
    // not on the record under test.
    int errors() {
        int n = 0;
        for (auto& l : log->lines)
            n += l.starts_with("[error]") && l.find("network time") == std::string::npos;
        return n;
    }
    juese_data& me() { return globe::cundang_data.juese(); }
    dang start;
};

TEST_F(Bounds, GoldAtItsMaximumStaysThereAndTheRestOfEachVictoryIsSaved) {
    start_on([](dang& d) {
        d.wp_sz.at(0) = kMax;
        d.juese().level = "60";  // fells a monster of map 0 with each blow
    });
    // Many monsters fall in 1500 ticks, each victory with gold the purse cannot take, yet the
    // message may appear only once.
    int told = fight(1500, kGoldFull);
    EXPECT_EQ(told, 1) << "the player is told once";
    EXPECT_EQ(errors(), 0);
    dang after = stored();
    EXPECT_EQ(after.wp_sz.at(0), kMax);
    EXPECT_GE(to_f(after.juse->jy), 10) << "the experience of the victories was saved";
    // Ticks since the last save have moved the running clock on, so it is levelled before the two
    // records are compared whole.
    after.tt = globe::cundang_data.tt;  // the clock reaches the file with the next save only
    EXPECT_EQ(after, globe::cundang_data) << "every victory saved";
    EXPECT_EQ(cmd("text text[6]"), "\"金币:" + kMax + "\"");
}

TEST_F(Bounds, EachCounterAtItsEndStopsThere) {
    // Each row prepares a record, fights for its number of ticks and then checks. With 0 ticks no
    // fight is started, and the check itself does the deed.
    struct Case {
        const char* kind;
        std::function<void(dang&)> set;
        int ticks;
        std::function<void()> check;
    } cases[] = {
        {"every item count at the maximum (fruit drops on top)",
         [](dang& d) {
             // This fills the gold as well, since it is entry 0 of the same list.
             for (auto& c : d.wp_sz) c = kMax;
             d.juese().level = "60";
         },
         1500,
         [this] {
             const dang after = stored();
             for (size_t i = 0; i < after.wp_sz.size(); ++i) EXPECT_EQ(after.wp_sz[i], kMax) << i;
             int drops = 0;
             // The drop counters are separate from the item counts: the items cannot grow any
             // more, but these started low and must still record what fell.
             for (auto& c : after.diaoluo.at(0).ls_sz) drops += to_i(c);
             EXPECT_GT(drops, 0) << "fruit did drop, and its counters count on";
         }},
        {"tt at the maximum", [](dang& d) { d.tt = std::numeric_limits<int32_t>::max(); }, 200,
         [this] {
             EXPECT_EQ(globe::cundang_data.tt, std::numeric_limits<int32_t>::max());
             EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:" + kMax + "\"");
             EXPECT_EQ(stored().tt, std::numeric_limits<int32_t>::max());
         }},
        {"level at the maximum",
         [](dang& d) {
             d.juese().level = kMax;
             // One point short of a full bar, so the fight fills it. At the last level it must
             // neither roll over to an empty bar nor raise the level.
             d.juese().jy = "1399999";
         },
         300,
         [this] {
             EXPECT_EQ(me().level, kMax) << "the last level stays";
             EXPECT_EQ(me().jy, "1400000.0") << "the experience bar stays full";
             EXPECT_EQ(stored().juse->level, kMax);
         }},
        {"growth weapon experience at the maximum",
         [](dang& d) {
             d.juese().level = "60";
             // Goes in behind the piece a new game already holds, which is why the check reads
             // entry 1.
             d.zhuangbei_sz.push_back(class_zb{"3", "1", "泣血", kMax});
         },
         400,
         [this] {
             const class_zb& p = globe::cundang_data.zhuangbei_sz.at(1);
             EXPECT_GE(to_i(p.level), 2) << "a full bar levels the piece";
             // Compared in 64 bits. A levelled piece must have paid for it out of its experience,
             // so the figure ends below 2147483598 and not back at the bound.
             EXPECT_LT(to_i64(p.jy), std::numeric_limits<int32_t>::max() - 49);
             EXPECT_EQ(stored().zhuangbei_sz.at(1), p);
         }},
        {"eaten-fruit counters at the maximum",
         [](dang& d) {
             d.add_sx.at(0) = kMax;
             d.add_sx.at(1) = kMax;
             d.wp_sz.at(2) = "5";
             d.wp_sz.at(3) = "5";
         },
         0,
         [this] {
             for (int id : {2, 3}) {
                 auto& list = wupin::wp_list;
                 auto at = std::find(list.begin(), list.end(), id);
                 ASSERT_NE(at, list.end());
                 // wupin_xq takes a position in the item list, not an item's id, so the id is
                 // looked up first, and again for the second fruit because the list may change
                 // once the first is eaten. wupin_sy then uses what was selected.
                 wupin::wupin_xq(static_cast<int>(at - list.begin()));
                 wupin::wupin_sy();
             }
             const dang after = stored();
             EXPECT_EQ(after.add_sx.at(0), kMax);
             EXPECT_EQ(after.add_sx.at(1), kMax);
             // All five are used up although the counter had no room for them.
             EXPECT_EQ(after.wp_sz.at(2), "0") << "the fruit was eaten";
             EXPECT_EQ(after.wp_sz.at(3), "0");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        start_on(c.set);
        if (c.ticks) fight(c.ticks);
        c.check();
        EXPECT_EQ(errors(), 0);
    }
}

// A sale goes through whole or not at all: the price is never cut down to the room left in the
// purse.
TEST_F(Bounds, ASaleThePurseCannotTakeIsRefusedAndSaysWhy) {
    // 头盔 at level 5 sells for 400.
    struct Case {
        const char* kind;
        // Held in 64 bits, so that adding the price cannot overflow in the test. With 399 below
        // the bound the sum would be one too many; with 400 below it lands on the bound exactly,
        // which is allowed.
        int64_t gold;
        bool sold;
    } cases[] = {
        {"the purse is full", std::numeric_limits<int32_t>::max(), false},
        {"one gold short of room", std::numeric_limits<int32_t>::max() - 399, false},
        {"exactly enough room", std::numeric_limits<int32_t>::max() - 400, true},
        {"plenty of room", 1000, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        start_on([&](dang& d) {
            d.wp_sz.at(0) = itext(c.gold);
            d.zhuangbei_sz.at(0).level = "5";
        });
        // Kept as raw text, so a refused sale is shown to leave the file exactly as it was.
        const std::string before = read_file(save_path());
        // The sale acts on the piece selected last, so selecting slot 0 has to come first.
        zhuangbei::zhuangbei_xq(0);
        zhuangbei::zhuangbei_cs();
        std::string shown = cmd("messages");
        if (c.sold) {
            EXPECT_EQ(globe::cundang_data.wp_sz.at(0), itext(c.gold + 400));
            // A new game holds this one piece, so selling it empties the bag.
            EXPECT_TRUE(globe::cundang_data.zhuangbei_sz.empty());
            EXPECT_EQ(stored(), globe::cundang_data);
            EXPECT_EQ(shown.find(kSaleRefused), std::string::npos) << shown;
        } else {
            EXPECT_NE(shown.find(kSaleRefused), std::string::npos) << shown;
            EXPECT_EQ(globe::cundang_data, start) << "the piece is kept, the gold unchanged";
            EXPECT_EQ(read_file(save_path()), before);
        }
        EXPECT_EQ(errors(), 0);
    }
}

}  // namespace
