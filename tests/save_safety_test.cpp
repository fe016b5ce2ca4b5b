// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing of the player's save is lost: damaged files at start-up, the backup, failed
// writes, keys missing from a stored record, and temporaries of an interrupted save.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "game_fixture.h"
#include "gear/zhuangbei.h"
#include "platform/cipher.h"
#include "platform/folder_lock.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/record_check.h"
#include "state/save_bounds.h"
#include "state/save_store.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;
namespace fs = std::filesystem;

namespace {

// These texts are searched for inside what messages() returns, so they must match the game's
// wording byte for byte.
const char* kRestored = "存档损坏,已从备份恢复";
const char* kNewGame = "存档损坏,已开始新游戏";
const char* kSaveFailed = "存档失败,进度尚未保存!";
}  // namespace

// The folder dir.path is where a test and the game meet: the test puts files there, calls boot()
// again as a restart, then looks at the folder, the log and globe::cundang_data.
class SaveSafety : public GameTest {
  protected:
    std::string main_path() { return dir.path + "/cundang.json"; }
    std::string bak_path() { return dir.path + "/cundang.json.bak"; }

    // A record with progress a new game does not have, to tell the two apart.
    dang progressed() {
        // Starts from the record in memory, so boot() has to run before this; the changes go into
        // a copy and the running game keeps its own record.
        dang d = globe::cundang_data;
        d.juese().level = "7";
        d.juese().jy = "12.5";
        d.wp_sz.at(0) = "1234";
        d.tt = 2345;  // under an hour: the clock earns no achievement at start
        return d;
    }
    std::string enc(const std::string& text) { return JsonSaveLoadModule::Encrypt(text); }

    // Empties the folder between cases, subfolders included, so that files set aside for one case
    // are not counted in the next. A link is removed itself, not what it points to.
    void clear_folder() {
        for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    }
    // Names in the folder that start with `prefix`.
    std::vector<std::string> files(const std::string& prefix) {
        // The folder is listed in no set order, so a caller uses element 0 only after asserting
        // that there is one name, or gathers the contents in a set.
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path)) {
            std::string n = e.path().filename().string();
            // The prefix keeps the kinds apart: "cundang.json.damaged-" does not match
            // "cundang.json.bak.damaged-". The bare "cundang.json" matches the save, its backup
            // and any temporaries or kept copies.
            if (n.starts_with(prefix)) out.push_back(n);
        }
        return out;
    }
    std::string messages() { return cmd("messages"); }
    // Error lines but those of the network time, which fails offline on its own schedule.
    int save_errors() {
        // Counts over the whole log, so a test takes the number before an action and compares it
        // with the number after.
        int n = 0;
        for (auto& l : log->lines)
            n += l.starts_with("[error]") && l.find("network time") == std::string::npos;
        return n;
    }
    // Reads the file on disk, not the record in memory, so a comparison with the memory shows that
    // a save really arrived.
    dang stored() { return JsonSaveLoadModule::decode(read_file(main_path())); }
};

// n arrays, one inside the other.
static std::string nested(size_t n) {
    // nested(3) gives "[[[]]]", which is valid JSON with nothing wrong but its depth.
    return std::string(n, '[') + std::string(n, ']');
}
// The record's JSON text with `value` written for gg_Cs, a key the game never reads.
static std::string with_gg_cs(const dang& d, const std::string& value) {
    std::string text = to_text(d);
    // Must match the written text exactly, blank included, and needs gg_Cs to be "0" still. If it
    // is not found, replace() throws std::out_of_range and the test fails instead of running on an
    // unchanged record.
    const std::string key = "\"gg_Cs\": \"0\"";
    size_t at = text.find(key);
    // The value sits one level inside the record's own object, so nested(32) makes 33 levels in
    // all, one more than the 32 allowed.
    return text.replace(at, key.size(), "\"gg_Cs\": " + value);
}

// One kind of damage: the file's content, made from a good record, and a word of the reason
// the log must give.
struct Damage {
    const char* kind;
    // Returns the complete bytes for the save file. It gets the good record afresh for each case
    // and leaves it unchanged, so the order of the cases does not matter.
    std::function<std::string(SaveSafety&, const dang&)> make;
    const char* reason;
};

