// The screen model and the scripted console built on it.
#include <gtest/gtest.h>

#include "dialogue/console.h"
#include "dialogue/screen.h"

namespace {

std::string row_text(const Screen& screen, int row) { return row_text_utf8(screen.cells[row - 1]); }

void expect_cursor(const Screen& screen, int row, int column) {
    EXPECT_EQ(screen.cursor_row, row);
    EXPECT_EQ(screen.cursor_column, column);
}

TEST(Screen, StartsBlankInLightGreyOnBlack) {
    Screen screen = make_screen(25, 80);
    EXPECT_EQ(screen.cells.size(), 25u);
    EXPECT_EQ(screen.cells[24][79], (ScreenCell{' ', 7}));
    expect_cursor(screen, 1, 1);
}

TEST(Screen, PrintTextMovesRightAndWrapsAtTheLastColumn) {
    Screen screen = make_screen(3, 5);
    print_text(screen, "abc");
    expect_cursor(screen, 1, 4);
    print_text(screen, "de");
    expect_cursor(screen, 2, 1);  // after the last column: the next row
    print_text(screen, "fgh");
    EXPECT_EQ(row_text(screen, 1), "abcde");
    EXPECT_EQ(row_text(screen, 2), "fgh");
    print_text(screen, "");
    expect_cursor(screen, 2, 4);
}

TEST(Screen, WritingTheLastCellScrollsTheScreen) {
    Screen screen = make_screen(2, 3);
    print_text(screen, "abcdef");
    // The last cell of the last row is written, then the screen scrolls.
    expect_cursor(screen, 2, 1);
    EXPECT_EQ(row_text(screen, 1), "def");
    EXPECT_EQ(row_text(screen, 2), "");
    ASSERT_EQ(screen.scrolled_off.size(), 1u);
    EXPECT_EQ(row_text_utf8(screen.scrolled_off[0]), "abc");
}

TEST(Screen, EndLineOnTheLastRowScrollsInTheCurrentColors) {
    Screen screen = make_screen(2, 4);
    print_text(screen, "one");
    end_line(screen);
    expect_cursor(screen, 2, 1);
    print_text(screen, "two");
    set_color(screen, 13);
    end_line(screen);
    expect_cursor(screen, 2, 1);
    EXPECT_EQ(row_text(screen, 1), "two");
    EXPECT_EQ(screen.cells[1][3], (ScreenCell{' ', 13}));  // the new row is blank in colour 13
    EXPECT_EQ(screen.cells[0][0].attribute, 7);             // cells written keep their colour
}

TEST(Screen, SetCursorKeepsEachCoordinateThatIsOutOfRange) {
    Screen screen = make_screen(25, 80);
    set_cursor(screen, 10, 20);
    set_cursor(screen, -1, 1);
    expect_cursor(screen, 10, 1);
    set_cursor(screen, 26, 81);
    expect_cursor(screen, 10, 1);
    set_cursor(screen, 25, 0);
    expect_cursor(screen, 25, 1);
    set_cursor(screen, 0, 80);
    expect_cursor(screen, 25, 80);
}

TEST(Screen, SetColorTakesOnlyZeroToFifteen) {
    Screen screen = make_screen(2, 10);
    set_color(screen, 14);
    set_color(screen, 16);
    set_color(screen, -1);
    print_text(screen, "Y");
    EXPECT_EQ(screen.cells[0][0], (ScreenCell{'Y', 14}));
}

TEST(Screen, ClearScreenFillsInTheCurrentColorsAndHomesTheCursor) {
    Screen screen = make_screen(3, 4);
    print_text(screen, "abcdefg");
    set_color(screen, 3);
    clear_screen(screen);
    expect_cursor(screen, 1, 1);
    for (const ScreenRow& row : screen.cells)
        for (const ScreenCell& cell : row) EXPECT_EQ(cell, (ScreenCell{' ', 3}));
}

TEST(Screen, EraseGoesBackAcrossTheStartOfARow) {
    Screen screen = make_screen(3, 4);
    print_text(screen, "abcd");
    expect_cursor(screen, 2, 1);
    erase_previous_cell(screen);
    expect_cursor(screen, 1, 4);
    EXPECT_EQ(row_text(screen, 1), "abc");
    // At the top left there is nothing before: nothing is erased.
    set_cursor(screen, 1, 1);
    erase_previous_cell(screen);
    expect_cursor(screen, 1, 1);
    EXPECT_EQ(row_text(screen, 1), "abc");
}

TEST(Screen, ASmallerTerminalTakesNothingAwayAndALargerOneAddsBlankCells) {
    Screen screen = make_screen(4, 6);
    print_text(screen, "abcdefghijklmnopqrs");
    expect_cursor(screen, 4, 2);
    const std::vector<ScreenRow> before = screen.cells;
    grow_screen(screen, 2, 3);
    EXPECT_EQ(screen.rows, 4);
    EXPECT_EQ(screen.columns, 6);
    EXPECT_EQ(screen.cells, before);
    expect_cursor(screen, 4, 2);
    // Back to the size, and larger: the text where it was, blank cells around.
    grow_screen(screen, 4, 6);
    EXPECT_EQ(screen.cells, before);
    set_color(screen, 13);
    grow_screen(screen, 5, 8);
    EXPECT_EQ(row_text(screen, 1), "abcdef");
    EXPECT_EQ(row_text(screen, 4), "s");
    EXPECT_EQ(row_text(screen, 5), "");
    EXPECT_EQ(screen.cells[4].size(), 8u);
    EXPECT_EQ(screen.cells[0][7], (ScreenCell{' ', 13}));
    expect_cursor(screen, 4, 2);
    // Writing goes on at the new width.
    print_text(screen, "tuvwxyz");
    EXPECT_EQ(row_text(screen, 4), "stuvwxyz");
}

TEST(Screen, ASmallerTerminalShowsThePartAroundTheCursor) {
    const struct {
        int cursor_row, cursor_column, rows, columns;
        ScreenView expected;
    } cases[] = {
        {25, 1, 25, 80, {1, 1}},    // the terminal of the screen's size: all of it
        {25, 1, 30, 100, {1, 1}},   // a larger one: all of it
        {25, 1, 10, 40, {16, 1}},   // the last ten rows up to the cursor's
        {7, 30, 10, 40, {1, 1}},    // the cursor in the first rows and columns
        {12, 40, 10, 40, {3, 1}},   // the cursor in the last column that fits
        {12, 41, 10, 40, {3, 2}},   // one further: the columns move right by one
        {12, 80, 10, 1, {3, 80}},   // one column: the cursor's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor_row << "," << c.cursor_column << " on " << c.rows
                                        << "x" << c.columns);
        Screen screen = make_screen(25, 80);
        set_cursor(screen, c.cursor_row, c.cursor_column);
        EXPECT_EQ(view_around_cursor(screen, c.rows, c.columns), c.expected);
    }
}

