// Preloaded into the window build by the start-up benchmark: the first picture presented
// ends the process at once, so spawn-to-exit is the time to the first frame.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using present_fn = void (*)(SDL_Renderer*);
    auto real = reinterpret_cast<present_fn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    _exit(0);
}
