#include "drawing/verify_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/plot_canvas.h"
#include "surface/surface_text.h"

namespace {

constexpr PlotColour e_colour{0.80, 0.10, 0.10}, h_colour{0.05, 0.30, 0.80}, s11_colour{0.10, 0.55, 0.15},
    grid{0.85, 0.85, 0.85}, ink{0.10, 0.10, 0.10}, level_colour{0.45, 0.45, 0.45};
constexpr double top = 60, bottom = verify_plot_height - 80;
constexpr double pattern_left = 70, pattern_right = 560, s11_left = 650, s11_right = verify_plot_width - 30;
constexpr double floor_db = -40;

// Levels below the floor are drawn on it.
std::vector<double> clamped(const std::vector<double>& levels) {
    std::vector<double> out;
    for (double v : levels) out.push_back(std::isfinite(v) ? std::max(v, floor_db) : v);
    return out;
}

void frame(const PlotCanvas& canvas, const PlotScale& sx, const PlotScale& sy, const AxisTicks& tx,
           const AxisTicks& ty, const char* x_name, const char* y_name) {
    cairo_t* c = canvas.c;
    plot_source(c, grid);
    cairo_set_line_width(c, 1);
    for (double x = tx.first; x <= tx.last + tx.step * 1e-6; x += tx.step) {
        cairo_move_to(c, std::round(sx.at(x)) + 0.5, top);
        cairo_line_to(c, std::round(sx.at(x)) + 0.5, bottom);
    }
    for (double y = ty.first; y <= ty.last + ty.step * 1e-6; y += ty.step) {
        cairo_move_to(c, sx.from, std::round(sy.at(y)) + 0.5);
        cairo_line_to(c, sx.to, std::round(sy.at(y)) + 0.5);
    }
    cairo_stroke(c);
    plot_source(c, ink);
    cairo_rectangle(c, sx.from + 0.5, top + 0.5, sx.to - sx.from, bottom - top);
    cairo_stroke(c);
    for (double x = tx.first; x <= tx.last + tx.step * 1e-6; x += tx.step)
        plot_label(canvas, plot_number(x, tx.step), sx.at(x), bottom + 18, 0.5);
    for (double y = ty.first; y <= ty.last + ty.step * 1e-6; y += ty.step)
        plot_label(canvas, plot_number(y, ty.step), sx.from - 8, sy.at(y) + 4, 1);
    plot_label(canvas, x_name, (sx.from + sx.to) / 2, bottom + 40, 0.5);
    cairo_save(c);
    cairo_translate(c, sx.from - 45, (top + bottom) / 2);
    cairo_rotate(c, -M_PI / 2);
    plot_label(canvas, y_name, 0, 0, 0.5);
    cairo_restore(c);
}

void draw(const PlotCanvas& canvas, const VerifyPlot& plot) {
    cairo_t* c = canvas.c;
    plot_source(c, {1, 1, 1});
    cairo_paint(c);
    cairo_select_font_face(c, drawing_font_family().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 13);

    // The cuts.
    const PlotScale ax{0, 180, pattern_left, pattern_right}, ay{floor_db, 0, bottom, top};
    frame(canvas, ax, ay, {0, 30, 180}, {floor_db, 5, 0}, "Angle from the axis (degrees)", "Level below the peak (dB)");
    plot_source(c, level_colour);
    const double dash[] = {4, 3};
    cairo_set_dash(c, dash, 2, 0);
    for (double level : {-3.0, -10.0}) {
        cairo_move_to(c, pattern_left, ay.at(level));
        cairo_line_to(c, pattern_right, ay.at(level));
    }
    cairo_stroke(c);
    cairo_set_dash(c, nullptr, 0, 0);
    plot_curve(c, plot.aperture_e.angle_deg, clamped(plot.aperture_e.level_db), ax, ay, e_colour, true);
    plot_curve(c, plot.aperture_h.angle_deg, clamped(plot.aperture_h.level_db), ax, ay, h_colour, true);
    plot_curve(c, plot.full_wave_e.angle_deg, clamped(plot.full_wave_e.level_db), ax, ay, e_colour, false);
    plot_curve(c, plot.full_wave_h.angle_deg, clamped(plot.full_wave_h.level_db), ax, ay, h_colour, false);

    // S11 over the band.
    double f_low = plot.frequency_ghz.empty() ? 0 : plot.frequency_ghz.front();
    double f_high = plot.frequency_ghz.empty() ? 1 : plot.frequency_ghz.back();
    if (f_high - f_low < 1e-9) f_low -= 0.5, f_high += 0.5;
    const AxisTicks fx = axis_ticks(f_low, f_high, 5);
    const auto [s_low, s_high] = plot_range({&plot.s11_db});
    const AxisTicks sy_ticks = axis_ticks(std::min(s_low, -20.0), std::max(s_high, 0.0), 5);
    const PlotScale sx{fx.first, fx.last, s11_left, s11_right}, sy{sy_ticks.first, sy_ticks.last, bottom, top};
    frame(canvas, sx, sy, fx, sy_ticks, "Frequency (GHz)", "S11 (dB)");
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
    double x = pattern_left;
    const double y = verify_plot_height - 14;
    auto key = [&](PlotColour colour, bool dashed, const std::string& name) {
        plot_source(c, colour);
        cairo_set_line_width(c, 2);
        const double key_dash[] = {5, 3};
        cairo_set_dash(c, key_dash, dashed ? 2 : 0, 0);
        cairo_move_to(c, x, y - 4);
        cairo_line_to(c, x + 24, y - 4);
        cairo_stroke(c);
        cairo_set_dash(c, nullptr, 0, 0);
        plot_source(c, ink);
        plot_label(canvas, name, x + 30, y, 0);
        cairo_text_extents_t extents;
        cairo_text_extents(c, name.c_str(), &extents);
        x += 30 + extents.x_advance + 22;
    };
    key(e_colour, false, "E-plane, full-wave");
    key(h_colour, false, "H-plane, full-wave");
    key(e_colour, true, "E-plane, aperture theory");
    key(h_colour, true, "H-plane, aperture theory");
    key(s11_colour, false, "S11");
}

}  // namespace

std::string write_verify_plot(const VerifyPlot& plot, const std::filesystem::path& path) {
    return write_plot(path, verify_plot_width, verify_plot_height, [&](const PlotCanvas& canvas) { draw(canvas, plot); });
}
