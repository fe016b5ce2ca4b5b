// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's presenter on a real X server (an Xvfb of the suite's own): what it puts on
// the screen is read back from the server and compared with the surface, pixel for pixel,
// for frames put from the presenter's ring and frames that go by SDL's present; the ring's
// wait when it comes round; a surface SDL made again is refused until it is bound; and
// without X, or without its shared memory, everything goes by SDL.
#include "front/surface_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// The address sanitizer's leak report leaves out what SDL's D-Bus connection (the screen
// saver, input methods) keeps to the end: the system library's, not ours (as the window's
// end-to-end tests, tests/e2e/window_lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace fz::test {

namespace {
// An X server for the suite. Xvfb writes its display number once it takes connections: the
// read waits for that, or for its end.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    std::string trouble;  // why there is none

    explicit Xvfb(bool without_shared_memory = false) {
        int fds[2];
        if (pipe(fds) != 0) {
            trouble = "no pipe";
            return;
        }
        pid = fork();
        if (pid == 0) {
            // It ends with the tests, however they end, and keeps their output to itself.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::vector<const char*> args{"Xvfb",     "-displayfd", fd.c_str(),
                                          "-noreset", "-nolisten",  "tcp",
                                          "-screen",  "0",          "800x600x24"};
            if (without_shared_memory) args.insert(args.end(), {"-extension", "MIT-SHM"});
            args.push_back(nullptr);
            execvp("Xvfb", const_cast<char* const*>(args.data()));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
            trouble = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                      : "Xvfb did not start";
            return;
        }
        display = ":" + number;
    }
    ~Xvfb() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

Xvfb* server = nullptr;

// A picture that shows where each pixel came from: a misplaced or missing rectangle differs.
Uint32 pattern(const SDL_PixelFormat* f, int seed, int x, int y) {
    return SDL_MapRGB(f, static_cast<Uint8>(x * 7 + seed * 50), static_cast<Uint8>(y * 5 + seed),
                      static_cast<Uint8>((x ^ y) + seed * 90));
}

Uint32& pixel(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

void paint(SDL_Surface* s, const std::vector<SDL_Rect>& rects, int seed) {
    const SDL_Rect whole{0, 0, s->w, s->h};
    for (const SDL_Rect& r : rects) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&r, &whole, &in)) continue;
        for (int y = in.y; y < in.y + in.h; ++y)
            for (int x = in.x; x < in.x + in.w; ++x)
                pixel(s, x, y) = pattern(s->format, seed, x, y);
    }
}

Display* display_of(SDL_Window* win) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(win, &info) && info.subsystem == SDL_SYSWM_X11
               ? info.info.x11.display
               : nullptr;
}

// The pixels of the window on the server that differ from the surface's (a round trip: the
// server has carried out every request sent before it).
int differing(SDL_Window* win, SDL_Surface* s) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info)) return -1;
    XImage* shown =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(s->w),
                  static_cast<unsigned>(s->h), AllPlanes, ZPixmap);
    if (!shown) return -1;
    const Uint32 colour = s->format->Rmask | s->format->Gmask | s->format->Bmask;
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((XGetPixel(shown, x, y) & colour) != (pixel(s, x, y) & colour)) ++n;
    XDestroyImage(shown);
    return n;
}
}  // namespace

class WindowPresent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = new Xvfb; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // A window of w x h on `driver`, on the suite's X server unless `on` is another.
    void open_window(int w, int h, const char* driver = "x11", const Xvfb* on = nullptr) {
        if (!on) on = server;
        if (!on->trouble.empty()) GTEST_SKIP() << on->trouble;
        setenv("DISPLAY", on->display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", driver, 1);
        // As the game has it: the platform's own framebuffer, not a texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL_Quit never comes: it would unload the D-Bus library SDL opened, and the address
        // sanitizer could no longer tell whose the allocations it leaves behind are.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_ = true;
        win_ = SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_SHOWN);
        ASSERT_NE(win_, nullptr) << SDL_GetError();
        surface_ = SDL_GetWindowSurface(win_);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        ASSERT_EQ(surface_->format->BytesPerPixel, 4);
    }
    void TearDown() override {
        present_.reset();
        if (win_) SDL_DestroyWindow(win_);
        if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }

    SDL_Window* win_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<front::SurfacePresent> present_;
    bool sdl_ = false;
};