TEST(Screen, UsedRowsReachTheLastTextOrTheCursor) {
    Screen screen = make_screen(10, 10);
    EXPECT_EQ(used_rows(screen), 1);
    set_cursor(screen, 5, 1);
    EXPECT_EQ(used_rows(screen), 5);
    print_text(screen, "x");
    set_cursor(screen, 2, 1);
    EXPECT_EQ(used_rows(screen), 5);
}

// The scripted console: keys from a string, the screen read back.

TEST(ScriptedConsole, ReadLineEchoesAndReturnsTheLine) {
    Console console = open_scripted_console("12.5GHz\r");
    print_text(console, "  F ");
    EXPECT_EQ(read_line(console), "12.5GHz");
    EXPECT_EQ(cursor_row(console), 2);
    EXPECT_EQ(cursor_column(console), 1);
    EXPECT_EQ(console_transcript(console), "  F 12.5GHz\n\n");
}

TEST(ScriptedConsole, ReadLineBackspaceAcrossARowAndOnAnEmptyLine) {
    // 3 columns: "ab" behind "x" fills row 1; c lands on row 2. Two
    // Backspaces take back c and b, the second one across the row start.
    Console console = open_scripted_console("\bab\x7f" "bc\b\b\r", 4, 3);
    print_text(console, "x");
    EXPECT_EQ(read_line(console), "a");
    EXPECT_EQ(console_transcript(console), "xa\n\n");
}

