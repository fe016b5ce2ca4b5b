// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// fangzhi save show / export / import / list / restore, driven through the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/settings.h"
#include "game_fixture.h"
#include "platform/cipher.h"
#include "platform/folder_lock.h"
#include "state/dang.h"

using namespace fz;
namespace fs = std::filesystem;
using fz::test::read_file;
using fz::test::write_file;

namespace {

// The code stays -1 unless the run ended by an ordinary exit, so a crashed run cannot pass for
// success or for one of the exit codes the tests expect.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// n arrays, one inside the other.
std::string nested(size_t n) {
    // The result is valid JSON nested n deep with nothing in the innermost array: nested(3) gives
    // [[[]]].
    return std::string(n, '[') + std::string(n, ']');
}
// The record's JSON text with `value` written for gg_Cs, a key the game never reads.
std::string with_gg_cs(const dang& d, const std::string& value) {
    // The value is spliced into the text because the record holds gg_Cs as a string, which could
    // not carry an array or padding. It goes in as raw JSON, so a string value must bring its own
    // quotes.
    std::string text = to_text(d);
    const std::string key = "\"gg_Cs\": \"0\"";
    // This counts on the record still holding "0" for gg_Cs and on the pretty dump's single space
    // after the colon. If the key text were not found, replace would throw std::out_of_range, so a
    // changed format cannot silently leave the text unedited.
    return text.replace(text.find(key), key.size(), "\"gg_Cs\": " + value);
}

// Each test gets a fresh object, and with it two new folders. Files made by the tests themselves
// go to the work folder, so that counting the entries of the data folder shows exactly what the
// program left there.
class SaveTool : public ::testing::Test {
  public:
    test::TempDir dir;   // the data folder
    test::TempDir work;  // files the player hands the tools
    // The default settings supply the key and IV for reading and forging saves here; the binary is
    // run without key options, so both sides must agree on these defaults.
    app::Settings s = app::Settings::defaults();

    std::string save() { return dir.path + "/cundang.json"; }
    std::string bak() { return dir.path + "/cundang.json.bak"; }

    Outcome fangzhi(const std::string& args, const std::string& input = "") {
        // The three files are reused by each run in a test, so an Outcome copies their text and
        // stays valid after the next run. The paths and args reach the shell unquoted and must
        // hold no spaces of their own.
        std::string in = work.path + "/.in", out = work.path + "/.out", err = work.path + "/.err";
        write_file(in, input);
        std::string line =
            std::string(FZ_BINARY) + " " + args + " <" + in + " >" + out + " 2>" + err;
        // system() returns only when the child has ended, so both output files are complete when
        // they are read below.
        int st = std::system(line.c_str());
        Outcome r;
        // The value from system() is a wait status, not an exit code; WEXITSTATUS means something
        // only when WIFEXITED holds.
        r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = read_file(out);
        r.err = read_file(err);
        return r;
    }
    Outcome tool(const std::string& args) {
        // The data folder comes last, so args starts with the subcommand and can carry further
        // options, such as "show --plain-save".
        return fangzhi("save " + args + " --data-dir " + dir.path);
    }
    // A played game's save in the data folder.
    void play(const std::string& extra = "") {
        // The fixed seed makes the played game repeatable, and the loopback time address keeps the
        // run from asking an outside time server. The click leaves the opening panel, and the 3000
        // ticks give the game time to earn something.
        Outcome r = fangzhi(
            "--headless --seed 3 --no-age-check --time-url http://127.0.0.1:9/ --data-dir " +
                dir.path + " " + extra,
            "click but[24]\ntick 3000\n");
        // A failed ASSERT in a helper returns from the helper alone: the calling test is marked
        // failed but carries on with whatever save there is.
        ASSERT_EQ(r.code, 0) << r.err;
    }
    std::string decrypt(const std::string& file) {
        // The layers come off in the reverse order of store(): Base64 outside, AES-CBC inside.
        return platform::aes_cbc_decrypt(platform::base64_decode(read_file(file)), s.save_key,
                                         s.save_iv);
    }
    // Lines of the tool's own (log lines start with "[").
    static int own_lines(const std::string& err) {
        int n = 0;
        // Walks from line start to line start and counts the lines that begin with the prefix. For
        // "[log]\nfangzhi: x\n" it looks at offsets 0 and 6, counts the second, then stops at 17,
        // the size. A last line without a newline is counted too.
        for (size_t at = 0; at < err.size();) {
            size_t end = err.find('\n', at);
            if (err.compare(at, 8, "fangzhi:") == 0) ++n;
            at = end == std::string::npos ? err.size() : end + 1;
        }
        return n;
    }
    dang stored() { return from_text(decrypt(save())); }
    // Puts this JSON text in place of the save, encrypted as the game writes it.
    void store(const std::string& text) {
        // Nothing checks the text here, so a test can plant a save that decrypts well and is
        // refused only for what it contains.
        write_file(save(),
                   platform::base64_encode(platform::aes_cbc_encrypt(text, s.save_key, s.save_iv)));
    }
    size_t file_count() {
        size_t n = 0;
        // Counts direct entries of any kind, so a leftover temporary file or an extra backup
        // changes the number.
        for (auto& e : fs::directory_iterator(dir.path)) (void)e, ++n;
        return n;
    }
};
}  // namespace

