// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting the window's surface: on X through a ring of shared memory, elsewhere by SDL.
#include "front/surface_present.h"

#include <SDL_syswm.h>

#include <cstring>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace fz::front {

namespace {
constexpr size_t kAlign = 64;  // each rectangle starts on a cache line of its own

size_t aligned(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Set by the error handler while something is tried.
bool refused = false;
int note_refusal(Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

// An X error of ours would end the game (SDL's handler passes errors on to Xlib's, which
// exits): what may fail is tried with a handler of our own, and the server's answer
// waited for. True when the server took it.
template <class Try>
bool server_takes(Display* dpy, Try&& attempt) {
    XSync(dpy, False);
    refused = false;
    auto* before = XSetErrorHandler(note_refusal);
    attempt();
    XSync(dpy, False);
    XSetErrorHandler(before);
    return !refused;
}
#endif

// The framebuffer is the platform's own only when SDL was told not to put it in a texture.
bool native_framebuffer() {
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return hint && (SDL_strcmp(hint, "0") == 0 || SDL_strcasecmp(hint, "false") == 0);
}
}  // namespace

SurfacePresent::~SurfacePresent() {
    unbind();
    drop_ring();
}

bool SurfacePresent::bind(SDL_Surface* surface, std::string& why) {
    unbind();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!surface || !surface->pixels) {
        why = "no surface";
        return false;
    }
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display) {
        why = "not on X";
        return false;
    }
    if (!native_framebuffer()) {
        why = "SDL keeps the window's surface in a texture";
        return false;
    }
    Display* dpy = info.info.x11.display;
    const SDL_PixelFormat& f = *surface->format;
    const bool big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN;
    if (f.BytesPerPixel != 4 || ImageByteOrder(dpy) != (big_endian ? MSBFirst : LSBFirst)) {
        why = "the surface's pixels are not laid out as the X server's";
        return false;
    }
    if (!ring_ && !make_ring(dpy, info.info.x11.window, why)) return false;
    auto* image = static_cast<XImage*>(image_);
    if (image->red_mask != f.Rmask || image->green_mask != f.Gmask || image->blue_mask != f.Bmask) {
        why = "the surface's pixels are not laid out as the window's";
        return false;
    }
    surface_ = surface;
    pixels_ = surface->pixels;
    w_ = surface->w;
    h_ = surface->h;
    pitch_ = surface->pitch;
    return true;
#else
    (void)surface;
    why = "not on X";
    return false;
#endif
}

bool SurfacePresent::make_ring(void* display, unsigned long window, std::string& why) {
#if defined(SDL_VIDEO_DRIVER_X11)
    auto* dpy = static_cast<Display*>(display);
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a) || !a.visual) {
        why = "the window's attributes are not to be had";
        return false;
    }
    if (!XShmQueryExtension(dpy)) {
        why = "no shared memory on the X server";
        return false;
    }
    auto* shm = new XShmSegmentInfo{};
    shm->shmid = shmget(IPC_PRIVATE, kRingBytes, IPC_CREAT | 0600);
    shm->shmaddr = shm->shmid < 0 ? reinterpret_cast<char*>(-1)
                                  : static_cast<char*>(shmat(shm->shmid, nullptr, 0));
    if (shm->shmaddr == reinterpret_cast<char*>(-1)) {
        if (shm->shmid >= 0) shmctl(shm->shmid, IPC_RMID, nullptr);
        delete shm;
        why = "no shared memory segment";
        return false;
    }
    shm->readOnly = True;  // the server only reads it
    XImage* image = XShmCreateImage(dpy, a.visual, static_cast<unsigned>(a.depth), ZPixmap,
                                    shm->shmaddr, shm, 1, 1);
    GC gc = nullptr;
    bool attached = false;
    // A remote server (or one in another namespace) cannot reach the segment; a window of a
    // depth the image does not have refuses the put. The first pixel is tried.
    const bool taken = image && image->bits_per_pixel == 32 && server_takes(dpy, [&] {
                           attached = XShmAttach(dpy, shm);
                           gc = XCreateGC(dpy, window, 0, nullptr);
                           if (attached && gc)
                               XShmPutImage(dpy, window, gc, image, 0, 0, 0, 0, 1, 1, False);
                       });
    // Gone once both sides let go of it.
    shmctl(shm->shmid, IPC_RMID, nullptr);
    if (!taken || !attached || !gc) {
        if (attached) XShmDetach(dpy, shm);
        if (gc) XFreeGC(dpy, gc);
        if (image) {
            image->data = nullptr;
            image->obdata = nullptr;
            XDestroyImage(image);
        }
        shmdt(shm->shmaddr);
        delete shm;
        why = "the X server cannot take our shared memory";
        return false;
    }
    display_ = dpy;
    drawable_ = window;
    gc_ = gc;
    shm_ = shm;
    image_ = image;
    ring_ = reinterpret_cast<unsigned char*>(shm->shmaddr);
    head_ = 0;
    last_put_ = 0;
    return true;
