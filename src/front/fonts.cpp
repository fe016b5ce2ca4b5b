// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Font lookup with fontconfig and the per-size SDL2_ttf fonts.
#include "front/fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace fz::front {

namespace {
int g_ttf_users = 0;

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
}  // namespace

namespace {
// The faces we look for, best first: WenQuanYi Zen Hei draws every text of the game (its
// Roman numerals included); Micro Hei, the older choice, leaves Ⅴ and Ⅹ blank, which
// FontSet::drawable() then spells in Latin letters.
constexpr const char* kFamilies[] = {"WenQuanYi Zen Hei", "WenQuanYi Micro Hei"};

bool has_family(FcPattern* p, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (std::string_view(reinterpret_cast<const char*>(name)) == family) return true;
    return false;
}

// The face fontconfig offers for `query`, if it really holds Chinese (fontconfig always
// offers something) and, when `family` is given, is that family.
std::optional<FontFile> match(FcConfig* config, const char* query, const char* family) {
    Pattern want(FcNameParse(reinterpret_cast<const FcChar8*>(query)));
    if (!want) throw std::runtime_error("fontconfig cannot build a pattern");
    FcConfigSubstitute(config, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    Pattern got(FcFontMatch(config, want.get(), &result));
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    int index = 0;
    if (!got || FcPatternGetString(got.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(got.get(), FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, 0x65B9) || !FcCharSetHasChar(chars, 0x5FD7))
        return std::nullopt;
    if (family && !has_family(got.get(), family)) return std::nullopt;
    FcPatternGetInteger(got.get(), FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}
}  // namespace

FontFile find_cjk_font(const std::string& given) {
    if (!given.empty()) {
        if (!std::filesystem::is_regular_file(given))
            throw std::runtime_error("font file not found: " + given);
        return FontFile{given, 0};
    }
    // A configuration of our own, destroyed after the questions: nothing of fontconfig
    // stays alive for the rest of the run.
    std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(),
                                                          FcConfigDestroy);
    if (!config) throw std::runtime_error("fontconfig cannot start");
    for (const char* family : kFamilies)
        if (auto f = match(config.get(), (std::string(family) + ":lang=zh-cn").c_str(), family))
            return *f;
    if (auto f = match(config.get(), ":lang=zh-cn", nullptr)) return *f;
    throw std::runtime_error("no Chinese font found: install fonts-wqy-zenhei or pass --font FILE");
}

TtfSession::TtfSession() {
    if (g_ttf_users == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    ++g_ttf_users;
}

TtfSession::~TtfSession() {
    if (--g_ttf_users == 0) TTF_Quit();
}

FontSet::FontSet(FontFile file) : file_(std::move(file)) {
    // Open one size now so a broken font file fails at start, not in the middle of a frame.
    get(24, false, 0);
}

FontSet::~FontSet() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontSet::get(int px, bool bold, int outline) {
    auto key = std::make_tuple(px, bold, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.path.c_str(), px, file_.index);
    if (!f) throw std::runtime_error("cannot open font " + file_.path + ": " + TTF_GetError());
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    open_.emplace(key, f);
    return f;
}

bool FontSet::blank(uint32_t cp) {
    if (auto it = blank_.find(cp); it != blank_.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_Font* f = get(24, false, 0);
    // No glyph at all would show the font's box for a missing one.
    bool empty = !TTF_GlyphIsProvided32(f, cp) ||
                 (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) == 0 &&
                  maxx <= minx && maxy <= miny);
    blank_.emplace(cp, empty);
    return empty;
}

std::string FontSet::drawable(const std::string& text) {
    // Roman numerals live at U+2160..U+217F: E2 85 A0..BF in UTF-8.
    if (text.find("\xE2\x85") == std::string::npos) return text;
    static const char* const kLetters[16] = {"I",  "II", "III", "IV",  "V", "VI", "VII", "VIII",
                                             "IX", "X",  "XI",  "XII", "L", "C",  "D",   "M"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto b2 = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if (static_cast<unsigned char>(text[i]) == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x85 && b2 >= 0xA0 && b2 <= 0xBF) {
            uint32_t cp = 0x2140u + (b2 & 0x3Fu);
            if (blank(cp)) {
                std::string letters = kLetters[(cp - 0x2160u) % 16];
                if (cp >= 0x2170u)
                    for (char& c : letters) c = static_cast<char>(c - 'A' + 'a');
                out += letters;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace fz::front
