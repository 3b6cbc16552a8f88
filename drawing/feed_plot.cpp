#include "drawing/feed_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/plot_canvas.h"
#include "surface/surface_text.h"

namespace {

constexpr PlotColour e_colour{0.80, 0.10, 0.10}, h_colour{0.05, 0.30, 0.80}, aperture_colour{0.10, 0.10, 0.10},
    spill_colour{0.10, 0.55, 0.15}, taper_colour{0.60, 0.35, 0.05}, grid{0.85, 0.85, 0.85}, ink{0.10, 0.10, 0.10},
    mark{0.45, 0.45, 0.45};
constexpr double top = 60, bottom = feed_plot_height - 80;
constexpr double left_panel = 70, left_panel_end = 540, right_panel = 630, right_panel_end = feed_plot_width - 30;

void frame(const PlotCanvas& canvas, const PlotScale& sx, const PlotScale& sy, const AxisTicks& tx, const AxisTicks& ty,
           const char* x_name, const char* y_name) {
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

void vertical(cairo_t* c, double x) {
    plot_source(c, mark);
    cairo_set_line_width(c, 1.5);
    const double dash[] = {4, 3};
    cairo_set_dash(c, dash, 2, 0);
    cairo_move_to(c, x, top);
    cairo_line_to(c, x, bottom);
    cairo_stroke(c);
    cairo_set_dash(c, nullptr, 0, 0);
}

void draw(const PlotCanvas& canvas, const FeedPlot& plot) {
    cairo_t* c = canvas.c;
    plot_source(c, {1, 1, 1});
    cairo_paint(c);
    cairo_select_font_face(c, drawing_font_family().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 13);

    // The patterns, the rim at its half-angle.
    const PlotScale ax{0, 180, left_panel, left_panel_end}, ay{-40, 0, bottom, top};
    frame(canvas, ax, ay, {0, 30, 180}, {-40, 5, 0}, "Angle from the feed's axis (degrees)", "Level below the peak (dB)");
    auto clamped = [](const std::vector<double>& levels) {
        std::vector<double> out;
        for (double v : levels) out.push_back(std::isfinite(v) ? std::max(v, -40.0) : v);
        return out;
    };
    plot_curve(c, plot.e_plane.angle_deg, clamped(plot.e_plane.level_db), ax, ay, e_colour, false);
    plot_curve(c, plot.h_plane.angle_deg, clamped(plot.h_plane.level_db), ax, ay, h_colour, false);
    vertical(c, ax.at(plot.edge_half_angle_deg));
    plot_source(c, mark);
    char rim[60];
    std::snprintf(rim, sizeof rim, "the rim, %.1f\xc2\xb0", plot.edge_half_angle_deg);
    plot_label(canvas, rim, ax.at(plot.edge_half_angle_deg) + 6, top + 16, 0);

    // The efficiencies against f/D.
    double low = plot.f_over_d.empty() ? 0 : plot.f_over_d.front(), high = plot.f_over_d.empty() ? 1 : plot.f_over_d.back();
    if (high - low < 1e-9) low -= 0.1, high += 0.1;
    const AxisTicks fx = axis_ticks(low, high, 6);
    const PlotScale sx{fx.first, fx.last, right_panel, right_panel_end}, sy{0, 1, bottom, top};
    frame(canvas, sx, sy, fx, {0, 0.1, 1}, "f/D", "Efficiency");
    plot_curve(c, plot.f_over_d, plot.spillover, sx, sy, spill_colour, true);
    plot_curve(c, plot.f_over_d, plot.illumination, sx, sy, taper_colour, true);
    plot_curve(c, plot.f_over_d, plot.aperture, sx, sy, aperture_colour, false);
    vertical(c, sx.at(plot.chosen_f_over_d));

    cairo_set_font_size(c, 15);
    plot_source(c, ink);
    plot_label(canvas, plot.title, left_panel, 30, 0);
    cairo_set_font_size(c, 12);
    double x = left_panel;
    const double y = feed_plot_height - 14;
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
    key(e_colour, false, "E-plane");
    key(h_colour, false, "H-plane");
    key(aperture_colour, false, "Aperture efficiency");
    key(spill_colour, true, "Spillover");
    key(taper_colour, true, "Illumination");
    key(mark, true, "The dish's rim and f/D");
}

}  // namespace

std::string write_feed_plot(const FeedPlot& plot, const std::filesystem::path& path) {
    return write_plot(path, feed_plot_width, feed_plot_height, [&](const PlotCanvas& canvas) { draw(canvas, plot); });
}
