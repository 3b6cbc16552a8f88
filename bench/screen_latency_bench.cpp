// How soon a drawing call shows on the screen: on a private Xvfb, a window
// is opened, and each round a 20 by 20 block of a new colour is drawn (20
// one-pixel lines) at its middle; the time from the last line_to returning
// to the first screen read (XGetImage, polled every 0.2 ms) that shows the
// colour is the latency. Prints the median, 95th percentile and maximum.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "surface/drawing_surface.h"

namespace {

pid_t start_xvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        freopen("/dev/null", "w", stderr);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {};
    if (read(fds[0], buffer, sizeof buffer - 1) <= 0) return -1;
    close(fds[0]);
    char name[32];
    std::snprintf(name, sizeof name, ":%d", std::atoi(buffer));
    display = std::string(name);  // a move: GCC 12 warns wrongly on assigning a char array
    return pid;
}

Color screen_pixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long bits = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<Color>(((bits >> 16) & 0xFF) | (bits & 0xFF00) | ((bits & 0xFF) << 16));
}

}  // namespace

int main() {
    std::string display_name;
    pid_t xvfb = start_xvfb(display_name);
    if (xvfb < 0) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", display_name.c_str(), 1);
    Display* display = XOpenDisplay(nullptr);
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // SDL starts meanwhile
    auto opening = std::chrono::steady_clock::now();
    WindowHandle window = open_window(surface, "latency", 30, 100, 500, 500);
    double open_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    select_window(surface, window);

    std::vector<double> latencies_ms;
    for (int round = 0; round < 200; ++round) {
        Color color = rgb(round % 256, 255 - round % 256, 77);
        set_foreground(surface, color);
        for (int row = 240; row < 260; ++row) {
            move_to(surface, 240, static_cast<float>(row));
            line_to(surface, 260, static_cast<float>(row));
        }
        auto drawn = std::chrono::steady_clock::now();
        while (screen_pixel(display, 30 + 250, 100 + 250) != color)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        latencies_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawn).count());
        // Wait a random part of a frame, so rounds fall anywhere in the UI thread's cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + (round * 3779) % 9000));
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    std::printf("open_window: %.1f ms (SDL already started)\n", open_ms);
    std::printf("draw to screen, %zu rounds: median %.2f ms, 95th percentile %.2f ms, max %.2f ms\n",
                latencies_ms.size(), latencies_ms[latencies_ms.size() / 2],
                latencies_ms[latencies_ms.size() * 95 / 100], latencies_ms.back());
    stop_drawing_surface(surface);
    XCloseDisplay(display);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return 0;
}
