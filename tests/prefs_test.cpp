// The player's choices file: round trip, defaults, damaged files, keys of other versions.
#include "state/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game_fixture.h"

namespace fz::test {

namespace fs = std::filesystem;

// Only the keys this game knows are written back: what it writes never grows with what it
// read.
TEST(Prefs, RoundTripKeepsChoicesAndOnlyTheKnownKeys) {
    TempDir dir;
    write_file(dir.path + "/" + Prefs::file_name, R"({"sound":false,"later_key":[1,2]})");
    Prefs p = Prefs::load(dir.path);
    EXPECT_FALSE(p.sound);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_FALSE(p.offline_progress.has_value());
    p.fullscreen = true;
    p.offline_progress = false;
    p.store(dir.path);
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
    Prefs p = Prefs::load(dir.path);
    EXPECT_FALSE(p.sound);
    p.store(dir.path);
    EXPECT_LT(fs::file_size(path), 100u);
}

}  // namespace fz::test