TEST_F(SaveTool, ShowAndExportGiveTheStoredRecordAsPrettyJson) {
    play();
    std::string plain = decrypt(save());
    Outcome r = tool("show");
    ASSERT_EQ(r.code, 0) << r.err;
    // show ends its output with a newline for the terminal; the exported file further down must
    // match the stored text exactly, without one.
    EXPECT_EQ(r.out, plain + "\n");
    // This compares texts, not numbers: "18" sorts after "0" because its first character does,
    // while a count still at "0" fails.
    EXPECT_GT(from_text(plain).wp_sz.at(0), "0") << "the game did play";

    std::string target = work.path + "/out.json";
    r = tool("export " + target);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(target), plain);

    // A plain save is read with --plain-save.
    fs::remove_all(dir.path);
    // The folder itself was removed, so the game has to create it again before it can save.
    play("--plain-save");
    r = tool("show --plain-save");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, read_file(save()) + "\n");
}

TEST_F(SaveTool, ShowAndExportFailWithOneClearLine) {
    struct Case {
        const char* kind;
        // The setup takes the fixture as a SaveTool&, and this is why the fixture's members are
        // public: a test is a derived class and could not reach protected members through a
        // reference to the base. Setups run inside the loop, after the folder has been emptied.
        std::function<void(SaveTool&)> setup;
        const char* args;
        const char* says;
    } cases[] = {
        {"no save", [](SaveTool&) {}, "show", "no save at"},
        {"damaged save", [](SaveTool& t) { write_file(t.save(), "not a save"); }, "show",
         "cannot be read"},
        {"plain save read as encrypted", [](SaveTool& t) { t.play("--plain-save"); }, "show",
         "Base64"},
        {"encrypted save read as plain", [](SaveTool& t) { t.play(); }, "show --plain-save",
         "not JSON"},
        {"export of a damaged save", [](SaveTool& t) { write_file(t.save(), "{}"); },
         "export x.json --plain-save", "juse is missing"},
        {"bad key length", [](SaveTool&) {}, "show --save-key short", "key"},
        {"150000 nested arrays",
         [](SaveTool& t) {
             // Starting from a really played record leaves the nesting as the only thing wrong, so
             // the message must come from the depth limit and not from a missing field.
             t.play();
             t.store(with_gg_cs(t.stored(), nested(150000)));
         },
         "show", "nests deeper than 32"},
        {"150000 nested arrays, export",
         [](SaveTool& t) {
             t.play();
             t.store(with_gg_cs(t.stored(), nested(150000)));
         },
         "export x.json", "nests deeper than 32"},
        {"a file of 2 MB",
         [](SaveTool& t) {
             t.play();
             // Spaces between JSON tokens do not change the record, so only the size of the text
             // can be the reason for refusing it.
             t.store(with_gg_cs(t.stored(), "\"0\"" + std::string(2000000, ' ')));
         },
         "show", "more than a save may"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one fixture, so each starts from an emptied folder. Without this, a case
        // whose setup does nothing would find the save of the case before it.
        for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        c.setup(*this);
        // A missing save is noted as an empty text, so the comparison at the end also notices a
        // save that the tool created where there was none.
        std::string before = fs::exists(save()) ? read_file(save()) : "";
        Outcome r = tool(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(own_lines(r.err), 1) << r.err;
        EXPECT_EQ(fs::exists(save()) ? read_file(save()) : "", before) << "nothing changes";
    }
}

TEST_F(SaveTool, ImportStoresTheRecordEncryptedAndKeepsTheReplacedSave) {
    play();
    // The raw file is kept, not just its record, because the backup must be the replaced file byte
    // for byte.
    std::string old_file = read_file(save());
    dang d = from_text(decrypt(save()));
    d.juese().level = "30";
    d.wp_sz.at(0) = "99999";
    std::string src = work.path + "/edited.json";
    write_file(src, to_text(d));

    Outcome r = tool("import " + src);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("cundang.json.bak"), std::string::npos) << r.out;
    // Two fields were edited, so equality with d shows both that the edits arrived and that the
    // other fields survived the trip through text and encryption.
    EXPECT_EQ(from_text(decrypt(save())), d);
    EXPECT_EQ(read_file(bak()), old_file) << "the replaced save is the backup";

    // --plain-save stores the JSON text; a new folder has nothing to keep.
    fs::remove_all(dir.path);
    // The same source is imported into a folder that no longer exists, so the tool must create it.
    r = tool("import " + src + " --plain-save");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(save()), to_text(d));
    EXPECT_FALSE(fs::exists(bak()));

    // The game starts on the imported record.
    Outcome g = fangzhi(
        "--headless --plain-save --no-age-check --time-url http://127.0.0.1:9/ --data-dir " +
            dir.path,
        "record\n");
    // The record command prints compact JSON, without the space after the colon that the save's
    // pretty text has. Level 30 can only come from the edited file.
    EXPECT_NE(g.out.find("\"level\":\"30\""), std::string::npos) << g.out;
}

