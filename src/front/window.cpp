// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a window: a portrait 9:16 picture kept in aspect, the fixed tick on the wall
// clock, frames capped, skipped when nothing changed and repainted only where something did,
// pointer presses, sound, F11 and M, and every other key (and every gamepad) handed to the
// keyboard's own module.
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/front.h"
#include "front/audio_sdl.h"
#include "front/damage_log.h"
#include "front/display_wait.h"
#include "front/fonts.h"
#include "front/frame_times.h"
#include "front/gamepad.h"
#include "front/hit_test.h"
#include "front/scene_draw.h"
#include "front/surface_present.h"
#include "front/window_icon.h"
#include "front/window_size.h"
#include "layout/keyboard.h"
#include "layout/player_switches.h"
#include "layout/unslotted_controls.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "screen/offline.h"

namespace fz::front {

namespace {
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kStillFrames = 25;      // half a second without change ...
constexpr Seconds kStillPace{0.1};    // ... and the loop wakes ten times a second
constexpr Seconds kAwaySlice{0.012};  // time away played between two frames
// Out of sight the window draws nothing and wakes four times a second for the ticks owed.
constexpr Seconds kUnseenPace{0.25};
constexpr int kEventsPerPass = 1000;  // far more than hands give a frame

int no_window(const app::Settings& settings, const char* why) {
    std::cerr << "fangzhi: cannot open a window (" << why << "); run `" << settings.command
              << " --headless` to play on the console instead\n";
    return 1;
}

struct SdlVideo {
    bool ok;
    SdlVideo() : ok(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        // Without gamepads the game is played as before.
        if (ok && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            platform::log_warning("no gamepads: {}", SDL_GetError());
    }
    ~SdlVideo() { SDL_Quit(); }
};

double seconds_now() {
    return Seconds(Clock::now().time_since_epoch()).count();
}

// Keeps the log file open for the window's lifetime.
struct LogFile {
    explicit LogFile(const std::string& folder) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        platform::log_to_file(folder + "/fangzhi.log");
    }
    ~LogFile() { platform::log_to_file(""); }
};

// Initial size: as tall as the desktop comfortably allows, 9:16.
void initial_size(int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = std::min(960, usable.h * 9 / 10);
    h = std::max(h, app::kMinWindowH);
    w = h * 9 / 16;
}

// Where frames go: the window's own surface, painted by the software renderer only where
// the picture changed; or, where a platform offers no such surface, an accelerated
// renderer that repaints whole frames.
class Session {
  public:
    Session(SDL_Window* win, platform::Host& host, const ScreenLayout& layout, FontSet& fonts,
            int fps)
        : win_(win),
          host_(host),
          layout_(layout),
          keys_(host, layout),
          pad_([this](layout::Key k, char letter) { key(k, letter); }),
          fonts_(fonts),
          fps_(fps),
          wait_(win),
          present_(win) {
        make_target();
        wait_.watch_cover(win_);
    }
    ~Session() { drop_target(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void run();
    const char* target_name() const { return direct_ ? "window surface" : "accelerated renderer"; }
    // The full-screen mode is changing: the window's real size is watched for a while, since
    // what SDL believes may never happen (no window manager to carry it out).
    void watch_size() { watch_frames_ = kWatchFrames; }
    void set_fps(int fps) { fps_ = std::max(1, fps); }
    // Its device closes when nothing has sounded for a while: asked between frames.
    void set_mixer(MixerAudio* mixer) { mixer_ = mixer; }
    long frames_presented() const { return presented_; }
    const SurfacePresent& presenter() const { return present_; }

  private:
    void make_target();
    void drop_target();
    void output_size(int& w, int& h) const;
    void handle(const SDL_Event& e);
    void forward_key(const SDL_Keysym& k);
    // A key of the keyboard or a gamepad's.
    void key(layout::Key k, char letter = 0);
    // Milliseconds the loop may sleep, at most `ms`: a gamepad's input reaches SDL only
    // when its events are pumped, and a held direction repeats on time.
    int pad_wait(int ms) const;
    // A window point (screen coordinates of the window) in design space.
    void to_design(float wx, float wy, float& x, float& y) const;
    void draw_if_changed();
    // The window was hidden, minimised, wholly covered or shown again.
    void check_seen();

    SDL_Window* win_;
    platform::Host& host_;
    const ScreenLayout& layout_;
    layout::Keyboard keys_;
    Gamepad pad_;
    FontSet& fonts_;
    int fps_;  // the settings panel may change it while the window runs
    bool direct_ = true;
    SDL_Surface* surface_ = nullptr;  // the window's, not ours
    SDL_Renderer* ren_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    Pointer pointer_;
    bool running_ = true;
    bool dirty_ = true;            // repaint everything
    bool stirred_ = true;          // a tick ran or an event came since the last frame
    int still_frames_ = 0;         // frames in a row that found nothing to repaint
    int laid_w_ = 0, laid_h_ = 0;  // the output size of the last layout
    SDL_FingerID finger_ = 0;
    bool finger_down_ = false;
    static constexpr int kWatchFrames = 75;  // three seconds at the default frame cap
    int watch_frames_ = kWatchFrames;
    // The window's size as the display server has it, when SDL's differs (else 0).
    int real_w_ = 0, real_h_ = 0;
    void check_real_size();
    FrameTimes times_;
    DisplayWait wait_;         // between frames
    SurfacePresent present_;   // the window surface's frames
    std::string present_way_;  // how they went when last told in the log
    MixerAudio* mixer_ = nullptr;
    bool covered_ = false;  // wholly, by other windows
    bool unseen_ = false;   // nothing of the window shows: nothing is drawn
    long presented_ = 0;
};

void Session::check_seen() {
    const Uint32 flags = SDL_GetWindowFlags(win_);
    const bool unseen = covered_ || (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    if (unseen == unseen_) return;
    unseen_ = unseen;
    // Seen again, it shows a whole frame: what it showed before is long gone.
    dirty_ = true;
    platform::log_info("the window is {} after {} frames presented, at tick {}",
                       unseen_ ? "out of sight" : "in sight again", presented_, host_.ticks());
}

void Session::drop_target() {
    present_.unbind();
    scene_.reset();  // its textures belong to the renderer
    if (ren_) SDL_DestroyRenderer(ren_);
    ren_ = nullptr;
    surface_ = nullptr;
}

void Session::make_target() {
    drop_target();
    if (direct_) {
        surface_ = SDL_GetWindowSurface(win_);
        if (surface_) ren_ = SDL_CreateSoftwareRenderer(surface_);
        if (!ren_) {
            platform::log_warning("no window surface ({}), drawing whole frames", SDL_GetError());
            direct_ = false;
            surface_ = nullptr;
        }
    }
    if (!direct_) {
        ren_ = SDL_CreateRenderer(win_, -1, 0);
        if (!ren_)
            throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    }
    scene_ = std::make_unique<SceneRenderer>(ren_, fonts_, direct_ ? surface_ : nullptr);
    dirty_ = true;
    if (!direct_) return;
    std::string why;
    std::string way = present_.bind(surface_, why)
                          ? fmt::format(
                                "frames of up to {} KiB go to the X server through shared memory, "
                                "without waiting for it",
                                SurfacePresent::kFrameBytes / 1024)
                          : "frames go by SDL's present (" + why + ")";
    if (way != present_way_) platform::log_info("{}", way);
    present_way_ = std::move(way);
}

void Session::output_size(int& w, int& h) const {
    if (direct_) {
        w = surface_->w;
        h = surface_->h;
    } else {
        SDL_GetRendererOutputSize(ren_, &w, &h);
    }
    // The picture is drawn for the window the player sees, whatever SDL believes: a larger
    // surface shows only its top-left part in it.
    if (real_w_ > 0 && real_h_ > 0) {
        w = std::min(w, real_w_);
        h = std::min(h, real_h_);
    }
}

void Session::check_real_size() {
    // A surface SDL replaced (its size changed without an event reaching us) is stale.
    if (direct_ && SDL_GetWindowSurface(win_) != surface_) make_target();
    if (watch_frames_ <= 0) return;
    --watch_frames_;
    int sw = 0, sh = 0, rw = 0, rh = 0;
    SDL_GetWindowSizeInPixels(win_, &sw, &sh);
    int before_w = real_w_, before_h = real_h_;
    if (real_window_size(win_, rw, rh) && (rw != sw || rh != sh)) {
        real_w_ = rw;
        real_h_ = rh;
    } else {
        real_w_ = real_h_ = 0;
    }
    if (real_w_ != before_w || real_h_ != before_h) {
        if (real_w_ > 0)
            platform::log_info("the window is {}x{}, not the {}x{} asked for: drawn at its size",
                               real_w_, real_h_, sw, sh);
        dirty_ = true;
    }
}

void Session::to_design(float wx, float wy, float& x, float& y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(win_, &ww, &wh);
    output_size(ow, oh);
    if (real_w_ > 0 && real_h_ > 0) {
        // SDL's size is not the window's: pointer positions are in the real window.
        ww = ow;
        wh = oh;
    }
    // High-DPI: the picture may have more pixels than the window has points.
    float px = wx * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1));
    float py = wy * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1));
    Viewport v = Viewport::fit(ow, oh);
    x = v.design_x(px);
    y = v.design_y(py);
}

void Session::handle(const SDL_Event& e) {
    ui::Node& root = host_.root();
    float x = 0, y = 0;
    int ww = 1, wh = 1;
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.cancel();
            // A new size gives the window a new surface.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && direct_) make_target();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) watch_size();
            // Some of it is drawn on again: it shows.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) covered_ = false;
            check_seen();
            dirty_ = true;
            break;
        case SDL_SYSWMEVENT:
            if (const int c = DisplayWait::cover(e); c >= 0) {
                covered_ = c == 1;
                check_seen();
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (scene_) scene_->forget_textures();
            dirty_ = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            // The keys do what the switches on screen do, and the switches show it.
            if (e.key.keysym.sym == SDLK_F11) {
                layout_.extras->comforts->toggle_fullscreen();
                watch_size();
                dirty_ = true;
            } else if (e.key.keysym.sym == SDLK_m) {
                layout_.extras->comforts->toggle_sound();
            } else {
                forward_key(e.key.keysym);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            to_design(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
            pointer_.down(root, x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            to_design(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
            pointer_.up(host_, root, x, y);
            break;
        case SDL_FINGERDOWN:
            // One finger plays; a second one landing meanwhile is ignored.
            if (finger_down_) break;
            finger_down_ = true;
            finger_ = e.tfinger.fingerId;
            SDL_GetWindowSize(win_, &ww, &wh);
            to_design(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), x,
                      y);
            pointer_.down(root, x, y);
            break;
        case SDL_FINGERUP:
            if (!finger_down_ || e.tfinger.fingerId != finger_) break;
            finger_down_ = false;
            SDL_GetWindowSize(win_, &ww, &wh);
            to_design(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), x,
                      y);
            pointer_.up(host_, root, x, y);
            break;
        default:
            pad_.handle(e, seconds_now());
            break;
    }
}

void Session::key(layout::Key k, char letter) {
    if (k == layout::Key::escape) pointer_.cancel();
    const bool done = keys_.press(k, letter);
    // Esc with no panel to close leaves full screen: the way out a player tries first.
    layout::ComfortSwitches& comforts = *layout_.extras->comforts;
    if (k == layout::Key::escape && !done && comforts.fullscreen) {
        comforts.toggle_fullscreen();
        watch_size();
        dirty_ = true;
    }
}

int Session::pad_wait(int ms) const {
    if (pad_.open() == 0) return ms;
    // A tick's time at most while a pad is plugged in; a held direction's repeat sooner.
    int most = static_cast<int>(platform::kFixedStep * 1000);
    const double repeat = pad_.next_repeat(seconds_now());
    if (repeat >= 0) most = std::min(most, static_cast<int>(std::ceil(repeat * 1000)));
    return std::min(ms, most);
}

void Session::forward_key(const SDL_Keysym& k) {
    using layout::Key;
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
        case SDLK_TAB:
            key(shift ? Key::back_tab : Key::tab);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            key(Key::enter);
            break;
        case SDLK_UP:
            key(Key::up);
            break;
        case SDLK_DOWN:
            key(Key::down);
            break;
        case SDLK_LEFT:
            key(Key::left);
            break;
        case SDLK_RIGHT:
            key(Key::right);
            break;
        case SDLK_ESCAPE:
            key(Key::escape);
            break;
        default:
            if (k.sym >= SDLK_a && k.sym <= SDLK_z && !(k.mod & (KMOD_CTRL | KMOD_ALT)))
                key(Key::letter, static_cast<char>(k.sym));
            break;
    }
}

void Session::draw_if_changed() {
    check_real_size();
    int w = 0, h = 0;
    output_size(w, h);
    // Without a tick or an event since the last frame nothing can have moved.
    if (!dirty_ && !stirred_) return;
    stirred_ = false;
    times_.lap(FrameTimes::other);
    host_.look();  // the ticks since the last frame, as the screen shows them
    times_.lap(FrameTimes::look);
    // No node changed since the last layout (the root's stamp says so for the whole tree):
    // the picture on screen is still right.
    if (!dirty_ && w == laid_w_ && h == laid_h_ &&
        host_.root().change_stamp() <= scene_->sealed()) {
        ++still_frames_;
        return;
    }
    times_.lap(FrameTimes::other);
    scene_->layout(host_.root(), w, h);
    laid_w_ = w;
    laid_h_ = h;
    times_.lap(FrameTimes::layout);
    if (direct_) {
        std::vector<SDL_Rect> rects =
            dirty_ ? std::vector<SDL_Rect>{{0, 0, w, h}} : scene_->damage();
        still_frames_ = rects.empty() ? still_frames_ + 1 : 0;
        times_.lap(FrameTimes::damage);
        for (const SDL_Rect& r : rects) scene_->paint(&r);
        SDL_RenderFlush(ren_);
        times_.lap(FrameTimes::paint);
        if (!rects.empty() && present_.present(rects.data(), static_cast<int>(rects.size())) != 0) {
            make_target();  // the surface went stale (a resize on its way): redraw on a new one
            return;
        }
        times_.lap(FrameTimes::present);
        if (!rects.empty()) times_.frame_presented();
        if (!rects.empty()) ++presented_;
        if (!rects.empty()) log_presented(rects.data(), static_cast<int>(rects.size()));
    } else {
        std::vector<SDL_Rect> rects =
            dirty_ ? std::vector<SDL_Rect>{{0, 0, w, h}} : scene_->damage();
        still_frames_ = rects.empty() ? still_frames_ + 1 : 0;
        times_.lap(FrameTimes::damage);
        if (!rects.empty()) {
            scene_->paint(nullptr);
            times_.lap(FrameTimes::paint);
            SDL_RenderPresent(ren_);
            times_.lap(FrameTimes::present);
            times_.frame_presented();
            ++presented_;
        }
    }
    dirty_ = false;
}

void Session::run() {
    const Seconds step(platform::kFixedStep);
    auto frame = [this] { return Seconds(1.0 / fps_); };
    // After a stall (a suspended laptop, a dragged window) catch up at most this much more
    // than a wake-up's pace owes.
    const Seconds max_stall(0.25);
    auto last = Clock::now();
    auto next_frame = last;
    Seconds lag(0);
    while (running_) {
        auto now = Clock::now();
        // A still screen (the opening panel, a pause) needs no fifty wake-ups a second: the
        // ticks then run in small batches, still exactly one per 0.02 s of wall clock. Input
        // ends the wait at once, and the first change seen brings the pace back.
        const bool still = still_frames_ > kStillFrames;
        // Out of sight, likewise: the ticks follow the wall clock, in batches.
        const Seconds pace = unseen_ ? kUnseenPace : still ? kStillPace : step;
        Seconds until = pace - lag - (now - last);
        // While the picture moves, one wake-up serves both: the ticks that came due and the
        // frame that shows them (each wake-up costs a round of the display's events).
        if (!still && !unseen_) until = std::max(until, Seconds(next_frame - now));
        SDL_Event e;
        times_.lap(FrameTimes::other);
        int ms = pad_wait(static_cast<int>(std::ceil(until.count() * 1000)));
        // While time away is played the loop never sleeps: a slice is waiting.
        wait_.pump_every_wake(pad_.open() > 0);
        if (wait_.wait(ms > 0 && !Offline::wants_time() ? ms : 0, e)) {
            handle(e);
            stirred_ = true;
        }
        // The wait above pumped the display's events already: take the rest of the queue
        // without another round trip to it. A flood of input (a program typing into the
        // window) must hold back neither a quit nor the ticks: a quit (SIGTERM comes as
        // one, behind everything queued) is taken first, and a pass handles at most
        // kEventsPerPass events; the rest wait for the next pass, after the ticks.
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) running_ = false;
        for (int n = 0; running_ && n < kEventsPerPass &&
                        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
             ++n) {
            handle(e);
            stirred_ = true;
        }
        if (pad_.repeat(seconds_now())) stirred_ = true;
        times_.lap(FrameTimes::events);

        now = Clock::now();
        lag += now - last;
        last = now;
        if (lag > pace + max_stall) lag = pace + max_stall;
        if (Offline::wants_time()) {
            // Time away is played in slices between frames, so the window keeps answering;
            // the wall clock's ticks wait meanwhile.
            platform::Host::guard("time away", [] { Offline::service(kAwaySlice.count()); });
            stirred_ = true;
            lag = Seconds(0);
        }
        while (running_ && lag >= step) {
            host_.tick();
            stirred_ = true;
            lag -= step;
            if (host_.device().quit_requested) running_ = false;
        }
        times_.lap(FrameTimes::ticks);
        if (mixer_) mixer_->settle(SDL_GetTicks64());
        if (running_ && !unseen_ && now >= next_frame) {
            next_frame += std::chrono::duration_cast<Clock::duration>(frame());
            if (next_frame < now)
                next_frame = now + std::chrono::duration_cast<Clock::duration>(frame());
            draw_if_changed();
        }
    }
}
void set_video_hints() {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Sharp on high-density screens: Windows would otherwise scale a blurry bitmap up.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's surface is the platform's own framebuffer, not a GL texture in disguise:
    // where GL is a software rasteriser (virtual machines, remote desktops) that costs far
    // more than the few rectangles a frame repaints.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Without a display SDL settles for a driver that shows nothing: a window no one sees
// is no window, unless someone asked for that driver by name.
bool shows_nothing() {
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return (driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted);
}

// The sound switches drive the mixer (none without an audio device).
void connect_sound(layout::ComfortSwitches& comforts, MixerAudio* mixer) {
    comforts.apply_sound = [mixer](bool on) {
        if (mixer) mixer->set_muted(!on);
        platform::log_info("sound {}", on ? "on" : "off");
    };
    comforts.apply_volume = [mixer](int percent) {
        if (mixer) mixer->set_volume(percent);
        platform::log_info("effects loudness {}%", percent);
    };
    if (mixer) mixer->set_volume(comforts.volume);
    if (mixer) mixer->set_music(comforts.music, comforts.music_volume);
    comforts.apply_music = [mixer, &comforts](bool on) {
        if (mixer) mixer->set_music(on, comforts.music_volume);
        platform::log_info("music {}", on ? "on" : "off");
    };
}

// Leaving full screen puts the window back where and as large as it was (`windowed`),
// whatever SDL or a window manager made of it meanwhile. `windowed` and `live` outlive the
// switch.
void connect_fullscreen(layout::ComfortSwitches& comforts, SDL_Window* window, SDL_Rect& windowed,
                        Session*& live) {
    comforts.apply_fullscreen = [window, &windowed, &live](bool on) {
        bool was = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        if (on && !was) {
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        }
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            platform::log_warning("full screen cannot change: {}", SDL_GetError());
        } else {
            if (!on && was) {
                SDL_SetWindowSize(window, windowed.w, windowed.h);
                SDL_SetWindowPosition(window, windowed.x, windowed.y);
            }
            platform::log_info("full screen {}", on ? "on" : "off");
        }
        if (live) live->watch_size();
    };
}
}  // namespace