TEST_F(WindowPresent, WhatIsPresentedReachesTheServer) {
    // Larger than a frame the ring takes, so that a whole one goes by SDL.
    constexpr int kW = 600, kH = 450;
    static_assert(kW * kH * 4 > front::SurfacePresent::kFrameBytes);
    open_window(kW, kH);
    if (HasFatalFailure() || IsSkipped()) return;
    present_ = std::make_unique<front::SurfacePresent>(win_);
    std::string why;
    ASSERT_TRUE(present_->bind(surface_, why)) << why;
    // Whole rows of the window that come to a frame's bytes, and one row more.
    constexpr int kRows = static_cast<int>(front::SurfacePresent::kFrameBytes / (kW * 4));
    static_assert(kRows < kH);

    enum Way { ring, by_sdl };
    struct Step {
        const char* id;
        std::vector<SDL_Rect> rects;
        Way way;
    };
    const Step steps[] = {
        {"the whole window", {{0, 0, kW, kH}}, by_sdl},
        {"one small rectangle", {{10, 20, 50, 40}}, ring},
        {"several in a frame", {{0, 0, kW, 10}, {kW - 10, 0, 10, kH}, {100, 100, 7, 3}}, ring},
        {"reaching past the edges", {{kW - 20, kH - 10, 100, 100}, {-20, -5, 30, 30}}, ring},
        {"wholly outside", {{kW + 5, 0, 10, 10}}, ring},
        {"rows up to a frame's bytes", {{0, 0, kW, kRows}}, ring},
        {"one row more", {{0, 3, kW, kRows + 1}}, by_sdl},
        {"a small one after a large one", {{kW / 2, kH / 2, 1, 1}}, ring},
        // The ring comes round (four of these fill it) with a rectangle of odd width.
        {"round the ring 1", {{1, 7, kW - 3, kRows - 9}}, ring},
        {"round the ring 2", {{2, 1, kW - 5, kRows - 3}}, ring},
        {"round the ring 3", {{0, 9, kW - 1, kRows}}, ring},
        {"round the ring 4", {{3, 0, kW - 7, kRows - 1}}, ring},
        {"round the ring 5", {{5, 5, 33, 17}, {0, 40, kW, kRows - 40}}, ring},
    };
    int seed = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        paint(surface_, step.rects, ++seed);
        const long ring_before = present_->sent(), sdl_before = present_->by_sdl();
        ASSERT_EQ(present_->present(step.rects.data(), static_cast<int>(step.rects.size())), 0)
            << SDL_GetError();
        EXPECT_EQ(present_->sent() - ring_before, step.way == ring ? 1 : 0);
        EXPECT_EQ(present_->by_sdl() - sdl_before, step.way == by_sdl ? 1 : 0);
        EXPECT_EQ(differing(win_, surface_), 0);
    }
    // Each picture was read back, a round trip that showed the server past every put: the
    // ring never had to wait.
    EXPECT_EQ(present_->waits(), 0);
}

