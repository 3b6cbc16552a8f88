#include "drawing/sweep_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "documents/file_output.h"
#include "documents/svg_document.h"
#include "surface/surface_text.h"

namespace {

// The plotting area inside the picture.
constexpr double left = 80, right = sweep_plot_width - 80, top = 60, bottom = sweep_plot_height - 70;

struct Scale {
    double low = 0, high = 1;      // data range
    double from = 0, to = 1;       // pixel range
    double at(double value) const { return from + (value - low) / (high - low) * (to - from); }
};

struct Rgb {
    double r, g, b;
};
constexpr Rgb gain_colour{0.80, 0.10, 0.10}, e_colour{0.05, 0.30, 0.80}, h_colour{0.10, 0.55, 0.15},
    band_colour{0.90, 0.94, 1.00}, cutoff_colour{0.45, 0.45, 0.45}, ink{0.10, 0.10, 0.10};

void source(cairo_t* c, Rgb colour) { cairo_set_source_rgb(c, colour.r, colour.g, colour.b); }

std::string number(double value, double step) {
    char text[32];
    const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Where the texts go: drawn by Cairo into a picture, or kept as SVG
// <text> elements (Cairo's SVG surface would write each glyph as an
// outline, and a text must stay text).
struct Canvas {
    cairo_t* c = nullptr;
    std::string* svg_texts = nullptr;  // none: the texts are drawn
};

// Text with its reference point at (x, y) of the current user space:
// align 0 left, 0.5 centre, 1 right; in the current source colour and font size.
void label(const Canvas& canvas, const std::string& text, double x, double y, double align) {
    cairo_t* c = canvas.c;
    if (!canvas.svg_texts) {
        cairo_text_extents_t extents;
        cairo_text_extents(c, text.c_str(), &extents);
        cairo_move_to(c, x - align * extents.x_advance, y);
        cairo_show_text(c, text.c_str());
        return;
    }
    double dx = x, dy = y, ux = 1, uy = 0;
    cairo_user_to_device(c, &dx, &dy);
    cairo_user_to_device_distance(c, &ux, &uy);
    const double rotation = std::atan2(uy, ux) * 180 / M_PI;
    double r = 0, g = 0, b = 0, a = 1;
    cairo_pattern_get_rgba(cairo_get_source(c), &r, &g, &b, &a);
    cairo_matrix_t matrix;
    cairo_get_font_matrix(c, &matrix);
    char element[400];
    std::snprintf(element, sizeof element,
                  "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"%.1f\" fill=\"rgb(%d,%d,%d)\" "
                  "text-anchor=\"%s\"",
                  dx, dy, xml_escaped(drawing_font_family()).c_str(), matrix.xx, int(r * 255 + 0.5),
                  int(g * 255 + 0.5), int(b * 255 + 0.5), align == 0 ? "start" : align == 1 ? "end" : "middle");
    *canvas.svg_texts += element;
    if (std::fabs(rotation) > 1e-9) {
        std::snprintf(element, sizeof element, " transform=\"rotate(%.1f %.2f %.2f)\"", rotation, dx, dy);
        *canvas.svg_texts += element;
    }
    *canvas.svg_texts += '>';
    *canvas.svg_texts += xml_escaped(text);
    *canvas.svg_texts += "</text>\n";
}

std::pair<double, double> range_of(const std::vector<const std::vector<double>*>& series) {
    double low = INFINITY, high = -INFINITY;
    for (const std::vector<double>* values : series)
        for (double v : *values)
            if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
    if (!std::isfinite(low)) return {0, 1};
    if (high - low < 1e-9) return {low - 1, high + 1};
    return {low, high};
}

// One series as a line, broken where it has no value.
void curve(cairo_t* c, const std::vector<double>& x, const std::vector<double>& y, const Scale& sx, const Scale& sy,
           Rgb colour, bool dashed) {
    source(c, colour);
    cairo_set_line_width(c, 2);
    const double dash[] = {7, 4};
    cairo_set_dash(c, dash, dashed ? 2 : 0, 0);
    bool drawing = false;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (!std::isfinite(y[i])) {
            drawing = false;
            continue;
        }
        if (drawing) cairo_line_to(c, sx.at(x[i]), sy.at(y[i]));
        else cairo_move_to(c, sx.at(x[i]), sy.at(y[i]));
        drawing = true;
    }
    cairo_stroke(c);
    cairo_set_dash(c, nullptr, 0, 0);
}

void draw_plot(const Canvas& canvas, const SweepPlot& plot) {
    cairo_t* c = canvas.c;
    source(c, {1, 1, 1});
    cairo_paint(c);
    cairo_select_font_face(c, drawing_font_family().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 13);

    // 1. The scales: frequency across the sweep (and the band's edges and
    //    the cut-off when they lie near it), gain left, beamwidths right.
    double f_low = plot.frequency_ghz.empty() ? 0 : plot.frequency_ghz.front();
    double f_high = plot.frequency_ghz.empty() ? 1 : plot.frequency_ghz.back();
    if (f_high - f_low < 1e-9) f_low -= 0.5, f_high += 0.5;
    const AxisTicks fx = axis_ticks(f_low, f_high, 8);
    const auto [g_low, g_high] = range_of({&plot.gain_db});
    const AxisTicks gy = axis_ticks(g_low, g_high, 6);
    const auto [b_low, b_high] = range_of({&plot.beamwidth_e_deg, &plot.beamwidth_h_deg});
    const AxisTicks by = axis_ticks(std::min(0.0, b_low), b_high, 6);
    const Scale sx{f_low, f_high, left, right};
    const Scale sg{gy.first, gy.last, bottom, top};
    const Scale sb{by.first, by.last, bottom, top};

    // 2. The band, shaded, and the cut-off, dashed, where they fall inside
    //    the area (no clip: every SVG viewer draws the plot alike).
    auto inside = [&](double f) { return std::clamp(sx.at(f), left, right); };
    if (plot.band_low_ghz && plot.band_high_ghz && inside(*plot.band_high_ghz) > inside(*plot.band_low_ghz)) {
        source(c, band_colour);
        cairo_rectangle(c, inside(*plot.band_low_ghz), top, inside(*plot.band_high_ghz) - inside(*plot.band_low_ghz),
                        bottom - top);
        cairo_fill(c);
    }
    // The grid.
    cairo_set_source_rgb(c, 0.85, 0.85, 0.85);
    cairo_set_line_width(c, 1);
    for (double f = fx.first; f <= fx.last + fx.step * 1e-6; f += fx.step) {
        cairo_move_to(c, std::round(sx.at(f)) + 0.5, top);
        cairo_line_to(c, std::round(sx.at(f)) + 0.5, bottom);
    }
    for (double g = gy.first; g <= gy.last + gy.step * 1e-6; g += gy.step) {
        cairo_move_to(c, left, std::round(sg.at(g)) + 0.5);
        cairo_line_to(c, right, std::round(sg.at(g)) + 0.5);
    }
    cairo_stroke(c);
    const bool cutoff_shown = plot.cutoff_ghz && sx.at(*plot.cutoff_ghz) >= left && sx.at(*plot.cutoff_ghz) <= right;
    if (cutoff_shown) {
        source(c, cutoff_colour);
        cairo_set_line_width(c, 1.5);
        const double dash[] = {4, 3};
        cairo_set_dash(c, dash, 2, 0);
        cairo_move_to(c, sx.at(*plot.cutoff_ghz), top);
        cairo_line_to(c, sx.at(*plot.cutoff_ghz), bottom);
        cairo_stroke(c);
        cairo_set_dash(c, nullptr, 0, 0);
    }
    curve(c, plot.frequency_ghz, plot.beamwidth_e_deg, sx, sb, e_colour, true);
    curve(c, plot.frequency_ghz, plot.beamwidth_h_deg, sx, sb, h_colour, true);
    curve(c, plot.frequency_ghz, plot.gain_db, sx, sg, gain_colour, false);

    // 3. The frame, the ticks' numbers and the axes' names.
    source(c, ink);
    cairo_set_line_width(c, 1);
    cairo_rectangle(c, left + 0.5, top + 0.5, right - left, bottom - top);
    cairo_stroke(c);
    for (double f = fx.first; f <= fx.last + fx.step * 1e-6; f += fx.step)
        if (f >= f_low - fx.step * 1e-6 && f <= f_high + fx.step * 1e-6) label(canvas, number(f, fx.step), sx.at(f), bottom + 18, 0.5);
    source(c, gain_colour);
    for (double g = gy.first; g <= gy.last + gy.step * 1e-6; g += gy.step) label(canvas, number(g, gy.step), left - 8, sg.at(g) + 4, 1);
    source(c, e_colour);
    for (double b = by.first; b <= by.last + by.step * 1e-6; b += by.step) label(canvas, number(b, by.step), right + 8, sb.at(b) + 4, 0);
    source(c, ink);
    label(canvas, "Frequency (GHz)", (left + right) / 2, bottom + 40, 0.5);
    cairo_save(c);
    cairo_translate(c, 28, (top + bottom) / 2);
    cairo_rotate(c, -M_PI / 2);
    source(c, gain_colour);
    label(canvas, "Gain (dB)", 0, 0, 0.5);
    cairo_restore(c);
    cairo_save(c);
    cairo_translate(c, sweep_plot_width - 28, (top + bottom) / 2);
    cairo_rotate(c, M_PI / 2);
    source(c, e_colour);
    label(canvas, "3 dB beamwidth (degrees)", 0, 0, 0.5);
    cairo_restore(c);

    // 4. The title and the legend.
    cairo_set_font_size(c, 15);
    source(c, ink);
    label(canvas, plot.title, left, 30, 0);
    cairo_set_font_size(c, 12);
    double x = left;
    const double y = sweep_plot_height - 14;
    auto key = [&](Rgb colour, bool dashed, bool box, const std::string& name) {
        if (box) {
            source(c, band_colour);
            cairo_rectangle(c, x, y - 9, 24, 10);
            cairo_fill(c);
        } else {
            source(c, colour);
            cairo_set_line_width(c, dashed ? 1.5 : 2);
            const double dash[] = {5, 3};
            cairo_set_dash(c, dash, dashed ? 2 : 0, 0);
            cairo_move_to(c, x, y - 4);
            cairo_line_to(c, x + 24, y - 4);
            cairo_stroke(c);
            cairo_set_dash(c, nullptr, 0, 0);
        }
        source(c, ink);
        label(canvas, name, x + 30, y, 0);
        cairo_text_extents_t extents;
        cairo_text_extents(c, name.c_str(), &extents);
        x += 30 + extents.x_advance + 22;
    };
    key(gain_colour, false, false, "Gain");
    key(e_colour, true, false, "E-plane beamwidth");
    key(h_colour, true, false, "H-plane beamwidth");
    if (plot.band_low_ghz && plot.band_high_ghz) key(band_colour, false, true, "Waveguide band");
    // The cut-off is named with its frequency, also when it lies off the plot.
    if (plot.cutoff_ghz) {
        char name[120];
        std::snprintf(name, sizeof name, "%s %.3f GHz%s", plot.cutoff_label.c_str(), *plot.cutoff_ghz,
                      cutoff_shown ? "" : " (off the plot)");
        key(cutoff_colour, true, false, name);
    }
}

bool ends_with(std::string name, const char* suffix) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const std::string s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
}

}  // namespace