TEST_F(SaveTool, ImportKeepsADamagedSaveAsideInsteadOfBackingItUp) {
    play();
    // Taken before the import, this is the backup the played game left. The import must leave it
    // alone, as the damaged save would otherwise push out the last readable one.
    std::string good_bak = read_file(bak());
    write_file(save(), "damaged bytes");
    std::string src = work.path + "/export.json";
    // The source is the backup's own record, so the import has no reason to refuse it and the test
    // turns on the damaged save alone.
    write_file(src, decrypt(bak()));
    Outcome r = tool("import " + src);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(bak()), good_bak) << "a damaged save never becomes the backup";
    // The end of the kept file's name is not known to the test, so the file is found by its prefix
    // and then recognised by its bytes.
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().starts_with("cundang.json.damaged-"))
            kept = read_file(e.path().string()) == "damaged bytes";
    EXPECT_TRUE(kept);
}

TEST_F(SaveTool, ABadImportIsRefusedAndChangesNothing) {
    play();
    dang good = from_text(decrypt(save()));
    // Each call edits its own copy of the good record, so a case differs from a valid import in
    // one respect and the refusal can be tied to it.
    auto edited = [&](std::function<void(dang&)> f) {
        dang d = good;
        f(d);
        return to_text(d);
    };
    ojson j = to_json(good);
    // The record's tt is an integer in C++ and cannot hold a text, so the wrong type is made in
    // the JSON tree instead.
    j["tt"] = "12";
    std::string wrong_type = j.dump(2);
    struct Case {
        const char* kind;
        std::string content;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"gg_Cs\": ", "not JSON"},
        {"an encrypted save", read_file(save()), "not JSON"},
        {"a list", "[]", "not an object"},
        {"no character", "{\"tt\": 3}", "juse is missing"},
        {"wrong type", wrong_type, "tt is not an integer"},
        {"equipment id outside the table", edited([](dang& d) { d.zhuangbei_sz.at(0).zid = "25"; }),
         "not an equipment id"},
        {"seven pieces", edited([](dang& d) {
             // The number grows with the list, so each added piece has its own id. From one piece
             // the loop adds ids 3 to 8 and stops at seven, one over the limit of 6.
             while (d.zhuangbei_sz.size() < 7) {
                 class_zb p = d.zhuangbei_sz.at(0);
                 p.zid = std::to_string(d.zhuangbei_sz.size() + 2);
                 d.zhuangbei_sz.push_back(p);
             }
         }),
         "more than 6"},
        {"level 0", edited([](dang& d) { d.juese().level = "0"; }), "below 1"},
        {"invalid UTF-8", "{\"gg_Cs\": \"\xC3\x28\"}", "UTF-8"},
        {"150000 nested arrays", with_gg_cs(good, nested(150000)), "nests deeper than 32"},
        {"a file of 2 MB",
         with_gg_cs(good, "\"" + std::string(1000, 'x') + "\"" + std::string(2000000, ' ')),
         "more than a save may"},
        {"300000 drop records", edited([](dang& d) { d.diaoluo.resize(300000, d.diaoluo.at(0)); }),
         "more than a save may"},
        {"1001 drop records", edited([](dang& d) { d.diaoluo.resize(1001, d.diaoluo.at(0)); }),
         "more than 1000 entries"},
        {"a text of 1001 bytes", edited([](dang& d) { d.gg_Cs = std::string(1001, 'x'); }),
         "longer than 1000 bytes"},
    };
    // The cases only need reading, so one snapshot serves them all: any refused import that wrote
    // something shows in the save, the backup or the number of entries.
    const std::string save_before = read_file(save()), bak_before = read_file(bak());
    const size_t count_before = file_count();
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string src = work.path + "/bad.json";
        write_file(src, c.content);
        Outcome r = tool("import " + src);
        // Refused content gives exit code 1; a folder held by a running game gives 3, as a later
        // test checks.
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("refused"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(own_lines(r.err), 1) << r.err;
        EXPECT_EQ(read_file(save()), save_before);
        EXPECT_EQ(read_file(bak()), bak_before);
        EXPECT_EQ(file_count(), count_before);
    }
}

