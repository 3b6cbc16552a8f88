#pragma once
// The screen model: rows by columns of cells, each a Windows-1252 character
// and an attribute (foreground + 16 * background), a cursor and the current
// colours. It knows no terminal; the console's back ends mirror it. Rows
// that scroll off the top are kept in `scrolled_off` until a back end takes
// them (into a transcript, or as real line feeds into a terminal's
// scrollback).

#include <string>
#include <string_view>
#include <vector>

struct ScreenCell {
    char character = ' ';  // Windows-1252
    unsigned char attribute = 7;
    bool operator==(const ScreenCell&) const = default;
};

using ScreenRow = std::vector<ScreenCell>;

struct Screen {
    int rows = 25;
    int columns = 80;
    std::vector<ScreenRow> cells;  // cells[row - 1][column - 1]
    int cursor_row = 1;            // 1 to rows
    int cursor_column = 1;         // 1 to columns
    int foreground = 7;            // 0 to 15
    int background = 0;            // 0 to 15
    bool cursor_visible = false;
    std::vector<ScreenRow> scrolled_off;  // oldest first, not yet taken
};

// A blank screen of the size (each at least 1), cursor at row 1, column 1,
// colours 7 on 0.
Screen make_screen(int rows, int columns);

int current_attribute(const Screen& screen);

// The console operations on the model (console.h describes each).
void clear_screen(Screen& screen);
void set_color(Screen& screen, int foreground);
void set_cursor(Screen& screen, int row, int column);
void print_text(Screen& screen, std::string_view text);
void end_line(Screen& screen);

// The line editor's Backspace: the cursor moves back one cell (from column 1
// to the last column of the row above; at row 1, column 1 it stays and
// nothing is erased), a blank in the current colours is written there and
// the cursor stays on it.
void erase_previous_cell(Screen& screen);

// Makes room for a terminal of rows by columns: the screen grows to at
// least that size (the new rows at the bottom and the new columns at the
// right, blank in the current colours) and never shrinks, so that a smaller
// terminal loses nothing written; the cursor stays where it is.
void grow_screen(Screen& screen, int rows, int columns);

// The cell of the screen that a terminal shows at its top left.
struct ScreenView {
    int top = 1;   // the screen's row on the terminal's first row
    int left = 1;  // the screen's column in the terminal's first column
    bool operator==(const ScreenView&) const = default;
};

// What a terminal of rows by columns shows of the screen: all of it when it
// fits; otherwise the rows up to the cursor's, as many as fit, and the
// columns from the first, moved right only as far as the cursor needs to be
// seen.
ScreenView view_around_cursor(const Screen& screen, int rows, int columns);

// The text of a row in UTF-8 without its trailing blanks.
std::string row_text_utf8(const ScreenRow& row);

// The number of rows, from the top, up to the last that holds a non-blank
// character or the cursor.
int used_rows(const Screen& screen);

// The last row that holds a non-blank character, 0 when there is none.
int last_text_row(const Screen& screen);
