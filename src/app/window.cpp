// The game in a window: a portrait 9:16 picture kept in aspect, the fixed tick on the wall
// clock, frames capped and skipped when nothing changed, pointer presses, sound, F11 and M.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/audio_sdl.h"
#include "app/boot.h"
#include "app/fonts.h"
#include "app/front.h"
#include "app/hit_test.h"
#include "app/scene_draw.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace fz::app {

namespace {
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Returns the failure code, so run_window can print the reason and leave in one statement.
int no_window(const char* why) {
    std::cerr << "fangzhi: cannot open a window (" << why
              << "); run `fangzhi --headless` to play on the console instead\n";
    return 1;
}

// Ties SDL_Quit to scope, so every return from run_window shuts SDL down. It also runs after a
// failed SDL_Init, which SDL permits.
struct SdlVideo {
    bool ok;
    SdlVideo() : ok(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlVideo() { SDL_Quit(); }
};

// Owns both handles and destroys the renderer before the window it draws into. The null checks
// cover an early return when one of them was never created.
struct WindowParts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~WindowParts() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Keeps the log file open for the window's lifetime.
struct LogFile {
    explicit LogFile(const std::string& folder) {
        std::error_code ec;
        // The error_code overload reports failure without throwing; this constructor runs outside
        // run_window's try block.
        std::filesystem::create_directories(folder, ec);
        platform::log_to_file(folder + "/fangzhi.log");
    }
    ~LogFile() { platform::log_to_file(""); }
};

// Initial size: as tall as the desktop comfortably allows, 9:16.
void initial_size(int& w, int& h) {
    // These bounds stand if SDL cannot report the desktop: 1024 * 9 / 10 gives a height of 921 and
    // a width of 518. A usable height of 1080 gives 972, capped to 960, hence 540 x 960.
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = std::min(960, usable.h * 9 / 10);
    h = std::max(h, 480);
    w = h * 9 / 16;
}

// Runs the event, tick and draw loop. It borrows everything it points to, so the window, renderer,
// host and scene must outlive it; mixer_ may be null, and then the M key does nothing.
class Session {
public:
    Session(SDL_Window* win, SDL_Renderer* ren, platform::Host& host, SceneRenderer& scene,
            MixerAudio* mixer, int fps)
        : win_(win), ren_(ren), host_(host), scene_(scene), mixer_(mixer), fps_(fps) {}

    void run();

private:
    void handle(const SDL_Event& e);
    // A window point (screen coordinates of the window) in design space.
    bool to_design(float wx, float wy, float& x, float& y) const;
    void finger_point(float nx, float ny, float& x, float& y) const;
    void draw_if_changed();

    SDL_Window* win_;
    SDL_Renderer* ren_;
    platform::Host& host_;
    SceneRenderer& scene_;
    MixerAudio* mixer_;
    int fps_;
    Pointer pointer_;
    bool running_ = true;
    // Forces the next due frame to be painted even if the scene is unchanged; true at first
    // because nothing has been drawn yet.
    bool dirty_ = true;
    // Signature of the scene last presented, compared in draw_if_changed().
    uint64_t drawn_ = 0;
    // Meaningful only while finger_down_ is true.
    SDL_FingerID finger_ = 0;
    bool finger_down_ = false;
};

// Goes from window points to output pixels, then through the letterbox to design units. With a
// window 540 points wide and an output of 1080 pixels, wx = 100 becomes pixel 200. The viewport is
// fitted afresh on each call, so a press right after a resize doesn't depend on a frame having
// been drawn.
bool Session::to_design(float wx, float wy, float& x, float& y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(win_, &ww, &wh);
    SDL_GetRendererOutputSize(ren_, &ow, &oh);
    // High-DPI: the renderer may have more pixels than the window has points.
    float px = wx * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1));
    float py = wy * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1));
    Viewport v = Viewport::fit(ow, oh);
    x = v.design_x(px);
    y = v.design_y(py);
    return true;
}

// SDL gives touch positions as fractions of the window, so 0.5 across a window of 540 points is
// point 270; from there the path is the same as for the mouse.
void Session::finger_point(float nx, float ny, float& x, float& y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win_, &ww, &wh);
    to_design(nx * static_cast<float>(ww), ny * static_cast<float>(wh), x, y);
}

void Session::handle(const SDL_Event& e) {
    ui::Node& root = host_.root();
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT:
            // The release of a press in progress may never reach this window once focus is gone,
            // so the press is dropped.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.cancel();
            dirty_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            scene_.forget_textures();
            dirty_ = true;
            break;
        case SDL_KEYDOWN:
            // Holding the key down sends repeats, which would flip full screen or sound over and
            // over.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_ESCAPE && (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN))) {
                bool full = SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN;
                SDL_SetWindowFullscreen(win_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                dirty_ = true;
            } else if (e.key.keysym.sym == SDLK_m && mixer_) {
                mixer_->set_muted(!mixer_->muted());
                platform::log_info("sound {}", mixer_->muted() ? "off" : "on");
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event. Those are skipped here and on release,
            // because the finger cases already handle them and one tap would otherwise count
            // twice.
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
            finger_point(e.tfinger.x, e.tfinger.y, x, y);
            pointer_.down(root, x, y);
            break;
        case SDL_FINGERUP:
            // Only the finger that began the press can end it; lifting an ignored second finger
            // changes nothing.
            if (!finger_down_ || e.tfinger.fingerId != finger_) break;
            finger_down_ = false;
            finger_point(e.tfinger.x, e.tfinger.y, x, y);
            pointer_.up(host_, root, x, y);
            break;
        default: break;
    }
}

