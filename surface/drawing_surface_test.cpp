// The drawing operations on off-screen pictures: mapping, lines, texts,
// colours and the record of calls, checked on the pixels.
#include "surface/drawing_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "surface/surface_state.h"
#include "text/number_text.h"

namespace {

constexpr Color grey = dialog_face_color;

// A 500 by 500 picture-only window, opened and selected as the drawings do.
struct PictureTest : testing::Test {
    DrawingSurface surface;
    WindowHandle window = 0;
    void SetUp() override {
        start_drawing_surface(surface, DisplayMode::offscreen);
        window = open_window(surface, "Test", 30, 100, 500, 500);
        ASSERT_NE(window, 0);
        select_window(surface, window);
    }
    Color pixel(int x, int y) const { return picture_pixel(surface, window, x, y); }
    // Pixels of a row span that are not the background.
    int inked(int y, int x0, int x1) const {
        int count = 0;
        for (int x = x0; x < x1; ++x) count += pixel(x, y) != grey;
        return count;
    }
    int count_color(Color color) const {
        int count = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x) count += pixel(x, y) == color;
        return count;
    }
    // The font's line height, measured on a window of its own.
    static int line_height() {
        DrawingSurface other;
        open_window(other, "", 0, 0, 10, 10);
        end_text_line(other);
        return current_y(other);
    }
};

TEST_F(PictureTest, NewWindowIsDialogGreyWithBlackSolidThinLines) {
    EXPECT_EQ(pixel(0, 0), grey);
    EXPECT_EQ(pixel(499, 499), grey);
    EXPECT_EQ(current_x(surface), 0);
    EXPECT_EQ(current_y(surface), 0);
    line_to(surface, 100, 0);  // from the top-left corner, width 0 drawing like 1
    EXPECT_EQ(inked(0, 0, 500), 100);
    EXPECT_EQ(pixel(50, 0), color_black);
    EXPECT_EQ(pixel(50, 1), grey);
}

TEST_F(PictureTest, WorldMapsToPixelsRoundedAndMirrored) {
    struct Case {
        float x1, y1, x2, y2, x, y;
        int column, row;
    } cases[] = {
        {0, 120, 120, 0, 60, 60, 250, 250},
        {0, 120, 120, 0, 0, 120, 0, 0},    // the top-left corner
        {0, 120, 120, 0, 0, 0, 0, 500},    // the bottom-left corner, just outside
        {0, 120, 120, 0, 30, 90, 125, 125},
        {0, 0, 1000, 1000, 1, 3, 0, 2},    // 0.5 rounds to even, 1.5 to 2
        {10, 0, 0, 10, 2, 2, 400, 100},    // x mirrored: the column counts from the right
        {-5, -5, 5, 5, 5.01f, -6, 501, -50},  // outside the client area still maps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2
                                        << " point " << c.x << "," << c.y);
        set_world(surface, c.x1, c.y1, c.x2, c.y2);
        move_to(surface, c.x, c.y);
        EXPECT_EQ(current_x(surface), c.column);
        EXPECT_EQ(current_y(surface), c.row);
    }
}

TEST_F(PictureTest, BeforeSetWorldAndAfterDegenerateOneCoordinatesArePixels) {
    move_to(surface, 12.4f, 7.6f);
    EXPECT_EQ(current_x(surface), 12);
    EXPECT_EQ(current_y(surface), 8);
    set_world(surface, 5, 0, 5, 10);  // degenerate x: ignored
    set_world(surface, 0, 3, 10, 3);  // degenerate y: ignored
    move_to(surface, 20, 30);
    EXPECT_EQ(current_x(surface), 20);
    EXPECT_EQ(current_y(surface), 30);
    set_world(surface, 0, 120, 120, 0);
    set_world(surface, 1, 1, 1, 1);  // ignored: the previous mapping stays
    move_to(surface, 60, 60);
    EXPECT_EQ(current_x(surface), 250);
}

