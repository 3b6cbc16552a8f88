#pragma once
// The "Radiation pattern" window: a horn's E-plane and H-plane far-field
// cuts in dB against the angle from the axis, 0 to 90 degrees, over a grid,
// with the -3 dB and -10 dB levels marked and a legend. The picture is laid
// out once as plain strokes and labels (radiation_pattern_picture), then
// drawn into its window through the drawing surface or written as SVG, so
// the window, its PNG and the SVG show the same plot.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "surface/drawing_surface.h"

struct SaveRequest;

// Two cuts sampled at the same angles: sample i lies at i * step_deg.
struct PatternCuts {
    double step_deg = 0;
    std::vector<double> e_plane_db;  // relative to the cut's peak (0 dB at most)
    std::vector<double> h_plane_db;
};

// The window: right of the cutting templates (the conical one ends at
// column 1120), level with them, so that it covers neither drawing on a
// screen 1640 pixels wide or more.
inline constexpr std::string_view radiation_pattern_caption = "Radiation pattern";
inline constexpr int pattern_window_x = 1140;
inline constexpr int pattern_window_y = 100;
inline constexpr int pattern_window_width = 500;
inline constexpr int pattern_window_height = 400;

struct WindowPlace {
    int x = 0;
    int y = 0;
};

// Where the window goes on a screen of the usable area: right of the
// templates when it fits there; else under the drawings (which end at row
// 600) when the screen is tall enough; else inside the screen's right edge,
// level with the drawings, over the template's right side rather than off
// the screen. Without a known area, right of the templates.
WindowPlace pattern_window_place(const std::optional<ScreenArea>& screen);

// The plot's range: levels below the floor are drawn on it.
inline constexpr double pattern_floor_db = -40;
inline constexpr double pattern_max_angle_deg = 90;

// The parts of the picture in the window's pixels, x to the right and y up
// from the bottom edge of the client area.
struct PlotPoint {
    float x = 0, y = 0;
};
struct PlotStroke {
    std::vector<PlotPoint> points;  // a polyline
    Color color = color_black;
    int width = 1;
    LineStyle style = LineStyle::solid;
};
struct PlotLabel {
    PlotPoint top_left;  // the top-left corner of the text's first cell
    std::string text;    // Windows-1252
    Color color = color_black;
};
struct PatternPicture {
    std::vector<PlotStroke> strokes;  // drawn in this order, then the labels
    std::vector<PlotLabel> labels;
};

// The colours of the two cuts.
inline constexpr Color e_plane_color = 0x0000C8;  // red 200
inline constexpr Color h_plane_color = 0xC80000;  // blue 200

// The plot of the cuts under the heading (one line, Windows-1252).
PatternPicture radiation_pattern_picture(const PatternCuts& cuts, std::string_view heading);

// A vertical dashed line at the angle (up to the plot's last) with its label
// at the top: a dish's rim as its feed sees it.
void mark_pattern_angle(PatternPicture& picture, double angle_deg, std::string_view label);

// Opens the "Radiation pattern" window and draws the picture in it.
WindowHandle draw_radiation_pattern(DrawingSurface& surface, const PatternPicture& picture);

// The picture as an SVG document of the window's size in pixels; its texts
// stay text. Returns why the file could not be written, empty when it was.
std::string write_radiation_pattern_svg(const PatternPicture& picture, const std::filesystem::path& path);

// Writes STEM-radiation-pattern.png (the window's picture),
// STEM-radiation-pattern.svg and STEM-analysis.txt (the lines, Windows-1252,
// written as UTF-8) into the request's folder, and notes in the request
// what became of each. STEM is the saved name of the run's other files.
void save_radiation_pattern(const std::string& stem, DrawingSurface& surface, WindowHandle window,
                            const PatternPicture& picture, const std::vector<std::string>& analysis_lines,
                            SaveRequest& request);
