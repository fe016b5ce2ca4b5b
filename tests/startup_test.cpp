// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: a new record and its file, restarts, the clock, the hint and the director.
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "game_fixture.h"
#include "gear/wupin.h"
#include "platform/cipher.h"
#include "state/globe.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {
// Tells whether a save took place: the tests rely on a save putting a new file in place of the old
// one, which changes the number, where equal bytes alone would prove nothing.
ino_t inode(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}
}  // namespace

// Each test calls boot() itself, because settings and the record on disk must be in place before
// it. A second boot() in the same test is a restart over the same directory.
class Startup : public GameTest {
  protected:
    std::string save_path() { return dir.path + "/cundang.json"; }
};

TEST_F(Startup, NewGameWritesAnEncryptedRecordWithEveryKeyInOrder) {
    boot();
    EXPECT_TRUE(log->contains("[warning] File not found: " + save_path()));
    std::string file = read_file(save_path());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find('\n'), std::string::npos) << "one line of Base64";
    // Undoes the layers from the outside in: Base64 first, then AES-CBC with the key and IV from
    // the settings.
    std::string plain = platform::aes_cbc_decrypt(platform::base64_decode(file), settings.save_key,
                                                  settings.save_iv);
    // The key lists below mean something only because ojson keeps the order of the text; a sorting
    // parser would put "juse" before "mijing_Cs".
    auto j = ojson::parse(plain);
    EXPECT_EQ(plain, j.dump(2)) << "pretty-printed";
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"gg_Cs", "mijing_Cs", "juse", "xf_pz_str",
                                              "zhuangbei_sz", "wp_sz", "add_sx", "diaoluo", "xf_pz",
                                              "shijian", "tt", "jieduan"}));
    std::vector<std::string> juse_keys;
    for (auto& [k, v] : j["juse"].items()) juse_keys.push_back(k);
    EXPECT_EQ(juse_keys,
              (std::vector<std::string>{"level", "ditu_in", "jy", "hp", "jy_dan", "zhandou_cs",
                                        "ditu_act", "libao", "tequan", "teshenma"}));
    EXPECT_EQ(j["juse"]["level"], "1");
    EXPECT_EQ(j["juse"]["ditu_in"], "0");
    EXPECT_EQ(j["juse"]["hp"], "-1");
    ASSERT_EQ(j["xf_pz_str"].size(), 19u);
    for (auto& v : j["xf_pz_str"]) {
        // The numbers are stored as strings, and std::stoi throws on one that doesn't start with a
        // number, which fails the test too.
        int n = std::stoi(v.get<std::string>());
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 999);
    }
    EXPECT_EQ(j["xf_pz"], ojson(std::vector<std::string>(10, "")));
    // Sizes are taken from the game's tables, so a longer table needs no change here.
    EXPECT_EQ(j["wp_sz"].size(), wupin::wupin_gouzao_sz.size());
    EXPECT_EQ(j["diaoluo"].size(), ditu::ditu_gouzao_sz.size());
    for (auto& d : j["diaoluo"]) EXPECT_EQ(d["ls_sz"], ojson(std::vector<std::string>(4, "0")));
    // A JSON number, unlike the string "-1" of hp: the two never compare equal, so these checks
    // fix the type as well.
    EXPECT_EQ(j["shijian"]["day"], -1);
    EXPECT_EQ(j["tt"], 0);
    EXPECT_EQ(j["jieduan"], "0");
    EXPECT_EQ(from_json(j), globe::cundang_data);
}

TEST_F(Startup, PlainSaveIsTheJsonTextAndRepeatsByteForByte) {
    // Must come before boot(), which already writes the new record.
    settings.encrypt = false;
    boot();
    std::string first = read_file(save_path());
    EXPECT_EQ(first, to_text(globe::cundang_data));
    globe::save();
    EXPECT_EQ(read_file(save_path()), first);
}

TEST_F(Startup, RestartLoadsTheStoredRecordWithoutWriting) {
    boot();
    // Two clock steps, at ticks 50 and 100, so the stored record differs from a new one and a
    // restart that began afresh would show.
    cmd("tick 120");
    globe::save();
    dang before = globe::cundang_data;
    ino_t ino = inode(save_path());
    boot();
    EXPECT_EQ(globe::cundang_data, before);
    EXPECT_EQ(inode(save_path()), ino) << "nothing is written when the lists match the tables";
}

