#include "dialogue/terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

#include "core/program_end.h"
#include "text/text_1252.h"

namespace {

// Console colour bits are blue 1, green 2, red 4, bright 8; ANSI numbers
// red 1, green 2, blue 4.
int ansi_color(int console_color) {
    return ((console_color & 1) << 2) | (console_color & 2) | ((console_color & 4) >> 2);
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
    if (frame.colors) out += sgr_for_attribute(attribute);
    frame.attribute = attribute;
}

// The rows of a virtual screen: the scrolled-off rows, then the screen.
struct VirtualRows {
    const Screen& screen;
    int size() const { return static_cast<int>(screen.scrolled_off.size()) + screen.rows; }
    const ScreenRow* at(int index) const {
        const int scrolled = static_cast<int>(screen.scrolled_off.size());
        if (index < 0 || index >= size()) return nullptr;
        return index < scrolled ? &screen.scrolled_off[index] : &screen.cells[index - scrolled];
    }
};

// Draws over the frame the terminal's worth of virtual rows from `first`,
// columns from `left` (1-based): in each row the span from the first to the
// last changed cell.
void paint_rows(const VirtualRows& rows, int first, int left, TerminalFrame& frame, std::string& out) {
    const ScreenCell blank{' ', 7};
    for (int r = 0; r < frame.rows; ++r) {
        const ScreenRow* row = rows.at(first + r);
        ScreenRow& shown = frame.cells[r];
        auto wanted = [&](int c) -> const ScreenCell& {
            const int column = left - 1 + c;
            return row && column < static_cast<int>(row->size()) ? (*row)[column] : blank;
        };
        int first_changed = -1, last_changed = -1;
        for (int c = 0; c < frame.columns; ++c) {
            if (!looks_same(wanted(c), shown[c])) {
                if (first_changed < 0) first_changed = c;
                last_changed = c;
            }
        }
        if (first_changed < 0) continue;
        append_cursor_move(out, r + 1, first_changed + 1);
        for (int c = first_changed; c <= last_changed; ++c) {
            const ScreenCell& cell = wanted(c);
            select_attribute(out, frame, cell.attribute);
            append_utf8(out, code_point_from_1252(static_cast<unsigned char>(cell.character)));
            shown[c] = cell;
        }
    }
}

// A cell the terminal may show anything in: it never looks the same as a
// screen cell, so it is always drawn.
constexpr ScreenCell unknown_cell{'\0', 0xff};

// Starts the frame over at `view`. A terminal never drawn is cleared; one
// that holds what we drew, moved about by a resize, has every cell drawn
// again instead, so that its scrollback keeps no second copy of the screen.
void reset_frame(const Screen& screen, const ScreenView& view, TerminalFrame& frame, std::string& out) {
    frame.attribute = -1;
    if (frame.cells.empty()) {
        select_attribute(out, frame, 7);
        out += "\x1b[H\x1b[2J";
        frame.cells.assign(frame.rows, ScreenRow(frame.columns, ScreenCell{' ', 7}));
    } else {
        frame.cells.assign(frame.rows, ScreenRow(frame.columns, unknown_cell));
    }
    // The scrolled-off rows begin at the view's top row: they go into the
    // scrollback, the rows above the view do not.
    frame.view = view;
    frame.cursor_visible = !screen.cursor_visible;  // forces the visibility out
    frame.valid = true;
}

void append_1252(std::string& out, std::string_view text) {
    for (char c : text) append_utf8(out, code_point_from_1252(static_cast<unsigned char>(c)));
}

// The row's characters up to `length`, at least up to its last non-blank.
std::string row_characters(const ScreenRow& row, std::size_t length) {
    std::size_t end = row.size();
    while (end > 0 && row[end - 1].character == ' ') --end;
    end = std::min(std::max(end, length), row.size());
    std::string text;
    for (std::size_t i = 0; i < end; ++i) text += row[i].character;
    return text;
}

void move_plain_cursor(PlainLines& lines, std::size_t column, std::string& out) {
    if (lines.column > column) out.append(lines.column - column, '\b');
    else append_1252(out, std::string_view(lines.row).substr(lines.column, column - lines.column));
    lines.column = column;
}

// Makes the row being written show `target`, then puts the cursor at
// `cursor` (npos: wherever the writing left it). What was written beyond the
// target is blanked: the cells there are blank.
void update_plain_row(PlainLines& lines, std::string target, std::size_t cursor, std::string& out) {
    if (target.size() < lines.row.size()) target.append(lines.row.size() - target.size(), ' ');
    std::size_t same = 0;
    while (same < lines.row.size() && target[same] == lines.row[same]) ++same;
    if (same < target.size()) {
        move_plain_cursor(lines, same, out);
        append_1252(out, std::string_view(target).substr(same));
        lines.column = target.size();
    }
    lines.row = std::move(target);
    if (cursor != std::string::npos) move_plain_cursor(lines, cursor, out);
}

void end_plain_row(PlainLines& lines, const ScreenRow& row, std::string& out) {
    update_plain_row(lines, row_characters(row, 0), std::string::npos, out);
    out += "\r\n";
    ++lines.rows_ended;
    lines.row.clear();
    lines.column = 0;
}

// Signal state: the pipe that wakes the main thread, and what the crash
// handlers and a prompt restore use.
int wake_pipe[2] = {-1, -1};
std::atomic<bool> resize_noted{false};
std::timed_mutex output_lock;

struct CrashRestore {
    int fd = -1;
    bool restore_termios = false;
    termios saved{};
    int out_fd = -1;
    std::string bytes;
    std::string suspend_bytes;
};
CrashRestore crash_copies[2];
std::atomic<bool> repaint_noted{false};
std::atomic<int> crash_published{-1};

// The signals that the watching thread takes.
sigset_t watched_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&set, s);
    return set;
}

