#include "test_support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "test_support/program_run.h"

bool start_x_server(XServer& server, int dpi, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    const std::string dots = std::to_string(dpi);
    std::vector<const char*> argv = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str()};
    if (dpi > 0) argv.insert(argv.end(), {"-dpi", dots.c_str()});
    argv.insert(argv.end(), {"-nolisten", "tcp", nullptr});
    server.pid = fork();
    if (server.pid == 0) {
        // The server goes with the test, also when the test dies or is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(fds[1]);
    if (server.pid < 0) {
        close(fds[0]);
        return false;
    }
    // The number and a line end; the pipe closes without them when Xvfb fails.
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&reader, 1, 200) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        stop_x_server(server);
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, ":%d", std::atoi(number.c_str()));
    server.display = std::string(name);  // a move: GCC 12 warns wrongly on assigning a char array
    return true;
}

void stop_x_server(XServer& server) {
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        kill(server.pid, SIGCONT);  // a frozen server takes its SIGTERM now
        waitpid(server.pid, nullptr, 0);
    }
    server.pid = -1;
}

void freeze_x_server(const XServer& server) {
    if (server.pid > 0) kill(server.pid, SIGSTOP);
}

std::vector<ListedWindow> top_level_windows(const std::string& display) {
    std::vector<ListedWindow> windows;
    std::istringstream lines(run_command({"xwininfo", "-display", display, "-root", "-children"}).out);
    std::string line;
    while (std::getline(lines, line)) {
        // 0x200002 "caption": ("name" "class")  500x500+30+100  +30+100
        size_t open = line.find('"'), close = line.find("\": (");
        size_t geometry = line.find(')', close);
        if (open == std::string::npos || close == std::string::npos || geometry == std::string::npos) continue;
        ListedWindow w;
        w.id = std::stoul(line.substr(0, open), nullptr, 16);
        w.caption = line.substr(open + 1, close - open - 1);
        std::sscanf(line.c_str() + geometry + 1, " %dx%d+%d+%d", &w.width, &w.height, &w.x, &w.y);
        windows.push_back(w);
    }
    return windows;
}

const ListedWindow* find_listed(const std::vector<ListedWindow>& windows, const std::string& caption) {
    for (const ListedWindow& w : windows)
        if (w.caption == caption) return &w;
    return nullptr;
}
