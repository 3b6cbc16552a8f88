// The main thread draws while the user-interface thread copies the changed
// areas to the screen by itself. Runs on SDL's dummy video driver, so it
// needs no X server; scripts/test also runs it under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "surface/drawing_surface.h"
#include "surface/surface_state.h"

namespace {

// Whether the UI thread has copied everything drawn so far.
bool all_presented(DrawingSurface& surface, WindowHandle window) {
    SurfaceCore& core = *surface.state->core;
    std::lock_guard<std::mutex> lock(core.lock);
    return core.windows[window - 1]->changed.width == 0;
}

ScreenState screen_state(DrawingSurface& surface, WindowHandle window) {
    SurfaceCore& core = *surface.state->core;
    std::lock_guard<std::mutex> lock(core.lock);
    return core.windows[window - 1]->screen;
}

TEST(SurfaceThreads, DrawingGoesOnWhileTheUserInterfaceThreadPresents) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    WindowHandle first = open_window(surface, "first", 30, 100, 500, 500);
    WindowHandle second = open_window(surface, "second", 550, 100, 500, 500);
    ASSERT_EQ(screen_state(surface, first), ScreenState::shown);
    ASSERT_EQ(screen_state(surface, second), ScreenState::shown);

    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int round = 0;
    while (std::chrono::steady_clock::now() < until) {
        for (WindowHandle w : {first, second}) {
            select_window(surface, w);
            set_world(surface, 0, 120, 120, 0);
            set_line_style(surface, static_cast<LineStyle>(round % 5));  // each style in turn
            move_to(surface, static_cast<float>(round % 120), 0);
            line_to(surface, 120, static_cast<float>(round % 120));
            draw_text(surface, "E-PLANE = 15.5\xB0");
            draw_ellipse(surface, 10, 10, 50, 40);
            EXPECT_EQ(picture_pixel(surface, w, -1, 0), 0);
        }
        ++round;
    }
    // Nothing asks for a repaint: the UI thread takes the changes by itself.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(all_presented(surface, first) && all_presented(surface, second)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(all_presented(surface, first));
    EXPECT_TRUE(all_presented(surface, second));
    stop_drawing_surface(surface);
    EXPECT_EQ(screen_state(surface, first), ScreenState::picture_only);
    select_window(surface, first);
    set_foreground(surface, color_red);
    set_line_style(surface, LineStyle::solid);
    move_to(surface, 0, 60);
    line_to(surface, 10, 60);  // after the end the pictures still take drawings
    EXPECT_EQ(picture_pixel(surface, first, 20, 250), color_red);
}

}  // namespace