TEST_F(PictureTest, LineCoversStartButNotEndInEveryDirection) {
    struct Case {
        int dx, dy;
    } cases[] = {{40, 0}, {-40, 0}, {0, 40}, {0, -40}, {30, 30}, {-30, 30},
                 {30, -30}, {-30, -30}, {40, 13}, {-13, 40}, {7, -40}, {-40, -21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dx << "," << c.dy);
        DrawingSurface fresh;
        WindowHandle w = open_window(fresh, "", 0, 0, 200, 200);
        move_to(fresh, 100, 100);
        line_to(fresh, 100 + c.dx, 100 + c.dy);
        int steps = std::max(std::abs(c.dx), std::abs(c.dy));
        int count = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) count += picture_pixel(fresh, w, x, y) == color_black;
        EXPECT_EQ(count, steps);  // one pixel per step: one pixel wide
        EXPECT_EQ(picture_pixel(fresh, w, 100, 100), color_black);
        EXPECT_EQ(picture_pixel(fresh, w, 100 + c.dx, 100 + c.dy), grey);
        // Every step along the major axis holds one pixel: no gap.
        bool steep = std::abs(c.dy) > std::abs(c.dx);
        for (int i = 0; i < steps; ++i) {
            int along = 100 + (steep ? (c.dy > 0 ? i : -i) : (c.dx > 0 ? i : -i));
            int inked_here = 0;
            for (int across = 0; across < 200; ++across) {
                int x = steep ? across : along, y = steep ? along : across;
                inked_here += picture_pixel(fresh, w, x, y) == color_black;
            }
            EXPECT_EQ(inked_here, 1) << "step " << i;
        }
    }
}

TEST_F(PictureTest, NextLineContinuesFromTheEndPixelWithoutGap) {
    move_to(surface, 10, 10);
    line_to(surface, 20, 10);
    line_to(surface, 20, 20);
    line_to(surface, 10, 20);
    EXPECT_EQ(count_color(color_black), 30);
    EXPECT_EQ(pixel(20, 10), color_black);  // the end of the first is the start of the second
    EXPECT_EQ(pixel(10, 20), grey);         // the last end pixel is left out
    EXPECT_EQ(current_x(surface), 10);
    EXPECT_EQ(current_y(surface), 20);
}

// A style is a LineStyle: a bare integer is no style.
static_assert(!std::is_invocable_v<decltype(&set_line_style), DrawingSurface&, int>);

TEST_F(PictureTest, LineStylesDashThinLinesOnlyAndOthersAreSolid) {
    struct Case {
        LineStyle style;
        int width, inked_of_200;
    } cases[] = {
        {LineStyle::solid, 0, 200},
        // A cast integer that is none of the styles draws solid.
        {static_cast<LineStyle>(7), 1, 200}, {static_cast<LineStyle>(-1), 1, 200},
        // 18/6, 3/3, 9/6/3/6, 9/3/3/3/3/3: eight periods of 24 (six of the
        // dots), then the last 8 steps in the first dash
        {LineStyle::dashed, 1, 8 * 18 + 8}, {LineStyle::dotted, 1, 33 * 3 + 2},
        {LineStyle::dash_dot, 1, 8 * 12 + 8}, {LineStyle::dash_dot_dot, 1, 8 * 15 + 8},
        {LineStyle::dashed, 3, 200},  // wider than one pixel: solid
    };
    int row = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << " width "
                                        << c.width);
        set_line_style(surface, c.style);
        set_line_width(surface, c.width);
        move_to(surface, 100, row);
        line_to(surface, 300, row);
        EXPECT_EQ(inked(row, 100, 300), c.inked_of_200);
        EXPECT_EQ(pixel(100, row), color_black);  // every pattern starts with a dash
        row += 10;
    }
}

