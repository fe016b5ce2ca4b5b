// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame draws, measured without painting it: the renderer's own layout with the
// window's font, at any output size.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/front.h"
#include "front/fonts.h"
#include "front/scene_draw.h"

namespace fz::front {

namespace {
// A layout needs a renderer for its text textures but no picture: one pixel to draw on.
class Measurer {
  public:
    Measurer(const FontFile& font, std::string given) : given(std::move(given)), fonts_(font) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw std::runtime_error(std::string("no surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            SDL_FreeSurface(surface_);
            throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
        }
        scene_ = std::make_unique<SceneRenderer>(renderer_, fonts_, nullptr);
    }
    ~Measurer() {
        scene_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    void measure(ui::Node& root, int w, int h, std::vector<DrawnPart>& out) {
        scene_->record = &out;
        scene_->layout(root, w, h);
        scene_->record = nullptr;
    }
    const std::string given;  // the font as the settings name it

  private:
    FontSet fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};
}  // namespace

void measure_screen(platform::Host& host, int w, int h, const app::Settings& settings,
                    std::vector<DrawnPart>& out) {
    // Kept between calls: a script reads the screen after every tick, and each new start
    // would open the font and draw every text again.
    static std::unique_ptr<Measurer> kept;
    if (!kept || kept->given != settings.font) {
        kept.reset();
        kept = std::make_unique<Measurer>(find_cjk_font(settings.font), settings.font);
    }
    out.clear();
    host.look();
    kept->measure(host.root(), w, h, out);
}

}  // namespace fz::front
