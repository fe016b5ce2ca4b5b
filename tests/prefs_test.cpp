// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's choices file: each choice of the field list (when it is written, its round
// trip, the one rule for a value out of range), defaults, damaged files kept as they are,
// keys of other versions.
#include "state/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "game_fixture.h"
#include "state/prefs_fields.h"

namespace fz::test {

namespace fs = std::filesystem;
using nlohmann::json;
using prefs_fields::Written;

namespace {

// A choice of the field list as the tests reach it: read and set through JSON values.
struct Field {
    std::string key;
    Written written;
    json fallback;  // null: the start decides
    std::function<json(const Prefs&)> get;
    std::function<void(Prefs&, const json&)> set;
};

struct Collect {
    std::vector<Field> fields;
    template <class F>
    void operator()(const F& f) {
        auto member = f.member;
        json fallback = nullptr;
        if constexpr (requires { f.fallback.has_value(); }) {
            if (f.fallback) fallback = *f.fallback;
        } else {
            fallback = f.fallback;
        }
        fields.push_back({f.key, f.written, fallback,
                          [member](const Prefs& p) {
                              const auto& m = p.*member;
                              if constexpr (requires { m.has_value(); })
                                  return m ? json(*m) : json(nullptr);
                              else
                                  return json(m);
                          },
                          [member](Prefs& p, const json& v) {
                              using T = std::decay_t<decltype(p.*member)>;
                              if constexpr (requires(T t) { t.has_value(); })
                                  p.*member = v.get<typename T::value_type>();
                              else
                                  p.*member = v.get<T>();
                          }});
    }
};

std::vector<Field> fields() {
    Collect c;
    prefs_fields::visit(c);
    return c.fields;
}

const Field& field(const std::string& key) {
    static const std::vector<Field> all = fields();
    for (const Field& f : all)
        if (f.key == key) return f;
    throw std::runtime_error("no choice " + key);
}

std::string path_in(const TempDir& dir) {
    return dir.path + "/" + Prefs::file_name;
}

// The kept file as JSON; null when there is none.
json kept(const TempDir& dir) {
    if (!fs::exists(path_in(dir))) return nullptr;
    return json::parse(read_file(path_in(dir)));
}

// What the player may choose for each: a value other than its default.
struct Chosen {
    const char* key;
    const char* value;  // JSON
};
const Chosen kChosen[] = {
    {"sound", "false"},        {"fullscreen", "true"},   {"offline_progress", "false"},
    {"volume", "40"},          {"large_text", "true"},   {"offline_hours", "12"},
    {"floating", "\"brief\""}, {"auto_retreat", "true"}, {"music", "false"},
    {"music_volume", "25"},    {"frame_rate", "50"},     {"time_page", "false"},
};

json chosen(const std::string& key) {
    for (const Chosen& c : kChosen)
        if (c.key == key) return json::parse(c.value);
    ADD_FAILURE() << "no chosen value for " << key;
    return nullptr;
}

}  // namespace

// Every choice of the field list, through the one keeper: whether a change to its default
// is written, whether the chosen value is, whether going back to the default keeps the key,
// and that what was written reads back the same.
TEST(Prefs, EachChoiceIsWrittenWhenItsRuleSaysAndReadsBackAsChosen) {
    for (const Field& f : fields()) {
        SCOPED_TRACE(f.key);
        TempDir dir;
        PrefsFile file(dir.path);
        const bool has_default = !f.fallback.is_null();
        const bool always = f.written == Written::always;
        if (has_default) {
            file.change("test", [&](Prefs& p) { f.set(p, f.fallback); });
            // Whatever else is written, this key only where its rule writes a default.
            const bool written = always || f.written == Written::once_chosen;
            EXPECT_EQ(kept(dir).contains(f.key), written) << "set to its default, never chosen";
        }
        const json value = chosen(f.key);
        ASSERT_NE(value, f.fallback) << "the chosen value is no default";
        file.change("test", [&](Prefs& p) { f.set(p, value); });
        EXPECT_EQ(kept(dir)[f.key], value) << "chosen";
        EXPECT_EQ(PrefsFile(dir.path).choices().to_text(), read_file(path_in(dir)))
            << "reads back as written";
        EXPECT_EQ(f.get(PrefsFile(dir.path).choices()), value);
        if (has_default) {
            file.change("test", [&](Prefs& p) { f.set(p, f.fallback); });
            if (f.written == Written::unless_default)
                EXPECT_FALSE(kept(dir).contains(f.key)) << "back to its default";
            else
                EXPECT_EQ(kept(dir)[f.key], f.fallback) << "back to its default: still chosen";
            EXPECT_EQ(f.get(PrefsFile(dir.path).choices()), f.get(file.choices()));
        }
        // A file without the key writes back without it, unless it is always written.
        EXPECT_EQ(json::parse(Prefs::from_text("{}").to_text()).contains(f.key), always);
    }
}

// One rule for every choice: a whole number outside its bounds is taken at the nearest one;
// a value of the wrong type, or a pick of none of its values, is dropped alone with a
// warning, the file's other choices taken and the file kept as it is.
TEST(Prefs, AValueOutOfRangeFollowsTheOneRule) {
    struct Case {
        const char* id;
        const char* key;
        const char* given;     // JSON
        const char* taken_as;  // JSON; none: dropped
    };
    const Case cases[] = {
        {"sound a word", "sound", "\"off\"", nullptr},
        {"fullscreen a number", "fullscreen", "1", nullptr},
        {"offline_progress a word", "offline_progress", "\"yes\"", nullptr},
        {"volume above", "volume", "250", "100"},
        {"volume below", "volume", "-5", "0"},
        {"volume past int64", "volume", "18446744073709551615", "100"},
        {"volume a fraction", "volume", "40.5", nullptr},
        {"volume a word", "volume", "\"40\"", nullptr},
        {"large_text a number", "large_text", "0", nullptr},
        {"offline_hours below", "offline_hours", "0", "1"},
        {"offline_hours above", "offline_hours", "1000", "168"},
        {"floating another word", "floating", "\"some\"", nullptr},
        {"floating a number", "floating", "1", nullptr},
        {"auto_retreat a list", "auto_retreat", "[]", nullptr},
        {"music an object", "music", "{}", nullptr},
        {"music_volume above", "music_volume", "150", "100"},
        {"music_volume below", "music_volume", "-1", "0"},
        {"frame_rate between", "frame_rate", "30", nullptr},
        {"frame_rate beyond", "frame_rate", "100", nullptr},
        {"time_page a word", "time_page", "\"off\"", nullptr},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        covered.insert(c.key);
        const Field& f = field(c.key);
        // Another choice beside it, which the rule leaves alone.
        const std::string other = f.key == "offline_hours" ? "volume" : "offline_hours";
        TempDir dir;
        const std::string text = R"({")" + other + R"(": 12, ")" + f.key + R"(": )" + c.given + "}";
        write_file(path_in(dir), text);
        platform::LogCapture log;
        PrefsRead r = read_prefs(dir.path);
        EXPECT_EQ(field(other).get(r.prefs), 12) << "the other choice is taken";
        if (c.taken_as) {
            EXPECT_EQ(f.get(r.prefs), json::parse(c.taken_as));
            EXPECT_FALSE(r.keep_file);
            EXPECT_EQ(log.count("[warning]"), 0);
        } else {
            EXPECT_EQ(f.get(r.prefs), f.get(Prefs{})) << "dropped: the default holds";
            EXPECT_TRUE(r.keep_file);
            ASSERT_EQ(log.count("[warning]"), 1);
            EXPECT_TRUE(log.contains("\"" + f.key + "\" is not")) << log.lines.at(0);
        }
    }
    for (const Field& f : fields()) EXPECT_TRUE(covered.count(f.key)) << f.key << " has no case";
}

// The warning for a dropped choice says what it may be, every value named, and one warning
// names every choice dropped from the file, in the file's order.
TEST(Prefs, ADroppedChoiceSaysWhatItMayBe) {
    struct Case {
        const char* id;
        const char* text;
        const char* says;
    } cases[] = {
        {"a pick of two", R"({"frame_rate":30})", R"("frame_rate" is not 25 or 50)"},
        {"a word of three", R"({"floating":"some"})",
         R"("floating" is not "all", "brief" or "none")"},
        {"both at once", R"({"frame_rate":"fast","floating":2})",
         R"(without what it says wrong: "floating" is not "all", "brief" or "none"; )"
         R"("frame_rate" is not 25 or 50)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir dir;
        write_file(path_in(dir), c.text);
        platform::LogCapture log;
        PrefsRead r = read_prefs(dir.path);
        EXPECT_TRUE(r.keep_file);
        ASSERT_EQ(log.count("[warning]"), 1);
        EXPECT_TRUE(log.lines.at(0).ends_with(c.says)) << log.lines.at(0);
    }
}

// A file the game did not take whole is kept as it is: a change of a choice afterwards is
// held for the rest of the game, said once, and never written over what the player had.
TEST(Prefs, AFileIgnoredAtLoadIsKeptAsItIs) {
    const struct {
        const char* id;
        std::string text;
    } cases[] = {
        {"a value of the wrong type", R"({"offline_hours":12,"music_volume":"loud"})"},
        {"a pick of none of its values", R"({"offline_hours":12,"frame_rate":60})"},
        {"damaged", R"({"offline_hours":12,"music_volume":)"},
        {"not an object", "[12]"},
        {"oversized", R"({"offline_hours":12,"pad":")" + std::string(64 * 1024, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir dir;
        write_file(path_in(dir), c.text);
        platform::LogCapture log;
        PrefsFile file(dir.path);
        EXPECT_TRUE(file.keeps_file());
        file.change("test", [](Prefs& p) { p.fullscreen = true; });
        file.change("test", [](Prefs& p) { p.large_text = true; });
        EXPECT_EQ(read_file(path_in(dir)), c.text) << "kept as it is";
        EXPECT_TRUE(file.choices().fullscreen) << "held in memory";
        EXPECT_EQ(file.choices().large_text, true);
        EXPECT_EQ(log.count("[warning]"), 2) << "one at the read, one at the first change held";
    }
    // A number out of range is taken at its end and its file written as ever, with the rest
    // of what it held.
    TempDir dir;
    write_file(path_in(dir), R"({"offline_hours":12,"music_volume":150})");
    PrefsFile file(dir.path);
    EXPECT_FALSE(file.keeps_file());
    file.change("test", [](Prefs& p) { p.fullscreen = true; });
    EXPECT_EQ(kept(dir)["offline_hours"], 12);
    EXPECT_EQ(kept(dir)["music_volume"], 100);
}

// Only the keys this game knows are written back: what it writes never grows with what it
// read.
TEST(Prefs, RoundTripKeepsChoicesAndOnlyTheKnownKeys) {
    TempDir dir;
    write_file(dir.path + "/" + Prefs::file_name, R"({"sound":false,"later_key":[1,2]})");
    Prefs p = Prefs::load(dir.path);
    EXPECT_FALSE(p.sound);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_FALSE(p.offline_progress.has_value());
    PrefsFile(dir.path).change("test", [](Prefs& c) {
        c.fullscreen = true;
        c.offline_progress = false;
    });
    Prefs again = Prefs::load(dir.path);
    EXPECT_FALSE(again.sound);
    EXPECT_TRUE(again.fullscreen);
    ASSERT_TRUE(again.offline_progress.has_value());
    EXPECT_FALSE(*again.offline_progress);
    EXPECT_EQ(
        read_file(dir.path + "/" + Prefs::file_name),
        "{\n  \"sound\": false,\n  \"fullscreen\": true,\n  \"offline_progress\": false\n}\n");
}

TEST(Prefs, MissingOrDamagedFileGivesDefaults) {
    for (const char* text :
         {"", "{", "[]", R"({"sound":"yes"})", R"({"frame_rate":30})", "\xff\xfe"}) {
        TempDir dir;
        if (*text) write_file(dir.path + "/" + Prefs::file_name, text);
        platform::LogCapture log;
        Prefs p = Prefs::load(dir.path);
        EXPECT_TRUE(p.sound) << text;
        EXPECT_FALSE(p.fullscreen) << text;
        EXPECT_EQ(log.count("[warning]"), *text ? 1 : 0) << text;
    }
}

// Files past the bounds are ignored with one warning before anything parses them, and kept
// as they are: larger than 64 KiB (a sparse file of a gigabyte is never read whole), nested
// deeper than the save may be (the parser recurses: 32,760 levels overflowed its stack).
TEST(Prefs, FilesPastTheBoundsAreIgnoredUnread) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a sparse gigabyte",
         [](const std::string& path) {
             write_file(path, R"({"sound":false})");
             ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
         }},
        {"just over 64 KiB",
         [](const std::string& path) {
             write_file(path, R"({"sound":false,"pad":")" + std::string(64 * 1024, 'x') + "\"}");
         }},
        {"nested 32,760 deep",
         [](const std::string& path) {
             write_file(path, std::string(32760, '[') + std::string(32760, ']'));  // 65,520 bytes
         }},
        {"nested 33 deep",
         [](const std::string& path) {
             write_file(path, R"({"sound":false,"x":)" + std::string(32, '[') +
                                  std::string(32, ']') + "}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.path + "/" + Prefs::file_name;
        c.make(path);
        const auto size = fs::file_size(path);
        platform::LogCapture log;
        Prefs p = Prefs::load(dir.path);
        EXPECT_TRUE(p.sound) << "the defaults";
        EXPECT_EQ(log.count("[warning]"), 1);
        EXPECT_EQ(fs::file_size(path), size) << "kept as it is";
    }
    // Within the bounds, a nested value of another version is read and not written back.
    TempDir dir;
    const std::string path = dir.path + "/" + Prefs::file_name;
    write_file(path, R"({"sound":false,"x":)" + std::string(31, '[') + std::string(31, ']') + "}");
    PrefsFile file(dir.path);
    EXPECT_FALSE(file.choices().sound);
    file.change("test", [](Prefs&) {});
    EXPECT_LT(fs::file_size(path), 100u);
}

}  // namespace fz::test