class DamagedSave : public SaveSafety {
  protected:
    // The damage is made at three depths: rec changes the typed record, doc changes the JSON tree,
    // and the plain lambdas spoil the text or the cipher bytes. A new case belongs at the depth
    // where nothing else about the file is wrong, or another check may report first.
    std::vector<Damage> cases() {
        auto E = [this](const std::string& s) { return enc(s); };
        auto rec = [E](std::function<void(dang&)> change) {
            // The record is taken by value, so the change hits a copy and the good record can
            // still be compared with after the restart.
            return [E, change](SaveSafety&, dang d) {
                change(d);
                return E(to_text(d));
            };
        };
        auto doc = [E](std::function<void(ojson&)> change) {
            return [E, change](SaveSafety&, const dang& g) {
                // Works on the JSON tree because the record type cannot hold these faults: a key
                // that is absent, a null, or a number where a string belongs.
                ojson j = to_json(g);
                change(j);
                return E(j.dump(2));
            };
        };
        auto piece = [](const char* zid, const char* level) {
            // Level and id are given as text because the record stores its numbers as strings.
            class_zb p;
            p.zid = zid;
            p.level = level;
            p.name = "x";
            return p;
        };
        // 32 bytes is a length AES accepts as a key, so encrypting works and the trouble shows
        // only when the game decrypts.
        const std::string other_key(32, 'w');
        // '*' is outside the Base64 alphabet. A cut at 1001 characters leaves 250 groups of four
        // and one character over, so both of the first cases fail before anything is decrypted.
        return {
            {"bad Base64",
             [E](SaveSafety&, const dang& g) { return E(to_text(g)).insert(40, "*"); }, "Base64"},
            {"cut Base64 (torn write)",
             [E](SaveSafety&, const dang& g) { return E(to_text(g)).substr(0, 1001); }, "Base64"},
            {"wrong key",
             [other_key](SaveSafety&, const dang& g) {
                 // Built from the cipher calls directly because enc() takes only the text and
                 // cannot be given another key.
                 return platform::base64_encode(platform::aes_cbc_encrypt(
                     to_text(g), other_key, app::Settings::defaults().save_iv));
             },
             "decrypt"},
            {"bad padding",
             [](SaveSafety&, const dang& g) {
                 auto s = app::Settings::defaults();
                 std::string c = platform::aes_cbc_encrypt(to_text(g), s.save_key, s.save_iv);
                 // In CBC the last cipher block decrypts to the block that holds the padding.
                 // Changing one of its bytes scrambles that block, while the blocks before it
                 // still decrypt as they were.
                 c.back() = static_cast<char>(c.back() ^ 0x5A);
                 return platform::base64_encode(c);
             },
             "padding"},
            {"empty file", [](SaveSafety&, const dang&) { return std::string(); },
             "not whole blocks"},
            {"zero-filled file", [](SaveSafety&, const dang&) { return std::string(4096, '\0'); },
             "Base64"},
            {"invalid UTF-8",
             [E](SaveSafety&, const dang& g) { return E(to_text(g).insert(20, "\xC3\x28")); },
             "UTF-8"},
            {"not JSON", [E](SaveSafety&, const dang& g) { return E(to_text(g).substr(0, 500)); },
             "not JSON"},
            {"JSON that is no object", [E](SaveSafety&, const dang&) { return E("[1, 2, 3]"); },
             "not an object"},
            {"object that is no record", [E](SaveSafety&, const dang&) { return E("{\"a\": 1}"); },
             "juse is missing"},
            {"juse null", doc([](ojson& j) { j["juse"] = nullptr; }), "juse is missing"},
            {"shijian missing", doc([](ojson& j) { j.erase("shijian"); }), "shijian is missing"},
            {"tt is text", doc([](ojson& j) { j["tt"] = "12"; }), "tt is not an integer"},
            {"level is a number", doc([](ojson& j) { j["juse"]["level"] = 3; }), "not a string"},
            {"wp_sz is an object", doc([](ojson& j) { j["wp_sz"] = ojson::object(); }),
             "not a list"},
            {"tt past 32 bits", doc([](ojson& j) { j["tt"] = 5000000000LL; }), "out of range"},
            {"regtime past 64 bits",
             doc([](ojson& j) { j["shijian"]["regtime"] = 18446744073709551615ULL; }),
             "out of range"},
            {"seven pieces", rec([piece](dang& d) {
                 // Seven different ids, each within the table and at level 1, so the number of
                 // pieces is the only thing wrong.
                 d.zhuangbei_sz.clear();
                 for (const char* z : {"0", "1", "2", "3", "4", "5", "6"})
                     d.zhuangbei_sz.push_back(piece(z, "1"));
             }),
             "more than 6"},
            {"add_sx of 4", rec([](dang& d) { d.add_sx.push_back("0"); }), "add_sx holds 4"},
            {"add_sx of 2", rec([](dang& d) { d.add_sx.pop_back(); }), "add_sx holds 2"},
            {"xf_pz of 11", rec([](dang& d) { d.xf_pz.push_back(""); }), "xf_pz holds 11"},
            {"ls_sz of 5", rec([](dang& d) { d.diaoluo.at(3).ls_sz.push_back("0"); }),
             "diaoluo[3].ls_sz holds 5"},
            {"equipment id past the table",
             rec([piece](dang& d) { d.zhuangbei_sz.push_back(piece("21", "1")); }),
             "not an equipment id"},
            {"duplicate piece",
             rec([piece](dang& d) { d.zhuangbei_sz.push_back(piece("1", "1")); }),
             "already in the bag"},
            {"piece above its maximum level", rec([piece](dang& d) {
                 // Entry 1 is looked up because the first piece in the bag has id "1". Its maximum
                 // is 25, so the piece gets level 26, the first one refused.
                 const std::string& max = zhuangbei::zhuangbei_gouzao_sz.at(1).max_level;
                 d.zhuangbei_sz.at(0).level = std::to_string(std::stoi(max) + 1);
             }),
             "above the piece's maximum"},
            {"piece level 0", rec([](dang& d) { d.zhuangbei_sz.at(0).level = "0"; }), "below 1"},
            {"level 0", rec([](dang& d) { d.juese().level = "0"; }), "juse.level 0 is below 1"},
            {"level -3", rec([](dang& d) { d.juese().level = "-3"; }), "below 1"},
            {"level not a number", rec([](dang& d) { d.juese().level = "seven"; }),
             "juse.level is not an integer"},
            {"level with a fraction", rec([](dang& d) { d.juese().level = "7.5"; }),
             "not an integer"},
            {"experience not a number", rec([](dang& d) { d.juese().jy = "12,5"; }),
             "juse.jy is not a number"},
            {"experience infinite", rec([](dang& d) { d.juese().jy = "inf"; }),
             "juse.jy is not a number"},
            {"gold not a number", rec([](dang& d) { d.wp_sz.at(0) = "12k"; }),
             "wp_sz[0] is not an integer"},
            {"drop counter not a number", rec([](dang& d) { d.diaoluo.at(0).ls_sz.at(2) = ""; }),
             "not an integer"},
            {"piece experience not a number", rec([](dang& d) { d.zhuangbei_sz.at(0).jy = "1e3"; }),
             "not an integer"},
            {"stage not a number", rec([](dang& d) { d.jieduan = "two"; }),
             "jieduan is not an integer"},
            // Files no game writes, which must not crash a start or cost its time.
            {"150000 nested arrays (plain text through the cipher)",
             [E](SaveSafety&, const dang& g) { return E(with_gg_cs(g, nested(150000))); },
             "nests deeper than 32"},
            {"33 levels of nesting",
             [E](SaveSafety&, const dang& g) { return E(with_gg_cs(g, nested(32))); },
             "nests deeper than 32"},
            {"a file above 1 MiB",
             [E](SaveSafety&, const dang& g) {
                 // Blanks after a value are legal JSON, so the text stays a valid record. 1100000
                 // of them take it past the 1048576 bytes of 1 MiB, and size is the only fault.
                 return E(with_gg_cs(g, "\"0\"" + std::string(1100000, ' ')));
             },
             "more than a save may"},
            {"1001 drop records", rec([](dang& d) { d.diaoluo.resize(1001, d.diaoluo.at(0)); }),
             "more than 1000 entries"},
            {"a text of 1001 bytes", rec([](dang& d) { d.gg_Cs = std::string(1001, 'x'); }),
             "longer than 1000 bytes"},
        };
    }
};

