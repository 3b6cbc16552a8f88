#include "dialogue/terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "text/text_1252.h"

namespace {

// Console colour bits are blue 1, green 2, red 4, bright 8; ANSI numbers
// red 1, green 2, blue 4.
int ansi_colour(int console_colour) {
    return ((console_colour & 1) << 2) | (console_colour & 2) | ((console_colour & 4) >> 2);
}

void append_cursor_move(std::string& out, int row, int column) {
    out += "\x1b[";
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
    out += 'H';
}

// Two cells look the same: equal, or both blank on the same background.
bool looks_same(const ScreenCell& a, const ScreenCell& b) {
    if (a == b) return true;
    return a.character == ' ' && b.character == ' ' && (a.attribute >> 4) == (b.attribute >> 4);
}

void select_attribute(std::string& out, TerminalFrame& frame, int attribute) {
    if (frame.attribute == attribute) return;
    out += sgr_for_attribute(attribute);
    frame.attribute = attribute;
}

// Draws the rows `target` (frame.rows of them) over the frame: in each row
// the span from the first to the last changed cell.
void paint_rows(const std::vector<const ScreenRow*>& target, TerminalFrame& frame, std::string& out) {
    const ScreenCell blank{' ', 7};
    for (int r = 0; r < frame.rows; ++r) {
        const ScreenRow& row = *target[r];
        ScreenRow& shown = frame.cells[r];
        auto wanted = [&](int c) -> const ScreenCell& { return c < static_cast<int>(row.size()) ? row[c] : blank; };
        int first = -1, last = -1;
        for (int c = 0; c < frame.columns; ++c) {
            if (!looks_same(wanted(c), shown[c])) {
                if (first < 0) first = c;
                last = c;
            }
        }
        if (first < 0) continue;
        append_cursor_move(out, r + 1, first + 1);
        for (int c = first; c <= last; ++c) {
            const ScreenCell& cell = wanted(c);
            select_attribute(out, frame, cell.attribute);
            append_utf8(out, code_point_from_1252(static_cast<unsigned char>(cell.character)));
            shown[c] = cell;
        }
    }
}

void reset_frame(const Screen& screen, TerminalFrame& frame, std::string& out) {
    frame.rows = screen.rows;
    frame.columns = screen.columns;
    frame.attribute = -1;
    select_attribute(out, frame, 7);
    out += "\x1b[H\x1b[2J";
    frame.cells.assign(frame.rows, ScreenRow(frame.columns, ScreenCell{' ', 7}));
    frame.cursor_visible = !screen.cursor_visible;  // forces the visibility out
    frame.valid = true;
}

// Signal state. The handlers touch only these.
int wake_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resize_noted = 0;

struct CrashRestore {
    int fd = -1;
    bool restore_termios = false;
    termios saved{};
    int out_fd = -1;
    std::string bytes;
};
CrashRestore crash_copies[2];
std::atomic<int> crash_published{-1};

void note_signal(int signal_number) {
    int saved_errno = errno;
    if (signal_number == SIGWINCH) resize_noted = 1;
    unsigned char byte = static_cast<unsigned char>(signal_number);
    if (wake_pipe[1] >= 0) {
        ssize_t ignored = write(wake_pipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved_errno;
}

void restore_after_crash(int signal_number) {
    int index = crash_published.load();
    if (index >= 0) {
        const CrashRestore& r = crash_copies[index];
        if (r.restore_termios) tcsetattr(r.fd, TCSANOW, &r.saved);
        if (r.out_fd >= 0) {
            const char* data = r.bytes.data();
            std::size_t left = r.bytes.size();
            while (left > 0) {
                ssize_t n = write(r.out_fd, data, left);
                if (n <= 0) break;
                data += n, left -= static_cast<std::size_t>(n);
            }
        }
    }
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

}  // namespace

std::string sgr_for_attribute(int attribute) {
    int foreground = attribute & 15;
    int background = (attribute >> 4) & 15;
    int fg = (foreground < 8 ? 30 : 90) + ansi_colour(foreground & 7);
    int bg = (background < 8 ? 40 : 100) + ansi_colour(background & 7);
    return "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

void render_screen(Screen& screen, TerminalFrame& frame, std::string& out) {
    if (!frame.valid || frame.rows != screen.rows || frame.columns != screen.columns) reset_frame(screen, frame, out);

    // The rows that scrolled off, then the screen: a virtual screen taller
    // than the terminal, drawn one window at a time and moved up with line
    // feeds on the bottom row.
    std::vector<const ScreenRow*> virtual_rows;
    for (const ScreenRow& row : screen.scrolled_off) virtual_rows.push_back(&row);
    for (const ScreenRow& row : screen.cells) virtual_rows.push_back(&row);
    const int scrolls = static_cast<int>(screen.scrolled_off.size());
    for (int offset = 0; offset < scrolls;) {
        std::vector<const ScreenRow*> window(virtual_rows.begin() + offset, virtual_rows.begin() + offset + frame.rows);
        paint_rows(window, frame, out);
        int step = std::min(frame.rows, scrolls - offset);
        select_attribute(out, frame, 7);
        append_cursor_move(out, frame.rows, 1);
        out.append(static_cast<std::size_t>(step), '\n');
        frame.cells.erase(frame.cells.begin(), frame.cells.begin() + step);
        frame.cells.insert(frame.cells.end(), step, ScreenRow(frame.columns, ScreenCell{' ', 7}));
        offset += step;
    }
    std::vector<const ScreenRow*> window(virtual_rows.begin() + scrolls, virtual_rows.end());
    paint_rows(window, frame, out);
    screen.scrolled_off.clear();

    append_cursor_move(out, screen.cursor_row, screen.cursor_column);
    if (frame.cursor_visible != screen.cursor_visible) {
        out += screen.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";
        frame.cursor_visible = screen.cursor_visible;
    }
}

std::string terminal_end_sequence(const Screen& screen) {
    std::string out = "\x1b[0m\x1b[?25h";
    int last = last_text_row(screen);
    append_cursor_move(out, std::max(last, 1), 1);
    if (last > 0) out += "\r\n";
    return out;
}

bool enter_raw_mode(int fd, termios& saved) {
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
    termios raw = saved;
    // Input: no break signal, no CR to LF, no parity check, no stripping of
    // the eighth bit, no XON/XOFF flow control (Ctrl+S and Ctrl+Q are keys).
    raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
    // Characters of eight bits.
    raw.c_cflag |= CS8;
    // Local: no echo, no line editing, no signals from Ctrl+C, Ctrl+\ and
    // Ctrl+Z, no Ctrl+V literal next.
    raw.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
    // A read returns as soon as one byte is there; the waits poll first.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSAFLUSH, &raw) == 0;
}

bool terminal_window_size(int fd, int& rows, int& columns) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void install_console_signals() {
    if (wake_pipe[0] >= 0) return;
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;

    struct sigaction noting {};
    noting.sa_handler = note_signal;
    sigfillset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGWINCH}) sigaction(s, &noting, nullptr);

    struct sigaction crashing {};
    crashing.sa_handler = restore_after_crash;
    sigfillset(&crashing.sa_mask);
    crashing.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &crashing, nullptr);
}

int signal_wake_fd() { return wake_pipe[0]; }

int take_signals(bool& resized) {
    int termination = 0;
    unsigned char bytes[64];
    if (wake_pipe[0] >= 0) {
        for (;;) {
            ssize_t n = read(wake_pipe[0], bytes, sizeof bytes);
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i)
                if (bytes[i] != SIGWINCH && termination == 0) termination = bytes[i];
        }
    }
    if (resize_noted) {
        resize_noted = 0;
        resized = true;
    }
    return termination;
}

void publish_crash_restore(int fd, const termios* saved, int out_fd, const std::string& bytes) {
    int next = crash_published.load() == 0 ? 1 : 0;
    CrashRestore& r = crash_copies[next];
    r.fd = fd;
    r.restore_termios = saved != nullptr;
    if (saved) r.saved = *saved;
    r.out_fd = out_fd;
    r.bytes = bytes;
    crash_published.store(next);
}