#else
    (void)display;
    (void)window;
    why = "not on X";
    return false;
#endif
}

void SurfacePresent::drop_ring() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!ring_) return;
    auto* dpy = static_cast<Display*>(display_);
    auto* shm = static_cast<XShmSegmentInfo*>(shm_);
    XShmDetach(dpy, shm);
    XFreeGC(dpy, static_cast<GC>(gc_));
    auto* image = static_cast<XImage*>(image_);
    image->data = nullptr;    // the ring's
    image->obdata = nullptr;  // `shm`
    XDestroyImage(image);
    XFlush(dpy);
    shmdt(shm->shmaddr);
    delete shm;
#endif
    ring_ = nullptr;
    image_ = nullptr;
    shm_ = nullptr;
    gc_ = nullptr;
    display_ = nullptr;
}

void SurfacePresent::unbind() {
    surface_ = nullptr;
    pixels_ = nullptr;
}

void SurfacePresent::put(const SDL_Rect& r) {
#if defined(SDL_VIDEO_DRIVER_X11)
    auto* dpy = static_cast<Display*>(display_);
    const size_t row = static_cast<size_t>(r.w) * 4;
    const size_t size = aligned(row * static_cast<size_t>(r.h));
    if (head_ + size > kRingBytes) {
        // Come round: the start of the ring was put a lap ago, and the server may still be
        // reading it only if nothing it sent since shows that it is past the last put.
        if (LastKnownRequestProcessed(dpy) < last_put_) {
            XSync(dpy, False);
            ++waits_;
        }
        head_ = 0;
    }
    unsigned char* to = ring_ + head_;
    const auto* from = static_cast<const unsigned char*>(pixels_) +
                       static_cast<size_t>(r.y) * static_cast<size_t>(pitch_) +
                       static_cast<size_t>(r.x) * 4;
    for (int y = 0; y < r.h; ++y, to += row, from += pitch_) std::memcpy(to, from, row);
    auto* image = static_cast<XImage*>(image_);
    image->width = r.w;
    image->height = r.h;
    image->bytes_per_line = static_cast<int>(row);
    image->data = reinterpret_cast<char*>(ring_ + head_);
    last_put_ = NextRequest(dpy);
    XShmPutImage(dpy, drawable_, static_cast<GC>(gc_), image, 0, 0, r.x, r.y,
                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
    head_ += size;
#else
    (void)r;
#endif
}

int SurfacePresent::present(const SDL_Rect* rects, int count) {
    if (count <= 0) return 0;
    if (surface_) {
        // A surface SDL threw away (the window's size changed since it was bound) is
        // replaced here, as SDL's present would refuse it: the caller binds the new one.
        SDL_Surface* now = SDL_GetWindowSurface(window_);
        if (now != surface_ || !now || now->pixels != pixels_ || now->w != w_ || now->h != h_ ||
            now->pitch != pitch_) {
            unbind();
            return SDL_SetError("the window's surface was made again");
        }
        const SDL_Rect whole{0, 0, w_, h_};
        size_t bytes = 0;
        for (int i = 0; i < count; ++i) {
            SDL_Rect r;
            if (SDL_IntersectRect(&rects[i], &whole, &r))
                bytes += aligned(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
        }
        if (bytes <= kFrameBytes) {
            for (int i = 0; i < count; ++i) {
                SDL_Rect r;
                if (SDL_IntersectRect(&rects[i], &whole, &r)) put(r);
            }
#if defined(SDL_VIDEO_DRIVER_X11)
            // Out now, not when the loop goes to sleep: the frame is due.
            XFlush(static_cast<Display*>(display_));
#endif
            ++sent_;
            return 0;
        }
    }
    ++by_sdl_;
    return SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

}  // namespace fz::front
