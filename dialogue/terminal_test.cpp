// The terminal back end: colours, what rendering may write, and raw mode
// with its restoring in a pseudo-terminal.
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/program_end.h"
#include "dialogue/console.h"
#include "dialogue/terminal.h"

namespace {

TEST(Terminal, ConsoleColoursMapToTheirSgrCodes) {
    const struct {
        int attribute;
        const char* expected;
    } cases[] = {
        {0, "\x1b[30;40m"},  {1, "\x1b[34;40m"},  {2, "\x1b[32;40m"},  {3, "\x1b[36;40m"},
        {4, "\x1b[31;40m"},  {5, "\x1b[35;40m"},  {6, "\x1b[33;40m"},  {7, "\x1b[37;40m"},
        {8, "\x1b[90;40m"},  {9, "\x1b[94;40m"},  {10, "\x1b[92;40m"}, {11, "\x1b[96;40m"},
        {12, "\x1b[91;40m"}, {13, "\x1b[95;40m"}, {14, "\x1b[93;40m"}, {15, "\x1b[97;40m"},
        {7 + 16 * 1, "\x1b[37;44m"}, {14 + 16 * 4, "\x1b[93;41m"}, {0 + 16 * 15, "\x1b[30;107m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(sgr_for_attribute(c.attribute), c.expected);
    }
}

// The code points of UTF-8 text outside the escape sequences; fails on
// invalid UTF-8.
std::vector<char32_t> text_code_points(const std::string& out) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < out.size();) {
        unsigned char b = static_cast<unsigned char>(out[i]);
        if (b == 0x1b) {  // CSI: parameters up to the final byte
            EXPECT_EQ(out[i + 1], '[');
            i += 2;
            while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7e)) ++i;
            ++i;
            continue;
        }
        int length = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
        char32_t point = length == 1 ? b : length == 2 ? (b & 0x1f) : length == 3 ? (b & 0x0f) : (b & 0x07);
        EXPECT_TRUE(length == 1 || (b >= 0xc2 && b <= 0xf4)) << "byte " << int(b);
        for (int k = 1; k < length; ++k) {
            unsigned char c = static_cast<unsigned char>(out[i + k]);
            EXPECT_EQ(c & 0xc0, 0x80);
            point = (point << 6) | (c & 0x3f);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

TEST(Terminal, RenderingWritesEveryByteAsUtf8AndNoControlCharacter) {
    Screen screen = make_screen(8, 32);
    for (int b = 0; b < 256; ++b) print_text(screen, std::string(1, static_cast<char>(b)));
    TerminalFrame frame;
    std::string out;
    render_screen(screen, frame, out);
    std::vector<char32_t> points = text_code_points(out);
    for (char32_t p : points) {
        EXPECT_FALSE(p < 0x20 && p != '\n') << "C0 control " << static_cast<unsigned>(p);
        EXPECT_FALSE(p >= 0x7f && p <= 0x9f) << "DEL or C1 control " << static_cast<unsigned>(p);
    }
    // The text holds the Euro sign, the degree sign and y with diaeresis.
    EXPECT_NE(std::find(points.begin(), points.end(), U'\u20ac'), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), U'\u00b0'), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), U'\u00ff'), points.end());
}

TEST(Terminal, RenderingWritesOnlyWhatChanged) {
    Screen screen = make_screen(5, 20);
    TerminalFrame frame;
    std::string out;
    render_screen(screen, frame, out);
    out.clear();
    render_screen(screen, frame, out);
    EXPECT_EQ(out, "\x1b[1;1H");  // nothing changed: only the cursor is placed
    set_cursor(screen, 3, 5);
    set_color(screen, 13);
    print_text(screen, "O");
    out.clear();
    render_screen(screen, frame, out);
    EXPECT_EQ(out, "\x1b[3;5H\x1b[95;40mO\x1b[3;6H");
}

TEST(Terminal, ScrolledRowsAreDrawnThenMovedUpByLineFeeds) {
    Screen screen = make_screen(3, 10);
    TerminalFrame frame;
    std::string out;
    render_screen(screen, frame, out);
    for (int i = 1; i <= 7; ++i) {
        print_text(screen, "row" + std::to_string(i));
        end_line(screen);
    }
    out.clear();
    render_screen(screen, frame, out);
    // Five rows went off the top: two windows of the virtual screen, then the
    // screen itself, each window followed by its line feeds.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5);
    for (int i = 1; i <= 7; ++i) EXPECT_NE(out.find("row" + std::to_string(i)), std::string::npos) << i;
    EXPECT_LT(out.find("row1"), out.find("row4"));
    EXPECT_TRUE(screen.scrolled_off.empty());
    EXPECT_EQ(frame.cells, screen.cells);
}

TEST(Terminal, EndSequenceLeavesTheCursorBelowTheLastText) {
    Screen screen = make_screen(25, 80);
    print_text(screen, "a");
    end_line(screen);
    print_text(screen, "  [esc] to end");
    end_line(screen);
    EXPECT_EQ(terminal_end_sequence(screen), "\x1b[0m\x1b[?25h\x1b[2;1H\r\n");
    clear_screen(screen);
    EXPECT_EQ(terminal_end_sequence(screen), "\x1b[0m\x1b[?25h\x1b[1;1H");
}

