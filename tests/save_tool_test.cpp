// fangzhi save show / export / import, driven through the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "game_fixture.h"
#include "platform/cipher.h"
#include "state/dang.h"

using namespace fz;
namespace fs = std::filesystem;
using fz::test::read_file;
using fz::test::write_file;

namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

class SaveTool : public ::testing::Test {
  public:
    test::TempDir dir;   // the data folder
    test::TempDir work;  // files the player hands the tools
    app::Settings s = app::Settings::defaults();

    std::string save() { return dir.path + "/cundang.json"; }
    std::string bak() { return dir.path + "/cundang.json.bak"; }

    Outcome fangzhi(const std::string& args, const std::string& input = "") {
        std::string in = work.path + "/.in", out = work.path + "/.out", err = work.path + "/.err";
        write_file(in, input);
        std::string line =
            std::string(FZ_BINARY) + " " + args + " <" + in + " >" + out + " 2>" + err;
        int st = std::system(line.c_str());
        Outcome r;
        r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = read_file(out);
        r.err = read_file(err);
        return r;
    }
    Outcome tool(const std::string& args) {
        return fangzhi("save " + args + " --data-dir " + dir.path);
    }
    // A played game's save in the data folder.
    void play(const std::string& extra = "") {
        Outcome r = fangzhi(
            "--headless --seed 3 --no-age-check --time-url http://127.0.0.1:9/ --data-dir " +
                dir.path + " " + extra,
            "click but[24]\ntick 3000\n");
        ASSERT_EQ(r.code, 0) << r.err;
    }
    std::string decrypt(const std::string& file) {
        return platform::aes_cbc_decrypt(platform::base64_decode(read_file(file)), s.save_key,
                                         s.save_iv);
    }
    // Lines of the tool's own (log lines start with "[").
    static int own_lines(const std::string& err) {
        int n = 0;
        for (size_t at = 0; at < err.size();) {
            size_t end = err.find('\n', at);
            if (err.compare(at, 8, "fangzhi:") == 0) ++n;
            at = end == std::string::npos ? err.size() : end + 1;
        }
        return n;
    }
    size_t file_count() {
        size_t n = 0;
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
    EXPECT_EQ(r.out, plain + "\n");
    EXPECT_GT(from_text(plain).wp_sz.at(0), "0") << "the game did play";

    std::string target = work.path + "/out.json";
    r = tool("export " + target);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(target), plain);

    // A plain save is read with --plain-save.
    fs::remove_all(dir.path);
    play("--plain-save");
    r = tool("show --plain-save");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, read_file(save()) + "\n");
}

TEST_F(SaveTool, ShowAndExportFailWithOneClearLine) {
    struct Case {
        const char* kind;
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
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        c.setup(*this);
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
    std::string old_file = read_file(save());
    dang d = from_text(decrypt(save()));
    d.juese().level = "30";
    d.wp_sz.at(0) = "99999";
    std::string src = work.path + "/edited.json";
    write_file(src, to_text(d));

    Outcome r = tool("import " + src);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("cundang.json.bak"), std::string::npos) << r.out;
    EXPECT_EQ(from_text(decrypt(save())), d);
    EXPECT_EQ(read_file(bak()), old_file) << "the replaced save is the backup";

    // --plain-save stores the JSON text; a new folder has nothing to keep.
    fs::remove_all(dir.path);
    r = tool("import " + src + " --plain-save");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(save()), to_text(d));
    EXPECT_FALSE(fs::exists(bak()));

    // The game starts on the imported record.
    Outcome g = fangzhi(
        "--headless --plain-save --no-age-check --time-url http://127.0.0.1:9/ --data-dir " +
            dir.path,
        "record\n");
    EXPECT_NE(g.out.find("\"level\":\"30\""), std::string::npos) << g.out;
}

TEST_F(SaveTool, ImportKeepsADamagedSaveAsideInsteadOfBackingItUp) {
    play();
    std::string good_bak = read_file(bak());
    write_file(save(), "damaged bytes");
    std::string src = work.path + "/export.json";
    write_file(src, decrypt(bak()));
    Outcome r = tool("import " + src);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(bak()), good_bak) << "a damaged save never becomes the backup";
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().starts_with("cundang.json.damaged-"))
            kept = read_file(e.path().string()) == "damaged bytes";
    EXPECT_TRUE(kept);
}

TEST_F(SaveTool, ABadImportIsRefusedAndChangesNothing) {
    play();
    dang good = from_text(decrypt(save()));
    auto edited = [&](std::function<void(dang&)> f) {
        dang d = good;
        f(d);
        return to_text(d);
    };
    ojson j = to_json(good);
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
        {"map outside the table", edited([](dang& d) { d.juese().ditu_in = "40"; }), "not a map"},
        {"equipment id outside the table", edited([](dang& d) { d.zhuangbei_sz.at(0).zid = "25"; }),
         "not an equipment id"},
        {"seven pieces", edited([](dang& d) {
             while (d.zhuangbei_sz.size() < 7) {
                 class_zb p = d.zhuangbei_sz.at(0);
                 p.zid = std::to_string(d.zhuangbei_sz.size() + 2);
                 d.zhuangbei_sz.push_back(p);
             }
         }),
         "more than 6"},
        {"level 0", edited([](dang& d) { d.juese().level = "0"; }), "below 1"},
        {"invalid UTF-8", "{\"gg_Cs\": \"\xC3\x28\"}", "UTF-8"},
    };
    const std::string save_before = read_file(save()), bak_before = read_file(bak());
    const size_t count_before = file_count();
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string src = work.path + "/bad.json";
        write_file(src, c.content);
        Outcome r = tool("import " + src);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("refused"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(own_lines(r.err), 1) << r.err;
        EXPECT_EQ(read_file(save()), save_before);
        EXPECT_EQ(read_file(bak()), bak_before);
        EXPECT_EQ(file_count(), count_before);
    }
}
