/*
 * Draws two panels side by side on one page, pattern levels against angle and efficiencies against
 * f/D, and writes the page to a path. write_feed_plot passes the page size and a callback to
 * write_plot, and the callback does the drawing through cairo. Pairs of scales map data to page
 * positions, and the source colour and font size stay set on the shared context until changed, so
 * the order of calls matters.
 */
#include "drawing/feed_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/plot_canvas.h"
#include "surface/surface_text.h"

namespace {

constexpr PlotColour e_colour{0.80, 0.10, 0.10}, h_colour{0.05, 0.30, 0.80}, aperture_colour{0.10, 0.10, 0.10},
    spill_colour{0.10, 0.55, 0.15}, taper_colour{0.60, 0.35, 0.05}, ink{0.10, 0.10, 0.10}, mark{0.45, 0.45, 0.45};
// Cairo's y grows downwards, so bottom is the larger number; the vertical scales take bottom first
// to put higher values further up.
constexpr double top = 60, bottom = feed_plot_height - 80;
constexpr double left_panel = 70, left_panel_end = 540, right_panel = 630, right_panel_end = feed_plot_width - 30;

void draw(const PlotCanvas& canvas, const FeedPlot& plot) {
    cairo_t* c = canvas.c;
    plot_source(c, {1, 1, 1});
    cairo_paint(c);
    cairo_select_font_face(c, drawing_font_family().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 13);

    // The patterns, the rim at its half-angle.
    const PlotScale ax{0, 180, left_panel, left_panel_end}, ay{-40, 0, bottom, top};
    plot_panel(canvas, ax, ay, {0, 30, 180}, {-40, 5, 0}, "Angle from the feed's axis (degrees)", "Level below the peak (dB)");
    // The floor of -40 matches the axis's lower end, which keeps deep nulls from running out below
    // the panel.
    plot_curve(c, plot.e_plane.angle_deg, plot_floored(plot.e_plane.level_db, -40), ax, ay, e_colour, false);
    plot_curve(c, plot.h_plane.angle_deg, plot_floored(plot.h_plane.level_db, -40), ax, ay, h_colour, false);
    plot_marker(c, ax.at(plot.edge_half_angle_deg), ay, mark);
    plot_source(c, mark);
    char rim[60];
    std::snprintf(rim, sizeof rim, "the rim, %.1f\xc2\xb0", plot.edge_half_angle_deg);
    plot_label(canvas, rim, ax.at(plot.edge_half_angle_deg) + 6, top + 16, 0);

    // The efficiencies against f/D.
    double low = plot.f_over_d.empty() ? 0 : plot.f_over_d.front(), high = plot.f_over_d.empty() ? 1 : plot.f_over_d.back();
    // A single ratio would give a scale of zero width: 0.4 alone becomes 0.3 to 0.5. The ends come
    // from front and back, so f_over_d must be in ascending order.
    if (high - low < 1e-9) low -= 0.1, high += 0.1;
    const AxisTicks fx = axis_ticks(low, high, 6);
    const PlotScale sx{fx.first, fx.last, right_panel, right_panel_end}, sy{0, 1, bottom, top};
    plot_panel(canvas, sx, sy, fx, {0, 0.1, 1}, "f/D", "Efficiency");
    plot_curve(c, plot.f_over_d, plot.spillover, sx, sy, spill_colour, true);
    plot_curve(c, plot.f_over_d, plot.illumination, sx, sy, taper_colour, true);
    plot_curve(c, plot.f_over_d, plot.aperture, sx, sy, aperture_colour, false);
    plot_marker(c, sx.at(plot.chosen_f_over_d), sy, mark);

    cairo_set_font_size(c, 15);
    plot_source(c, ink);
    plot_label(canvas, plot.title, left_panel, 30, 0);
    cairo_set_font_size(c, 12);
    PlotLegend legend{left_panel, feed_plot_height - 14};
    // Colours and flags repeat those of the curves above; change both together.
    legend.key(canvas, e_colour, false, "E-plane");
    legend.key(canvas, h_colour, false, "H-plane");
    legend.key(canvas, aperture_colour, false, "Aperture efficiency");
    legend.key(canvas, spill_colour, true, "Spillover");
    legend.key(canvas, taper_colour, true, "Illumination");
    legend.key(canvas, mark, true, "The dish's rim and f/D");
}

}  // namespace

std::string write_feed_plot(const FeedPlot& plot, const std::filesystem::path& path) {
    // The lambda borrows plot by reference, so it is valid only while the caller's plot lives.
    return write_plot(path, feed_plot_width, feed_plot_height, [&](const PlotCanvas& canvas) { draw(canvas, plot); });
}