TEST_F(SaveTool, ImportSetsAMapOutsideTheTableBackToMapZero) {
    play();
    dang d = stored();
    d.juese().ditu_in = "40";
    // The level is changed as well, so that the final comparison proves an ordinary edit is kept
    // while the map is corrected.
    d.juese().level = "12";
    std::string src = work.path + "/edited.json";
    write_file(src, to_text(d));
    Outcome r = tool("import " + src);
    ASSERT_EQ(r.code, 0) << r.err;
    // The correction is not silent: the import succeeds, but the error stream names the field and
    // the value it replaced.
    EXPECT_NE(r.err.find("juse.ditu_in \"40\" names no map"), std::string::npos) << r.err;
    d.juese().ditu_in = "0";
    EXPECT_EQ(stored(), d) << "the rest of the record is imported";
}

TEST_F(SaveTool, ExportReplacesAFileAndWritesThroughAnythingElse) {
    play();
    const std::string plain = decrypt(save());

    Outcome r = fangzhi("save export - --data-dir " + dir.path);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, plain) << "- is standard output, and nothing else goes there";

    // A FIFO is written into, not replaced by a file.
    std::string fifo = work.path + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string through_pipe;
    // Opening a FIFO for writing waits until someone opens it for reading, so the reader must
    // already be on its own thread when the tool starts. Its read ends when the tool closes the
    // pipe.
    std::thread reader([&] { through_pipe = read_file(fifo); });
    r = tool("export " + fifo);
    // through_pipe belongs to the reader thread until this join, so it may be compared only
    // afterwards.
    reader.join();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(through_pipe, plain);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A link: the file it points to gets the record, the link stays.
    std::string target = work.path + "/real.json", link = work.path + "/link.json";
    write_file(target, "old");
    fs::create_symlink(target, link);
    r = tool("export " + link);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(target), plain);

    // /dev/stdout is such a link.
    r = tool("export /dev/stdout");
    // The helper redirects standard output to a file, so the record written through the link comes
    // back in r.out.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, plain);

    // A regular file is replaced whole (a new file, never half of one).
    std::string regular = work.path + "/out.json";
    write_file(regular, "old");
    auto inode = [](const std::string& p) {
        // The struct is zeroed first, so a failed stat yields inode 0 and not a random number.
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    auto before = inode(regular);
    r = tool("export " + regular);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(regular), plain);
    // Writing over the old file in place would keep its inode. A different one shows that a second
    // file was made while the first still existed and then took over its name.
    EXPECT_NE(inode(regular), before);

    r = tool("export " + work.path);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
}