// A child on a pseudo-terminal runs the standard console. The parent reads
// what it writes and compares the terminal settings before and after.
struct PtyChild {
    int master = -1;
    int slave = -1;
    pid_t pid = -1;
    std::string output;
    termios before{};
};

enum class ChildEnd { escape_key, crash };

[[noreturn]] void run_child(ChildEnd end) {
    Console console = open_standard_console();
    print_text(console, "ready");
    end_line(console);
    for (;;) {
        std::string key = wait_key(console);
        char text[16];
        std::snprintf(text, sizeof text, "key %02x", static_cast<unsigned char>(key.back()));
        print_text(console, text);
        end_line(console);
        if (key == "c" && end == ChildEnd::crash) std::raise(SIGSEGV);
        if (key == "\x1b") end_program(0);
    }
}

PtyChild start_child(ChildEnd end) {
    PtyChild child;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    EXPECT_EQ(openpty(&child.master, &child.slave, nullptr, nullptr, &size), 0);
    tcgetattr(child.slave, &child.before);
    child.pid = fork();
    if (child.pid == 0) {
        setsid();
        ioctl(child.slave, TIOCSCTTY, 0);
        dup2(child.slave, 0);
        dup2(child.slave, 1);
        dup2(child.slave, 2);
        close(child.master);
        run_child(end);
    }
    return child;
}

// Reads what the child writes within timeout_ms; false at its end.
bool read_some(PtyChild& child, int timeout_ms) {
    pollfd fd{child.master, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(child.master, buffer, sizeof buffer);
    if (n <= 0) return false;
    child.output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Reads the child's output until it holds `text` (or 10 s pass).
bool read_until(PtyChild& child, const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (child.output.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !read_some(child, 100)) return false;
    }
    return true;
}

// Waits for the child's end, reading all the while so that it never blocks
// on a full terminal.
int wait_child(PtyChild& child) {
    int status = 0;
    while (waitpid(child.pid, &status, WNOHANG) != child.pid) read_some(child, 20);
    // Then what is still in the terminal's buffer.
    pollfd fd{child.master, POLLIN, 0};
    while (poll(&fd, 1, 50) > 0 && read_some(child, 0)) {
    }
    return status;
}

void expect_same_settings(const termios& a, const termios& b) {
    EXPECT_EQ(a.c_iflag, b.c_iflag);
    EXPECT_EQ(a.c_oflag, b.c_oflag);
    EXPECT_EQ(a.c_cflag, b.c_cflag);
    EXPECT_EQ(a.c_lflag, b.c_lflag);
    EXPECT_EQ(std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc), 0);
}

void expect_restored(PtyChild& child) {
    termios after{};
    tcgetattr(child.slave, &after);
    expect_same_settings(child.before, after);
    std::size_t end = child.output.rfind("\x1b[0m\x1b[?25h");
    EXPECT_NE(end, std::string::npos) << "colours reset and cursor shown at the end";
    close(child.master);
    close(child.slave);
}

TEST(TerminalPty, RawModeDeliversControlKeysAndIsUndoneAtTheEnd) {
    PtyChild child = start_child(ChildEnd::escape_key);
    ASSERT_TRUE(read_until(child, "ready"));
    termios during{};
    tcgetattr(child.slave, &during);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);
    // Ctrl+C, Ctrl+\, Ctrl+Z, Ctrl+S and Ctrl+Q are keys; an arrow is one key.
    ASSERT_EQ(write(child.master, "\x03\x1c\x1a\x13\x11\x1b[A", 8), 8);
    EXPECT_TRUE(read_until(child, "key 03"));
    EXPECT_TRUE(read_until(child, "key 1c"));
    EXPECT_TRUE(read_until(child, "key 1a"));
    EXPECT_TRUE(read_until(child, "key 13"));
    EXPECT_TRUE(read_until(child, "key 11"));
    EXPECT_TRUE(read_until(child, "key 48"));  // up: NUL and scan code 72
    ASSERT_EQ(write(child.master, "\x1b", 1), 1);
    int status = wait_child(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(child.output.find("key 1b"), std::string::npos);  // the lone ESC after its timeout
    expect_restored(child);
}

TEST(TerminalPty, SignalsFromOutsideRestoreThenEndByTheSignal) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal_number));
        PtyChild child = start_child(ChildEnd::escape_key);
        ASSERT_TRUE(read_until(child, "ready"));
        kill(child.pid, signal_number);
        int status = wait_child(child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
        expect_restored(child);
    }
}

TEST(TerminalPty, ACrashRestoresTheTerminal) {
    PtyChild child = start_child(ChildEnd::crash);
    ASSERT_TRUE(read_until(child, "ready"));
    ASSERT_EQ(write(child.master, "c", 1), 1);
    int status = wait_child(child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    expect_restored(child);
}

}  // namespace
