// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An off-screen picture drawn with SDL's software renderer: the screenshot, and the same
// drawing for tests and benchmarks. Needs no display.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "front/fonts.h"
#include "front/scene_draw.h"

namespace fz::front {

inline constexpr int kShotW = 540;
inline constexpr int kShotH = 960;

class Canvas {
  public:
    Canvas(int w, int h, const FontFile& font);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Draws the scene and waits until every pixel is in the surface.
    void draw(ui::Node& root);
    // Waits until what scene() painted so far is in the surface.
    void flush();
    void save_png(const std::string& path) const;

    SceneRenderer& scene() { return *scene_; }
    SDL_Surface* surface() const { return surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace fz::front