void wake_main_thread(int signal_number) {
    unsigned char byte = static_cast<unsigned char>(signal_number);
    ssize_t ignored = write(wake_pipe[1], &byte, 1);
    (void)ignored;
}

// Writes the bytes unless the output takes none before the deadline.
void write_before(int fd, const std::string& bytes, std::chrono::steady_clock::time_point deadline);

// How long a stop waits for the console to finish a write before it restores
// the terminal's settings without the suspend bytes.
constexpr auto suspend_lock_wait = std::chrono::milliseconds(100);

// Stops the process by the stop signal's default action, from this thread
// alone, where it is unblocked for the moment; returns once the process is
// continued. In an orphaned process group (no shell that could continue
// it) the kernel drops the signal and this returns at once.
void stop_process_by(int signal_number) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    pthread_sigmask(SIG_BLOCK, &only, nullptr);
    // The continue that woke the process is dealt with by the caller, not
    // again by the watching thread.
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    const timespec no_wait{};
    sigtimedwait(&cont, nullptr, &no_wait);
}

// Whether another process group than the program's has the terminal (a
// terminal that is not the program's controlling one has none).
bool in_background(int fd) {
    const pid_t foreground = tcgetpgrp(fd);
    return foreground > 0 && foreground != getpgrp();
}

// The program runs again after a stop (or was sent SIGCONT alone): raw mode
// again when the console had it, once the program has the terminal (sent on
// with `bg`, it stops until `fg` gives it back), and a whole repaint.
void resume_terminal(const CrashRestore* restore) {
    if (restore && restore->restore_termios) {
        if (in_background(restore->fd)) stop_process_by(SIGTTOU);
        if (!in_background(restore->fd)) {
            const termios raw = raw_mode_settings(restore->saved);
            tcsetattr(restore->fd, TCSANOW, &raw);
        }
    }
    repaint_noted = true;
    resize_noted = true;  // the size may have changed meanwhile
    wake_main_thread(SIGCONT);
}

// SIGTSTP: the terminal as the program found it (the console's suspend
// bytes, then its settings), the stop, and after the continue the resume.
// The output lock is held throughout, so that the console writes nothing
// to the shell's terminal meanwhile.
void suspend_process() {
    const bool locked = output_lock.try_lock_for(suspend_lock_wait);
    const int index = crash_published.load();
    const CrashRestore* restore = index >= 0 ? &crash_copies[index] : nullptr;
    if (restore) {
        if (locked && restore->out_fd >= 0)
            write_before(restore->out_fd, restore->suspend_bytes,
                         std::chrono::steady_clock::now() + suspend_lock_wait);
        // TCSANOW: the bytes are in the terminal already, and a terminal that
        // takes no output must not hold the stop up.
        if (restore->restore_termios) tcsetattr(restore->fd, TCSANOW, &restore->saved);
    }
    stop_process_by(SIGTSTP);
    resume_terminal(restore);
    if (locked) output_lock.unlock();
}

// SIGCONT alone (after SIGSTOP from outside, say, which the program never
// sees): the terminal's cursor is wherever the shell left it, so the
// suspend bytes first (below the text, or a fresh line), then raw mode and
// the repaint.
void continue_process() {
    const bool locked = output_lock.try_lock_for(suspend_lock_wait);
    const int index = crash_published.load();
    const CrashRestore* restore = index >= 0 ? &crash_copies[index] : nullptr;
    if (restore && locked && restore->out_fd >= 0 && !in_background(restore->fd))
        write_before(restore->out_fd, restore->suspend_bytes, std::chrono::steady_clock::now() + suspend_lock_wait);
    resume_terminal(restore);
    if (locked) output_lock.unlock();
}

