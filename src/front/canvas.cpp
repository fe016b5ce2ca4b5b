// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The software-rendered picture and the screenshot front-end.
#include "front/canvas.h"

#include <SDL_image.h>

#include <stdexcept>

#include "app/front.h"

namespace fz::front {

// Draws a scene into a memory surface through SDL's software renderer and saves it as a PNG. The
// surface must outlive the renderer, and the renderer the scene's textures, so teardown runs in
// the reverse order of construction. Failures to set up or save throw.
Canvas::Canvas(int w, int h, const FontFile& font) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    }
    try {
        fonts_ = std::make_unique<FontSet>(font);
        scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_, surface_);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the raw SDL handles are
        // released here.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        throw;
    }
}

Canvas::~Canvas() {
    scene_.reset();  // its textures belong to the renderer
    fonts_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void Canvas::draw(ui::Node& root) {
    scene_->draw(root, surface_->w, surface_->h);
    // SDL batches drawing commands; without the flush the surface could still lack some when
    // save_png() reads it.
    SDL_RenderFlush(renderer_);
}

void Canvas::flush() {
    SDL_RenderFlush(renderer_);
}

void Canvas::save_png(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

void write_screenshot(platform::Host& host, const std::string& path,
                      const app::Settings& settings) {
    // With no usable font this throws before the host is asked for anything, and no file is
    // written.
    Canvas canvas(settings.screen_w, settings.screen_h, find_cjk_font(settings.font));
    host.look();
    canvas.draw(host.root());
    canvas.save_png(path);
}

}  // namespace fz::front
