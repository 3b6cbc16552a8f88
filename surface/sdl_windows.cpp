// The window module: the user-interface thread's SDL side, built apart
// (vantorix-windows.so) and loaded by screen_link.cpp only when there is a
// display, so that a run without one never maps SDL and its libraries. On
// the UI thread it reaches the display, creates the SDL windows that
// open_window asks for, copies the changed areas of the pictures to them
// when woken, and closes a window when its close box is pressed. Keys typed
// into the windows are read and dropped. It never writes to the terminal,
// and it is the only code that talks to the display.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "surface/surface_state.h"

// Last: its macros (None, Bool, Status) are best kept away from the rest.
#include <X11/Xlib.h>

namespace {

using Lock = std::unique_lock<std::mutex>;

// Longest wait before the pictures are looked at again when nothing wakes
// the thread: a safety net only, as the drawing side wakes it through the
// pipe and the display through its connection.
constexpr int safety_interval_ms = 1000;
// A display whose events cannot be waited for (one that is not X11) is
// looked at about every frame of 16 ms instead.
constexpr int polling_interval_ms = 8;

void drop_log_message(void*, int, SDL_LogPriority, const char*) {}

// The surface this UI thread serves, for Xlib's error handlers.
thread_local SurfaceCore* served_core = nullptr;

// A protocol error is dropped: Xlib's default handler would print it and
// end the process.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The X server is gone. Xlib's default handler prints and ends the process,
// and would take the console down with it; here the windows turn into
// pictures only, and this thread sleeps for good (Xlib ends the process if
// the handler returns). It is called on this thread only, which never holds
// the lock while it talks to the X server.
int keep_on_without_display(Display*) {
    if (SurfaceCore* core = served_core) {
        {
            std::lock_guard<std::mutex> lock(core->lock);
            core->display_lost = true;
            core->link = LinkState::unavailable;
            for (auto& w : core->windows) {
                w->sdl_window = nullptr;  // SDL can no longer free them
                w->sdl_picture = nullptr;
                if (w->screen != ScreenState::closed) w->screen = ScreenState::picture_only;
            }
        }
        core->link_changed.notify_all();
    }
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

// On X11, replaces Xlib's handlers, which write to the terminal and exit.
// SDL loads Xlib itself; the handlers are set in that same library.
// Called before SDL_Init, which opens the display: a server lost while SDL
// starts must meet these handlers too, so Xlib is loaded here if need be
// (SDL then finds the same library) and stays loaded. Called again once SDL
// runs, in case SDL set handlers of its own.
void quieten_xlib(bool sdl_started) {
    const char* driver = sdl_started ? SDL_GetCurrentVideoDriver() : SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", sdl_started ? RTLD_NOW | RTLD_NOLOAD : RTLD_NOW);
    if (xlib == nullptr) return;
    auto set_error_handler =
        reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    auto set_io_error_handler =
        reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_error_handler != nullptr) set_error_handler(ignore_x_error);
    if (set_io_error_handler != nullptr) set_io_error_handler(keep_on_without_display);
    if (sdl_started) dlclose(xlib);  // SDL still holds it
}

// Waits until the X server has handled every request made so far, so that a
// new window exists, with its caption, for every client once open_window
// returns.
void sync_with_x_server(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    auto x_sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(xlib, "XSync"));
    if (x_sync != nullptr) x_sync(info.info.x11.display, False);
    dlclose(xlib);  // SDL still holds it
}

