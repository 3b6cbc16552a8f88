// Placeholder: the console is being written.
#include "dialogue/console.h"

struct ConsoleState {};
Console::Console() = default;
Console::~Console() = default;
Console::Console(Console&&) noexcept = default;
Console& Console::operator=(Console&&) noexcept = default;
Console open_standard_console() { return Console{}; }
Console open_scripted_console(std::string, int, int) { return Console{}; }
std::string console_transcript(const Console&) { return {}; }
char screen_char(const Console&, int, int) { return ' '; }
int screen_attribute(const Console&, int, int) { return 7; }
int cursor_row(const Console&) { return 1; }
int cursor_column(const Console&) { return 1; }
int screen_rows(const Console&) { return 25; }
int screen_columns(const Console&) { return 80; }
void clear_screen(Console&) {}
void set_color(Console&, int) {}
void set_cursor(Console&, int, int) {}
void print_text(Console&, std::string_view) {}
void end_line(Console&) {}
void print_number(Console&, long double) {}
bool key_waiting(Console&) { return false; }
std::string read_key(Console&) { return {}; }
std::string wait_key(Console&) { return "\x1b"; }
std::string read_line(Console&) { return {}; }
long double read_number(Console&) { return 0; }
void await_key(Console&) {}
void allow_input_end(Console&) {}
std::string first_field(std::string_view) { return {}; }
long double parse_number(std::string_view) { return 0; }
std::string upper_case(std::string_view t) { return std::string(t); }
std::string plain_number_text(long double, int) { return {}; }