TEST_F(DamagedSave, EachKindIsKeptByteForByteAndTheBackupTakesItsPlace) {
    boot();
    // The cases depend on full tables: one reads a maximum level from entry 1, and id "21" is past
    // the end only while there are 21 entries, 0 to 20.
    ASSERT_EQ(ditu::ditu_gouzao_sz.size(), static_cast<size_t>(kDituCount));
    ASSERT_EQ(zhuangbei::zhuangbei_gouzao_sz.size(), 21u);
    const dang good = progressed();
    const std::string good_file = JsonSaveLoadModule::encode(good);
    for (const Damage& c : cases()) {
        SCOPED_TRACE(c.kind);
        std::string bad = c.make(*this, good);
        clear_folder();
        write_file(main_path(), bad);
        write_file(bak_path(), good_file);
        // Several cases expect the same words, such as "not an integer". Without this, a line
        // logged for an earlier case could satisfy the check on the reason.
        log->lines.clear();
        // The second start is the one under test; the boot() at the top only served to obtain a
        // good record.
        boot();

        auto aside = files("cundang.json.damaged-");
        // An assertion and not an expectation, because the lines below use the first name.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_file(dir.path + "/" + aside[0]), bad) << "the damaged file is kept whole";
        EXPECT_TRUE(log->contains(aside[0])) << "the log names the kept file";
        EXPECT_TRUE(log->contains(c.reason)) << "the log gives the reason";
        // The whole record is compared, so a start may change no field of it. This is why
        // progressed() must avoid anything that start-up would reward.
        EXPECT_EQ(globe::cundang_data, good) << "the game runs on the backup";
        EXPECT_EQ(stored(), good) << "the backup is the save again";
        // Restoring writes the main file without rolling the damaged one into the backup, which
        // would destroy the only good copy.
        EXPECT_EQ(read_file(bak_path()), good_file);
        EXPECT_NE(messages().find(kRestored), std::string::npos);
        // Playing on never touches the kept file.
        globe::save();
        EXPECT_EQ(read_file(dir.path + "/" + aside[0]), bad);
    }
}