// The watching thread: a resize is noted for the console; a stop and a
// continue are dealt with here; a termination signal ends the program (by
// the main thread in its input wait, else from here).
void watch_signals(sigset_t set) {
    for (;;) {
        int signal_number = 0;
        if (sigwait(&set, &signal_number) != 0) continue;
        const auto arrival = std::chrono::steady_clock::now();
        if (signal_number == SIGTSTP) {
            suspend_process();
            continue;
        }
        if (signal_number == SIGCONT) {
            continue_process();
            continue;
        }
        if (signal_number == SIGWINCH) resize_noted = true;
        wake_main_thread(signal_number);
        if (signal_number != SIGWINCH) end_program_promptly_on_signal(signal_number, arrival, restore_terminal_promptly);
    }
}

// Writes the bytes unless the output takes none before the deadline.
void write_before(int fd, const std::string& bytes, std::chrono::steady_clock::time_point deadline) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd out{fd, POLLOUT, 0};
        if (wait.count() <= 0 || poll(&out, 1, static_cast<int>(wait.count())) <= 0) return;
        ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n, left -= static_cast<std::size_t>(n);
    }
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
    int fg = (foreground < 8 ? 30 : 90) + ansi_color(foreground & 7);
    int bg = (background < 8 ? 40 : 100) + ansi_color(background & 7);
    return "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

void render_screen(Screen& screen, TerminalFrame& frame, std::string& out) {
    if (frame.rows <= 0 || frame.columns <= 0) {
        frame.rows = screen.rows;
        frame.columns = screen.columns;
    }
    const ScreenView view = view_around_cursor(screen, frame.rows, frame.columns);
    if (!frame.valid || frame.cells.size() != static_cast<std::size_t>(frame.rows) ||
        frame.cells.front().size() != static_cast<std::size_t>(frame.columns))
        reset_frame(screen, view, frame, out);

    // The rows that scrolled off, then the screen: a virtual screen taller
    // than the terminal, drawn one window at a time and moved up with line
    // feeds on the bottom row, from the window shown last (its top row is
    // where the scrolled-off rows begin) to the one around the cursor. The
    // rows that go into the scrollback are drawn from their first column.
    const VirtualRows rows{screen};
    const int scrolls = static_cast<int>(screen.scrolled_off.size());
    const int target = scrolls + view.top - 1;
    for (int shown = frame.view.top - 1; shown < target;) {
        paint_rows(rows, shown, 1, frame, out);
        int step = std::min(frame.rows, target - shown);
        select_attribute(out, frame, 7);
        append_cursor_move(out, frame.rows, 1);
        out.append(static_cast<std::size_t>(step), '\n');
        frame.cells.erase(frame.cells.begin(), frame.cells.begin() + step);
        frame.cells.insert(frame.cells.end(), step, ScreenRow(frame.columns, ScreenCell{' ', 7}));
        shown += step;
    }
    paint_rows(rows, target, view.left, frame, out);
    frame.view = view;
    screen.scrolled_off.clear();

    append_cursor_move(out, screen.cursor_row - view.top + 1, screen.cursor_column - view.left + 1);
    if (frame.cursor_visible != screen.cursor_visible) {
        out += screen.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";
        frame.cursor_visible = screen.cursor_visible;
    }
}

std::string terminal_end_sequence(const Screen& screen, const TerminalFrame& frame) {
    std::string out = "\x1b[0m\x1b[?25h";
    const int rows = frame.rows > 0 ? frame.rows : screen.rows;
    const int last = last_text_row(screen) - frame.view.top + 1;  // on the terminal
    append_cursor_move(out, std::clamp(last, 1, rows), 1);
    if (last > 0) out += "\r\n";
    return out;
}

void render_plain_lines(Screen& screen, PlainLines& lines, std::string& out) {
    const long long scrolled = static_cast<long long>(screen.scrolled_off.size());
    auto row_at = [&](long long index) -> const ScreenRow& {
        index -= lines.rows_taken;
        return index < scrolled ? screen.scrolled_off[index] : screen.cells[index - scrolled];
    };
    const long long cursor_index = lines.rows_taken + scrolled + screen.cursor_row - 1;
    while (lines.rows_ended < cursor_index) end_plain_row(lines, row_at(lines.rows_ended), out);
    if (lines.rows_ended == cursor_index) {
        const std::size_t cursor = static_cast<std::size_t>(screen.cursor_column - 1);
        update_plain_row(lines, row_characters(row_at(cursor_index), cursor), cursor, out);
    }
    lines.rows_taken += scrolled;
    screen.scrolled_off.clear();
}