int run_window(const app::Settings& settings) {
    set_video_hints();
    SdlVideo video;
    if (!video.ok) return no_window(settings, SDL_GetError());
    if (shows_nothing()) return no_window(settings, "no display found");
    FontFile font;
    try {
        font = find_cjk_font(settings.font);
    } catch (const std::exception& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return 1;
    }
    int w = settings.screen_w, h = settings.screen_h;
    if (!settings.screen_size_given) initial_size(w, h);
    SDL_Window* window = SDL_CreateWindow("方志", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return no_window(settings, SDL_GetError());
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_owner(window, SDL_DestroyWindow);
    SDL_SetWindowMinimumSize(window, app::kMinWindowW, app::kMinWindowH);
    set_window_icon(window);

    std::string folder =
        settings.data_dir.empty() ? platform::default_data_folder() : settings.data_dir;
    LogFile log(folder);
    // A failure that comes again and again (every save in a folder that cannot be written)
    // is written once; its count when the window closes, into the file as well.
    platform::RepeatFold fold;
    try {
        FontSet fonts(font);
        platform::Host host;
        ScreenLayout layout = app::boot(host, settings);
        // The switches start as the player left them (boot read the choices file).
        layout::ComfortSwitches& comforts = *layout.extras->comforts;
        MixerAudio* mixer = nullptr;
        host.set_audio(make_window_audio(!comforts.sound, &mixer));
        connect_sound(comforts, mixer);
        SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
        Session* live = nullptr;
        connect_fullscreen(comforts, window, windowed, live);
        if (comforts.fullscreen) comforts.apply_fullscreen(true);
        // --fps holds for this start; the settings panel's choice, kept, for every start.
        Session session(window, host, layout, fonts, settings.fps.value_or(comforts.frame_rate));
        live = &session;
        session.set_mixer(mixer);
        comforts.apply_frame_rate = [&live](int fps) {
            if (live) live->set_fps(fps);
            platform::log_info("{} frames a second", fps);
        };
        platform::log_info("window open, drawing on the {}, font {}", session.target_name(),
                           font.path);
        session.run();
        Offline::abandon();
        // Closing the window saves nothing: every change was saved when it happened.
        platform::log_info("window closed after {} frames presented, at tick {}",
                           session.frames_presented(), host.ticks());
        const SurfacePresent& p = session.presenter();
        platform::log_info("frames put from the ring {} (it waited {} times), by SDL's present {}",
                           p.sent(), p.waits(), p.by_sdl());
    } catch (const std::exception& e) {
        platform::log_error("window: {}", e.what());
        return 1;
    }
    return 0;
}

}  // namespace fz::front