TEST_F(DamagedSave, WithoutAGoodBackupANewGameStartsAndBothFilesAreKept) {
    boot();
    const dang good = progressed();
    auto all = cases();
    for (size_t i = 0; i < all.size(); ++i) {
        const Damage& c = all[i];
        SCOPED_TRACE(c.kind);
        std::string bad = c.make(*this, good);
        // Every other case also has a damaged backup (the next case's content).
        std::string bad_backup = all[(i + 1) % all.size()].make(*this, good);
        // Even cases have no backup at all and odd ones a damaged one, so both ways to a new game
        // are covered. The modulo above gives the last case the first one's content as its backup.
        bool with_backup = i % 2 == 1;
        clear_folder();
        write_file(main_path(), bad);
        if (with_backup) write_file(bak_path(), bad_backup);
        boot();

        auto aside = files("cundang.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_file(dir.path + "/" + aside[0]), bad);
        if (with_backup) {
            auto bak_aside = files("cundang.json.bak.damaged-");
            ASSERT_EQ(bak_aside.size(), 1u);
            EXPECT_EQ(read_file(dir.path + "/" + bak_aside[0]), bad_backup);
        }
        // Level 1 and a tt of 0 tell the new record from the progressed one, which has level 7 and
        // 2345.
        EXPECT_EQ(globe::cundang_data.juese().level, "1") << "a new record";
        EXPECT_EQ(globe::cundang_data.tt, 0);
        // The new record is on disk straight after the start, before any save() by the test.
        EXPECT_EQ(stored(), globe::cundang_data);
        EXPECT_NE(messages().find(kNewGame), std::string::npos);
    }
}

TEST_F(DamagedSave, PlainSavesAreJudgedTheSameWay) {
    // Set before boot(), so that the files of this test are plain text from the first one on.
    settings.encrypt = false;
    boot();
    const dang good = progressed();
    struct Plain {
        const char* kind;
        std::string content;
    } plain[] = {
        {"torn JSON", to_text(good).substr(0, 700)},
        {"an encrypted file read as plain", JsonSaveLoadModule::Encrypt(to_text(good))},
        {"a list", "[]"},
    };
    // The file's format is not guessed: with encryption off, a perfectly good encrypted file is
    // Base64 text and no JSON, so it is set aside like the torn one. "[]" parses but is no object.
    for (auto& c : plain) {
        SCOPED_TRACE(c.kind);
        clear_folder();
        write_file(main_path(), c.content);
        write_file(bak_path(), to_text(good));
        boot();
        auto aside = files("cundang.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_file(dir.path + "/" + aside[0]), c.content);
        EXPECT_EQ(globe::cundang_data, good);
        EXPECT_EQ(read_file(main_path()), to_text(good));
    }
}

TEST_F(SaveSafety, LevelsPastTheThresholdTableAreNoDamage) {
    boot();
    // These are levels the start must take as they are; the levels refused in cases() are those
    // below 1 or not whole numbers.
    for (const char* level : {"88", "89", "150"}) {
        dang d = progressed();
        d.juese().level = level;
        write_file(main_path(), JsonSaveLoadModule::encode(d));
        boot();
        EXPECT_EQ(globe::cundang_data.juese().level, level);
        // The folder is not cleared between rounds, so this also covers the rounds before.
        EXPECT_TRUE(files("cundang.json.damaged-").empty());
    }
    // A piece at exactly its maximum is fine too.
    dang d = progressed();
    // The other side of the limit tested in cases(): the first piece has id "1", level 25 is
    // accepted and 26 is not.
    d.zhuangbei_sz.at(0).level = zhuangbei::zhuangbei_gouzao_sz.at(1).max_level;
    EXPECT_NO_THROW(check_record(d));
}

TEST_F(SaveSafety, EachSaveKeepsThePreviousGoodOneAsTheBackup) {
    settings.encrypt = false;
    boot();
    std::string first = read_file(main_path());
    globe::cundang_data.tt = 11;
    globe::save();
    // The save puts tt 11 into the main file and what the main file held before into the backup.
    // The next save moves 11 to the backup and writes 12.
    EXPECT_EQ(read_file(bak_path()), first);
    std::string second = read_file(main_path());
    globe::cundang_data.tt = 12;
    globe::save();
    EXPECT_EQ(read_file(bak_path()), second);
    EXPECT_EQ(stored().tt, 12);
    struct stat a {
    }, b{};
    ::stat(main_path().c_str(), &a);
    ::stat(bak_path().c_str(), &b);
    // Equal inode numbers would mean two names for one file, and damage to the save would then
    // damage the backup as well.
    EXPECT_NE(a.st_ino, b.st_ino) << "the backup is not the live file";
    // The prefix also matches temporaries and copies set aside, so two means just the save and its
    // backup.
    EXPECT_EQ(files("cundang.json").size(), 2u) << "no temporaries are left";
}

TEST_F(SaveSafety, ADeletedSaveStartsANewGameAndTheBackupIsKeptAside) {
    settings.encrypt = false;
    boot();
    dang d = progressed();
    std::string good = to_text(d);
    // Only the main file goes, and a good backup at level 7 is put beside it. A missing save is
    // not treated like a damaged one: the backup is not loaded.
    fs::remove(main_path());
    write_file(bak_path(), good);
    boot();
    EXPECT_EQ(globe::cundang_data.juese().level, "1") << "a new game, as at a first start";
    EXPECT_EQ(globe::cundang_data.tt, 0);
    EXPECT_EQ(stored(), globe::cundang_data);
    EXPECT_TRUE(log->contains("[warning] File not found: " + main_path()));
    EXPECT_NE(messages().find("未找到存档,已开始新游戏"), std::string::npos);
    auto kept = files("cundang.json.bak.kept-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_file(dir.path + "/" + kept[0]), good) << "the old backup is kept whole";
    EXPECT_TRUE(log->contains(kept[0]));
    // The new game's saves roll the backup on; the kept one stays as it was.
    for (int i = 0; i < 3; ++i) {
        globe::cundang_data.tt = 100 + i;
        globe::save();
    }
    EXPECT_EQ(read_file(dir.path + "/" + kept[0]), good);
    // The backup trails the save by one: after saves with tt 100, 101 and 102 the main file holds
    // 102 and the backup 101.
    EXPECT_EQ(from_text(read_file(bak_path())).tt, 101);

    // Deleted again: a second kept name, the first one untouched.
    fs::remove(main_path());
    boot();
    // The backup holding 101 is now set aside too. It must get a name of its own, since reusing
    // the first would overwrite the copy from the first deletion.
    ASSERT_EQ(files("cundang.json.bak.kept-").size(), 2u);
    EXPECT_EQ(read_file(dir.path + "/" + kept[0]), good);
}

TEST_F(SaveSafety, AnEncryptedSaveWithSurroundingBlanksReads) {
    boot();
    const dang d = progressed();
    const std::string file = JsonSaveLoadModule::encode(d);
    for (const std::string& edited :
         {file + "\n", file + "\r\n", "  " + file + " \n\n", "\t" + file}) {
        SCOPED_TRACE(edited.substr(0, 3));
        clear_folder();
        write_file(main_path(), edited);
        boot();
        // The blanks have to be dropped before decoding, as they are no part of the Base64 text.
        EXPECT_EQ(globe::cundang_data, d);
        EXPECT_TRUE(files("cundang.json.damaged-").empty());
        globe::save();
        // A comparison of bytes: it needs the encoder to give the same text for the same record
        // each time, and the start to have left the record unchanged.
        EXPECT_EQ(read_file(main_path()), file) << "the game itself writes no blanks";
    }
}

TEST_F(SaveSafety, AMapIndexOutsideTheTableGoesBackToMapZeroAndKeepsTheRest) {
    settings.encrypt = false;
    boot();
    // The maps run from 0 to kDituLast, so the count is the first index past them. The other
    // values are negative, too large, beyond 32 bits, not a number and empty; they must all lead
    // to the same repair.
    const std::string past = std::to_string(kDituCount);
    for (const std::string& map :
         {past, std::string("-1"), std::string("40000"), std::string("99999999999"),
          std::string("north"), std::string()}) {
        SCOPED_TRACE(map);
        dang d = progressed();
        d.juese().ditu_in = map;
        std::string content = to_text(d);
        clear_folder();
        write_file(main_path(), content);
        log->lines.clear();
        boot();
        // Only the map differs from what was stored, so equality shows that no other field was
        // reset along with it.
        dang want = d;
        want.juese().ditu_in = "0";
        EXPECT_EQ(globe::cundang_data, want) << "all the progress but the map";
        EXPECT_TRUE(files("cundang.json.damaged-").empty());
        EXPECT_TRUE(log->contains("juse.ditu_in \"" + map + "\" names no map"));
        // The record is usable, so the file is not called damaged. A copy is still kept, because
        // the next save writes "0" over the value that was there.
        auto kept = files("cundang.json.repaired-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(read_file(dir.path + "/" + kept[0]), content) << "the file as it was";
        // The number shown is one above the index, so map 0 reads "ID:1". This checks that the
        // screen follows the repaired record, not just that the field was set.
        std::string shown = cmd("text text[1]");
        EXPECT_TRUE(shown.starts_with("\"" + ditu::ditu_gouzao_sz.at(0).name) &&
                    shown.ends_with("ID:1\""))
            << shown;
        globe::save();
        EXPECT_EQ(stored(), want);
        EXPECT_EQ(read_file(dir.path + "/" + kept[0]), content);
    }
}

// The checks read the fixed tables, so a record is judged alike before any start-up (as the
// save tool and the fuzzer judge files) and after one.
TEST_F(SaveSafety, RecordsAreJudgedAgainstTheTablesBeforeAnyStartUp) {
    boot();
    const dang good = progressed();
    // The cases below rely on this id: the maximum of 25 belongs to piece 1, and another piece
    // could allow level 26.
    ASSERT_EQ(good.zhuangbei_sz.at(0).zid, "1");
    // The start was needed only to obtain a record. The checks come after this reset, to show that
    // they do not lean on what boot() set up.
    zhuye::reset_all();
    EXPECT_NO_THROW(check_record(good));
    const std::string maps = "(0 to " + std::to_string(kDituLast) + ")";
    struct Case {
        const char* kind;
        std::function<void(dang&)> damage;
        std::string says;
    } cases[] = {
        {"equipment id past the table", [](dang& d) { d.zhuangbei_sz.at(0).zid = "21"; },
         "not an equipment id (0 to 20)"},
        {"piece above its maximum level", [](dang& d) { d.zhuangbei_sz.at(0).level = "26"; },
         "above the piece's maximum 25"},
        {"map index past the table",
         [](dang& d) { d.juese().ditu_in = std::to_string(kDituCount); }, "is not a map " + maps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh copy for each case, so that the damages do not add up and hide one another.
        dang d = good;
        c.damage(d);
        // Written out instead of EXPECT_THROW because the message is checked too. An exception of
        // another type is not caught here and fails the test.
        try {
            check_record(d);
            ADD_FAILURE() << "accepted";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    dang lost = good;
    lost.juese().ditu_in = std::to_string(kDituCount);
    // The two entry points differ on a bad map: check_record() throws, as in the last case above,
    // while read_checked() sets the map to "0" and reports it in repaired.
    CheckedRecord r = read_checked(to_text(lost));
    EXPECT_EQ(r.record.juese().ditu_in, "0");
    ASSERT_EQ(r.repaired.size(), 1u);
    EXPECT_NE(r.repaired[0].find("names no map " + maps), std::string::npos) << r.repaired[0];
}

TEST_F(SaveSafety, ASaveThatIsALinkStaysALink) {
    settings.encrypt = false;
    boot();
    TempDir synced;  // the player's synced folder, elsewhere
    const std::string real = synced.path + "/fangzhi-save.json";
    dang d = progressed();
    write_file(real, to_text(d));
    clear_folder();
    fs::create_symlink(real, main_path());
    boot();
    EXPECT_EQ(globe::cundang_data, d);
    for (int i = 0; i < 3; ++i) {
        globe::cundang_data.tt = 500 + i;
        globe::save();
        // Renaming a new file onto the link's own name would replace the link by a plain file, and
        // the synced copy would go stale. The save therefore has to land at the target.
        ASSERT_TRUE(fs::is_symlink(main_path())) << "the link stays";
        EXPECT_EQ(fs::read_symlink(main_path()), real);
        EXPECT_EQ(from_text(read_file(real)).tt, 500 + i) << "the file it points to is the save";
    }
    // The three saves wrote 500, 501 and 502, so the backup is one behind the target.
    EXPECT_EQ(from_text(read_file(bak_path())).tt, 501) << "the backup is kept as before";
    EXPECT_FALSE(fs::is_symlink(bak_path()));
    size_t in_synced = 0;
    // Counts the names in the target's folder; the cast only keeps the unused loop variable from
    // raising a warning.
    for (auto& e : fs::directory_iterator(synced.path)) (void)e, ++in_synced;
    EXPECT_EQ(in_synced, 1u) << "no temporaries are left beside the target";

    // A relative link, and a damaged file behind it: the bytes are kept aside, the link
    // stays, and the backup's record is written through it.
    fs::remove(main_path());
    // A relative link is resolved from the folder it lies in, not from the working directory, so
    // the path is made relative to dir.path.
    fs::create_symlink(fs::relative(real, dir.path), main_path());
    write_file(real, "garbage");
    boot();
    // The newest value, 502, was in the file now overwritten with garbage. 501 is what the backup
    // still had.
    EXPECT_EQ(globe::cundang_data.tt, 501) << "the backup took its place";
    auto aside = files("cundang.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_file(dir.path + "/" + aside[0]), "garbage");
    ASSERT_TRUE(fs::is_symlink(main_path()));
    EXPECT_EQ(from_text(read_file(real)).tt, 501);
}

TEST_F(SaveSafety, OneLockPerFolderReleasedWithItsHolder) {
    auto lock_file = dir.path + "/" + platform::FolderLock::kLockName;
    {
        platform::FolderLock first(dir.path);
        ASSERT_TRUE(first.held()) << first.problem();
        // The lock has to belong to the opening and not to the process: POSIX record locks, which
        // a process owns as a whole, would be granted here a second time.
        platform::FolderLock second(dir.path);  // a second open, even in this process
        EXPECT_TRUE(second.busy());
        EXPECT_FALSE(second.held());
        // Both locks live in this process, so the holder reported is the test itself.
        EXPECT_EQ(second.holder(), ::getpid());
        TempDir other;
        EXPECT_TRUE(platform::FolderLock(other.path).held()) << "other folders are free";
    }
    // The closing brace destroyed the holder and so released the lock. That the file exists says
    // nothing about whether the folder is taken.
    EXPECT_TRUE(fs::exists(lock_file)) << "the file stays; only the lock goes";
    platform::FolderLock again(dir.path);
    EXPECT_TRUE(again.held()) << "a lock file left behind never blocks";
}

// The lock file deleted under a running game: the next save locks the folder again. Where
// another game took the folder first, this one saves no more and says so.
TEST_F(SaveSafety, ALockFileTakenOverStopsTheSaves) {
    boot();
    const std::string lock_file = dir.path + "/" + platform::FolderLock::kLockName;
    // Stands for the running game's lock. It has to live until the end of the test, since the
    // saves below are expected to notice that its file is gone.
    platform::FolderLock mine(dir.path);
    ASSERT_TRUE(mine.held()) << mine.problem();
    // Removing the name leaves the open file and its lock in place, but a newcomer would create
    // and lock a new file, and both would believe they hold the folder.
    fs::remove(lock_file);
    globe::cundang_data.tt = 11;
    globe::save();
    EXPECT_EQ(stored().tt, 11);
    EXPECT_TRUE(fs::is_regular_file(lock_file)) << "locked again";
    platform::FolderLock again(dir.path);
    // A new file at the path is not enough; another opening must also find it locked.
    EXPECT_TRUE(again.busy()) << "and it holds";

    fs::remove(lock_file);
    // The order matters: the second game locks the folder before the first one saves, so there is
    // nothing left for the first to take back.
    platform::FolderLock other(dir.path);  // the second game
    ASSERT_TRUE(other.held());
    globe::cundang_data.tt = 22;
    globe::save();
    globe::cundang_data.tt = 33;
    globe::save();
    // Neither 22 nor 33 arrived. The second save shows that the refusal lasts beyond the first
    // failure.
    EXPECT_EQ(stored().tt, 11) << "the other game's folder is not written";
    EXPECT_NE(messages().find("另一个方志正在使用此存档,本局不再保存"), std::string::npos);
}

// Of each kind of file set aside the 20 newest stay, however many come within one second;
// the other kinds are counted apart.
TEST_F(SaveSafety, TwentyOfEachKindSetAsideStay) {
    boot();
    write_file(bak_path(), "a backup");
    keep_aside(JsonSaveLoadModule::kBackupName, "kept");
    for (int n = 1; n <= 25; ++n) {
        // The number goes into the content because the names depend on the clock. The content
        // tells later which of the 25 files survived.
        write_file(main_path(), "damaged " + std::to_string(n));
        move_aside(JsonSaveLoadModule::kSaveName, "damaged");
    }
    std::set<std::string> kept;
    for (const std::string& name : files("cundang.json.damaged-"))
        kept.insert(read_file(dir.path + "/" + name));
    std::set<std::string> newest;
    // With 25 files and room for 20, numbers 1 to 5 are dropped and 6 to 25 stay. Files from the
    // same second must still be ordered correctly for this to hold.
    for (int n = 6; n <= 25; ++n) newest.insert("damaged " + std::to_string(n));
    EXPECT_EQ(kept, newest);
    // This copy was made before all the damaged ones, so a limit shared between the kinds would
    // have removed it first.
    EXPECT_EQ(files("cundang.json.bak.kept-").size(), 1u);
}

// Whatever stands in the lock file's place that is no regular file is refused and left.
TEST_F(SaveSafety, ALockFileThatIsNoFileIsRefusedAndLeft) {
    const std::string lock_file = dir.path + "/" + platform::FolderLock::kLockName;
    // No game is started here, so the text need not be a record. It only has to be unchanged at
    // the end.
    write_file(main_path(), "the player's save");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to the save", [&] { fs::create_symlink("cundang.json", lock_file); }},
        {"a dangling link", [&] { fs::create_symlink("nowhere", lock_file); }},
        {"a folder", [&] { fs::create_directory(lock_file); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock_file.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a link itself and not its target, so clearing away the first case does not
        // delete the save.
        fs::remove_all(lock_file);
        c.make();
        // Opening a FIFO can block until its other end is opened, so a plain blocking open could
        // hang the test at the last case.
        platform::FolderLock lock(dir.path);
        // Refused is a state of its own: the folder is not locked by this object, but no other
        // game has it either.
        EXPECT_TRUE(lock.refused());
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(lock.busy());
        EXPECT_NE(lock.problem().find("left as it is"), std::string::npos) << lock.problem();
        EXPECT_EQ(read_file(main_path()), "the player's save");
        // symlink_status() looks at the link itself. A plain exists() follows it and would report
        // the dangling link as absent.
        EXPECT_TRUE(fs::exists(fs::symlink_status(lock_file)));
    }
    // Opening the dangling link with permission to create would have made this file.
    EXPECT_FALSE(fs::exists(dir.path + "/nowhere"));
}

TEST_F(SaveSafety, AFileDamagedWhileTheGameRunsIsMovedAsideNotBackedUp) {
    boot();
    // The backup comes from the file a save replaces, so this save makes sure there is one to
    // compare with.
    globe::save();
    std::string backup = read_file(bak_path());
    write_file(main_path(), "garbage written by someone else");
    globe::cundang_data.tt = 77;
    // The save has to judge what is on disk now before rolling it into the backup; what it wrote
    // itself last time proves nothing.
    globe::save();
    auto aside = files("cundang.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_file(dir.path + "/" + aside[0]), "garbage written by someone else");
    EXPECT_EQ(read_file(bak_path()), backup) << "a bad file never becomes the backup";
    EXPECT_EQ(stored().tt, 77);
}

TEST_F(SaveSafety, AGoodFileReplacedWhileTheGameRunsBecomesTheBackup) {
    boot();
    dang other = progressed();
    std::string other_file = JsonSaveLoadModule::encode(other);
    write_file(main_path(), other_file);  // e.g. a save import while the game runs
    globe::save();
    // The counterpart of the test above: a readable file replaced from outside is rolled into the
    // backup, so the record in memory does not wipe it out.
    EXPECT_EQ(read_file(bak_path()), other_file);
    EXPECT_TRUE(files("cundang.json.damaged-").empty());
}

TEST_F(SaveSafety, MissingKeysAreFilledAndTheFileAsItWasIsKept) {
    settings.encrypt = false;
    boot();
    ojson j = to_json(progressed());
    // One key is removed at each depth: from the record itself, from juse and from an entry of a
    // list.
    j.erase("gg_Cs");
    j["juse"].erase("teshenma");
    j["zhuangbei_sz"][0].erase("name");
    std::string content = j.dump(2);
    write_file(main_path(), content);
    boot();
    EXPECT_EQ(globe::cundang_data.juese().level, "7") << "the progress is loaded";
    EXPECT_EQ(globe::cundang_data.gg_Cs, "0");
    EXPECT_EQ(globe::cundang_data.juese().teshenma, "0");
    EXPECT_TRUE(log->contains("missing key juse.teshenma"));
    auto kept = files("cundang.json.incomplete-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_file(dir.path + "/" + kept[0]), content);
    globe::save();
    // Two saves push a file out of both the main place and the backup. After them only the kept
    // copy can still hold the original bytes.
    globe::save();
    EXPECT_EQ(read_file(dir.path + "/" + kept[0]), content) << "saves never reach the kept copy";
    EXPECT_EQ(read_checked(read_file(main_path())).missing, std::vector<std::string>{})
        << "the next save writes every key";
}

TEST_F(SaveSafety, TemporariesOfAKilledSaveAreRemovedAtStartUp) {
    settings.encrypt = false;
    boot();
    // A pid that runs no process, as after a kill; one of our own stays (it may be in use).
    pid_t dead = 4194000;
    while (::kill(dead, 0) == 0 || errno != ESRCH) ++dead;
    // The name carries the process id of its writer and then a number. A leftover is told from a
    // file in use by whether that process still runs.
    std::string stale = "cundang.json.tmp." + std::to_string(dead) + ".3";
    std::string stale_bak = "cundang.json.bak.tmp." + std::to_string(dead) + ".4";
    // Has this process's own id, which is certainly running, so the clean-up must leave it.
    std::string alive = "cundang.json.tmp." + std::to_string(::getpid()) + ".999";
    std::string look_alike = "cundang.json.tmp.notes";
    for (auto& n : {stale, stale_bak, alive, look_alike})
        write_file(dir.path + "/" + n, "half a save");
    boot();
    EXPECT_FALSE(fs::exists(dir.path + "/" + stale));
    EXPECT_FALSE(fs::exists(dir.path + "/" + stale_bak));
    EXPECT_TRUE(fs::exists(dir.path + "/" + alive));
    EXPECT_TRUE(fs::exists(dir.path + "/" + look_alike)) << "only names of our own pattern";
}

// A save that cannot be written: one error line, a message, the old file whole, the record
// in memory, and the next save goes through once the cause is gone.
struct WriteFault {
    const char* kind;
    std::function<void()> make;
    // Has to bring the folder back exactly as it was, since the old file is compared only after it
    // has run.
    std::function<void()> undo;
};

TEST_F(SaveSafety, AFailedWriteKeepsTheOldFileAndTheGameGoesOn) {
    settings.encrypt = false;
    boot();
    // make and undo are separate lambdas, so the bytes removed by one reach the other through this
    // shared string.
    auto held = std::make_shared<std::string>();
    std::vector<WriteFault> faults = {
        {"a folder where the file should be",
         [this, held] {
             *held = read_file(main_path());
             fs::remove(main_path());
             fs::create_directory(main_path());
         },
         [this, held] {
             fs::remove(main_path());
             write_file(main_path(), *held);
         }},
        {"disk full (file size limit)",
         [] {
             ::signal(SIGXFSZ, SIG_IGN);
             // By default SIGXFSZ ends the process. With the signal ignored, a write past the
             // limit just fails with an error, much as on a full disk.
             rlimit r{};
             ::getrlimit(RLIMIT_FSIZE, &r);
             // Only the soft limit is lowered, since a process without privileges could not raise
             // the hard one again. 512 bytes is less than the record's text, so the write breaks
             // off partway.
             r.rlim_cur = 512;
             ::setrlimit(RLIMIT_FSIZE, &r);
         },
         [] {
             rlimit r{};
             ::getrlimit(RLIMIT_FSIZE, &r);
             r.rlim_cur = r.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &r);
         }},
        {"the folder is gone, a file in its place",
         [this, held] {
             fs::rename(dir.path, dir.path + ".moved");
             write_file(dir.path, "not a folder");
         },
         [this] {
             // The file has to go first, as a folder cannot be renamed onto a file.
             fs::remove(dir.path);
             fs::rename(dir.path + ".moved", dir.path);
         }},
    };
    if (::geteuid() != 0) {  // the superuser writes into read-only folders anyway
        faults.push_back(
            {"a read-only folder",
             [this] { fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec); },
             [this] { fs::permissions(dir.path, fs::perms::owner_all); }});
    }
    // Each fault gets a level of its own, 21, 22 and so on, so the old file and the unsaved
    // progress can be told apart.
    int level = 20;
    for (auto& f : faults) {
        SCOPED_TRACE(f.kind);
        // A save that works comes first, so that both the main file and the backup exist and the
        // count of two below holds.
        globe::save();
        std::string before = read_file(main_path());
        std::string level_text = std::to_string(++level);
        globe::cundang_data.juese().level = level_text;
        int errors = save_errors();
        f.make();
        globe::save();
        // Undone before the checks, because under some faults the save's path cannot be read at
        // all.
        f.undo();
        EXPECT_EQ(save_errors(), errors + 1) << "exactly one error line";
        EXPECT_NE(messages().find(kSaveFailed), std::string::npos);
        EXPECT_EQ(read_file(main_path()), before) << "the old file stays whole";
        EXPECT_EQ(globe::cundang_data.juese().level, level_text) << "the progress stays in memory";
        EXPECT_EQ(files("cundang.json").size(), 2u) << "no temporaries are left";
        ticks(1);  // the game goes on
        globe::save();
        // The save that works adds no error line, so the count still stands at one above the
        // start.
        EXPECT_EQ(save_errors(), errors + 1);
        EXPECT_EQ(stored().juese().level, level_text) << "the next save goes through";
    }
}

TEST_F(SaveSafety, AFolderInPlaceOfTheSaveAtStartUpIsLeftAloneAndNotWrittenOver) {
    boot();
    dang good = progressed();
    clear_folder();
    // A folder with a file in it, so that moving it, replacing it or deleting it would all show in
    // keep.txt.
    fs::create_directory(main_path());
    write_file(main_path() + "/keep.txt", "the player's own file");
    write_file(bak_path(), JsonSaveLoadModule::encode(good));
    boot();
    EXPECT_EQ(globe::cundang_data, good) << "the backup is used";
    EXPECT_EQ(read_file(main_path() + "/keep.txt"), "the player's own file");
    // Counted after the start, which may have logged errors of its own about the folder.
    int errors = save_errors();
    globe::save();
    EXPECT_EQ(save_errors(), errors + 1) << "saves fail while the folder is there";
    EXPECT_EQ(read_file(main_path() + "/keep.txt"), "the player's own file");
}

TEST(SaveBounds, EachLimitItselfPassesAndOneMoreIsDamage) {
    // list(3) gives "[1,1,1]" and object(2) gives {"k0":[],"k1":[]}. The keys differ, so each one
    // is an entry of its own.
    auto list = [](size_t n) {
        std::string s = "[";
        for (size_t i = 0; i < n; ++i) s += i ? ",1" : "1";
        return s + "]";
    };
    auto object = [](size_t n) {
        std::string o = "{";
        for (size_t i = 0; i < n; ++i) o += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[]";
        return o + "}";
    };
    auto text = [](size_t n) { return "\"" + std::string(n, 'x') + "\""; };
    struct Case {
        const char* kind;
        std::string at_limit, past;
        const char* says;
    } cases[] = {
        {"nesting", nested(kMaxSaveDepth), nested(kMaxSaveDepth + 1), "nests deeper"},
        {"list", list(kMaxSaveEntries), list(kMaxSaveEntries + 1), "more than 1000 entries"},
        {"object", object(kMaxSaveEntries), object(kMaxSaveEntries + 1), "more than 1000 entries"},
        {"text", text(kMaxSaveText), text(kMaxSaveText + 1), "longer than 1000 bytes"},
        // Escapes count as what they stand for.
        {"escaped text",
         "\"" + std::string(kMaxSaveText / 2, 'x') +
             [] {
                 // Each escape takes six bytes in the file but stands for one letter. With 500
                 // plain letters and 500 escapes the text is 3500 bytes as written and exactly
                 // 1000 as counted.
                 std::string e;
                 for (size_t i = 0; i < kMaxSaveText / 2; ++i) e += "\\u0041";
                 return e;
             }() +
             "\"",
         text(kMaxSaveText + 1), "longer than 1000 bytes"},
        // Brackets and commas inside a text are no structure.
        {"brackets in a text", "[\"" + std::string(900, '[') + std::string(90, ',') + "\"]",
         nested(40), "nests deeper"},
        {"size", std::string(kMaxSaveBytes - 2, ' ') + "{}", std::string(kMaxSaveBytes, ' ') + "{}",
         "more than a save may"},
    };
    // Two pairs are not exact neighbours. The text with 900 brackets and 90 commas stays under
    // 1000 bytes and would be far too deep if they counted as structure. The size pair goes from
    // the limit exactly to two bytes above it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Only the bounds are tested, on bare text and without a game, so the inputs need not be
        // records.
        EXPECT_NO_THROW(check_bounds(c.at_limit));
        try {
            check_bounds(c.past);
            ADD_FAILURE() << "passed";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}
