#pragma once
// The console: a screen of character cells with colours and a cursor, and
// the keyboard. All program text is Windows-1252 (the degree sign is the
// byte 0xB0). The screen model is the truth; a back end mirrors it to a real
// terminal (termios raw mode and ANSI sequences) or, when standard output is
// not a terminal, writes it as a plain UTF-8 transcript.

#include <memory>
#include <string>
#include <string_view>

struct ConsoleState;  // screen model, key input and back end (console.cpp)

struct Console {
    std::unique_ptr<ConsoleState> state;
    Console();
    ~Console();
    Console(Console&&) noexcept;
    Console& operator=(Console&&) noexcept;
};

// The console of the process: standard input and output, each a real
// terminal or plain bytes. Registers the restoring of the terminal with
// the program's end (program_end.h). An output that cannot be written ends
// the run with "vantorix: cannot write the output: REASON" on standard
// error and status 1, or by SIGPIPE when its reader has gone.
Console open_standard_console();

// A console for tests: the keys come from `keys`, read like piped standard
// input: each character one key press (UTF-8; a character that 1252 lacks is
// no key), CR, LF and CR LF each one Enter, 27 ESC, 127 and 8 Backspace, no
// escape sequences. The screen is rows by columns, and the output is kept in
// memory as a plain transcript (console_transcript). When the keys run out
// in a wait, the program ends as for standard input: status 0 after
// allow_input_end, otherwise fatal with status 1.
Console open_scripted_console(std::string keys, int rows = 25, int columns = 80);

// The plain transcript so far: every row that scrolled off the top, then the
// screen's rows up to the last that holds text or the cursor, each with
// trailing blanks removed and ended by '\n', in UTF-8.
std::string console_transcript(const Console& console);

// The screen as it stands, for tests: the character (Windows-1252) and the
// attribute (foreground + 16 * background) of a cell, the cursor, the size.
char screen_char(const Console& console, int row, int column);
int screen_attribute(const Console& console, int row, int column);
int cursor_row(const Console& console);
int cursor_column(const Console& console);
int screen_rows(const Console& console);
int screen_columns(const Console& console);

// The colour of what the program warns of: a failed check of the design,
// an answer read otherwise than it was typed.
inline constexpr int warning_color = 4;  // red

// The console operations. Rows and columns count from 1.
void clear_screen(Console& console);
void set_color(Console& console, int foreground);
void set_cursor(Console& console, int row, int column);
void print_text(Console& console, std::string_view text);
void end_line(Console& console);
// print_text, then end_line.
void print_line(Console& console, std::string_view text);
void print_number(Console& console, long double number);
bool key_waiting(Console& console);
std::string read_key(Console& console);
std::string wait_key(Console& console);
std::string read_line(Console& console);
long double read_number(Console& console);

// Blocks, without using the processor, until key_waiting would report a key.
void await_key(Console& console);

// From here on the end of the key input ends the run normally (status 0):
// set by the final wait for ESC. Anywhere else the end of the input ends the
// program with status 1 and a message on standard error.
void allow_input_end(Console& console);