TEST(ScriptedConsole, ReadLineIgnoresControlAndTwoCharacterKeys) {
    // ESC, Tab, Ctrl+C, then bytes of an arrow sequence, which piped input
    // does not decode: '[' and 'A' are characters.
    Console console = open_scripted_console("1\x1b\t\x03" "2\x1b[A\r");
    EXPECT_EQ(read_line(console), "12[A");
}

TEST(ScriptedConsole, ReadLineKeepsAtMostTenThousandCharacters) {
    Console console = open_scripted_console(std::string(10005, '7') + "\b8\r", 25, 80);
    std::string line = read_line(console);
    EXPECT_EQ(line.size(), 10000u);
    EXPECT_EQ(line.back(), '8');  // Backspace made room for one
}

TEST(ScriptedConsole, ReadNumberTakesTheFirstField) {
    Console console = open_scripted_console("10,5\r\r  ,3\r");
    EXPECT_EQ(read_number(console), 10);
    EXPECT_EQ(read_number(console), 0);
    EXPECT_EQ(read_number(console), 0);
}

TEST(ScriptedConsole, KeysComeOneAtATimeInOrder) {
    Console console = open_scripted_console("o\r\nx\n\r\x1b");
    EXPECT_TRUE(key_waiting(console));
    EXPECT_EQ(read_key(console), "o");
    EXPECT_EQ(wait_key(console), "\r");  // CR LF is one Enter
    await_key(console);
    EXPECT_EQ(read_key(console), "x");
    EXPECT_EQ(read_key(console), "\r");  // LF, then CR: two Enters
    EXPECT_EQ(read_key(console), "\r");
    EXPECT_EQ(wait_key(console), "\x1b");
    EXPECT_FALSE(key_waiting(console));
    EXPECT_EQ(read_key(console), "");
}

TEST(ScriptedConsole, TypedUtf8BecomesWindows1252) {
    // é and € are in 1252; the snowman is not, and is no key.
    Console console = open_scripted_console("\xc3\xa9\xe2\x98\x83\xe2\x82\xac\r");
    EXPECT_EQ(read_line(console), "\xe9\x80");
}

TEST(ScriptedConsole, PrintNumberWritesThePlainForm) {
    Console console = open_scripted_console("");
    print_number(console, 1.12f);
    print_number(console, -0.5L);
    EXPECT_EQ(console_transcript(console), " 1.12 -.5\n");
}

TEST(ScriptedConsole, TranscriptHoldsEveryRowThatScrolledOff) {
    Console console = open_scripted_console("", 3, 10);
    for (int i = 1; i <= 5; ++i) {
        print_text(console, "row " + std::to_string(i) + "   ");
        end_line(console);
    }
    print_text(console, "  25 \xb0");
    EXPECT_EQ(console_transcript(console), "row 1\nrow 2\nrow 3\nrow 4\nrow 5\n  25 \xc2\xb0\n");
    EXPECT_EQ(screen_char(console, 3, 6), '\xb0');
    EXPECT_EQ(screen_attribute(console, 3, 6), 7);
}

TEST(ScriptedConsoleDeathTest, InputEndOutsideTheFinalWaitIsFatal) {
    EXPECT_EXIT(
        {
            Console console = open_scripted_console("1");
            read_line(console);
        },
        testing::ExitedWithCode(1), "vantorix: the input ended before the run was complete");
}

TEST(ScriptedConsoleDeathTest, InputEndInTheFinalWaitEndsNormally) {
    EXPECT_EXIT(
        {
            Console console = open_scripted_console("x");
            allow_input_end(console);
            wait_key(console);
            wait_key(console);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