AxisTicks axis_ticks(double low, double high, int ticks) {
    if (!(high > low)) high = low + 1;
    const double rough = (high - low) / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    return {std::floor(low / step + 1e-9) * step, step, std::ceil(high / step - 1e-9) * step};
}

std::string write_sweep_plot(const SweepPlot& plot, const std::filesystem::path& path) {
    const bool svg = ends_with(path.filename().string(), ".svg");
    if (!svg && !ends_with(path.filename().string(), ".png")) return "the plot's name must end in .svg or .png";
    OutputFile out = open_output_file(path);
    if (!out.failure.empty()) return close_output_file(out);
    if (svg) {
        std::string texts;
        const SvgDocument document = svg_document(
            sweep_plot_width, sweep_plot_height, std::nullopt, [&](cairo_t* c) { draw_plot({c, &texts}, plot); },
            [&] { return texts; });
        if (!document.failure.empty()) out.failure = document.failure;
        write_output(out, document.text.data(), document.text.size());
        return close_output_file(out);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sweep_plot_width, sweep_plot_height);
    cairo_t* c = cairo_create(surface);
    draw_plot({c, nullptr}, plot);
    cairo_destroy(c);
    cairo_surface_flush(surface);
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface, write_output_for_cairo, &out);
    if (written != CAIRO_STATUS_SUCCESS && out.failure.empty()) out.failure = cairo_status_to_string(written);
    cairo_surface_destroy(surface);
    return close_output_file(out);
}
