#pragma once
// The terminal back end: raw mode, the window size, the ANSI/VT rendering
// of the screen model, and the signals that end the program or resize it.

#include <chrono>
#include <mutex>
#include <string>
#include <termios.h>

#include "dialogue/screen.h"

// A terminal and what it shows as far as we have drawn it; rendering writes
// the difference between this and the screen model. The screen model may be
// larger than the terminal (it never shrinks): the terminal then shows the
// part around the cursor (view_around_cursor).
struct TerminalFrame {
    // Set by the owner.
    int rows = 0;          // the terminal's size; 0: the screen's, taken at
    int columns = 0;       // the first render
    bool colors = true;    // false: no colour is ever selected (NO_COLOR)

    bool valid = false;          // false: unknown, the next render repaints all
    std::vector<ScreenRow> cells;  // rows by columns
    ScreenView view;             // the part of the screen shown
    int attribute = -1;          // the attribute of the terminal's current SGR, -1 unknown
    bool cursor_visible = false;
};

// The SGR sequence that selects the attribute's colours (console colour 1
// is blue, 4 red; 8 to 15 are the bright ones).
std::string sgr_for_attribute(int attribute);

// Appends to `out` what brings the terminal from `frame` to `screen`: first
// the screen's scrolled-off rows (drawn, then scrolled away with line feeds
// on the bottom row, so that they land in the terminal's scrollback; they
// are taken out of the model), then the changed cells, the cursor and its
// visibility. When the part shown moves down, the rows that leave the top
// go into the scrollback the same way. Updates the frame.
void render_screen(Screen& screen, TerminalFrame& frame, std::string& out);

// The terminal changed its size to rows by columns, before the screen grows
// to it: the next render draws every cell. A terminal taller than the
// screen has filled its new rows from its own scrollback; it is cleared
// first (a terminal that keeps what it clears keeps those rows).
void resize_frame(TerminalFrame& frame, const Screen& screen, int rows, int columns);

// The terminal's content is unknown (the shell has had it while the program
// was stopped): the next render clears it and draws every cell.
void forget_frame(TerminalFrame& frame);

// Leaves the terminal as a shell expects it after the program: colours
// reset, the cursor visible, and the cursor at column 1 of the row below the
// last row that holds text (scrolling when that is the bottom), so that the
// shell's prompt comes right under the report. `frame` is the terminal as
// the last render left it.
std::string terminal_end_sequence(const Screen& screen, const TerminalFrame& frame = {});

// A terminal without cursor addressing (TERM=dumb) gets the screen as plain
// lines while it fills, the lines of the plain transcript: the rows in
// order, each ended with CR LF once the cursor has left it; the cursor's row
// written as far as its text or the cursor reach, so that a prompt stands
// before its answer is typed, and changed with backspaces (the erase of a
// Backspace is "\b \b"). A row once ended is not changed again.
struct PlainLines {
    long long rows_taken = 0;  // rows taken out of the model (scrolled off) so far
    long long rows_ended = 0;  // rows of the whole run written and ended
    std::string row;           // what the row being written shows (Windows-1252)
    std::size_t column = 0;    // the terminal's cursor on it, from 0
};

// Appends to `out` what brings such a terminal up to the screen; takes the
// scrolled-off rows out of the model.
void render_plain_lines(Screen& screen, PlainLines& lines, std::string& out);

// After render_plain_lines: the end of the rows that hold text, so that the
// shell's prompt comes right under them.
std::string plain_lines_end(const Screen& screen, const PlainLines& lines);

// Before a stop: a line end when the row being written shows anything, so
// that the shell's words come on a line of their own.
std::string plain_lines_suspend(const PlainLines& lines);

// After the stop: the terminal's cursor stands at the start of a fresh line;
// the next render writes the row being written again from its start.
void restart_plain_row(PlainLines& lines);