bool has_text(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Chooses SDL's video driver: the one named in SDL_VIDEODRIVER if that is
// set, else X11 when there is an X display, else Wayland; false when there
// is no display at all (SDL is then never started, so it can never reach
// for the Linux console's keyboard).
bool choose_video_driver() {
    if (has_text("SDL_VIDEODRIVER")) return true;
    if (has_text("DISPLAY")) return SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (has_text("WAYLAND_DISPLAY")) return SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return false;
}

// Starts SDL's video quietly; false when it cannot.
bool start_sdl() {
    SDL_LogSetOutputFunction(drop_log_message, nullptr);
    if (!choose_video_driver()) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // plain framebuffer, no GL
    SDL_SetHint(SDL_HINT_APP_NAME, "VANTORIX");
    quieten_xlib(false);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    quieten_xlib(true);
    SDL_StopTextInput();  // keys are not text for anyone
    return true;
}

// The screen's vertical dots per inch, 96 when the display does not say.
double screen_dots_per_inch() {
    float vertical = 0;
    if (SDL_GetDisplayDPI(0, nullptr, nullptr, &vertical) != 0) return 96;
    return vertical >= 48 && vertical <= 480 ? vertical : 96;
}

// Copies the changed area of a shown picture to its SDL window. Only the
// copy between memories is made under the lock, never a call that talks to
// the X server.
void present_window(SurfaceCore& core, SurfaceWindow& w) {
    SDL_Rect rect;
    SDL_Window* window;
    {
        Lock lock(core.lock);
        if (w.screen != ScreenState::shown || w.changed.width <= 0 || w.changed.height <= 0)
            return;
        window = w.sdl_window;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window);  // made once, then kept
    if (screen == nullptr) return;
    {
        Lock lock(core.lock);
        if (w.screen != ScreenState::shown) return;
        rect = {w.changed.x, w.changed.y, w.changed.width, w.changed.height};
        w.changed = {};
        SDL_Rect to = rect;
        SDL_BlitSurface(w.sdl_picture, &rect, screen, &to);
    }
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

// Creates the SDL window of a window record that open_window is waiting
// for, shows its picture, and lets open_window go on.
void create_sdl_window(SurfaceCore& core, SurfaceWindow& w) {
    // Only this thread changes the record's screen side, and open_window
    // waits: the fields read here stay as they are.
    std::string caption;
    int x, y, width, height;
    {
        Lock lock(core.lock);
        caption = w.caption_utf8;
        x = w.screen_x;
        y = w.screen_y;
        width = w.width;
        height = w.height;
    }
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), x, y, std::max(width, 1),
                                          std::max(height, 1), SDL_WINDOW_HIDDEN);
    SDL_Surface* view = nullptr;
    if (window != nullptr) {
        Lock lock(core.lock);
        view = SDL_CreateRGBSurfaceWithFormatFrom(w.pixels, width, height, 32, w.stride,
                                                  SDL_PIXELFORMAT_RGB888);
    }
    if (window != nullptr && view != nullptr) {
        SDL_ShowWindow(window);
        // SDL places the client area; a window manager's frame moves it, so
        // shift by the frame to put the outer corner where it was asked.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0 &&
            (top != 0 || left != 0))
            SDL_SetWindowPosition(window, x + left, y + top);
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        sync_with_x_server(window);
    } else {
        if (view != nullptr) SDL_FreeSurface(view);
        if (window != nullptr) SDL_DestroyWindow(window);
        window = nullptr;
        view = nullptr;
    }
    {
        // A window given up meanwhile stays a picture; the SDL window goes
        // when this thread ends.
        Lock lock(core.lock);
        w.sdl_window = window;
        w.sdl_picture = view;
        if (w.screen == ScreenState::opening)
            w.screen = window != nullptr ? ScreenState::shown : ScreenState::picture_only;
        w.changed = {0, 0, width, height};
    }
    // open_window goes on drawing; the picture is copied to the screen when
    // SDL reports the window shown (the first event it sends it).
    core.link_changed.notify_all();
}

SurfaceWindow* window_of_event(SurfaceCore& core, Uint32 window_id) {
    SDL_Window* window = SDL_GetWindowFromID(window_id);
    if (window == nullptr) return nullptr;
    Lock lock(core.lock);
    for (auto& w : core.windows)
        if (w->sdl_window == window) return w.get();
    return nullptr;
}

// The close box: the window goes for good; its picture is freed with the
// surface.
void close_window(SurfaceCore& core, SurfaceWindow& w) {
    SDL_Window* window;
    {
        Lock lock(core.lock);
        if (w.screen != ScreenState::shown) return;  // given up: the window goes at the end
        window = w.sdl_window;
        SDL_FreeSurface(w.sdl_picture);
        w.sdl_picture = nullptr;
        w.sdl_window = nullptr;
        w.screen = ScreenState::closed;
        w.record.clear();
    }
    SDL_DestroyWindow(window);
}

