// The player's choices file: round trip, defaults, damaged files, keys of other versions.
#include "state/prefs.h"

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace fz::test {

TEST(Prefs, RoundTripKeepsChoicesAndUnknownKeys) {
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
    EXPECT_EQ(again.extra.dump(), R"({"later_key":[1,2]})");
}

TEST(Prefs, MissingOrDamagedFileGivesDefaults) {
    for (const char* text : {"", "{", "[]", R"({"sound":"yes"})", "\xff\xfe"}) {
        TempDir dir;
        if (*text) write_file(dir.path + "/" + Prefs::file_name, text);
        platform::LogCapture log;
        Prefs p = Prefs::load(dir.path);
        EXPECT_TRUE(p.sound) << text;
        EXPECT_FALSE(p.fullscreen) << text;
        EXPECT_EQ(log.count("[warning]"), *text ? 1 : 0) << text;
    }
}

}  // namespace fz::test