// The signature includes the output size, so a resize alone leads to a repaint. What it cannot
// see, such as lost textures or a window event, comes in through dirty_.
void Session::draw_if_changed() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(ren_, &w, &h);
    uint64_t sig = scene_signature(host_.root(), w, h);
    if (!dirty_ && sig == drawn_) return;  // the picture on screen is still right
    scene_.draw(host_.root(), w, h);
    SDL_RenderPresent(ren_);
    drawn_ = sig;
    dirty_ = false;
}

// Each pass waits for an event or the next deadline, handles the queued events, runs the ticks
// that are due and then draws at most one frame. Game time moves in whole steps of kFixedStep
// whatever the frame rate; the remainder stays in lag for the next pass.
void Session::run() {
    const Seconds step(platform::kFixedStep);
    const Seconds frame(1.0 / fps_);
    // After a stall (a suspended laptop, a dragged window) catch up at most this much.
    const Seconds max_lag(0.25);
    auto last = Clock::now();
    auto next_frame = last;
    Seconds lag(0);
    while (running_) {
        auto now = Clock::now();
        // Time left until the next tick or the next frame, whichever comes first. Time since last
        // is not yet in lag, so it is subtracted here.
        Seconds until = std::min(Seconds(step - lag - (now - last)), Seconds(next_frame - now));
        SDL_Event e;
        // Rounded up, so 0.4 ms left becomes a 1 ms wait and not a run of empty polls. At zero or
        // below, a deadline has been reached and events are merely polled.
        int ms = static_cast<int>(std::ceil(until.count() * 1000));
        if (ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e)) handle(e);
        while (running_ && SDL_PollEvent(&e)) handle(e);

        now = Clock::now();
        lag += now - last;
        last = now;
        // Time beyond the limit is dropped: after a stall of 3 seconds the game advances by 0.25
        // at most.
        if (lag > max_lag) lag = max_lag;
        while (running_ && lag >= step) {
            host_.tick();
            lag -= step;
            if (host_.device().quit_requested) running_ = false;
        }
        if (running_ && now >= next_frame) {
            // Counting from the planned time, not from now, keeps the pace even: at 30 frames a
            // second, a frame due at 100 ms but drawn at 104 is followed by one due at about 133.
            // If that is already past, the plan restarts from now and missed frames are not made
            // up in a burst.
            next_frame += std::chrono::duration_cast<Clock::duration>(frame);
            if (next_frame < now) next_frame = now + std::chrono::duration_cast<Clock::duration>(frame);
            draw_if_changed();
        }
    }
}
}  // namespace

int run_window(const Settings& settings) {
    // Lets the click that brings the window to the front also act as a press in the game. Hints
    // are set before the window exists so that they apply to it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SdlVideo video;
    if (!video.ok) return no_window(SDL_GetError());
    FontFile font;
    try {
        // Looked up before the window is created, so a font failure ends with a message and no
        // window appears.
        font = find_cjk_font(settings.font);
    } catch (const std::exception& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return 1;
    }
    int w = 540, h = 960;
    initial_size(w, h);
    WindowParts parts;
    parts.window = SDL_CreateWindow("方志", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!parts.window) return no_window(SDL_GetError());
    SDL_SetWindowMinimumSize(parts.window, 270, 480);
    parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_ACCELERATED);
    // Machines without a usable graphics driver fall back to software drawing.
    if (!parts.renderer) parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_SOFTWARE);
    if (!parts.renderer) return no_window(SDL_GetError());

    std::string folder = settings.data_dir.empty() ? platform::default_data_folder() : settings.data_dir;
    // Declared outside the try block, so the log file is still open when the catch below writes
    // its error.
    LogFile log(folder);
    try {
        FontSet fonts(font);
        // Declared after parts and inside the try block, so the scene's cached textures are
        // released while their renderer still exists, even when an exception ends the session.
        SceneRenderer scene(parts.renderer, fonts);
        platform::Host host;
        boot(host, settings);
        MixerAudio* mixer = nullptr;
        host.set_audio(make_window_audio(settings.mute, &mixer));
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(parts.renderer, &info);
        platform::log_info("window open, {} renderer, font {}", info.name, font.path);
        Session(parts.window, parts.renderer, host, scene, mixer, settings.fps).run();
        // Closing the window saves nothing: every change was saved when it happened.
        platform::log_info("window closed");
    } catch (const std::exception& e) {
        platform::log_error("window: {}", e.what());
        return 1;
    }
    return 0;
}

}  // namespace fz::app
