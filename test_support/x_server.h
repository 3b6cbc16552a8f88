#pragma once
// For tests: a private X server (Xvfb) on a free display, whose number it
// reports through -displayfd, so that tests can run side by side; and the
// top-level windows on it as xwininfo lists them.
#include <sys/types.h>

#include <string>
#include <vector>

struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"
};

// Starts Xvfb with one screen of `screen` (Xvfb's WIDTHxHEIGHTxDEPTH; a
// 1280 by 800 one of 24-bit colour unless told), no TCP, and `dpi` dots per
// inch (0: Xvfb's own); false when it did not start within 20 s (or is not
// installed).
bool start_x_server(XServer& server, int dpi = 0, const std::string& screen = "1280x800x24");

// Ends the server and waits for it, also when it is frozen; nothing when it
// is not running.
void stop_x_server(XServer& server);

// Stops the server's process (SIGSTOP), as a hung ssh -X tunnel would: its
// connections stay open and nothing answers on them.
void freeze_x_server(const XServer& server);

// The D-Bus session bus address that the program gets beside a private
// server: one that fails at once. Without an address and with DISPLAY set,
// libdbus would fork dbus-launch to start a bus, and a child forked from a
// threaded process can deadlock (under the sanitizers above all).
inline constexpr const char* no_session_bus = "unix:path=/nonexistent";

// One top-level window: its id, caption, client size and place.
struct ListedWindow {
    unsigned long id = 0;
    std::string caption;
    int width = 0, height = 0, x = 0, y = 0;
};

// The named children of the root window of `display`.
std::vector<ListedWindow> top_level_windows(const std::string& display);

// The first of `windows` with exactly this caption, or nullptr.
const ListedWindow* find_listed(const std::vector<ListedWindow>& windows, const std::string& caption);
