#pragma once
// Inside the drawing surface: the windows with their pictures and drawing
// state, the one lock that guards them, and the user-interface thread that
// shows them through SDL. Shared by drawing_surface.cpp (the operations) and
// screen_link.cpp (the UI thread); nothing outside drawing/ includes it.

#include <cairo.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "drawing/drawing_surface.h"

struct SDL_Window;
struct SDL_Surface;

// A rectangle of pixels; empty when width or height is 0.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture's initial colours: black text on the classic dialog grey.
inline constexpr Color window_text_color = 0;
inline constexpr Color dialog_face_color = 212 + 256 * 208 + 65536 * 200;

enum class ScreenState {
    picture_only,  // off-screen, never shown (no display, or SDL refused it)
    opening,       // the UI thread is creating its SDL window
    shown,         // an SDL window shows the picture
    closed,        // closed with its close box: gone for good
};

struct SurfaceWindow {
    WindowHandle handle = 0;
    std::string caption;  // Windows-1252, as passed
    int screen_x = 0, screen_y = 0;
    int width = 0, height = 0;

    // The picture (CAIRO_FORMAT_RGB24) and its drawing context.
    cairo_surface_t* picture = nullptr;
    cairo_t* cairo = nullptr;
    int line_height = 0;   // font height in pixels
    int font_ascent = 0;   // baseline below the cell's top, in pixels

    // World mapping: has_world is false until the first usable set_world,
    // and world coordinates are pixels until then.
    bool has_world = false;
    long double world_x_min = 0, world_y_min = 0;
    long double scale_x = 1, scale_y = 1;  // pixels per world unit
    bool mirror_x = false, mirror_y = false;

    int position_x = 0, position_y = 0;  // current position, pixels
    Color foreground = window_text_color;
    std::optional<Color> text_background = dialog_face_color;  // none: transparent
    LineStyle line_style = LineStyle::solid;
    int line_width = 0;
    long dash_step = 0;  // pattern position at the current position

    // The area drawn since the UI thread last copied to the screen.
    PixelBox changed;

    // The screen side; the SDL objects are touched by the UI thread only.
    ScreenState screen = ScreenState::picture_only;
    SDL_Window* sdl_window = nullptr;
    SDL_Surface* sdl_picture = nullptr;  // SDL's view of the picture's pixels
};

enum class LinkState {
    none,         // no UI thread: pictures only
    starting,     // the UI thread is starting SDL
    ready,        // SDL's video runs; windows are shown
    unavailable,  // no display or SDL refused: pictures only
};

struct SurfaceCore {
    std::mutex lock;  // guards everything below and every picture
    std::condition_variable link_changed;  // link or a window's screen state moved
    DisplayMode mode = DisplayMode::offscreen;
    bool started = false;
    std::vector<std::unique_ptr<SurfaceWindow>> windows;  // handle - 1 is the index
    std::vector<std::pair<std::thread::id, WindowHandle>> targets;  // one per thread
    bool recording = false;
    std::vector<std::string> calls;

    LinkState link = LinkState::none;
    bool stop_requested = false;
    bool ui_thread_done = false;
    bool display_lost = false;  // the X server went away: pictures only from then on
    bool display_given_up = false;  // the display did not answer in time: pictures only from then on
    double dots_per_inch = 96;  // the screen's, once the UI thread knows it
    std::thread ui_thread;
};

struct SurfaceState {
    std::shared_ptr<SurfaceCore> core = std::make_shared<SurfaceCore>();
};

// Merges a box into another, each clipped to the picture of width by height.
void add_changed_box(PixelBox& into, PixelBox box, int width, int height);

// Starts the UI thread, which reaches the display (or finds none) in the
// background; the termination signals stay with the other threads.
void start_screen_link(const std::shared_ptr<SurfaceCore>& core);

// How long open_window waits for the display to start and to create its
// window; a display that takes longer is given up.
inline constexpr auto display_answer_limit = std::chrono::seconds(3);

// Gives the display up, with the lock held: the windows turn into pictures
// only, as when there is no display, and the UI thread ends when (if ever)
// the display lets it go.
void give_up_display(SurfaceCore& core);

// Asks the UI thread to end and waits for it, at most stop_wait_limit;
// every SDL window closes. A thread that its display holds is let be.
inline constexpr auto stop_wait_limit = std::chrono::seconds(1);
void stop_screen_link(SurfaceCore& core);
