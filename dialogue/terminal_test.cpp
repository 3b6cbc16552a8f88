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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "core/program_end.h"
#include "dialogue/console.h"
#include "dialogue/terminal.h"
#include "test_support/text_lines.h"

namespace {

void print_line_of(Screen& screen, const std::string& text) {
    print_text(screen, text);
    end_line(screen);
}

TEST(Terminal, ConsoleColorsMapToTheirSgrCodes) {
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

// A terminal as far as rendering uses one, for ASCII text: cursor moves,
// clearing, line feeds, carriage returns, backspaces and text (no automatic
// wrap); colours and the cursor's visibility are ignored. Like tmux and VTE
// it keeps what a clear takes off the screen in its scrollback, and a
// change of size keeps the rows up to the cursor, moving those above into
// the scrollback, or takes rows back from the scrollback.
struct ModelTerminal {
    int rows, columns;
    std::vector<std::string> screen;
    std::vector<std::string> scrollback;
    int row = 0, column = 0;

    ModelTerminal(int rows_, int columns_) : rows(rows_), columns(columns_), screen(rows_, std::string(columns_, ' ')) {}

    static std::string trimmed(std::string line) {
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> lines;
        for (const std::string& line : screen) lines.push_back(trimmed(line));
        return lines;
    }
    void line_feed() {
        if (row < rows - 1) {
            ++row;
            return;
        }
        scrollback.push_back(trimmed(screen.front()));
        screen.erase(screen.begin());
        screen.push_back(std::string(columns, ' '));
    }
    void clear() {
        int used = rows;
        while (used > 0 && trimmed(screen[used - 1]).empty()) --used;
        for (int r = 0; r < used; ++r) scrollback.push_back(trimmed(screen[r]));
        screen.assign(rows, std::string(columns, ' '));
    }
    void feed(const std::string& out) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            char c = out[i];
            if (c == '\x1b') {
                ASSERT_EQ(out[i + 1], '[');
                std::size_t end = i + 2;
                while (!(out[end] >= 0x40 && out[end] <= 0x7e)) ++end;
                std::string parameters = out.substr(i + 2, end - i - 2);
                if (out[end] == 'H') {
                    int r = 1, k = 1;
                    std::sscanf(parameters.c_str(), "%d;%d", &r, &k);
                    row = std::clamp(r, 1, rows) - 1;
                    column = std::clamp(k, 1, columns) - 1;
                } else if (out[end] == 'J') {
                    EXPECT_EQ(parameters, "2");
                    clear();
                }
                i = end;
            } else if (c == '\n') {
                line_feed();
            } else if (c == '\r') {
                column = 0;
            } else if (c == '\b') {
                column = std::max(column - 1, 0);
            } else {
                screen[row][column] = c;
                column = std::min(column + 1, columns - 1);
            }
        }
    }
    void resize(int new_rows, int new_columns) {
        for (; rows > new_rows; --rows) {
            if (row > 0) {
                scrollback.push_back(trimmed(screen.front()));
                screen.erase(screen.begin());
                --row;
            } else {
                screen.pop_back();
            }
        }
        for (; rows < new_rows; ++rows) {
            if (!scrollback.empty()) {
                screen.insert(screen.begin(), scrollback.back());
                scrollback.pop_back();
                ++row;
            } else {
                screen.push_back("");
            }
        }
        columns = new_columns;
        for (std::string& line : screen) line.resize(columns, ' ');
        column = std::min(column, columns - 1);
    }
};

std::vector<std::string> screen_lines(const Screen& screen) {
    std::vector<std::string> lines;
    for (const ScreenRow& row : screen.cells) lines.push_back(row_text_utf8(row));
    return lines;
}

// The terminal changes its size; the console follows.
void resize(ModelTerminal& terminal, Screen& screen, TerminalFrame& frame, int rows, int columns) {
    terminal.resize(rows, columns);
    resize_frame(frame, screen, rows, columns);
    grow_screen(screen, rows, columns);
}

void render(ModelTerminal& terminal, Screen& screen, TerminalFrame& frame) {
    std::string out;
    render_screen(screen, frame, out);
    terminal.feed(out);
}

