/*
 * Draws two panels side by side on a cairo canvas, pattern cuts on the left and S11 against
 * frequency on the right, then a title above and a legend below. write_verify_plot passes draw to
 * write_plot as a callback and returns its message unchanged. The panels share top and bottom, and
 * each curve uses the same pair of scales as its panel. Font size, colour and dash are state kept
 * in the cairo context, so the order of the calls matters.
 */
#include "drawing/verify_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/plot_canvas.h"
#include "surface/surface_text.h"

namespace {

constexpr PlotColour e_colour{0.80, 0.10, 0.10}, h_colour{0.05, 0.30, 0.80}, s11_colour{0.10, 0.55, 0.15},
    ink{0.10, 0.10, 0.10}, level_colour{0.45, 0.45, 0.45};
// Cairo's y grows downwards, so bottom is the larger figure, 560 - 80 = 480, and the scales take
// bottom before top.
constexpr double top = 60, bottom = verify_plot_height - 80;
constexpr double pattern_left = 70, pattern_right = 560, s11_left = 650, s11_right = verify_plot_width - 30;
constexpr double floor_db = -40;

void draw(const PlotCanvas& canvas, const VerifyPlot& plot) {
    cairo_t* c = canvas.c;
    plot_source(c, {1, 1, 1});
    cairo_paint(c);
    cairo_select_font_face(c, drawing_font_family().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 13);

    // The cuts.
    const PlotScale ax{0, 180, pattern_left, pattern_right}, ay{floor_db, 0, bottom, top};
    plot_panel(canvas, ax, ay, {0, 30, 180}, {floor_db, 5, 0}, "Angle from the axis (degrees)", "Level below the peak (dB)");
    plot_source(c, level_colour);
    const double dash[] = {4, 3};
    cairo_set_dash(c, dash, 2, 0);
    for (double level : {-3.0, -10.0}) {
        cairo_move_to(c, pattern_left, ay.at(level));
        cairo_line_to(c, pattern_right, ay.at(level));
    }
    cairo_stroke(c);
    // The dash stays set in the context until it is cleared, and would carry over into later
    // strokes.
    cairo_set_dash(c, nullptr, 0, 0);
    // Colour tells the plane; the last argument is true for aperture theory and false for
    // full-wave, as in the legend keys.
    plot_curve(c, plot.aperture_e.angle_deg, plot_floored(plot.aperture_e.level_db, floor_db), ax, ay, e_colour, true);
    plot_curve(c, plot.aperture_h.angle_deg, plot_floored(plot.aperture_h.level_db, floor_db), ax, ay, h_colour, true);
    plot_curve(c, plot.full_wave_e.angle_deg, plot_floored(plot.full_wave_e.level_db, floor_db), ax, ay, e_colour, false);
    plot_curve(c, plot.full_wave_h.angle_deg, plot_floored(plot.full_wave_h.level_db, floor_db), ax, ay, h_colour, false);

    // S11 over the band.
    double f_low = plot.frequency_ghz.empty() ? 0 : plot.frequency_ghz.front();
    double f_high = plot.frequency_ghz.empty() ? 1 : plot.frequency_ghz.back();
    // A single frequency would give the axis no width: 10 GHz alone becomes 9.5 to 10.5.
    if (f_high - f_low < 1e-9) f_low -= 0.5, f_high += 0.5;
    const AxisTicks fx = axis_ticks(f_low, f_high, 5);
    const auto [s_low, s_high] = plot_range({&plot.s11_db});
    // The axis covers at least -20 to 0 dB, so a nearly flat S11 is not blown up to full height.
    const AxisTicks sy_ticks = axis_ticks(std::min(s_low, -20.0), std::max(s_high, 0.0), 5);
    const PlotScale sx{fx.first, fx.last, s11_left, s11_right}, sy{sy_ticks.first, sy_ticks.last, bottom, top};
    plot_panel(canvas, sx, sy, fx, sy_ticks, "Frequency (GHz)", "S11 (dB)");
    // One point makes no line segment, so it is drawn as a dot, unless its level is NaN.
    if (plot.frequency_ghz.size() == 1 && std::isfinite(plot.s11_db.front())) {
        plot_source(c, s11_colour);
        cairo_arc(c, sx.at(plot.frequency_ghz.front()), sy.at(plot.s11_db.front()), 4, 0, 2 * M_PI);
        cairo_fill(c);
    }
    plot_curve(c, plot.frequency_ghz, plot.s11_db, sx, sy, s11_colour, false);

    // The title and the legend.
    cairo_set_font_size(c, 15);
    plot_source(c, ink);
    plot_label(canvas, plot.title, pattern_left, 30, 0);
    cairo_set_font_size(c, 12);
    PlotLegend legend{pattern_left, verify_plot_height - 14};
    legend.key(canvas, e_colour, false, "E-plane, full-wave");
    legend.key(canvas, h_colour, false, "H-plane, full-wave");
    legend.key(canvas, e_colour, true, "E-plane, aperture theory");
    legend.key(canvas, h_colour, true, "H-plane, aperture theory");
    legend.key(canvas, s11_colour, false, "S11");
}

}  // namespace

std::string write_verify_plot(const VerifyPlot& plot, const std::filesystem::path& path) {
    return write_plot(path, verify_plot_width, verify_plot_height, [&](const PlotCanvas& canvas) { draw(canvas, plot); });
}