// Frames in a row with nothing from the server between them: come round, the ring waits
// for the server once a lap before it writes where the server may still be reading.
TEST_F(WindowPresent, TheRingWaitsOnlyWhenItComesRoundUnseen) {
    constexpr int kW = 600, kH = 450;
    open_window(kW, kH);
    if (HasFatalFailure() || IsSkipped()) return;
    present_ = std::make_unique<front::SurfacePresent>(win_);
    std::string why;
    ASSERT_TRUE(present_->bind(surface_, why)) << why;
    const SDL_Rect whole{0, 0, kW, kH};
    paint(surface_, {whole}, 1);
    ASSERT_EQ(present_->present(&whole, 1), 0);
    // A quarter of the ring a frame, less a little: four frames a lap, and the fifth comes
    // round.
    constexpr int kRows = static_cast<int>(front::SurfacePresent::kFrameBytes / (kW * 4)) - 20;
    constexpr int kLaps = 3;
    Display* dpy = display_of(win_);
    ASSERT_NE(dpy, nullptr);
    for (int i = 0; i < 4 * kLaps + 1; ++i) {
        SCOPED_TRACE(i);
        const SDL_Rect r{0, i % 7, kW, kRows};
        paint(surface_, {r}, 2 + i);
        const long waits = present_->waits();
        const unsigned long sent_before = NextRequest(dpy) - 1;
        ASSERT_EQ(present_->present(&r, 1), 0) << SDL_GetError();
        EXPECT_EQ(present_->waits() - waits, i % 4 == 0 && i > 0 ? 1 : 0);
        // Having waited, it knows the server carried out every put of the lap before.
        if (present_->waits() > waits) {
            EXPECT_GE(LastKnownRequestProcessed(dpy), sent_before);
        }
    }
    EXPECT_EQ(present_->waits(), kLaps);
    EXPECT_EQ(differing(win_, surface_), 0);
}

TEST_F(WindowPresent, ASurfaceMadeAgainIsRefusedUntilBound) {
    open_window(300, 200);
    if (HasFatalFailure() || IsSkipped()) return;
    present_ = std::make_unique<front::SurfacePresent>(win_);
    std::string why;
    ASSERT_TRUE(present_->bind(surface_, why)) << why;
    const SDL_Rect whole{0, 0, 300, 200}, small{5, 5, 20, 20};
    paint(surface_, {whole}, 1);
    ASSERT_EQ(present_->present(&whole, 1), 0);

    // Without a window manager the server makes the change at once; SDL learns of it from
    // the server's event, and throws the surface away then.
    SDL_SetWindowSize(win_, 260, 180);
    SDL_Event e;
    bool resized = false;
    while (!resized && SDL_WaitEvent(&e))
        resized = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    ASSERT_TRUE(resized) << SDL_GetError();
    EXPECT_NE(present_->present(&small, 1), 0) << "the old surface's pixels were sent";
    EXPECT_FALSE(present_->bound());

    surface_ = SDL_GetWindowSurface(win_);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    ASSERT_EQ(surface_->w, 260);
    ASSERT_TRUE(present_->bind(surface_, why)) << why;
    const SDL_Rect now_whole{0, 0, 260, 180};
    paint(surface_, {now_whole}, 2);
    ASSERT_EQ(present_->present(&now_whole, 1), 0);
    paint(surface_, {small}, 3);
    const long sent_before = present_->sent();
    ASSERT_EQ(present_->present(&small, 1), 0);
    EXPECT_EQ(present_->sent(), sent_before + 1);
    EXPECT_EQ(differing(win_, surface_), 0);
}

TEST_F(WindowPresent, ElsewhereSdlPresents) {
    // X's MIT-SHM is what a remote server (ssh -X, say) lacks.
    Xvfb bare(true);
    struct Case {
        const char* id;
        const char* driver;
        const Xvfb* on;
    };
    const Case cases[] = {
        {"the dummy driver", "dummy", server},
        {"an X server without shared memory", "x11", &bare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (!c.on->trouble.empty()) GTEST_SKIP() << c.on->trouble;
        open_window(120, 80, c.driver, c.on);
        if (HasFatalFailure() || IsSkipped()) return;
        present_ = std::make_unique<front::SurfacePresent>(win_);
        std::string why;
        EXPECT_FALSE(present_->bind(surface_, why));
        EXPECT_FALSE(why.empty());
        const SDL_Rect r{0, 0, 120, 80};
        paint(surface_, {r}, 1);
        EXPECT_EQ(present_->present(&r, 1), 0) << SDL_GetError();
        EXPECT_EQ(present_->by_sdl(), 1);
        EXPECT_EQ(present_->sent(), 0);
        if (SDL_strcmp(c.driver, "x11") == 0) {
            EXPECT_EQ(differing(win_, surface_), 0);
        }
        TearDown();
        win_ = nullptr;
        sdl_ = false;
    }
}

}  // namespace fz::test
