// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the changed rectangles of a window's surface on the screen. SDL's own present on X
// hands the server its shared memory and then waits for the server's reply (XSync), so a
// frame wakes the window's thread twice: once for its timer and once for that reply. On X
// with shared memory (MIT-SHM) this copies the rectangles of an ordinary frame into a ring
// of shared memory of its own and asks the server to put them from there, waiting for
// nothing: the server has the ring to itself while it reads, since the ring is written
// again only once it has come round, and then only after the server has shown that it
// carried out every request sent before (a sync, once a lap, unless a reply or an event
// showed it already).
//
// Why not the alternatives. The server's word that it read a put (MIT-SHM's completion
// event) comes on the connection the loop sleeps on, and wakes it as the reply does.
// Sending the pixels in the request itself (XPutImage) needs no reply either, but pushes
// every byte through the socket (the present took 18 % of the window thread's time so in a
// late-game fight, against 14 % with the ring, most of that the write that wakes the
// server), and a frame larger than a quarter of the socket's buffer waits on the server
// all the same.
//
// Frames larger than a quarter of the ring (a whole repaint) and everything elsewhere
// (another driver, no shared memory, a surface SDL keeps in a texture) go by SDL's present.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

namespace fz::front {

class SurfacePresent {
  public:
    static constexpr size_t kRingBytes = 4u << 20;
    // The bytes of a frame sent through the ring, at most.
    static constexpr size_t kFrameBytes = kRingBytes / 4;

    explicit SurfacePresent(SDL_Window* window) : window_(window) {}
    // The ring is the display's to the end: drop the presenter before the window.
    ~SurfacePresent();
    SurfacePresent(const SurfacePresent&) = delete;
    SurfacePresent& operator=(const SurfacePresent&) = delete;

    // Takes the window's surface (SDL_GetWindowSurface's): false when its frames go by SDL's
    // present, and `why` says why.
    bool bind(SDL_Surface* surface, std::string& why);
    // Lets go of the surface (the ring stays for the next one).
    void unbind();
    bool bound() const { return surface_ != nullptr; }

    // Puts `rects` of the surface on the screen: 0, or SDL's error (the surface went stale:
    // a new one is needed).
    int present(const SDL_Rect* rects, int count);

    // How the frames went so far: through the ring, and by SDL's present; and how often the
    // ring, come round, waited for the server.
    long sent() const { return sent_; }
    long by_sdl() const { return by_sdl_; }
    long waits() const { return waits_; }

  private:
    // Makes the ring on the window's display: false (and `why`) without shared memory.
    bool make_ring(void* display, unsigned long window, std::string& why);
    void drop_ring();
    void put(const SDL_Rect& r);

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    // The surface as bound: a surface SDL made again may come at the same address.
    void* pixels_ = nullptr;
    int w_ = 0, h_ = 0, pitch_ = 0;

    void* display_ = nullptr;  // Display*, while there is a ring
    unsigned long drawable_ = 0;
    void* gc_ = nullptr;     // GC
    void* shm_ = nullptr;    // XShmSegmentInfo*
    void* image_ = nullptr;  // XImage*: one rectangle's header, pointed into the ring
    unsigned char* ring_ = nullptr;
    size_t head_ = 0;             // where the next rectangle goes
    unsigned long last_put_ = 0;  // the request number of the last put

    long sent_ = 0, by_sdl_ = 0, waits_ = 0;
};

}  // namespace fz::front