std::string plain_lines_end(const Screen& screen, const PlainLines& shown) {
    PlainLines lines = shown;
    std::string out;
    const long long last_index = lines.rows_taken + last_text_row(screen) - 1;
    while (lines.rows_ended <= last_index) end_plain_row(lines, screen.cells[lines.rows_ended - lines.rows_taken], out);
    if (lines.column > 0) out += '\r';
    return out;
}

std::string plain_lines_suspend(const PlainLines& lines) {
    return lines.row.empty() && lines.column == 0 ? std::string() : std::string("\r\n");
}

void restart_plain_row(PlainLines& lines) {
    lines.row.clear();
    lines.column = 0;
}

void forget_frame(TerminalFrame& frame) {
    frame.cells.clear();
    frame.valid = false;
}

void resize_frame(TerminalFrame& frame, const Screen& screen, int rows, int columns) {
    if (rows > screen.rows) frame.cells.clear();
    frame.rows = rows;
    frame.columns = columns;
    frame.valid = false;
}

bool term_has_cursor_addressing(const char* term) {
    if (term == nullptr) return false;
    const std::string_view name(term);
    return !name.empty() && name != "dumb" && name != "unknown";
}

bool colors_allowed(const char* no_color) { return no_color == nullptr || no_color[0] == '\0'; }

termios raw_mode_settings(const termios& saved) {
    termios raw = saved;
    // Input: no break signal, no CR to LF, no parity check, no stripping of
    // the eighth bit, no XON/XOFF flow control (Ctrl+S and Ctrl+Q are keys).
    raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
    // Characters of eight bits.
    raw.c_cflag |= CS8;
    // Local: no echo, no line editing, no Ctrl+V literal next. ISIG stays
    // as the terminal has it: its intr, quit and susp keys (Ctrl+C, Ctrl+\,
    // Ctrl+Z) signal from the line discipline, at once, whatever the program
    // is doing, and the signal thread ends or stops the program.
    raw.c_lflag &= ~(ECHO | ICANON | IEXTEN);
    // A read returns as soon as one byte is there; the waits poll first.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool enter_raw_mode(int fd, termios& saved) {
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
    const termios raw = raw_mode_settings(saved);
    return tcsetattr(fd, TCSAFLUSH, &raw) == 0;
}

bool terminal_window_size(int fd, int& rows, int& columns) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}

void occupy_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", O_RDONLY);  // the lowest free number: fd
        if (opened > 2) close(opened);
    }
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void install_console_signals() {
    if (wake_pipe[0] >= 0) return;
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;

    struct sigaction crashing {};
    crashing.sa_handler = restore_after_crash;
    sigfillset(&crashing.sa_mask);
    crashing.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &crashing, nullptr);

    if (wake_pipe[0] < 0) return;  // the signals keep their default actions
    sigset_t set = watched_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(watch_signals, set).detach();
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
                if (bytes[i] != SIGWINCH && bytes[i] != SIGCONT && termination == 0) termination = bytes[i];
        }
    }
    if (resize_noted.exchange(false)) resized = true;
    return termination;
}

bool take_repaint_request() { return repaint_noted.exchange(false); }
bool repaint_requested() { return repaint_noted.load(); }

std::timed_mutex& terminal_output_lock() { return output_lock; }

void publish_crash_restore(int fd, const termios* saved, int out_fd, const std::string& bytes,
                           const std::string& suspend_bytes) {
    int next = crash_published.load() == 0 ? 1 : 0;
    CrashRestore& r = crash_copies[next];
    r.fd = fd;
    r.restore_termios = saved != nullptr;
    if (saved) r.saved = *saved;
    r.out_fd = out_fd;
    r.bytes = bytes;
    r.suspend_bytes = suspend_bytes;
    crash_published.store(next);
}

void restore_terminal_promptly(std::chrono::steady_clock::time_point deadline) {
    // Without the lock the console is stuck in a write to a terminal that
    // takes nothing: only its settings are restored then.
    const bool locked = output_lock.try_lock_until(deadline);
    int index = crash_published.load();
    if (index < 0) return;
    const CrashRestore& r = crash_copies[index];
    if (locked && r.out_fd >= 0) write_before(r.out_fd, r.bytes, deadline);
    if (r.restore_termios) {
        tcsetattr(r.fd, TCSANOW, &r.saved);
        tcflush(r.fd, TCIFLUSH);
    }
}