// Whether a terminal of this TERM (null: unset) has cursor addressing:
// not "dumb" (Emacs shell buffers, build logs), nor "unknown", nor an unset
// or empty TERM; every other name is taken for a VT100 descendant.
bool term_has_cursor_addressing(const char* term);

// Whether colours may be shown: not when NO_COLOR (null: unset) is set and
// not empty (https://no-color.org).
bool colors_allowed(const char* no_color);

// The raw mode made from the terminal's settings `saved`: no echo, no line
// editing, no flow control, 8-bit bytes; the keys that signal (Ctrl+C,
// Ctrl+\ and Ctrl+Z, or whatever the terminal's intr, quit and susp are)
// still signal, so that they act at any moment, also while the program works.
termios raw_mode_settings(const termios& saved);

// Puts the terminal `fd` into raw mode, after saving its settings into
// `saved`. False when fd is no terminal.
bool enter_raw_mode(int fd, termios& saved);

// The window size of the terminal `fd`, or false.
bool terminal_window_size(int fd, int& rows, int& columns);

// Makes sure descriptors 0, 1 and 2 are open, before anything else is
// created that could take one of their numbers: a closed one is given
// /dev/null opened for reading only, so that standard input ends at once and
// a write to standard output or error fails (EBADF) as on the closed one.
void occupy_closed_standard_descriptors();

// Writes all the bytes, retrying after interruptions; false, with errno set,
// when a write fails.
bool write_all(int fd, const char* data, std::size_t size);

// The signals. SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGWINCH, SIGTSTP
// and SIGCONT are blocked in the calling thread, and so in every thread it
// starts later; one thread of their own takes them with sigwait. It notes a
// resize and wakes the main thread through a pipe, for the console to
// follow. SIGTSTP (Ctrl+Z, or sent from outside) restores the terminal as
// the published suspend bytes and settings have it and stops the process;
// once continued it puts the terminal back into raw mode (when the program
// is in the foreground again) and asks the console to repaint the whole
// screen (take_repaint_request); a SIGCONT alone asks the same. A
// termination signal wakes it the same way, so that in its input wait the
// main thread ends the program itself (end_program_on_signal), and then ends
// the process promptly wherever the main thread is (program_end.h:
// end_program_promptly_on_signal, with restore_terminal_promptly). Crash
// signals (SEGV, BUS, FPE, ILL, ABRT) restore the terminal with
// async-signal-safe calls from what publish_crash_restore has published,
// then take their default action.
void install_console_signals();

// The read end of the signal pipe, for poll; -1 before install.
int signal_wake_fd();

// Empties the signal pipe: returns a termination signal that arrived (0 for
// none) and sets `resized` when the window size changed (or may have, while
// the process was stopped).
int take_signals(bool& resized);

// After a stop and continue, the terminal shows what the shell left there:
// true once when the whole screen is to be drawn again. Taken with
// terminal_output_lock held; repaint_requested looks without taking.
bool take_repaint_request();
bool repaint_requested();

// Held while the console writes to the terminal and publishes its restore,
// so that a restore from another thread never lands inside a half-written
// frame.
std::timed_mutex& terminal_output_lock();

// What a crash handler restores: the termios settings of `fd` (when
// `saved` is given: the terminal is in raw mode), and the bytes written to
// `out_fd`; a stop (SIGTSTP) writes `suspend_bytes` instead, which leave the
// terminal to the shell until the repaint. Safe to call again whenever the
// bytes change; the handler uses the latest complete copy. Called with
// terminal_output_lock held.
void publish_crash_restore(int fd, const termios* saved, int out_fd, const std::string& bytes,
                           const std::string& suspend_bytes = {});

// From a thread other than the console's: restores what was published, as
// the crash handler does, without waiting past `deadline` for the lock or
// for a terminal that takes no output (the bytes are then left out; the
// settings are restored at once, pending input dropped). The lock stays
// held, so that nothing is written after the restore.
void restore_terminal_promptly(std::chrono::steady_clock::time_point deadline);
