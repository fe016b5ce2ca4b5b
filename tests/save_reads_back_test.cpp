// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every save the game writes reads back at the next start: a record near a bound of the
// reader, grown past it by the game itself, is trimmed where it may be and otherwise not
// written at all, and the next start runs on the player's progress, never on a new game.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "game_fixture.h"
#include "state/globe.h"
#include "state/save_bounds.h"
#include "state/save_fit.h"
#include "state/save_store.h"
#include "state/tables/chengjiu_table.h"
#include "state/tables/ditu_table.h"

using namespace fz;
using namespace fz::test;
namespace fs = std::filesystem;

namespace {

const char* kNotSaved = "存档超出上限,未能保存,已保留上一次的存档";

class SaveReadsBack : public GameTest {
  protected:
    std::string main_path() { return dir.path + "/cundang.json"; }
    // Files the start set aside as damaged.
    int damaged() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir.path))
            n += e.path().filename().string().find(".damaged-") != std::string::npos;
        return n;
    }
    int lines_with(const std::string& part) {
        int n = 0;
        for (auto& l : log->lines) n += l.find(part) != std::string::npos;
        return n;
    }
    // A fresh game's record with progress of its own (level 12, which earns an achievement),
    // changed by `hostile`, stored as the save; the game then starts on it.
    void start_on(const std::function<void(dang&)>& hostile) {
        boot();
        dang d = globe::cundang_data;
        d.juese().level = "12";
        hostile(d);
        write_file(main_path(), JsonSaveLoadModule::encode(d));
        log->lines.clear();
        boot();
        ASSERT_EQ(globe::cundang_data.juese().level, "12") << "the stored record reads";
    }
};

bool known(const std::string& id) {
    for (const auto& row : kChengjiuTable)
        if (id == row.id) return true;
    return false;
}

}  // namespace

// Lists the game adds to, stored at the bound: the game's own entries grow them
// past it, and the save keeps the known ones only.
TEST_F(SaveReadsBack, ListsGrownPastTheBoundAreTrimmedAndTheSaveReadsBack) {
    struct Case {
        const char* id;
        std::function<void(dang&)> hostile;
        std::function<void()> play;  // what grows the list before the save
    };
    const Case cases[] = {
        {"earned_1000_unknown",
         [](dang& d) {
             auto& list = d.away().earned.emplace();
             for (int i = 0; i < 1000; ++i) list.push_back({"lost_" + std::to_string(i), 0, 0});
             d.juese().ditu_in = "4";  // five maps stood on: a second achievement
         },
         [] {}},
        {"earned_1000_repeated",
         [](dang& d) {
             // The same id over and over.
             auto& list = d.away().earned.emplace();
             for (int i = 0; i < 1000; ++i) list.push_back({kChengjiuTable[0].id, 0, 0});
         },
         [] {}},
        {"maps_1000_and_a_new_map", [](dang& d) { d.away().maps = std::vector<int64_t>(1000, 1); },
         [] { globe::cundang_data.juese().ditu_in = "3"; }},
        {"maps_1000_outside_the_table",
         [](dang& d) {
             auto& maps = d.away().maps.emplace();
             for (int i = 0; i < 1000; ++i) maps.push_back(kDituCount + i % 900);
         },
         [] { globe::cundang_data.juese().ditu_in = "2"; }},
    };
    for (bool encrypt : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (encrypt ? " encrypted" : " plain"));
            settings.encrypt = encrypt;
            for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
            start_on(c.hostile);
            c.play();
            globe::save();
            // Entries that name nothing are dropped by the start that reads them (and kept
            // aside in the repaired copy); whatever is left past the bound, the save trims.
            // Either way what went is named, once.
            EXPECT_EQ(lines_with("would not read back") + (lines_with("was repaired") > 0), 1)
                << "what was dropped is logged";
            EXPECT_EQ(lines_with("save not written"), 0);

            boot();  // the next start
            EXPECT_EQ(damaged(), 0) << "nothing was set aside";
            dang& d = globe::cundang_data;
            EXPECT_EQ(d.juese().level, "12") << "the player's progress, not a new game";
            ASSERT_TRUE(d.lixian);
            if (d.lixian->earned) {
                for (const EarnedAt& e : *d.lixian->earned) EXPECT_TRUE(known(e.id)) << e.id;
            }
            if (d.lixian->maps) {
                std::vector<int64_t> maps = *d.lixian->maps;
                EXPECT_LE(maps.size(), static_cast<size_t>(kDituCount));
                for (int64_t m : maps) EXPECT_TRUE(m >= 0 && m < kDituCount) << m;
                std::sort(maps.begin(), maps.end());
                EXPECT_EQ(std::adjacent_find(maps.begin(), maps.end()), maps.end());
            }
            EXPECT_NO_THROW(JsonSaveLoadModule::decode_checked(read_file(main_path())));
        }
    }
}

