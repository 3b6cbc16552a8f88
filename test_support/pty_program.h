#pragma once
// For tests: the built program on a pseudo-terminal of 24 rows by 80
// columns, as in a terminal window: raw keys typed into it, everything it
// writes read back, and its terminal settings readable afterwards. It runs
// in a scratch folder with `arguments`, with DISPLAY set to `display` (and
// a session bus address that fails at once: x_server.h) or, when that is
// empty, without a display, with TERM=xterm-256color and without NO_COLOR;
// then each of `environment` sets "NAME=value" or, a NAME alone, unsets it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/x_server.h"

struct PtyProgram {
    int master = -1;
    int slave = -1;  // kept open by the test, to read the settings afterwards
    pid_t pid = -1;
    std::string output;
    termios before{};
    std::string folder;

    explicit PtyProgram(const std::string& display = {}, const std::vector<std::string>& environment = {},
                        const std::vector<std::string>& arguments = {}) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
        tcgetattr(slave, &before);
        char scratch[] = "/tmp/vantorix-pty-XXXXXX";
        folder = mkdtemp(scratch);
        pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            close(master);
            close(slave);
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT dumps no core here
            if (chdir(folder.c_str()) != 0) _exit(126);
            if (display.empty()) {
                unsetenv("DISPLAY");
            } else {
                setenv("DISPLAY", display.c_str(), 1);
                setenv("DBUS_SESSION_BUS_ADDRESS", no_session_bus, 1);
            }
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv("TERM", "xterm-256color", 1);
            unsetenv("NO_COLOR");
            for (const std::string& setting : environment) {
                std::size_t equals = setting.find('=');
                if (equals == std::string::npos) unsetenv(setting.c_str());
                else setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
            std::vector<char*> argv = {const_cast<char*>(VANTORIX_BINARY)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(VANTORIX_BINARY, argv.data());
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(master);
        close(slave);
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // Reads what the program writes for up to timeout_ms; false at its end.
    bool read_some(int timeout_ms) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, timeout_ms) <= 0) return true;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // Reads until the output holds `text`, for at most 30 s.
    bool read_until(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (output.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !read_some(50)) return false;
        }
        return true;
    }
    bool type(const std::string& keys) { return write(master, keys.data(), keys.size()) == ssize_t(keys.size()); }

    // Waits up to 30 s for the end, reading all the while so that the
    // program never blocks on a full terminal; -1 when it did not end.
    int wait_end() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            read_some(20);
        }
        pollfd fd{master, POLLIN, 0};
        while (poll(&fd, 1, 50) > 0 && read_some(0)) {
        }
        return status;
    }
};