TEST_F(PictureTest, LineWithoutColorIsTheForegroundAndColorsKeepTheirLow24Bits) {
    set_foreground(surface, color_red);
    move_to(surface, 0, 10);
    line_to(surface, 10, 10);
    EXPECT_EQ(pixel(5, 10), color_red);
    set_foreground(surface, std::nullopt);  // the standard black again
    move_to(surface, 0, 20);
    line_to(surface, 10, 20);
    EXPECT_EQ(pixel(5, 20), color_black);
    move_to(surface, 0, 30);
    line_to(surface, 10, 30, 0x7F000000 | color_magenta);
    EXPECT_EQ(pixel(5, 30), color_magenta);
    set_foreground(surface, -16777216 + color_blue);  // high bits set
    move_to(surface, 0, 40);
    line_to(surface, 10, 40);
    EXPECT_EQ(pixel(5, 40), color_blue);
    move_to(surface, 0, 50);
    line_to(surface, 10, 50, Color(-1));  // no special value any more: its low 24 bits, white
    EXPECT_EQ(pixel(5, 50), rgb(255, 255, 255));
}

TEST(Rgb, ClampsEachComponent) {
    struct Case {
        int r, g, b;
        Color expected;
    } cases[] = {
        {300, -5, 80, 255 + 80 * 65536},
        {255, 0, 0, color_red},
        {0, 0, 255, color_blue},
        {128, 128, 128, color_mid_grey},
        {-1, 256, 1000, 255 * 256 + 255 * 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        EXPECT_EQ(rgb(c.r, c.g, c.b), c.expected);
    }
}

TEST_F(PictureTest, TextHangsBelowItsPointAndLineToStartsAtItsRightEnd) {
    set_world(surface, 0, 120, 120, 0);
    move_to(surface, 24, 96);  // pixel 100, 100
    draw_text(surface, "Dimensions  mm");
    int end = current_x(surface);
    EXPECT_GT(end, 150);
    EXPECT_EQ(current_y(surface), 100);
    EXPECT_GT(inked(100 + line_height() / 2, 100, end), 0);  // ink below the point
    select_window(surface, window);
    move_to(surface, 24, 96);
    draw_text(surface, "Dimensions  mm");
    line_to(surface, 24, 48);  // down to row 300, from the text's end
    EXPECT_EQ(pixel(end, 250), grey);
    EXPECT_EQ(pixel(100, 250), grey);
    EXPECT_EQ(inked(200, 0, 500), 1);
}

TEST_F(PictureTest, EndTextLineGoesToColumnZeroOneLineBelow) {
    move_to(surface, 200, 40);
    draw_text(surface, "Half");
    end_text_line(surface);
    int height = current_y(surface) - 40;
    EXPECT_EQ(current_x(surface), 0);
    EXPECT_GE(height, 11);  // 8 points at 96 dots per inch: 11-pixel em, plus descent and gap
    EXPECT_LE(height, 16);
    draw_text(surface, "next");  // starts at the left edge
    EXPECT_GT(inked(40 + height + height / 2, 0, 40), 0);
}

TEST_F(PictureTest, TextIsCutOffAtTheRightEdgeAndNeverWraps) {
    move_to(surface, 480, 10);
    draw_text(surface, "WWWWWWWWWW");
    EXPECT_GT(current_x(surface), 500);  // the position runs on past the edge
    EXPECT_EQ(current_y(surface), 10);
    int height = line_height();
    int ink_in_cell = 0, ink_below = 0;
    for (int y = 0; y < 500; ++y) {
        int ink = inked(y, 0, 500);
        (y >= 10 && y < 10 + height ? ink_in_cell : ink_below) += ink;
    }
    EXPECT_GT(ink_in_cell, 0);
    EXPECT_EQ(ink_below, 0);
    EXPECT_EQ(inked(15, 0, 470), 0);  // nothing came back at the left
}

TEST_F(PictureTest, OpaqueLabelHidesLinesAndTransparentOneLetsThemThrough) {
    int height = line_height();
    struct Case {
        const char* background;
        void (*set_background)(DrawingSurface&);
        bool lines_show, blue_box;
    } cases[] = {
        {"standard", [](DrawingSurface& s) { set_text_background(s, TextBackground::standard); },
         false, false},
        {"transparent",
         [](DrawingSurface& s) { set_text_background(s, TextBackground::transparent); }, true,
         false},
        {"blue", [](DrawingSurface& s) { set_text_background(s, color_blue); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        DrawingSurface fresh;
        WindowHandle w = open_window(fresh, "", 0, 0, 200, 100);
        int row = 10 + height / 2;  // through the middle of the cell
        set_foreground(fresh, color_red);
        move_to(fresh, 0, row);
        line_to(fresh, 200, row);
        set_foreground(fresh, std::nullopt);
        set_text_background(fresh, color_magenta);
        c.set_background(fresh);
        move_to(fresh, 20, 10);
        draw_text(fresh, "I I I");
        int end = current_x(fresh);
        int red = 0, blue = 0, magenta = 0;
        for (int x = 20; x < end; ++x) {
            red += picture_pixel(fresh, w, x, row) == color_red;
            blue += picture_pixel(fresh, w, x, 10) == color_blue;
            magenta += picture_pixel(fresh, w, x, 10) == color_magenta;
        }
        EXPECT_EQ(red > 0, c.lines_show);
        EXPECT_EQ(blue, c.blue_box ? end - 20 : 0);
        EXPECT_EQ(magenta, 0);  // the earlier magenta is replaced, by the grey for standard
        EXPECT_EQ(picture_pixel(fresh, w, 19, row), color_red);  // the line outside the label
    }
}

TEST_F(PictureTest, DegreeSignShowsAsAGlyph) {
    move_to(surface, 10, 10);
    draw_text(surface, "15.5\xB0");
    int with_degree = current_x(surface);
    move_to(surface, 10, 40);
    draw_text(surface, "15.5");
    EXPECT_GT(with_degree, current_x(surface));
    int ink = 0;
    for (int y = 40 - 30; y < 10 + line_height(); ++y) ink += inked(y, current_x(surface), with_degree);
    EXPECT_GT(ink, 0);
}

TEST_F(PictureTest, DrawNumberWritesPrintNumbersFormWithFifteenDigits) {
    move_to(surface, 0, 0);
    draw_number(surface, 61.4L);
    int number_end = current_x(surface);
    move_to(surface, 0, 20);
    draw_text(surface, plain_number_text(61.4L, 15));
    EXPECT_EQ(current_x(surface), number_end);
}

TEST_F(PictureTest, EllipseIsInscribedInTheBoxWhicheverCornerComesFirst) {
    auto ellipse_pixels = [](float x1, float y1, float x2, float y2) {
        DrawingSurface fresh;
        WindowHandle w = open_window(fresh, "", 0, 0, 120, 120);
        select_window(fresh, w);
        set_world(fresh, 0, 120, 120, 0);
        draw_ellipse(fresh, x1, y1, x2, y2);
        std::vector<Color> pixels;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) pixels.push_back(picture_pixel(fresh, w, x, y));
        return pixels;
    };
    std::vector<Color> first = ellipse_pixels(10, 100, 90, 40);  // pixels 10..90, 20..80
    EXPECT_EQ(first, ellipse_pixels(90, 40, 10, 100));
    EXPECT_EQ(first, ellipse_pixels(10, 40, 90, 100));
    auto at = [&](int x, int y) { return first[y * 120 + x]; };
    EXPECT_EQ(at(10, 50), color_black);  // left edge of the box
    EXPECT_EQ(at(89, 50), color_black);  // right edge, the end pixel left out as for lines
    EXPECT_EQ(at(50, 20), color_black);
    EXPECT_EQ(at(50, 79), color_black);
    EXPECT_EQ(at(50, 50), grey);  // not filled
    for (int y = 0; y < 120; ++y) {
        EXPECT_EQ(at(9, y), grey);
        EXPECT_EQ(at(90, y), grey);
    }
}

TEST_F(PictureTest, OperationsOnAMissingWindowDoNothing) {
    select_window(surface, 0);
    move_to(surface, 10, 10);
    line_to(surface, 100, 100);
    draw_text(surface, "nothing");
    draw_ellipse(surface, 0, 0, 50, 50);
    select_window(surface, 7);
    line_to(surface, 100, 0);
    EXPECT_EQ(count_color(grey), 500 * 500);
    EXPECT_EQ(picture_pixel(surface, 7, 0, 0), 0);
}

TEST_F(PictureTest, FarPointsAndNanStillDrawWithoutHarm) {
    set_world(surface, 0, 1, 1, 0);
    move_to(surface, 0.5f, 0.5f);
    line_to(surface, 1e30f, 0.5f);  // far outside: clipped at the edge
    EXPECT_EQ(pixel(499, 250), color_black);
    set_line_style(surface, LineStyle::dashed);
    move_to(surface, -1e30f, 0.25f);
    line_to(surface, 1e30f, 0.25f);
    EXPECT_GT(inked(375, 0, 500), 300);
    move_to(surface, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_EQ(current_x(surface), 0);
}

TEST(DrawingSurfaceRecord, KeepsEveryDrawingCallAsText) {
    DrawingSurface surface;
    record_surface_calls(surface, true);
    WindowHandle w = open_window(surface, "3D View   (not to scale)", 30, 100, 500, 500);
    select_window(surface, w);
    set_world(surface, 0, 120, 120, 0);
    move_to(surface, 20, 110);
    line_to(surface, 30, 60);
    draw_text(surface, "Dimensions  mm\xB0");
    end_text_line(surface);
    draw_number(surface, 61.4L);
    set_foreground(surface, rgb(255, 0, 0));
    set_text_background(surface, TextBackground::transparent);
    set_line_style(surface, LineStyle::dotted);
    set_line_width(surface, 1);
    // Each way of naming a colour and a style, as it was written.
    line_to(surface, 40, 60, color_blue);
    set_foreground(surface, std::nullopt);
    set_text_background(surface, TextBackground::standard);
    set_text_background(surface, color_magenta);
    set_line_style(surface, LineStyle::dash_dot_dot);
    set_line_style(surface, static_cast<LineStyle>(7));
    draw_ellipse(surface, 0.1f, 2, 3.5f, 4);
    record_surface_calls(surface, false);
    move_to(surface, 1, 1);  // not kept
    std::vector<std::string> expected = {
        "open_window(\"3D View   (not to scale)\", 30, 100, 500, 500)",
        "select_window(1)",
        "set_world(0, 120, 120, 0)",
        "move_to(20, 110)",
        "line_to(30, 60)",
        "draw_text(\"Dimensions  mm\xB0\")",
        "end_text_line()",
        "draw_number(61.4)",
        "set_foreground(255)",
        "set_text_background(transparent)",
        "set_line_style(dotted)",
        "set_line_width(1)",
        "line_to(40, 60, 16711680)",
        "set_foreground(standard)",
        "set_text_background(standard)",
        "set_text_background(16711935)",
        "set_line_style(dash_dot_dot)",
        "set_line_style(7)",
        "draw_ellipse(0.100000001, 2, 3.5, 4)",
    };
    EXPECT_EQ(recorded_surface_calls(surface), expected);
}

TEST(DrawingSurfaceTargets, FirstWindowBecomesTheTargetAndLaterOnesDoNot) {
    DrawingSurface surface;
    WindowHandle first = open_window(surface, "one", 0, 0, 50, 50);
    WindowHandle second = open_window(surface, "two", 0, 0, 50, 50);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    line_to(surface, 10, 0);
    EXPECT_EQ(picture_pixel(surface, first, 5, 0), color_black);
    EXPECT_EQ(picture_pixel(surface, second, 5, 0), grey);
    select_window(surface, second);
    move_to(surface, 0, 5);  // each window keeps its own position
    line_to(surface, 10, 5);
    EXPECT_EQ(picture_pixel(surface, second, 5, 5), color_black);
    select_window(surface, first);
    EXPECT_EQ(current_x(surface), 10);
    EXPECT_EQ(current_y(surface), 0);
}

TEST(DrawingSurfaceAutomatic, WithoutADisplayWindowsArePictures) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    WindowHandle w = open_window(surface, "no display", 30, 100, 500, 500);
    ASSERT_NE(w, 0);
    line_to(surface, 10, 0);
    EXPECT_EQ(picture_pixel(surface, w, 5, 0), color_black);
    stop_drawing_surface(surface);
}

}  // namespace
