// The windows on a real X server: a private Xvfb, no window manager. Two
// windows stand where they were asked with their captions and client sizes,
// the screen shows their pictures pixel for pixel, and the close box of one
// (WM_DELETE_WINDOW, as a window manager sends it) leaves the other.
#include "surface/drawing_surface.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "surface/surface_state.h"
#include "test_support/shell_command.h"
#include "test_support/wait_until.h"
#include "test_support/x_server.h"

// Last: its macros (None, Bool, Status) would clash with GoogleTest's names.
#include <X11/Xlib.h>

namespace {

XServer server;

// The whole screen, as a 24-bit PPM read back into colours.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Color at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] + 256 * p[1] + 65536 * p[2];
    }
};

Screenshot take_screenshot(const std::string& png_copy = "") {
    Screenshot shot;
    std::string ppm = shell_output("xwd -root -silent | convert xwd:- ppm:-");
    // "P6", width, height, maximum, each maybe after "#" comment lines, then
    // one blank and the pixels.
    size_t at = 0;
    auto next_number = [&] {
        for (;;) {
            while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
            if (at < ppm.size() && ppm[at] == '#') {
                while (at < ppm.size() && ppm[at] != '\n') ++at;
                continue;
            }
            break;
        }
        int value = 0;
        while (at < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[at])))
            value = value * 10 + (ppm[at++] - '0');
        return value;
    };
    if (ppm.compare(0, 2, "P6") != 0) return {};
    at = 2;
    shot.width = next_number();
    shot.height = next_number();
    if (next_number() != 255) return {};
    shot.rgb.assign(ppm.begin() + at + 1, ppm.end());
    if (shot.rgb.size() != static_cast<size_t>(shot.width) * shot.height * 3) return {};
    if (!png_copy.empty()) shell_output("xwd -root -silent | convert xwd:- " + png_copy);
    return shot;
}

// Pixels inside the client area that differ between screen and picture.
int differing_pixels(const Screenshot& shot, const DrawingSurface& surface, WindowHandle window,
                     int left, int top) {
    if (shot.width < left + 500 || shot.height < top + 500) return 500 * 500;
    int differing = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x)
            differing += shot.at(left + x, top + y) != picture_pixel(surface, window, x, y);
    return differing;
}

// Sends WM_DELETE_WINDOW to a window, as a window manager does when its
// close box is pressed. Xlib is reached through dlopen: only this test
// needs it.
bool send_close_box(unsigned long window) {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (xlib == nullptr) return false;
    auto open_display = reinterpret_cast<Display* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto intern_atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
    auto send_event = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
        dlsym(xlib, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(xlib, "XSync"));
    auto close_display = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XCloseDisplay"));
    Display* display = open_display(nullptr);
    if (display == nullptr) return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = intern_atom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern_atom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    send_event(display, window, False, NoEventMask, &event);
    sync(display, False);
    close_display(display);
    return true;
}

// Waits, up to a few seconds, until the condition holds.
template <typename Condition>
bool eventually(Condition condition) {
    return wait_until(condition, std::chrono::seconds(5), std::chrono::milliseconds(20));
}

// A picture with every kind of mark: styles, widths, colours, an ellipse,
// opaque and transparent labels, a text cut off at the right edge.
void draw_test_picture(DrawingSurface& surface, WindowHandle window, int variant) {
    select_window(surface, window);
    set_world(surface, 0, 120, 120, 0);
    for (int style = 0; style <= 4; ++style) {
        set_line_style(surface, static_cast<LineStyle>(style));  // solid to dash_dot_dot
        move_to(surface, 10, 110 - style * 5);
        line_to(surface, 110, 100 - style * 5 - variant * 3);
    }
    set_line_style(surface, LineStyle::solid);
    set_line_width(surface, 3);
    set_foreground(surface, rgb(200, 30, 30));
    move_to(surface, 10, 10);
    line_to(surface, 60, 60);
    set_line_width(surface, 1);
    set_foreground(surface, color_blue);
    draw_ellipse(surface, 20, 70, 100, 30);
    set_foreground(surface, std::nullopt);
    move_to(surface, 30, 52);
    draw_text(surface, variant == 0 ? "Dimensions  mm" : "E-PLANE = 15.5\xB0");
    end_text_line(surface);
    set_text_background(surface, TextBackground::transparent);
    draw_text(surface, "transparent over the ellipse");
    set_text_background(surface, TextBackground::standard);
    move_to(surface, 100, 20);
    draw_text(surface, "cut off at the edge");
    move_to(surface, 5, 5);
    draw_number(surface, 61.4L);
}