TEST_F(SaveTool, WhileAGameHoldsTheFolderOnlyTheReadingToolsRun) {
    play();
    std::string src = work.path + "/edited.json";
    dang d = stored();
    // The level differs from the stored one, so an import that got past the lock would change the
    // save and be caught below.
    d.juese().level = "40";
    write_file(src, to_text(d));
    const std::string save_before = read_file(save()), bak_before = read_file(bak());
    const size_t count_before = file_count();

    // The lock object lives to the end of the test, so every run below, the second game's
    // included, meets a held folder.
    platform::FolderLock game(dir.path);  // as a running game holds it
    ASSERT_TRUE(game.held());
    struct Case {
        const char* args;
        int code;
    } cases[] = {
        {"import", 3}, {"restore cundang.json.bak", 3}, {"show", 0}, {"export -", 0}, {"list", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string args = c.args;
        // The source path is known only at run time and cannot stand in the table, so it is added
        // here.
        if (args == "import") args += " " + src;
        Outcome r = tool(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.code == 3) {
            EXPECT_NE(r.err.find("方志已在运行"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
            EXPECT_EQ(own_lines(r.err), 1) << r.err;
        }
        // These checks cover the reading tools as well: show, export and list must leave no trace
        // in the folder even when they succeed.
        EXPECT_EQ(read_file(save()), save_before);
        EXPECT_EQ(read_file(bak()), bak_before);
        EXPECT_EQ(file_count(), count_before);
    }
    // A second game does not start either.
    Outcome g = fangzhi("--headless --no-age-check --data-dir " + dir.path, "record\n");
    EXPECT_EQ(g.code, 3);
    // The game was sent a record command, and the empty output shows it ended before answering
    // any.
    EXPECT_EQ(g.out, "");
    EXPECT_NE(g.err.find("方志已在运行"), std::string::npos) << g.err;
    EXPECT_EQ(own_lines(g.err), 1) << g.err;
    EXPECT_EQ(read_file(save()), save_before);
}

TEST_F(SaveTool, ListShowsEveryKeptSaveNewestFirstAndRestoreBringsOneBack) {
    play();
    const std::string played = read_file(save());
    // Kept saves of several kinds and times, as the game leaves them.
    dang old = stored();
    // Level 5 and gold 77 mark this record, so it can be recognised in the list's line and again
    // after the restore.
    old.juese().level = "5";
    old.wp_sz.at(0) = "77";
    std::string old_file =
        platform::base64_encode(platform::aes_cbc_encrypt(to_text(old), s.save_key, s.save_iv));
    struct Kept {
        std::string name, content;
        int age_s;  // seconds before now
    } kept[] = {
        {"cundang.json.bak", read_file(bak()), 10},
        {"cundang.json.damaged-20261101-100000", "garbage", 3000},
        {"cundang.json.bak.kept-20261001-100000", old_file, 90000},
    };
    for (auto& k : kept) {
        write_file(dir.path + "/" + k.name, k.content);
        // The file times, not the names, set the expected order: 10, 3000 and 90000 seconds old.
        // Sorted by name, the ".bak.kept-" file would come before the ".damaged-" one, so the two
        // orders can be told apart.
        auto t = fs::file_time_type::clock::now() - std::chrono::seconds(k.age_s);
        // The time is set after the write, because writing the file would make it new again.
        fs::last_write_time(dir.path + "/" + k.name, t);
    }
    // This file and the next lie in the same folder but are no kept saves; the list must show
    // three lines, not five.
    write_file(dir.path + "/cundang.json.tmp.123.4", "a write under way");
    write_file(dir.path + "/notes.txt", "the player's own");

    Outcome r = tool("list");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0; at < r.out.size();) {
        size_t end = r.out.find('\n', at);
        lines.push_back(r.out.substr(at, end - at));
        at = end + 1;
    }
    // An ASSERT, because the checks below index three lines.
    ASSERT_EQ(lines.size(), 3u) << r.out;
    dang bak_record = from_text(decrypt(bak()));
    EXPECT_TRUE(lines[0].starts_with("cundang.json.bak  20")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("  level " + bak_record.juese().level + ", gold " +
                                   bak_record.wp_sz.at(0)))
        << lines[0];
    EXPECT_TRUE(lines[1].starts_with("cundang.json.damaged-20261101-100000  ")) << lines[1];
    // A kept save that cannot be read still gets its line, with the reason in place of level and
    // gold.
    EXPECT_NE(lines[1].find("cannot be read"), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("cundang.json.bak.kept-20261001-100000  ")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("  level 5, gold 77")) << lines[2];

    // Refused names change nothing.
    const size_t count_before = file_count();
    // The names cover a damaged save, the current save itself, a foreign file, an unfinished
    // write, a path leading out of the folder and a kept save that does not exist.
    for (const char* bad :
         {"cundang.json.damaged-20261101-100000", "cundang.json", "notes.txt",
          "cundang.json.tmp.123.4", "../cundang.json.bak", "cundang.json.nothing"}) {
        SCOPED_TRACE(bad);
        Outcome b = tool(std::string("restore ") + bad);
        EXPECT_EQ(b.code, 1);
        EXPECT_EQ(own_lines(b.err), 1) << b.err;
        EXPECT_EQ(read_file(save()), played);
        EXPECT_EQ(file_count(), count_before);
    }

    r = tool("restore cundang.json.bak.kept-20261001-100000");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(stored(), old);
    // Restoring copies the kept save and does not move it, so the same one can be restored again.
    EXPECT_EQ(read_file(dir.path + "/cundang.json.bak.kept-20261001-100000"), old_file)
        << "the kept save stays kept";
    std::string replaced;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().starts_with("cundang.json.replaced-"))
            replaced = e.path().string();
    // An ASSERT, because the path is read and its name looked up in the output right after.
    ASSERT_FALSE(replaced.empty());
    EXPECT_EQ(read_file(replaced), played) << "the save it replaced is kept aside";
    // The tool's output names the file it set aside, so the player can find it and undo the
    // restore.
    EXPECT_NE(r.out.find(fs::path(replaced).filename().string()), std::string::npos) << r.out;

    // The game starts on the restored record, and list now shows the replaced save too.
    Outcome g =
        fangzhi("--headless --no-age-check --time-url http://127.0.0.1:9/ --data-dir " + dir.path,
                "record\n");
    EXPECT_NE(g.out.find("\"level\":\"5\""), std::string::npos) << g.out;
    r = tool("list");
    EXPECT_NE(r.out.find("cundang.json.replaced-"), std::string::npos) << r.out;
}
