#include "drawing/radiation_pattern.h"

#include <cairo.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/program_end.h"
#include "documents/file_output.h"
#include "documents/saved_drawings.h"
#include "documents/surface_png.h"
#include "documents/svg_document.h"
#include "surface/cairo_color.h"
#include "surface/surface_text.h"

namespace {

// The plot area in the window's pixels (y up): 90 degrees over 430 pixels,
// 40 dB over 300.
constexpr float plot_left = 50, plot_right = 480, plot_bottom = 55, plot_top = 355;
constexpr float char_width = 6;   // about one digit of the 8-point face at 96 dpi, for centring
constexpr float text_height = 13;  // a line of that face

const Color grid_color = 0xAAAAAA;
const Color level_color = 0x404040;

float angle_x(double angle_deg) {
    return float(plot_left + (plot_right - plot_left) * angle_deg / pattern_max_angle_deg);
}

// The level's height, clamped to the plot (a null lies on the floor).
float level_y(double level_db) {
    const double clamped = std::isfinite(level_db) ? std::clamp(level_db, pattern_floor_db, 0.0) : pattern_floor_db;
    return float(plot_top + (plot_top - plot_bottom) * clamped / -pattern_floor_db);
}

float text_width(std::string_view text) { return char_width * float(text.size()); }

PlotStroke straight(float x1, float y1, float x2, float y2, Color color, LineStyle style = LineStyle::solid) {
    return {{{x1, y1}, {x2, y2}}, color, 1, style};
}

// The cut up to the plot's last angle, each sample a point.
PlotStroke cut_stroke(const std::vector<double>& level_db, double step_deg, Color color) {
    PlotStroke stroke{{}, color, 2, LineStyle::solid};
    for (std::size_t i = 0; i < level_db.size(); ++i) {
        const double angle = double(i) * step_deg;
        if (angle > pattern_max_angle_deg + 1e-9) break;
        stroke.points.push_back({angle_x(angle), level_y(level_db[i])});
    }
    return stroke;
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// ---- SVG -------------------------------------------------------------------------

// The strokes through Cairo, in the page's pixels (y down).
void draw_strokes(cairo_t* cairo, const PatternPicture& picture) {
    static const double dashes[] = {4, 3};
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    for (const PlotStroke& stroke : picture.strokes) {
        if (stroke.points.empty()) continue;
        for (const PlotPoint& p : stroke.points)
            cairo_line_to(cairo, double(p.x), pattern_window_height - double(p.y));
        set_cairo_color(cairo, stroke.color);
        cairo_set_line_width(cairo, stroke.width);
        cairo_set_dash(cairo, dashes, stroke.style == LineStyle::solid ? 0 : 2, 0);
        cairo_stroke(cairo);
    }
}

std::string write_text_file(const std::vector<std::string>& lines, const std::filesystem::path& path) {
    OutputFile out = open_output_file(path);
    for (const std::string& line : lines) {
        const std::string utf8 = utf8_from_windows_1252(line) + "\n";
        write_output(out, utf8.data(), utf8.size());
    }
    return close_output_file(out);
}

}  // namespace

void mark_pattern_angle(PatternPicture& picture, double angle_deg, std::string_view label) {
    const double angle = std::clamp(angle_deg, 0.0, pattern_max_angle_deg);
    const float x = angle_x(angle);
    picture.strokes.push_back(straight(x, plot_bottom, x, plot_top, level_color, LineStyle::dashed));
    const float width = text_width(label);
    const float left = x + 4 + width <= plot_right ? x + 4 : x - 4 - width;
    picture.labels.push_back({{left, plot_top - 4}, std::string(label), level_color});
}

PatternPicture radiation_pattern_picture(const PatternCuts& cuts, std::string_view heading) {
    assert(cuts.step_deg > 0);
    PatternPicture picture;
    // 1. The grid: every 10 degrees, every 5 dB, with their numbers.
    for (int angle = 0; angle <= 90; angle += 10) {
        const float x = angle_x(angle);
        picture.strokes.push_back(straight(x, plot_bottom, x, plot_top, grid_color));
        const std::string text = number_text(angle);
        picture.labels.push_back({{x - text_width(text) / 2, plot_bottom - 4}, text, color_black});
    }
    for (int level = 0; level >= int(pattern_floor_db); level -= 5) {
        const float y = level_y(level);
        picture.strokes.push_back(straight(plot_left, y, plot_right, y, grid_color));
        const std::string text = number_text(level);
        picture.labels.push_back({{plot_left - 6 - text_width(text), y + text_height / 2}, text, color_black});
    }
    picture.labels.push_back({{plot_left + 4, plot_top + text_height + 1}, "dB", color_black});
    const std::string axis = "angle from the axis, degrees";
    picture.labels.push_back(
        {{(plot_left + plot_right - text_width(axis)) / 2, plot_bottom - 4 - text_height}, axis, color_black});

    // 2. The -3 and -10 dB levels, dashed, named at the right.
    for (const double level : {-3.0, -10.0}) {
        const float y = level_y(level);
        picture.strokes.push_back(straight(plot_left, y, plot_right, y, level_color, LineStyle::dashed));
        const std::string text = number_text(level) + " dB";
        picture.labels.push_back({{plot_right - text_width(text) - 2, y + text_height}, text, level_color});
    }

    // 3. The cuts, H under E.
    picture.strokes.push_back(cut_stroke(cuts.h_plane_db, cuts.step_deg, h_plane_color));
    picture.strokes.push_back(cut_stroke(cuts.e_plane_db, cuts.step_deg, e_plane_color));

    // 4. The legend where no cut passes: the first of a few places, from the
    //    top right (where most cuts have fallen far) down and to the left,
    //    that no sample of either cut falls in; else the one that fewest do.
    const struct {
        const char* name;
        Color color;
    } entries[] = {{"E-plane", e_plane_color}, {"H-plane", h_plane_color}};
    const float legend_width = 34 + text_width("H-plane");
    const float legend_height = 2 * text_height + 3;
    const struct {
        float x;
        double top_db;
    } places[] = {{plot_right - 110, -13}, {plot_right - 110, -22}, {plot_right - 110, -31},
                  {plot_left + 200, -31},  {plot_left + 40, -31},   {plot_left + 200, -22}};
    auto samples_inside = [&](float left, float top) {
        const float right = left + legend_width + 4, bottom = top - legend_height - 4;
        int inside = 0;
        for (const std::vector<double>* cut : {&cuts.e_plane_db, &cuts.h_plane_db})
            for (std::size_t i = 0; i < cut->size(); ++i) {
                const double angle = double(i) * cuts.step_deg;
                if (angle > pattern_max_angle_deg + 1e-9) break;
                const float x = angle_x(angle), y = level_y((*cut)[i]);
                inside += x >= left - 4 && x <= right && y <= top + text_height / 2 + 4 && y >= bottom;
            }
        return inside;
    };
    float legend_x = places[0].x, legend_y = level_y(places[0].top_db);
    int fewest = -1;
    for (const auto& place : places) {
        const int inside = samples_inside(place.x, level_y(place.top_db));
        if (fewest < 0 || inside < fewest) {
            fewest = inside;
            legend_x = place.x;
            legend_y = level_y(place.top_db);
        }
        if (inside == 0) break;
    }
    for (const auto& entry : entries) {
        PlotStroke sample = straight(legend_x, legend_y, legend_x + 28, legend_y, entry.color);
        sample.width = 2;
        picture.strokes.push_back(sample);
        picture.labels.push_back({{legend_x + 34, legend_y + text_height / 2}, entry.name, entry.color});
        legend_y -= text_height + 3;
    }
    picture.labels.push_back({{10, pattern_window_height - 8}, std::string(heading), color_black});
    return picture;
}

WindowPlace pattern_window_place(const std::optional<ScreenArea>& screen) {
    const WindowPlace beside{pattern_window_x, pattern_window_y};
    if (!screen) return beside;
    const int right = screen->x + screen->width, bottom = screen->y + screen->height;
    if (pattern_window_x + pattern_window_width <= right && pattern_window_y + pattern_window_height <= bottom)
        return beside;
    // Under the 3D view, with room for a title bar between.
    constexpr int drawings_bottom = 600, title_room = 40;
    const WindowPlace under{30, drawings_bottom + title_room};
    if (under.y + pattern_window_height <= bottom && under.x + pattern_window_width <= right) return under;
    return {std::max(screen->x, right - pattern_window_width), std::max(screen->y, pattern_window_y)};
}

WindowHandle draw_radiation_pattern(DrawingSurface& surface, const PatternPicture& picture) {
    const WindowPlace place = pattern_window_place(usable_screen_area(surface));
    const WindowHandle window = open_window(surface, radiation_pattern_caption, place.x, place.y,
                                            pattern_window_width, pattern_window_height);
    select_window(surface, window);
    set_world(surface, 0, pattern_window_height, pattern_window_width, 0);
    for (const PlotStroke& stroke : picture.strokes) {
        if (stroke.points.empty()) continue;
        set_line_width(surface, stroke.width);
        set_line_style(surface, stroke.style);
        move_to(surface, stroke.points.front().x, stroke.points.front().y);
        for (std::size_t i = 1; i < stroke.points.size(); ++i)
            line_to(surface, stroke.points[i].x, stroke.points[i].y, stroke.color);
    }
    set_line_width(surface, 1);
    set_line_style(surface, LineStyle::solid);
    set_text_background(surface, TextBackground::transparent);
    for (const PlotLabel& label : picture.labels) {
        set_foreground(surface, label.color);
        move_to(surface, label.top_left.x, label.top_left.y);
        draw_text(surface, label.text);
    }
    set_foreground(surface, std::nullopt);
    return window;
}

std::string write_radiation_pattern_svg(const PatternPicture& picture, const std::filesystem::path& path) {
    // The strokes through Cairo, in pixels; the labels as <text> elements,
    // their baselines 10 pixels below their tops as in the window.
    const SvgDocument svg = svg_document(
        pattern_window_width, pattern_window_height, CAIRO_SVG_UNIT_PX,
        [&](cairo_t* cairo) { draw_strokes(cairo, picture); },
        [&] {
            std::string texts = "<g font-family=\"" + xml_escaped(drawing_font_family()) +
                                ", Arial, Helvetica, sans-serif\" font-size=\"11px\" xml:space=\"preserve\">\n";
            for (const PlotLabel& label : picture.labels) {
                char place[96];
                std::snprintf(place, sizeof place, "<text x=\"%.1f\" y=\"%.1f\" fill=\"", double(label.top_left.x),
                              pattern_window_height - double(label.top_left.y) + 10);
                texts += place;
                texts += svg_rgb(label.color);
                texts += "\">";
                texts += xml_escaped(utf8_from_windows_1252(label.text));
                texts += "</text>\n";
            }
            return texts + "</g>\n";
        });
    if (!svg.failure.empty()) return svg.failure;
    OutputFile out = open_output_file(path);
    write_output(out, svg.text.data(), svg.text.size());
    return close_output_file(out);
}

void save_radiation_pattern(const std::string& stem, DrawingSurface& surface, WindowHandle window,
                            const PatternPicture& picture, const std::vector<std::string>& analysis_lines,
                            SaveRequest& request) {
    const std::filesystem::path& dir = request.directory;
    const std::filesystem::path files[] = {dir / (stem + "-radiation-pattern.png"),
                                           dir / (stem + "-radiation-pattern.svg"), dir / (stem + "-analysis.txt")};
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const bool folder = !error && std::filesystem::is_directory(dir, error);
    for (int i = 0; i < 3; ++i) {
        std::string failure = folder ? std::string() : dir.string() + " is not a folder that can be written";
        if (failure.empty()) {
            switch (i) {
                case 0: failure = write_window_png(surface, window, files[i]); break;
                case 1: failure = write_radiation_pattern_svg(picture, files[i]); break;
                case 2: failure = write_text_file(analysis_lines, files[i]); break;
            }
        }
        if (failure.empty()) request.written.push_back(files[i]);
        else request.failures.push_back({files[i], failure});
    }
    if (!request.failures.empty()) raise_exit_status(save_failure_status);
}
