#include "documents/page_drawing.h"

#include <cmath>
#include <cstdio>

#include "surface/cairo_color.h"
#include "surface/surface_text.h"

namespace {

// Line widths on paper, mm.
constexpr double outline_width_mm = 0.25;
constexpr double guide_width_mm = 0.18;
constexpr double bar_width_mm = 0.3;
constexpr double leader_width_mm = 0.12;

void draw_page_text(cairo_t* cairo, const TrueScaleDrawing& d, const ScaleText& t);

}  // namespace

void draw_lines(cairo_t* cairo, const TrueScaleDrawing& d) {
    cairo_save(cairo);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    std::size_t i = 0;
    while (i < d.lines.size()) {
        const ScaleLineKind kind = d.lines[i].kind;
        const ScalePoint start = page_point(d, d.lines[i].from);
        cairo_move_to(cairo, double(start.x), double(start.y));
        std::size_t j = i;
        for (;;) {
            const ScalePoint to = page_point(d, d.lines[j].to);
            cairo_line_to(cairo, double(to.x), double(to.y));
            if (j + 1 >= d.lines.size() || d.lines[j + 1].kind != kind ||
                d.lines[j + 1].from.x != d.lines[j].to.x || d.lines[j + 1].from.y != d.lines[j].to.y)
                break;
            ++j;
        }
        switch (kind) {
            case ScaleLineKind::outline:
                set_cairo_color(cairo, color_black);
                cairo_set_line_width(cairo, outline_width_mm);
                cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
                cairo_set_dash(cairo, nullptr, 0, 0);
                break;
            case ScaleLineKind::guide: {
                static const double dash_dot[] = {3, 1.5, 0.5, 1.5};
                set_cairo_color(cairo, color_mid_grey);
                cairo_set_line_width(cairo, guide_width_mm);
                cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
                cairo_set_dash(cairo, dash_dot, 4, 0);
                break;
            }
            case ScaleLineKind::mark: {
                static const double dash_dot[] = {3, 1.5, 0.5, 1.5};
                set_cairo_color(cairo, color_magenta);
                cairo_set_line_width(cairo, guide_width_mm);
                cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
                cairo_set_dash(cairo, dash_dot, 4, 0);
                break;
            }
            case ScaleLineKind::fold: {
                static const double dashed[] = {3, 1.5};
                set_cairo_color(cairo, color_magenta);
                cairo_set_line_width(cairo, guide_width_mm);
                cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
                cairo_set_dash(cairo, dashed, 2, 0);
                break;
            }
            case ScaleLineKind::leader:
                set_cairo_color(cairo, color_mid_grey);
                cairo_set_line_width(cairo, leader_width_mm);
                cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
                cairo_set_dash(cairo, nullptr, 0, 0);
                break;
            case ScaleLineKind::scale_bar:
                set_cairo_color(cairo, color_black);
                cairo_set_line_width(cairo, bar_width_mm);
                cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
                cairo_set_dash(cairo, nullptr, 0, 0);
                break;
        }
        cairo_stroke(cairo);
        i = j + 1;
    }
    cairo_restore(cairo);
}

namespace {

// One text on the page, as text (the PDF keeps its characters).
void draw_page_text(cairo_t* cairo, const TrueScaleDrawing& d, const ScaleText& t) {
    const ScalePoint at = page_point(d, t.at);
    const std::string utf8 = utf8_from_windows_1252(t.text);
    cairo_save(cairo);
    cairo_set_font_size(cairo, double(t.height_mm));
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, utf8.c_str(), &extents);
    const double shift = t.anchor == TextAnchor::start    ? 0
                         : t.anchor == TextAnchor::middle ? extents.x_advance / 2
                                                          : extents.x_advance;
    cairo_translate(cairo, double(at.x), double(at.y));
    cairo_rotate(cairo, -double(t.angle_deg) * M_PI / 180);  // the page's y runs down
    set_cairo_color(cairo, t.color);
    cairo_move_to(cairo, -shift, 0);
    cairo_show_text(cairo, utf8.c_str());
    cairo_new_path(cairo);
    cairo_restore(cairo);
}

}  // namespace

std::string oversized_page_failure(const TrueScaleDrawing& d) {
    if (d.page_width_mm <= max_page_side_mm && d.page_height_mm <= max_page_side_mm) return std::string();
    auto mm = [](long double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, std::fabs(value) < 1e12L ? "%.1Lf" : "%.3Le", value);
        return std::string(buffer);
    };
    return "the page would be " + mm(d.page_width_mm) + " x " + mm(d.page_height_mm) +
           " mm, larger than a PDF page can be (" +
           std::to_string(static_cast<int>(max_page_side_mm)) + " mm on a side)";
}

void draw_drawing(cairo_t* cairo, const TrueScaleDrawing& d) {
    draw_lines(cairo, d);
    select_page_font(cairo);
    for (const ScaleText& t : d.texts)
        if (!t.text.empty()) draw_page_text(cairo, d, t);
}

std::string finish_surface(cairo_surface_t* surface, OutputFile& out) {
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS && out.failure.empty()) out.failure = cairo_status_to_string(status);
    return close_output_file(out);
}