TEST_F(Startup, ShortListsAreExtendedAndOnlyDropRecordsWrite) {
    settings.encrypt = false;
    boot();
    ASSERT_FALSE(wupin::wupin_gouzao_sz.empty());
    dang d = globe::cundang_data;
    d.wp_sz.resize(2);
    // A marked value, to show that padding keeps the counters already there.
    d.wp_sz[0] = "250";
    write_file(save_path(), to_text(d));
    // Taken after the test's own write, so only boot() can change it.
    ino_t ino = inode(save_path());
    boot();
    EXPECT_EQ(globe::cundang_data.wp_sz.size(), wupin::wupin_gouzao_sz.size());
    EXPECT_EQ(globe::cundang_data.wp_sz[0], "250");
    EXPECT_EQ(inode(save_path()), ino) << "padding item counters does not write";

    // d still has its two item counters, so both lists are short this time.
    d.diaoluo.resize(3);
    write_file(save_path(), to_text(d));
    boot();
    EXPECT_EQ(globe::cundang_data.diaoluo.size(), ditu::ditu_gouzao_sz.size());
    // Read from the disk, not from memory: the extended drop records must have been saved.
    EXPECT_EQ(from_text(read_file(save_path())).diaoluo.size(), ditu::ditu_gouzao_sz.size());
}

TEST_F(Startup, ClockAdvancesEveryFiftyTicksAndHintsEveryFifthStep) {
    boot();
    EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:0\"");
    cmd("tick 49");
    EXPECT_EQ(globe::cundang_data.tt, 0);
    cmd("tick 1");
    EXPECT_EQ(globe::cundang_data.tt, 1);
    EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:1\"");
    // The director runs on ticks 5, 10, 15, ... whatever the clock does.
    EXPECT_EQ(zhuye::bat_int, 0);
    // Tick 50 was a director tick and left the count at 0; ticks 51 to 53 bring it to 3, and tick
    // 55 to 0 again.
    cmd("tick 3");
    EXPECT_EQ(zhuye::bat_int, 3);
    cmd("tick 2");
    EXPECT_EQ(zhuye::bat_int, 0);
    // A new hint is drawn on the fifth clock step and the tenth, on no other: count draws
    // through the random source, and blank the hint before each step to see which one
    // writes it.
    struct Counting : platform::Random {
        int draws = 0;
        // Counts the call and returns the lower bound, so the draw is predictable: the hint at
        // step 5 is gonglve[0].
        int range(int a, int) override { return ++draws, a; }
        float range_f(float a, float) override { return a; }
    };
    auto counting = std::make_unique<Counting>();
    // The host takes ownership in the next line; this plain pointer is kept to read the count.
    auto* c = counting.get();
    host->set_random(std::move(counting));
    ui::Node* hint = globe::g_arry_text.at(+text::hint);
    std::vector<int32_t> drawn_on;
    // 49 + 1 + 3 + 2 = 55 ticks have gone by, so 45 more reach tick 100, and each 50 in the loop
    // is then exactly one step.
    ticks(100 - 55);  // up to the end of clock step 2
    for (int step = 3; step <= 10; ++step) {
        hint->set_text("");
        ticks(50);
        ASSERT_EQ(globe::cundang_data.tt, step);
        if (!hint->text().empty()) drawn_on.push_back(step);
        if (step == 5) {
            EXPECT_EQ(c->draws, 1);
            EXPECT_EQ(cmd("text text[5]"), "\"" + globe::gonglve[0] + "\"");
        }
    }
    EXPECT_EQ(drawn_on, (std::vector<int32_t>{5, 10}));
}

TEST_F(Startup, TheLastHintIsNeverDrawn) {
    boot();
    std::set<std::string> seen;
    // Enough draws that each of the five other hints is all but certain to turn up, as the size
    // check needs.
    for (int i = 0; i < 2000; ++i) {
        zhuye::draw_hint();
        seen.insert(zhuye::arry_text[+text::hint]->text());
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FALSE(seen.count(globe::gonglve[5]));
}

TEST_F(Startup, OpeningPanelIsShownWhateverTheLayoutSays) {
    boot();
    EXPECT_EQ(cmd("alpha but[25]"), "1");
    EXPECT_EQ(cmd("click but[24]"), "ok");
    EXPECT_EQ(cmd("alpha but[25]"), "0");
    // The same button that was accepted a moment ago: its press hid the panel it belongs to.
    EXPECT_EQ(cmd("click but[24]"), "ignored") << "a hidden panel takes no press";
    EXPECT_GE(audio().clicks, 1);
}

TEST_F(Startup, HelpPanelOpensAndCloses) {
    boot();
    // Puts the opening panel away first, as in the test above.
    cmd("click but[24]");
    EXPECT_EQ(cmd("click but[27]"), "ok");
    EXPECT_EQ(cmd("alpha but[29]"), "1");
    EXPECT_EQ(cmd("click but[28]"), "ok");
    EXPECT_EQ(cmd("alpha but[29]"), "0");
}