// A record 200 bytes short of the size bound, in texts the game never trims: the
// achievements it earns at the next save would carry it past the bound, so that save and
// the ones after it leave the old file, and the player is told once.
TEST_F(SaveReadsBack, ARecordTooLargeToTrimKeepsTheOldSaveAndSaysSoOnce) {
    settings.encrypt = false;
    const std::string filler(kMaxSaveText, 'x');
    start_on([&](dang& d) {
        d.lixian.reset();
        d.xf_pz_str.assign(kMaxSaveEntries - 1, filler);
        for (auto& t : d.xf_pz) t = filler;
        // Drop records past the map table hold nothing a start reads: they bring the file
        // past the size wanted, and the last filler text is cut to it.
        const size_t want = kMaxSaveBytes - 200;
        while (to_text(d).size() <= want) d.diaoluo.push_back(d.diaoluo[0]);
        d.xf_pz_str.back().resize(filler.size() - (to_text(d).size() - want));
        ASSERT_EQ(to_text(d).size(), want);
    });
    const std::string stored = read_file(main_path());
    ASSERT_EQ(stored.size(), kMaxSaveBytes - 200);

    globe::save();
    ASSERT_TRUE(globe::cundang_data.lixian && globe::cundang_data.lixian->earned)
        << "the save earned achievements";
    EXPECT_GT(to_text(globe::cundang_data).size(), kMaxSaveBytes) << "and grew past the bound";
    EXPECT_EQ(read_file(main_path()), stored) << "the old save stays";
    EXPECT_NE(cmd("messages").find(kNotSaved), std::string::npos);
    EXPECT_EQ(lines_with("save not written"), 1);
    ticks(100);  // the message ends
    globe::cundang_data.tt = 99;
    globe::save();
    EXPECT_EQ(cmd("messages"), "[]") << "told once";
    EXPECT_EQ(lines_with("save not written"), 1);
    EXPECT_EQ(read_file(main_path()), stored);

    boot();
    EXPECT_EQ(damaged(), 0);
    EXPECT_EQ(globe::cundang_data.juese().level, "12") << "the next start runs on the old save";
}

// The check itself, on the store: a record past a bound is refused before anything is
// written, and the trimming keeps the first of each known entry in order.
TEST_F(SaveReadsBack, TheStoreRefusesWhatWouldNotReadAndTrimmingKeepsTheKnown) {
    boot();
    const std::string before = read_file(main_path());
    dang d = globe::cundang_data;
    auto& list = d.away().earned.emplace();
    list.push_back({"nobody_knows", 1, 1});
    list.push_back({kChengjiuTable[1].id, 2, 2});
    list.push_back({kChengjiuTable[0].id, 3, 3});
    list.push_back({kChengjiuTable[1].id, 4, 4});
    d.away().maps = std::vector<int64_t>{5, -1, 5, kDituCount, 2, kDituCount - 1};
    dang trimmed = d;
    EXPECT_EQ(trim_lists(trimmed).size(), 2u);
    EXPECT_EQ(*trimmed.lixian->earned,
              (std::vector<EarnedAt>{{kChengjiuTable[1].id, 2, 2}, {kChengjiuTable[0].id, 3, 3}}));
    EXPECT_EQ(*trimmed.lixian->maps, (std::vector<int64_t>{5, 2, kDituCount - 1}));
    EXPECT_TRUE(trim_lists(trimmed).empty()) << "a trimmed record has nothing more to lose";

    d.away().maps = std::vector<int64_t>(kMaxSaveEntries + 1, 1);
    EXPECT_THROW(JsonSaveLoadModule::SaveData(d), UnreadableSave);
    EXPECT_EQ(read_file(main_path()), before);
}
