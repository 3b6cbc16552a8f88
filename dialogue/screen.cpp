/*
 * Keeps a grid of coloured character cells with a cursor, changed purely in memory. Writing goes
 * through the cursor: each character fills the cell under it, and the cursor then moves on,
 * wrapping at the right edge and scrolling at the bottom. Rows pushed out at the top collect in
 * `scrolled_off` until a caller empties it. Cursor positions count from 1 and vector indexes from
 * 0, hence the `- 1` at each access.
 */
#include "dialogue/screen.h"

#include <algorithm>
#include <cassert>

#include "text/text_1252.h"

namespace {

ScreenRow blank_row(int columns, int attribute) {
    return ScreenRow(columns, ScreenCell{' ', static_cast<unsigned char>(attribute)});
}

// The screen moves up one row: the top row goes to scrolled_off, the new
// bottom row is blank in the current colours.
void scroll_up(Screen& screen) {
    // Saved before the erase, which would otherwise destroy the row; with the blank row added
    // below, the row count stays the same.
    screen.scrolled_off.push_back(std::move(screen.cells.front()));
    screen.cells.erase(screen.cells.begin());
    screen.cells.push_back(blank_row(screen.columns, current_attribute(screen)));
}

}  // namespace

Screen make_screen(int rows, int columns) {
    Screen screen;
    screen.rows = std::max(rows, 1);
    screen.columns = std::max(columns, 1);
    screen.cells.assign(screen.rows, blank_row(screen.columns, current_attribute(screen)));
    return screen;
}

// 13 on 1 gives 13 + 16 * 1 = 29; with both colours in 0 to 15 the result is at most 255 and fits
// the cell's unsigned char.
int current_attribute(const Screen& screen) { return screen.foreground + 16 * screen.background; }

void clear_screen(Screen& screen) {
    // The old rows are dropped, not moved to `scrolled_off`, and rows already waiting there stay.
    screen.cells.assign(screen.rows, blank_row(screen.columns, current_attribute(screen)));
    screen.cursor_row = 1;
    screen.cursor_column = 1;
}

void set_color(Screen& screen, int foreground) {
    if (foreground >= 0 && foreground <= 15) screen.foreground = foreground;
}

void set_cursor(Screen& screen, int row, int column) {
    // Each coordinate is checked alone: (26, 5) on 25 rows moves only the column.
    if (row >= 1 && row <= screen.rows) screen.cursor_row = row;
    if (column >= 1 && column <= screen.columns) screen.cursor_column = column;
}

void print_text(Screen& screen, std::string_view text) {
    const auto attribute = static_cast<unsigned char>(current_attribute(screen));
    for (char c : text) {
        screen.cells[screen.cursor_row - 1][screen.cursor_column - 1] = ScreenCell{c, attribute};
        // Wraps as soon as the last column is written, so the cursor always lies on a real cell:
        // "abcdef" on 2 by 3 scrolls "abc" off and ends at row 2, column 1.
        if (++screen.cursor_column > screen.columns) {
            screen.cursor_column = 1;
            if (++screen.cursor_row > screen.rows) {
                screen.cursor_row = screen.rows;
                scroll_up(screen);
            }
        }
    }
}

void end_line(Screen& screen) {
    screen.cursor_column = 1;
    if (screen.cursor_row < screen.rows) ++screen.cursor_row;
    else scroll_up(screen);
}

void erase_previous_cell(Screen& screen) {
    if (screen.cursor_column > 1) {
        --screen.cursor_column;
    } else if (screen.cursor_row > 1) {
        --screen.cursor_row;
        screen.cursor_column = screen.columns;
    } else {
        return;  // the cell before lies in a row that has scrolled away
    }
    screen.cells[screen.cursor_row - 1][screen.cursor_column - 1] =
        ScreenCell{' ', static_cast<unsigned char>(current_attribute(screen))};
}

void grow_screen(Screen& screen, int rows, int columns) {
    rows = std::max(rows, screen.rows);
    columns = std::max(columns, screen.columns);
    const int attribute = current_attribute(screen);
    // Existing rows are widened first, since the resize below gives only the added rows the new
    // width. Rows in `scrolled_off` keep their old width.
    for (ScreenRow& row : screen.cells) row.resize(columns, ScreenCell{' ', static_cast<unsigned char>(attribute)});
    screen.cells.resize(rows, blank_row(columns, attribute));
    screen.rows = rows;
    screen.columns = columns;
}

ScreenView view_around_cursor(const Screen& screen, int rows, int columns) {
    ScreenView view;
    // Cursor row 25 on 10 rows gives 25 - 10 + 1 = 16, so rows 16 to 25 show; a size below 1
    // counts as 1.
    view.top = std::max(1, screen.cursor_row - std::max(rows, 1) + 1);
    view.left = std::max(1, screen.cursor_column - std::max(columns, 1) + 1);
    return view;
}

std::string row_text_utf8(const ScreenRow& row) {
    std::size_t length = row.size();
    while (length > 0 && row[length - 1].character == ' ') --length;
    std::string out;
    out.reserve(length);
    // The cast keeps characters from 0x80 up from turning negative where char is signed.
    for (std::size_t i = 0; i < length; ++i)
        append_utf8(out, code_point_from_1252(static_cast<unsigned char>(row[i].character)));
    return out;
}

int last_text_row(const Screen& screen) {
    for (int r = screen.rows; r >= 1; --r) {
        const ScreenRow& row = screen.cells[r - 1];
        // Only characters count: a coloured blank is still blank.
        if (std::any_of(row.begin(), row.end(), [](const ScreenCell& c) { return c.character != ' '; })) return r;
    }
    return 0;
}

int used_rows(const Screen& screen) { return std::max(screen.cursor_row, last_text_row(screen)); }
