// The console: the screen model, the key input and the back end that shows
// the model (a terminal, plain text on standard output, or a transcript in
// memory for tests).
#include "dialogue/console.h"
#include "text/number_text.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "core/program_end.h"
#include "dialogue/key_decoder.h"
#include "dialogue/screen.h"
#include "dialogue/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

// A lone ESC is the ESC key once no further byte has come for this long.
constexpr auto escape_timeout = std::chrono::milliseconds(40);

constexpr int input_fd = 0;
constexpr int output_fd = 1;
constexpr std::size_t line_limit = 10000;
// Keys read ahead of the dialogue are kept up to about this many; the rest
// of a flood waits in the pipe or the terminal, so memory stays bounded.
constexpr std::size_t key_backlog_limit = 4096;

enum class Output {
    memory,    // a scripted console: the transcript stays in memory
    plain,     // standard output is no terminal: plain UTF-8 lines
    terminal,  // ANSI/VT sequences
    dumb_terminal,  // a terminal without cursor addressing: plain lines as they fill
};

}  // namespace

struct ConsoleState {
    Screen screen;
    Output output = Output::memory;

    // Keys.
    std::deque<std::string> keys;
    KeyDecoder decoder;
    bool reads_fd = false;      // false: scripted, every key is in `keys` already
    bool input_ended = false;
    bool input_end_allowed = false;
    Clock::time_point last_byte_time{};

    // Terminal.
    bool raw_mode = false;
    termios saved_termios{};
    TerminalFrame frame;
    PlainLines plain_lines;     // dumb_terminal
    bool restored = false;
    int output_error = 0;       // the errno of the first failed write; nothing is written after it

    // Plain and memory output: the rows that have scrolled off so far.
    std::string transcript;     // memory: all of them; plain: those not yet written
};

