#pragma once
// Inside the drawing surface: the windows with their pictures and drawing
// state, the one lock that guards them, and the user-interface thread that
// shows them through SDL. Shared by drawing_surface.cpp (the operations and
// the rasteriser), screen_link.cpp (the UI thread's start and end) and the
// window module sdl_windows.cpp (the SDL side, built apart and loaded only
// when there is a display); nothing outside surface/ but the PNG writer
// (documents/surface_png.cpp, which reads a window's picture) includes it.

#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "surface/drawing_surface.h"

struct SDL_Window;
struct SDL_Surface;
struct SurfaceCore;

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

// One drawing operation in a picture's record, its points already mapped
// to pixels; the rasteriser plays the record into the picture when someone
// looks (a window shows it, a file saves it, a test reads it).
struct PictureStep {
    enum Kind : unsigned char {
        move,             // x, y
        line,             // to x, y; in `color`, else the foreground
        label,            // `text` at the current position
        end_line,
        ellipse,          // the box x, y, x2, y2
        foreground,       // `color`
        text_background,  // `color`, none: transparent
        line_style,       // `value`
        line_width,       // `value`
    } kind = move;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    int value = 0;
    std::optional<Color> color;
    std::string text;  // Windows-1252, as passed
};

// Steps kept unplayed at most: a picture that no one looks at but that goes
// on being drawn is played now and then, so that its record stays small.
inline constexpr std::size_t picture_record_limit = 8192;

struct SurfaceWindow {
    WindowHandle handle = 0;
    std::string caption;       // Windows-1252, as passed
    std::string caption_utf8;  // as the window's title shows it
    int screen_x = 0, screen_y = 0;
    int width = 0, height = 0;
    double dots_per_inch = 96;  // the font's, fixed when the window opens

    // The record not yet played into the picture, and whether each step
    // is played as it comes (a window shows the picture).
    std::vector<PictureStep> record;
    bool played_at_once = false;

    // The picture (CAIRO_FORMAT_RGB24) and its drawing context, made when
    // the record is first played; its pixels as SDL sees them.
    cairo_surface_t* picture = nullptr;
    cairo_t* cairo = nullptr;
    unsigned char* pixels = nullptr;
    int stride = 0;
    int line_height = 0;   // font height in pixels
    int font_ascent = 0;   // baseline below the cell's top, in pixels

    // World mapping: has_world is false until the first usable set_world,
    // and world coordinates are pixels until then.
    bool has_world = false;
    long double world_x_min = 0, world_y_min = 0;
    long double scale_x = 1, scale_y = 1;  // pixels per world unit
    bool mirror_x = false, mirror_y = false;

    // The picture's drawing state as the record has played so far.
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
    std::optional<ScreenArea> usable_screen;  // the display's, once the UI thread knows it
    std::thread ui_thread;

    // Waking the UI thread, which waits on the display's connection and on
    // this pipe, at most a second at a time. The drawing side sets
    // wake_pending and writes one byte when a window is to open, a shown
    // picture changed or the surface stops; the UI thread clears it when
    // it looks. Only the UI thread ever talks to the display.
    bool wake_pending = false;
    int wake_pipe[2] = {-1, -1};  // read end, write end; made with the UI thread
    // Called by the UI thread, without the lock, once it knows the
    // screen's dots per inch: finds and opens the font meanwhile.
    void (*prepare_font)(double dots_per_inch) = nullptr;

    SurfaceCore() = default;
    SurfaceCore(const SurfaceCore&) = delete;
    SurfaceCore& operator=(const SurfaceCore&) = delete;
    ~SurfaceCore() {
        for (int fd : wake_pipe)
            if (fd >= 0) close(fd);
    }
};

struct SurfaceState {
    std::shared_ptr<SurfaceCore> core = std::make_shared<SurfaceCore>();
};

// Merges a box into another, each clipped to the picture of width by height.
void add_changed_box(PixelBox& into, PixelBox box, int width, int height);

// Starts the UI thread when there is a display to reach (DISPLAY,
// WAYLAND_DISPLAY or SDL_VIDEODRIVER set): it loads the window module and
// reaches the display in the background; the termination signals stay with
// the other threads. Without a display nothing starts and nothing loads.
void start_screen_link(const std::shared_ptr<SurfaceCore>& core);

// With the lock held: the UI thread is to look at the windows again
// (nothing when it has not been woken since it last looked).
void wake_screen_link(SurfaceCore& core);

// The window module's one entry, `vantorix_serve_windows`: starts SDL's
// video, reports the link's state, then serves the windows on the calling
// thread until the surface stops or the display goes.
using ServeWindows = void(SurfaceCore& core);
inline constexpr const char* serve_windows_symbol = "vantorix_serve_windows";

// With the lock held: plays the window's record into its picture (made
// first if need be) and flushes it; a window closed or whose picture could
// not be made has none. Returns the window when its picture is readable.
SurfaceWindow* played_window(SurfaceCore& core, WindowHandle handle);

// Finds the windows' font and opens it at the size for the dots per inch,
// so that the first picture drawn finds both ready (any thread, no lock).
void prepare_drawing_font(double dots_per_inch);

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

// The program's end step: the UI thread is to do nothing more, and the
// windows go with the process, whose end closes its display connection
// (the display then takes every window down at once), without waiting for
// SDL to take them down one by one.
void leave_screen_link(SurfaceCore& core);