TEST(Terminal, ASmallerTerminalShowsThePartAroundTheCursorAndALargerOneAllOfItAgain) {
    Screen screen = make_screen(6, 20);
    for (int i = 1; i <= 5; ++i) print_line_of(screen, "line " + std::to_string(i) + " of the text");
    print_text(screen, "  [esc] to end");
    ModelTerminal terminal(6, 20);
    TerminalFrame frame;
    render(terminal, screen, frame);
    const std::vector<std::string> whole = screen_lines(screen);
    EXPECT_EQ(terminal.shown(), whole);

    resize(terminal, screen, frame, 3, 10);
    render(terminal, screen, frame);
        // The rows up to the cursor's; the cursor (column 15) at the right edge.
    EXPECT_EQ(terminal.shown(), (std::vector<std::string>{"4 of the t", "5 of the t", "c] to end"}));
    EXPECT_EQ(terminal.row, 2);
    EXPECT_EQ(terminal.column, 9);

    resize(terminal, screen, frame, 6, 20);
    render(terminal, screen, frame);
    EXPECT_EQ(terminal.shown(), whole);
    EXPECT_EQ(screen_lines(screen), whole);
    // Every cell drawn again, nothing cleared: the scrollback has no copy.
    EXPECT_TRUE(terminal.scrollback.empty()) << testing::PrintToString(terminal.scrollback);

    // Larger than ever: the screen grows, and the terminal is cleared first.
    resize(terminal, screen, frame, 8, 24);
    render(terminal, screen, frame);
    std::vector<std::string> grown = whole;
    grown.insert(grown.end(), 2, "");
    EXPECT_EQ(terminal.shown(), grown);
}

// A stop hands the terminal to the shell, which writes its lines below
// the text; after the continue the whole screen is drawn again over them.
TEST(Terminal, AfterAStopTheTerminalIsClearedAndEveryCellDrawnAgain) {
    Screen screen = make_screen(6, 30);
    print_line_of(screen, "             VANTORIX");
    print_text(screen, "  Frequency (GHz)     1");
    ModelTerminal terminal(6, 30);
    TerminalFrame frame;
    render(terminal, screen, frame);
    const std::vector<std::string> shown = terminal.shown();
    terminal.feed(terminal_end_sequence(screen, frame));
    terminal.feed("[1]+  Stopped\r\n$ fg\r\nvantorix\r\n");
    forget_frame(frame);
    render(terminal, screen, frame);
    EXPECT_EQ(terminal.shown(), shown);
    EXPECT_EQ(terminal.row, 1);
    EXPECT_EQ(terminal.column, 23);
}

// Without cursor addressing the row being written is ended for the stop
// and written again from its start after it; an empty one is left alone.
TEST(PlainLines, AfterAStopTheRowBeingWrittenIsWrittenAgainOnALineOfItsOwn) {
    Screen screen = make_screen(6, 30);
    PlainLines lines;
    std::string out;
    EXPECT_EQ(plain_lines_suspend(lines), "");
    print_text(screen, "  Frequency (GHz)     1");
    render_plain_lines(screen, lines, out);
    out += plain_lines_suspend(lines);
    restart_plain_row(lines);
    render_plain_lines(screen, lines, out);
    print_text(screen, "0");
    render_plain_lines(screen, lines, out);
    EXPECT_EQ(out, "  Frequency (GHz)     1\r\n  Frequency (GHz)     10");
}

TEST(Terminal, RowsLeavingASmallerTerminalGoIntoItsScrollbackOnceFromTheirFirstColumn) {
    Screen screen = make_screen(6, 20);
    ModelTerminal terminal(3, 10);
    TerminalFrame frame;
    frame.rows = 3;
    frame.columns = 10;
    render(terminal, screen, frame);
    std::vector<std::string> written;
    for (int i = 1; i <= 9; ++i) {
        std::string line = "row " + std::to_string(i) + " abcdefghijk";
        print_line_of(screen, line);
        written.push_back(line.substr(0, 10));
        if (i % 4 == 0) render(terminal, screen, frame);  // some rows scroll off the screen between renders
    }
    print_text(screen, "typed far 12345");
    render(terminal, screen, frame);
    // The rows that left the top, each once and in order; the screen shows
    // the rows up to the cursor, moved right as far as the cursor needs.
    EXPECT_EQ(terminal.scrollback, std::vector<std::string>(written.begin(), written.begin() + 7));
    EXPECT_EQ(terminal.shown(), (std::vector<std::string>{"abcdefghij", "abcdefghij", "far 12345"}));
    EXPECT_EQ(terminal.column, 9);
    EXPECT_TRUE(screen.scrolled_off.empty());
}

TEST(Terminal, WithoutColoursNoSgrIsWrittenButTheCursorIsAddressed) {
    Screen screen = make_screen(5, 20);
    set_color(screen, 14);
    print_text(screen, "O");
    set_color(screen, 7);
    print_text(screen, "ptimum");
    end_line(screen);
    TerminalFrame frame;
    frame.colors = false;
    std::string out;
    render_screen(screen, frame, out);
    EXPECT_EQ(out, "\x1b[H\x1b[2J\x1b[1;1HOptimum\x1b[2;1H\x1b[?25l");
}