namespace {

ConsoleState* standard_state = nullptr;

// The scrolled-off rows leave the model: into the transcript (memory and
// plain) or, for a terminal, at the next render.
void take_scrolled_rows(ConsoleState& s) {
    if (s.output == Output::terminal || s.output == Output::dumb_terminal) return;
    for (const ScreenRow& row : s.screen.scrolled_off) {
        s.transcript += row_text_utf8(row);
        s.transcript += '\n';
    }
    s.screen.scrolled_off.clear();
}

std::string screen_text(const Screen& screen) {
    std::string out;
    int used = used_rows(screen);
    for (int r = 0; r < used; ++r) {
        out += row_text_utf8(screen.cells[r]);
        out += '\n';
    }
    return out;
}

// What the output needs at the end after the last show: the rest of the
// screen for a plain output; for a terminal, what leaves it as a shell
// expects it.
std::string closing_bytes(const ConsoleState& s) {
    switch (s.output) {
    case Output::plain: return screen_text(s.screen);
    case Output::terminal: return terminal_end_sequence(s.screen, s.frame);
    case Output::dumb_terminal: return plain_lines_end(s.screen, s.plain_lines);
    case Output::memory: break;
    }
    return {};
}

// What leaves the terminal to the shell during a stop: for a terminal the
// same as at the end; for one without cursor addressing, the row being
// written ended (it is written again after the stop).
std::string suspend_bytes(const ConsoleState& s) {
    switch (s.output) {
    case Output::terminal: return terminal_end_sequence(s.screen, s.frame);
    case Output::dumb_terminal: return plain_lines_suspend(s.plain_lines);
    case Output::plain:
    case Output::memory: break;
    }
    return {};
}

// Writes to standard output unless a write has failed before; false when
// this or an earlier write failed.
bool write_output(ConsoleState& s, const std::string& bytes) {
    if (s.output_error != 0) return false;
    if (bytes.empty() || write_all(output_fd, bytes.data(), bytes.size())) return true;
    s.output_error = errno != 0 ? errno : EIO;
    return false;
}

// Brings the real output up to date with the model; before every blocking
// wait and at the end. False when the output could not be written.
bool show(ConsoleState& s) {
    take_scrolled_rows(s);
    if (s.output == Output::memory) return true;
    std::lock_guard<std::timed_mutex> lock(terminal_output_lock());
    if (take_repaint_request()) {
        // Back from a stop: the terminal holds what the shell wrote there.
        forget_frame(s.frame);
        restart_plain_row(s.plain_lines);
    }
    std::string out;
    if (s.output == Output::plain) out.swap(s.transcript);
    else if (s.output == Output::terminal) render_screen(s.screen, s.frame, out);
    else render_plain_lines(s.screen, s.plain_lines, out);
    const bool written = write_output(s, out);
    publish_crash_restore(input_fd, s.raw_mode ? &s.saved_termios : nullptr,
                          s.output_error == 0 ? output_fd : -1, closing_bytes(s), suspend_bytes(s));
    return written;
}

std::string output_failure_message(int error) {
    return std::string("cannot write the output: ") + std::strerror(error);
}

// The output failed during the run: a reader that has gone ends the run by
// SIGPIPE, as the shell's own commands end; any other failure ends it with
// a message and status 1.
[[noreturn]] void end_at_output_failure(const ConsoleState& s) {
    if (s.output_error == EPIPE) end_program_on_signal(SIGPIPE);
    fatal(1, output_failure_message(s.output_error));
}

void show_or_end(ConsoleState& s) {
    if (!show(s)) end_at_output_failure(s);
}

// The last step of the program on every way out: the rest of the screen to
// a plain output, or the terminal left as it was found. A write that fails
// here is told on standard error and raises the status to 1 (a reader that
// has gone ends the process by SIGPIPE).
void restore_console(ConsoleState& s) {
    if (s.restored) return;
    s.restored = true;
    const bool failed_before = s.output_error != 0;
    show(s);
    {
        std::lock_guard<std::timed_mutex> lock(terminal_output_lock());
        write_output(s, closing_bytes(s));
        if (s.raw_mode) tcsetattr(input_fd, TCSAFLUSH, &s.saved_termios);
        publish_crash_restore(input_fd, nullptr, -1, std::string());
    }
    if (failed_before || s.output_error == 0) return;
    if (s.output_error == EPIPE) end_program_on_signal(SIGPIPE);
    std::fprintf(stderr, "vantorix: %s\n", output_failure_message(s.output_error).c_str());
    raise_exit_status(1);
}

void follow_window_size(ConsoleState& s) {
    int rows = 0, columns = 0;
    if (s.output != Output::terminal || !terminal_window_size(output_fd, rows, columns)) return;
    if (rows == s.frame.rows && columns == s.frame.columns) return;
    // The rows already scrolled off are drawn at the old size first (unless
    // the whole screen is to be drawn again after a stop). The screen only
    // grows: a smaller terminal shows the part around the cursor and a
    // larger one all of it again.
    if (!repaint_requested()) show_or_end(s);
    resize_frame(s.frame, s.screen, rows, columns);
    grow_screen(s.screen, rows, columns);
}

void handle_signals(ConsoleState& s) {
    bool resized = false;
    int termination = take_signals(resized);
    if (termination != 0) end_program_on_signal(termination);
    if (resized) follow_window_size(s);
}

void decode_bytes(ConsoleState& s, std::string_view bytes) {
    std::vector<std::string> keys;
    decode_key_bytes(s.decoder, bytes, keys);
    for (std::string& key : keys) s.keys.push_back(std::move(key));
}

void finish_pending_sequence(ConsoleState& s) {
    std::vector<std::string> keys;
    finish_key_bytes(s.decoder, keys);
    for (std::string& key : keys) s.keys.push_back(std::move(key));
}

// Reads what the input holds, waiting at most timeout_ms (-1: until bytes
// or a signal come), unless enough keys are waiting already. A lone ESC
// becomes a key once its time is up.
void pump_input(ConsoleState& s, int timeout_ms) {
    if (s.reads_fd && !s.input_ended && s.keys.size() < key_backlog_limit) {
        pollfd fds[2] = {{input_fd, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
        int count = fds[1].fd >= 0 ? 2 : 1;
        int ready = poll(fds, count, timeout_ms);
        if (ready > 0 && (fds[0].revents & POLLNVAL)) {
            s.input_ended = true;  // no standard input at all: as at its end
        } else if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[4096];
            ssize_t n = read(input_fd, buffer, sizeof buffer);
            if (n > 0) {
                decode_bytes(s, std::string_view(buffer, static_cast<std::size_t>(n)));
                s.last_byte_time = Clock::now();
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                s.input_ended = true;
            }
        }
    } else if (timeout_ms != 0 && signal_wake_fd() >= 0 && s.reads_fd) {
        pollfd fd = {signal_wake_fd(), POLLIN, 0};
        poll(&fd, 1, timeout_ms);
    }
    if (s.reads_fd) handle_signals(s);
    if (key_sequence_pending(s.decoder) &&
        (s.input_ended || Clock::now() - s.last_byte_time >= escape_timeout)) {
        finish_pending_sequence(s);
    }
}

// The input has ended and no key is left: the run is over, normally only
// in the final wait.
[[noreturn]] void end_at_input_end(ConsoleState& s) {
    if (s.input_end_allowed) end_program(0);
    fatal(1, "the input ended before the run was complete");
}

void await_key_state(ConsoleState& s) {
    pump_input(s, 0);
    while (s.keys.empty()) {
        if (s.input_ended || !s.reads_fd) end_at_input_end(s);
        show_or_end(s);
        int timeout_ms = -1;
        if (key_sequence_pending(s.decoder)) {
            auto left = escape_timeout - (Clock::now() - s.last_byte_time);
            timeout_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            if (timeout_ms < 0) timeout_ms = 0;
        }
        pump_input(s, timeout_ms);
    }
}

std::string take_key(ConsoleState& s) {
    if (s.keys.empty()) return {};
    std::string key = std::move(s.keys.front());
    s.keys.pop_front();
    return key;
}

// Drains everything the input holds without waiting.
void poll_input(ConsoleState& s) {
    if (!s.reads_fd) return;
    for (int i = 0; i < 64; ++i) {
        std::size_t before = s.keys.size();
        bool pending = key_sequence_pending(s.decoder);
        pump_input(s, 0);
        if (s.keys.size() == before && key_sequence_pending(s.decoder) == pending) break;
    }
}

}  // namespace

Console::Console() = default;
Console::~Console() {
    if (state && state.get() == standard_state) {
        restore_console(*state);
        standard_state = nullptr;
    }
}
Console::Console(Console&&) noexcept = default;
Console& Console::operator=(Console&&) noexcept = default;

Console open_standard_console() {
    Console console;
    console.state = std::make_unique<ConsoleState>();
    ConsoleState& s = *console.state;
    const bool input_terminal = isatty(input_fd) == 1;
    const bool output_terminal = isatty(output_fd) == 1;
    s.reads_fd = true;
    s.decoder.kind = input_terminal ? KeyBytes::terminal : KeyBytes::plain;
    // What the terminal can do is decided once: cursor addressing from TERM,
    // colours unless NO_COLOR asks for none.
    s.output = !output_terminal                             ? Output::plain
               : term_has_cursor_addressing(getenv("TERM")) ? Output::terminal
                                                            : Output::dumb_terminal;
    int rows = 25, columns = 80;
    if (output_terminal) terminal_window_size(output_fd, rows, columns);
    s.screen = make_screen(rows, columns);
    s.frame.rows = rows;
    s.frame.columns = columns;
    s.frame.colors = colors_allowed(getenv("NO_COLOR"));

    install_console_signals();
    if (input_terminal) s.raw_mode = enter_raw_mode(input_fd, s.saved_termios);
    standard_state = &s;
    at_program_end([] {
        if (standard_state) restore_console(*standard_state);
    });
    show_or_end(s);
    return console;
}

Console open_scripted_console(std::string keys, int rows, int columns) {
    Console console;
    console.state = std::make_unique<ConsoleState>();
    ConsoleState& s = *console.state;
    s.screen = make_screen(rows, columns);
    s.decoder.kind = KeyBytes::plain;
    decode_bytes(s, keys);
    s.input_ended = true;
    return console;
}

std::string console_transcript(const Console& console) {
    ConsoleState& s = *console.state;
    take_scrolled_rows(s);
    return s.transcript + screen_text(s.screen);
}

char screen_char(const Console& console, int row, int column) {
    const Screen& screen = console.state->screen;
    if (row < 1 || row > screen.rows || column < 1 || column > screen.columns) return ' ';
    return screen.cells[row - 1][column - 1].character;
}

int screen_attribute(const Console& console, int row, int column) {
    const Screen& screen = console.state->screen;
    if (row < 1 || row > screen.rows || column < 1 || column > screen.columns) return 0;
    return screen.cells[row - 1][column - 1].attribute;
}

int cursor_row(const Console& console) { return console.state->screen.cursor_row; }
int cursor_column(const Console& console) { return console.state->screen.cursor_column; }
int screen_rows(const Console& console) { return console.state->screen.rows; }
int screen_columns(const Console& console) { return console.state->screen.columns; }

void clear_screen(Console& console) { clear_screen(console.state->screen); }
void set_color(Console& console, int foreground) { set_color(console.state->screen, foreground); }
void set_cursor(Console& console, int row, int column) { set_cursor(console.state->screen, row, column); }

void print_text(Console& console, std::string_view text) {
    ConsoleState& s = *console.state;
    print_text(s.screen, text);
    if (s.screen.scrolled_off.size() >= static_cast<std::size_t>(s.screen.rows)) show_or_end(s);
}

void end_line(Console& console) {
    ConsoleState& s = *console.state;
    end_line(s.screen);
    if (s.screen.scrolled_off.size() >= static_cast<std::size_t>(s.screen.rows)) show_or_end(s);
}

void print_line(Console& console, std::string_view text) {
    print_text(console, text);
    end_line(console);
}

void print_number(Console& console, long double number) { print_text(console, plain_number_text(number, 7)); }

bool key_waiting(Console& console) {
    ConsoleState& s = *console.state;
    poll_input(s);
    if (s.keys.empty() && s.reads_fd) show_or_end(s);
    return !s.keys.empty();
}

std::string read_key(Console& console) {
    ConsoleState& s = *console.state;
    poll_input(s);
    return take_key(s);
}

void await_key(Console& console) { await_key_state(*console.state); }

std::string wait_key(Console& console) {
    ConsoleState& s = *console.state;
    await_key_state(s);
    return take_key(s);
}

// The line editor, in steps:
// 1. the cursor is shown while the line is typed;
// 2. Enter ends the line like end_line and returns it; Backspace takes back
//    the last character and its cell; a character of code 32 or more is
//    echoed and kept, up to 10,000 of them; every other key is ignored.
std::string read_line(Console& console) {
    ConsoleState& s = *console.state;
    const bool was_visible = s.screen.cursor_visible;
    s.screen.cursor_visible = true;
    std::string line;
    for (;;) {
        std::string key = wait_key(console);
        if (key.size() != 1) continue;
        unsigned char c = static_cast<unsigned char>(key[0]);
        if (c == 13) {
            end_line(console);
            break;
        }
        if (c == 8) {
            if (line.empty()) continue;
            line.pop_back();
            erase_previous_cell(s.screen);
        } else if (c >= 32 && line.size() < line_limit) {
            line.push_back(key[0]);
            print_text(console, key);
        }
    }
    s.screen.cursor_visible = was_visible;
    return line;
}

long double read_number(Console& console) { return parse_number(first_field(read_line(console))); }

void allow_input_end(Console& console) { console.state->input_end_allowed = true; }
