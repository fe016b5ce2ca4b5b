// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The CJK font the game's texts are drawn with: found through fontconfig (or given with
// --font) and opened by SDL2_ttf at each pixel size on first use.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace fz::front {

struct FontFile {
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
};

// The font file to use: `given` when not empty, else the system's WenQuanYi Zen Hei, else
// WenQuanYi Micro Hei, else whatever fontconfig offers for Simplified Chinese. Throws when
// none covers Chinese.
FontFile find_cjk_font(const std::string& given);

// Keeps SDL2_ttf initialised while any user is alive.
class TtfSession {
  public:
    TtfSession();
    ~TtfSession();
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

class FontSet {
  public:
    explicit FontSet(FontFile file);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font at this pixel size; an outline font draws only the glyphs' outline ring.
    TTF_Font* get(int px, bool bold, int outline);
    const FontFile& file() const { return file_; }

    // The text as this font can show it: Roman numerals whose glyph the font lacks or leaves
    // blank (the fallback WenQuanYi Micro Hei has no outline for U+2164, Ⅴ, nor U+2169, Ⅹ)
    // become the Latin letters they stand for. With a font that draws them (Zen Hei)
    // nothing changes. Everything else is kept.
    std::string drawable(const std::string& text);

  private:
    bool blank(uint32_t cp);
    TtfSession session_;
    FontFile file_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> open_;
    std::map<uint32_t, bool> blank_;
};

}  // namespace fz::front