TEST(PlainLines, APromptStandsBeforeItsAnswerAndBackspaceErases) {
    Screen screen = make_screen(3, 40);
    PlainLines lines;
    std::string out;
    print_text(screen, "  Frequency (GHz)     ");
    render_plain_lines(screen, lines, out);
    EXPECT_EQ(out, "  Frequency (GHz)     ");  // the blanks too: the answer comes after them
    for (const char* step : {"1", "9", "\b", "0", "\r"}) {
        if (step[0] == '\b') erase_previous_cell(screen);
        else if (step[0] == '\r') end_line(screen);
        else print_text(screen, step);
        render_plain_lines(screen, lines, out);
    }
    EXPECT_EQ(out, "  Frequency (GHz)     19\b \b0\r\n");
    // An erase at the start of the answer leaves the prompt; nothing is
    // written while nothing changes.
    print_text(screen, "  Gain  x");
    render_plain_lines(screen, lines, out);
    erase_previous_cell(screen);
    render_plain_lines(screen, lines, out);
    render_plain_lines(screen, lines, out);
    EXPECT_TRUE(out.ends_with("  Gain  x\b \b")) << testing::PrintToString(out);
    out += plain_lines_end(screen, lines);
    EXPECT_EQ(plain_terminal_lines(out), (std::vector<std::string>{"  Frequency (GHz)     10", "  Gain"}));
}

TEST(PlainLines, RowsThatScrollOffAreWrittenInOrderAndTheEndComesUnderTheText) {
    Screen screen = make_screen(2, 10);
    PlainLines lines;
    std::string out;
    render_plain_lines(screen, lines, out);
    for (int i = 1; i <= 6; ++i) print_line_of(screen, "row " + std::to_string(i));
    print_text(screen, "abcdefghijkl");  // wraps at the last column
    render_plain_lines(screen, lines, out);
    print_line_of(screen, "");
    render_plain_lines(screen, lines, out);
    out += plain_lines_end(screen, lines);
    EXPECT_EQ(out, "row 1\r\nrow 2\r\nrow 3\r\nrow 4\r\nrow 5\r\nrow 6\r\nabcdefghij\r\nkl\r\n");
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    // Nothing more at the end when the cursor stands on a fresh row.
    EXPECT_EQ(plain_lines_end(screen, lines), "");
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

enum class ChildEnd {
    escape_key,
    crash,
    work,  // on "w": computes for good, without another look at the input
    wait,  // on "w": waits for good on a condition that never comes
};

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
        if (key == "w" && end == ChildEnd::work) {
            key_waiting(console);  // shows the screen
            volatile unsigned long count = 0;
            for (;;) count = count + 1UL;
        }
        if (key == "w" && end == ChildEnd::wait) {
            key_waiting(console);
            std::mutex mutex;
            std::condition_variable never;
            std::unique_lock<std::mutex> lock(mutex);
            never.wait(lock, [] { return false; });
        }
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
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
    EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);
    // Ctrl+C, Ctrl+\ and Ctrl+Z signal (the scenarios end and stop the
    // program by them); Ctrl+S and Ctrl+Q are keys; an arrow is one key.
    EXPECT_NE(during.c_lflag & ISIG, 0u);
    ASSERT_EQ(write(child.master, "\x13\x11\x1b[A", 5), 5);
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

// Away from the input wait, where the main thread cannot notice a signal,
// the signal thread restores the terminal and ends the process by the
// signal all the same, and soon.
TEST(TerminalPty, SignalsEndTheProgramWhileItWorksOrWaitsElsewhere) {
    const struct {
        ChildEnd end;
        int signal_number;
    } cases[] = {
        {ChildEnd::work, SIGTERM}, {ChildEnd::work, SIGINT}, {ChildEnd::wait, SIGHUP}, {ChildEnd::wait, SIGQUIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.end == ChildEnd::work ? "working, " : "waiting, ") + strsignal(c.signal_number));
        PtyChild child = start_child(c.end);
        ASSERT_TRUE(read_until(child, "ready"));
        ASSERT_EQ(write(child.master, "w", 1), 1);
        ASSERT_TRUE(read_until(child, "key 77"));
        const auto sent = std::chrono::steady_clock::now();
        kill(child.pid, c.signal_number);
        int status = wait_child(child);
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_LT(took, std::chrono::seconds(1))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal_number);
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
