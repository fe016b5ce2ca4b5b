// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text cache past its bound: whatever it drops or moves to make room, a lookup gives
// the image of the text asked for, as a cache that never held another text draws it.
#include "front/text_cache.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "front/fonts.h"

namespace fz::test {

namespace {

class TextCacheFull : public ::testing::Test {
  protected:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<front::FontSet> fonts;
    // The rows a long panel asks for, each wider than the keys' signs.
    std::vector<std::string> rows;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        fonts = std::make_unique<front::FontSet>(front::find_cjk_font(""));
        for (int i = 0; i < 12; ++i) rows.push_back("成就第" + std::to_string(i) + "行:击败诸葛亮");
    }
    void TearDown() override {
        fonts.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // The key as a label at `px` asks for it.
    static front::TextKey key(const std::string& text, int px) {
        return front::TextKey{text, px, false, 0, 1, 0};
    }

    // The same image as a cache of its own, which never held another text, draws.
    void expect_fresh(const front::TextKey& k, const front::TextImage* got) {
        front::FontSet own_fonts(front::find_cjk_font(""));
        front::TextCache fresh(renderer, own_fonts);
        const front::TextImage* want = fresh.get(k);
        ASSERT_NE(want, nullptr) << k.text;
        ASSERT_NE(got, nullptr) << k.text;
        EXPECT_EQ(got->w, want->w) << k.text;
        EXPECT_EQ(got->h, want->h) << k.text;
        EXPECT_TRUE(got->pixels == want->pixels) << k.text;
    }
};

}  // namespace

// One pass over a panel's labels without a frame between them, as a measuring walk asks:
// every entry is in use, none can go, and the cache grows past its bound.
TEST_F(TextCacheFull, ATextAskedAfterTheBoundIsFilledInOneFrameIsItsOwnImage) {
    front::TextCache cache(renderer, *fonts, 4);
    const std::string minus = "－", plus = "＋";
    ASSERT_NE(cache.get(key(minus, 45)), nullptr);
    for (const std::string& row : rows) ASSERT_NE(cache.get(key(row, 36)), nullptr) << row;
    EXPECT_GT(cache.size(), 4u);

    // Drawn again at another size: a new entry, made while the cache is over its bound.
    front::TextCache::Handle at45, at56;
    expect_fresh(key(minus, 56), cache.get(key(minus, 56), &at56));
    expect_fresh(key(plus, 45), cache.get(key(plus, 45), &at45));
    // Found again, by key and by handle, it is still that text.
    expect_fresh(key(minus, 45), cache.get(key(minus, 45)));
    const front::TextImage* again = nullptr;
    ASSERT_TRUE(cache.again(at56, again));
    expect_fresh(key(minus, 56), again);
    ASSERT_TRUE(cache.again(at45, again));
    expect_fresh(key(plus, 45), again);
}

// In the window: a frame that reuses the last one's list keeps the oldest text without
// moving it up; the text it then draws new comes back as itself, not as the kept one.
TEST_F(TextCacheFull, ANewTextBesideOneKeptAtTheEndIsItsOwnImage) {
    front::TextCache cache(renderer, *fonts, 4);
    front::TextCache::Handle oldest;
    cache.begin_frame();
    const front::TextImage* kept = cache.get(key(rows[0], 36), &oldest);
    for (size_t i = 1; i < 4; ++i) {
        cache.begin_frame();
        ASSERT_NE(cache.get(key(rows[i], 36)), nullptr);
    }
    cache.begin_frame();
    ASSERT_TRUE(cache.keep(oldest, kept));
    front::TextCache::Handle found;
    const std::string minus = "－";
    const front::TextImage* got = cache.get(key(minus, 45), &found);
    expect_fresh(key(minus, 45), got);
    EXPECT_EQ(cache.size(), 4u);
    const front::TextImage* again = nullptr;
    ASSERT_TRUE(cache.again(found, again));
    EXPECT_EQ(again, got);
    // The kept text is still itself too.
    ASSERT_TRUE(cache.again(oldest, again));
    expect_fresh(key(rows[0], 36), again);
}

// A number baked on its ring takes its glyphs from an entry of their own, made first: both
// made past the bound, the baked image is still its text's glyphs on its ring.
TEST_F(TextCacheFull, ABakedTextMadePastTheBoundIsItsOwnImage) {
    front::TextCache cache(renderer, *fonts, 4);
    for (const std::string& row : rows) ASSERT_NE(cache.get(key(row, 36)), nullptr) << row;
    const std::string number = "-7416暴击";
    front::TextKey baked{number, 24, true, 0, 1, 2};
    baked.color = {255, 80, 60, 255};
    baked.ring = {0, 0, 0, 255};
    expect_fresh(baked, cache.get(baked));
    front::TextKey glyphs = baked;
    glyphs.outline = 0;
    glyphs.ring = {0, 0, 0, 0};
    const uint64_t renders = cache.renders;
    expect_fresh(glyphs, cache.get(glyphs));
    EXPECT_EQ(cache.renders, renders);  // the glyphs' own entry, made for the baked one
}

}  // namespace fz::test