void handle_event(SurfaceCore& core, const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;  // keys, mouse, quit: dropped
    SurfaceWindow* w = window_of_event(core, event.window.windowID);
    if (w == nullptr) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        close_window(core, *w);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: {
        Lock lock(core.lock);
        w->changed = {0, 0, w->width, w->height};
        break;
    }
    default:
        break;
    }
}

// The X connection of the display, when SDL runs on X11 and a window
// exists; nullptr otherwise.
Display* x_display(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// Waits until the drawing side writes to the pipe or the display has
// something to say, at most the safety interval; then empties the pipe.
void wait_for_work(SurfaceCore& core, SDL_Window* any_window) {
    pollfd fds[2] = {{core.wake_pipe[0], POLLIN, 0}, {-1, POLLIN, 0}};
    int timeout = safety_interval_ms;
    if (Display* display = x_display(any_window)) {
        if (XQLength(display) > 0) return;  // events read already, not yet handled
        fds[1].fd = ConnectionNumber(display);
    } else if (any_window != nullptr && std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") != 0) {
        timeout = polling_interval_ms;
    }
    poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
    char bytes[64];
    while (read(core.wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

void serve_windows(SurfaceCore& core) {
    served_core = &core;
    bool ready = start_sdl();
    double dots_per_inch = ready ? screen_dots_per_inch() : 96;
    std::optional<ScreenArea> usable;
    SDL_Rect bounds;
    if (ready && SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        usable = ScreenArea{bounds.x, bounds.y, bounds.w, bounds.h};
    bool given_up;
    {
        Lock lock(core.lock);
        given_up = core.display_given_up;  // SDL took too long to start
        if (ready && !given_up) core.dots_per_inch = dots_per_inch;
        if (ready && !given_up) core.usable_screen = usable;
        if (!given_up) core.link = ready ? LinkState::ready : LinkState::unavailable;
    }
    if (ready && given_up) SDL_Quit();
    if (!ready || given_up) {
        Lock lock(core.lock);
        core.ui_thread_done = true;
    }
    core.link_changed.notify_all();
    if (!ready || given_up) return;
    // The font is found and opened while the dialogue waits for answers.
    if (core.prepare_font != nullptr) core.prepare_font(dots_per_inch);

    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle_event(core, event);
        std::vector<SurfaceWindow*> opening, shown;
        SDL_Window* any_window = nullptr;
        {
            Lock lock(core.lock);
            core.wake_pending = false;
            if (core.stop_requested || core.display_given_up) break;
            for (auto& w : core.windows) {
                if (w->screen == ScreenState::opening) opening.push_back(w.get());
                if (w->screen == ScreenState::shown) shown.push_back(w.get());
            }
        }
        for (SurfaceWindow* w : opening) create_sdl_window(core, *w);
        for (SurfaceWindow* w : shown) present_window(core, *w);
        {
            Lock lock(core.lock);
            for (auto& w : core.windows)
                if (w->sdl_window != nullptr) any_window = w->sdl_window;
        }
        wait_for_work(core, any_window);
    }

    // Ending: every window closes; the pictures stay readable.
    std::vector<SDL_Window*> windows;
    {
        Lock lock(core.lock);
        for (auto& w : core.windows) {
            if (w->sdl_picture != nullptr) SDL_FreeSurface(w->sdl_picture);
            if (w->sdl_window != nullptr) windows.push_back(w->sdl_window);
            w->sdl_picture = nullptr;
            w->sdl_window = nullptr;
            if (w->screen != ScreenState::closed) w->screen = ScreenState::picture_only;
        }
        core.link = LinkState::unavailable;
    }
    core.link_changed.notify_all();
    for (SDL_Window* window : windows) SDL_DestroyWindow(window);
    SDL_Quit();
    {
        Lock lock(core.lock);
        core.ui_thread_done = true;
    }
    core.link_changed.notify_all();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void vantorix_serve_windows(SurfaceCore& core) {
    serve_windows(core);
}
static_assert(std::is_same_v<decltype(vantorix_serve_windows), ServeWindows>);