struct XvfbSurfaceTest : testing::Test {
    static void SetUpTestSuite() {
        if (start_x_server(server, 96)) setenv("DISPLAY", server.display.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", no_session_bus, 1);
    }
    static void TearDownTestSuite() { stop_x_server(server); }
    void SetUp() override {
        if (server.pid <= 0) GTEST_SKIP() << "no Xvfb";
    }
};

TEST_F(XvfbSurfaceTest, TwoWindowsStandWhereAskedAndShowTheirPictures) {
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    WindowHandle view = open_window(surface, "3D View   (not to scale)", 30, 100, 500, 500);
    WindowHandle cutting = open_window(surface, "Half - Cutting Template", 550, 100, 500, 500);
    ASSERT_NE(view, 0);
    ASSERT_NE(cutting, 0);
    std::vector<ListedWindow> windows = top_level_windows(server.display);
    const ListedWindow* first = find_listed(windows, "3D View   (not to scale)");
    const ListedWindow* second = find_listed(windows, "Half - Cutting Template");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->width, 500);
    EXPECT_EQ(first->height, 500);
    EXPECT_EQ(first->x, 30);
    EXPECT_EQ(first->y, 100);
    EXPECT_EQ(second->width, 500);
    EXPECT_EQ(second->height, 500);
    EXPECT_EQ(second->x, 550);
    EXPECT_EQ(second->y, 100);

    // No call asks for a repaint: the UI thread shows the drawing by itself.
    draw_test_picture(surface, view, 0);
    draw_test_picture(surface, cutting, 1);
    Screenshot shot;
    EXPECT_TRUE(eventually([&] {
        shot = take_screenshot();
        return differing_pixels(shot, surface, view, 30, 100) == 0 &&
               differing_pixels(shot, surface, cutting, 550, 100) == 0;
    }));
    EXPECT_EQ(differing_pixels(shot, surface, view, 30, 100), 0);
    EXPECT_EQ(differing_pixels(shot, surface, cutting, 550, 100), 0);
    take_screenshot("surface_xvfb_two_windows.png");  // kept beside the test, to look at
    stop_drawing_surface(surface);
}

TEST_F(XvfbSurfaceTest, CloseBoxClosesThatWindowOnly) {
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    WindowHandle view = open_window(surface, "Closing", 30, 100, 500, 500);
    WindowHandle cutting = open_window(surface, "Staying", 550, 100, 500, 500);
    const ListedWindow* closing = nullptr;
    std::vector<ListedWindow> windows = top_level_windows(server.display);
    closing = find_listed(windows, "Closing");
    ASSERT_NE(closing, nullptr);
    ASSERT_TRUE(send_close_box(closing->id));
    EXPECT_TRUE(eventually([] { return find_listed(top_level_windows(server.display), "Closing") == nullptr; }));
    EXPECT_NE(find_listed(top_level_windows(server.display), "Staying"), nullptr);

    // Drawing on the closed window does nothing; the other goes on showing.
    draw_test_picture(surface, view, 0);
    EXPECT_EQ(picture_pixel(surface, view, 0, 0), 0);
    draw_test_picture(surface, cutting, 1);
    EXPECT_TRUE(eventually(
        [&] { return differing_pixels(take_screenshot(), surface, cutting, 550, 100) == 0; }));
    stop_drawing_surface(surface);
    EXPECT_TRUE(eventually([] { return find_listed(top_level_windows(server.display), "Staying") == nullptr; }));
}

TEST_F(XvfbSurfaceTest, LosingTheXServerLeavesPicturesThatStillDraw) {
    XServer doomed;
    ASSERT_TRUE(start_x_server(doomed, 96));
    setenv("DISPLAY", doomed.display.c_str(), 1);
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    WindowHandle window = open_window(surface, "Doomed", 30, 100, 500, 500);
    setenv("DISPLAY", server.display.c_str(), 1);
    stop_x_server(doomed);
    // The UI thread meets the loss; Xlib's own handler would have ended
    // this process here.
    EXPECT_TRUE(wait_until(
        [&] {
            std::lock_guard<std::mutex> lock(surface.state->core->lock);
            return surface.state->core->display_lost;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(10)));
    move_to(surface, 0, 10);
    line_to(surface, 100, 10);
    EXPECT_EQ(picture_pixel(surface, window, 50, 10), color_black);
    WindowHandle later = open_window(surface, "Later", 550, 100, 500, 500);
    EXPECT_NE(later, 0);
    stop_drawing_surface(surface);
}

}  // namespace
