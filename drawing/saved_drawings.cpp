#include "drawing/saved_drawings.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/program_end.h"
#include "drawing/cairo_color.h"
#include "drawing/dxf_template.h"
#include "drawing/file_output.h"
#include "drawing/surface_png.h"
#include "drawing/surface_text.h"

namespace {

constexpr double points_per_mm = 72 / 25.4;

// Line widths on paper, mm.
constexpr double outline_width_mm = 0.25;
constexpr double guide_width_mm = 0.18;
constexpr double bar_width_mm = 0.3;
constexpr double mark_width_mm = 0.15;

// The lines of the drawing on a page whose user units are millimetres from
// its top-left corner; consecutive lines of one kind that meet are stroked
// as one path.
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

// Why the drawing's page cannot be written as a PDF or SVG page, empty when
// it can: a side longer than max_page_side_mm (or undefined).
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

// Finishes a Cairo surface written to the file and closes the file;
// returns the first failure of either.
std::string finish_surface(cairo_surface_t* surface, OutputFile& out) {
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS && out.failure.empty()) out.failure = cairo_status_to_string(status);
    return close_output_file(out);
}

// ---- SVG texts ---------------------------------------------------------------

std::string xml_escaped(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // XML 1.0 allows no control characters but tab, newline and return.
                if (static_cast<unsigned char>(c) < 0x20) out += ' ';
                else out += c;
        }
    }
    return out;
}

std::string number_text(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4Lf", std::isfinite(value) ? value : 0.0L);
    return buffer;
}

// The texts as SVG <text> elements, in millimetres like the lines.
std::string svg_texts(const TrueScaleDrawing& d) {
    const std::string family = xml_escaped(drawing_font_family());
    std::string out = "<g id=\"texts\" font-family=\"" + family +
                      ", Arial, Helvetica, sans-serif\" xml:space=\"preserve\">\n";
    for (const ScaleText& t : d.texts) {
        if (t.text.empty()) continue;
        const ScalePoint at = page_point(d, t.at);
        const std::uint32_t bits = static_cast<std::uint32_t>(t.color) & 0xFFFFFF;
        char color[32];
        std::snprintf(color, sizeof color, "rgb(%u,%u,%u)", bits & 0xFF, (bits >> 8) & 0xFF, bits >> 16);
        const char* anchor = t.anchor == TextAnchor::start    ? "start"
                             : t.anchor == TextAnchor::middle ? "middle"
                                                              : "end";
        // Appended piece by piece (a long chain of + trips GCC 12's -Wrestrict).
        out += "<text x=\"";
        out += number_text(at.x);
        out += "\" y=\"";
        out += number_text(at.y);
        out += "\" font-size=\"";
        out += number_text(t.height_mm);
        out += "\" fill=\"";
        out += color;
        out += "\" text-anchor=\"";
        out += anchor;
        out += "\"";
        if (t.angle_deg != 0) {
            out += " transform=\"rotate(";
            out += number_text(-t.angle_deg);
            out += " ";
            out += number_text(at.x);
            out += " ";
            out += number_text(at.y);
            out += ")\"";
        }
        out += ">";
        out += xml_escaped(utf8_from_windows_1252(t.text));
        out += "</text>\n";
    }
    return out + "</g>\n";
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// ---- tiles -------------------------------------------------------------------

// A registration cross with its ring, centred on the point.
void draw_cross(cairo_t* cairo, double x, double y) {
    cairo_move_to(cairo, x - 3, y);
    cairo_line_to(cairo, x + 3, y);
    cairo_move_to(cairo, x, y - 3);
    cairo_line_to(cairo, x, y + 3);
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x, y, 2, 0, 2 * M_PI);
    cairo_stroke(cairo);
}

// The crosses in the middle of every strip that two neighbouring sheets
// share, every 50 mm along it; drawn in the drawing's page frame, so that
// each cross shows on both sheets at the same point of the drawing. Only the
// crosses within reach of the sheet's frame (left, top, width, height, in
// the drawing's page frame) are drawn: the others would be clipped away,
// and a sheet's work stays the same however large the drawing.
void draw_registration_marks(cairo_t* cairo, const TrueScaleDrawing& d, const TileLayout& t, double left,
                             double top, double width, double height) {
    constexpr double reach = 10;  // mm: a cross's 3 mm arms and its stroke, with room to spare
    const double x0 = left - reach, x1 = left + width + reach;
    const double y0 = top - reach, y1 = top + height + reach;
    // The marks along a strip, at 25 mm and every 50 mm on below the page's
    // end: from the first at or after `from` up to `to`.
    auto first_mark = [](double from) { return from <= 25 ? 25.0 : 25 + 50 * std::ceil((from - 25) / 50); };
    cairo_save(cairo);
    set_cairo_color(cairo, color_black);
    cairo_set_line_width(cairo, mark_width_mm);
    cairo_set_dash(cairo, nullptr, 0, 0);
    const double page_width = double(d.page_width_mm), page_height = double(d.page_height_mm);
    for (int column = 1; column < t.columns; ++column) {
        const double x = double(column * t.step_x_mm + tile_overlap_mm / 2);
        if (x < x0 || x > x1) continue;
        for (double y = first_mark(y0); y < page_height && y <= y1; y += 50) draw_cross(cairo, x, y);
    }
    for (int row = 1; row < t.rows; ++row) {
        const double y = double(row * t.step_y_mm + tile_overlap_mm / 2);
        if (y < y0 || y > y1) continue;
        for (double x = first_mark(x0); x < page_width && x <= x1; x += 50) draw_cross(cairo, x, y);
    }
    cairo_restore(cairo);
}

void draw_sheet_text(cairo_t* cairo, double x, double y, const std::string& text) {
    cairo_set_font_size(cairo, 3);
    set_cairo_color(cairo, color_black);
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, text.c_str());
    cairo_new_path(cairo);
}

}  // namespace

// ---- the run's files ---------------------------------------------------------------

const char* saved_kind_name(const HornDesign& design, SavedTemplate shape) {
    if (shape == SavedTemplate::conical) return "conical";
    if (design.horn_family == HornFamily::sectoral) {
        if (design.sectoral_choice == SectoralChoice::e_plane) return "e-sectoral";
        if (design.sectoral_choice == SectoralChoice::h_plane) return "h-sectoral";
    }
    return "pyramidal";
}

void save_run_drawings(const HornDesign& design, DrawingSurface& surface, SavedTemplate shape,
                       const DrawnWindows& windows, SaveRequest& request) {
    const std::string kind = saved_kind_name(design, shape);
    const std::filesystem::path& dir = request.directory;
    const std::filesystem::path files[] = {
        dir / (kind + "-3d-view.png"),    dir / (kind + "-template.png"),
        dir / (kind + "-template.pdf"),   dir / (kind + "-template.svg"),
        dir / (kind + "-template.dxf"),   dir / (kind + "-template-tiled.pdf"),
    };

    // 1. The folder, made with its parents when missing.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::string folder_failure;
    if (error) folder_failure = "cannot make the folder " + dir.string() + ": " + error.message();
    else if (!std::filesystem::is_directory(dir, error))
        folder_failure = dir.string() + " is not a folder";

    // 2. The files, each on its own: one that fails leaves the others.
    const TrueScaleDrawing drawing =
        shape == SavedTemplate::conical ? conical_true_scale(design) : rectangular_true_scale(design);
    for (int i = 0; i < 6; ++i) {
        std::string failure = folder_failure;
        if (failure.empty()) {
            switch (i) {
                case 0: failure = write_window_png(surface, windows.view, files[i]); break;
                case 1: failure = write_window_png(surface, windows.cutting_template, files[i]); break;
                case 2: failure = write_template_pdf(drawing, files[i]); break;
                case 3: failure = write_template_svg(drawing, files[i]); break;
                case 4: failure = write_template_dxf(drawing, files[i]); break;
                case 5: failure = write_tiled_pdf(drawing, request.paper, kind, files[i]); break;
            }
        }
        if (failure.empty()) request.written.push_back(files[i]);
        else request.failures.push_back({files[i], failure});
    }
    if (!request.failures.empty()) raise_exit_status(save_failure_status);
}

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, 2 to
// 4 bytes, or 0 when none starts there (the Unicode Standard, table 3-7).
std::size_t utf8_sequence_length(std::string_view text) {
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // of the second byte; later ones are 0x80 to 0xBF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong form
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void append_escaped_byte(std::string& out, unsigned char c) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    out += escape;
}

// A path as the report shows it: as it is, but for control characters, each
// byte of which is written \xNN, so that the report stays one line each and
// no path can command the terminal. They are C0 and DEL; C1 in UTF-8 (U+0080
// to U+009F, shown \xC2\x80 to \xC2\x9F); and a byte 0x80 to 0x9F outside
// any UTF-8 character, which an 8-bit terminal takes as C1.
std::string shown_path(const std::filesystem::path& path) {
    const std::string& text = path.native();
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : utf8_sequence_length(std::string_view(text).substr(i));
        const bool control = c < 0x20 || c == 0x7F ||
                             (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) ||
                             (length == 0 && c <= 0x9F);
        const std::size_t size = length == 0 ? 1 : length;
        for (std::size_t j = i; j < i + size; ++j) {
            if (control) append_escaped_byte(out, static_cast<unsigned char>(text[j]));
            else out += text[j];
        }
        i += size;
    }
    return out;
}

}  // namespace

std::string saved_drawings_report(const SaveRequest& request) {
    std::string report;
    if (!request.failures.empty()) {
        const SaveFailure& first = request.failures.front();
        report += "vantorix: could not write " + shown_path(first.path) + ": " + first.reason;
        if (request.failures.size() > 1)
            report += " (and " + std::to_string(request.failures.size() - 1) +
                      (request.failures.size() == 2 ? " more file)" : " more files)");
        report += "\n";
    }
    if (!request.written.empty()) {
        report += "vantorix: wrote ";
        for (std::size_t i = 0; i < request.written.size(); ++i)
            report += (i > 0 ? ", " : "") + shown_path(request.written[i]);
        report += "\n";
    }
    return report;
}

// ---- the writers -----------------------------------------------------------------

std::string write_template_pdf(const TrueScaleDrawing& d, const std::filesystem::path& path) {
    if (std::string failure = oversized_page_failure(d); !failure.empty()) return failure;
    OutputFile out = open_output_file(path);
    if (!out.failure.empty()) return out.failure;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(write_output_for_cairo, &out, double(d.page_width_mm) * points_per_mm,
                                            double(d.page_height_mm) * points_per_mm);
    cairo_t* cairo = cairo_create(surface);
    cairo_scale(cairo, points_per_mm, points_per_mm);
    draw_drawing(cairo, d);
    cairo_destroy(cairo);
    return finish_surface(surface, out);
}

std::string write_template_svg(const TrueScaleDrawing& d, const std::filesystem::path& path) {
    if (std::string failure = oversized_page_failure(d); !failure.empty()) return failure;
    // 1. The lines through Cairo, in memory. With millimetres as the
    //    document unit, Cairo writes the size given as width="...mm" and
    //    uses it as the viewBox, so user units are millimetres.
    std::string svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
        append_to_string, &svg, double(d.page_width_mm), double(d.page_height_mm));
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
    cairo_t* cairo = cairo_create(surface);
    draw_lines(cairo, d);
    cairo_destroy(cairo);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);

    // 2. The texts as <text> elements: Cairo's SVG surface would write each
    //    glyph as an outline, and a text must stay text.
    const std::size_t end = svg.rfind("</svg>");
    if (end == std::string::npos) return "Cairo wrote no complete SVG document";
    svg.insert(end, svg_texts(d));

    OutputFile out = open_output_file(path);
    write_output(out, svg.data(), svg.size());
    return close_output_file(out);
}

std::string write_tiled_pdf(const TrueScaleDrawing& d, Paper paper, std::string_view kind,
                            const std::filesystem::path& path) {
    const TileLayout t = tile_layout(d.page_width_mm, d.page_height_mm, paper);
    const long long sheets = static_cast<long long>(t.columns) * t.rows;
    if (sheets > max_tiled_sheets)
        return "the template would take " + std::to_string(sheets) + " sheets of " + paper_name(paper) +
               " (more than " + std::to_string(max_tiled_sheets) + ")";
    OutputFile out = open_output_file(path);
    if (!out.failure.empty()) return out.failure;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        write_output_for_cairo, &out, double(t.paper_width_mm) * points_per_mm,
        double(t.paper_height_mm) * points_per_mm);
    cairo_t* cairo = cairo_create(surface);
    cairo_scale(cairo, points_per_mm, points_per_mm);
    const double left = double(t.frame_left_mm), top = double(t.frame_top_mm);
    const double width = double(t.frame_width_mm), height = double(t.frame_height_mm);
    for (int row = 0; row < t.rows && out.failure.empty(); ++row) {
        for (int column = 0; column < t.columns && out.failure.empty(); ++column) {
            // 1. The sheet's part of the drawing, with the crosses, in its frame.
            cairo_save(cairo);
            cairo_rectangle(cairo, left, top, width, height);
            cairo_clip(cairo);
            cairo_translate(cairo, left - double(column * t.step_x_mm), top - double(row * t.step_y_mm));
            draw_drawing(cairo, d);
            draw_registration_marks(cairo, d, t, double(column * t.step_x_mm), double(row * t.step_y_mm), width,
                                    height);
            cairo_restore(cairo);

            // 2. The frame, thin grey, and the sheet's place in the margin.
            cairo_save(cairo);
            set_cairo_color(cairo, color_mid_grey);
            cairo_set_line_width(cairo, mark_width_mm);
            cairo_rectangle(cairo, left, top, width, height);
            cairo_stroke(cairo);
            select_page_font(cairo);
            const int number = row * t.columns + column + 1;
            draw_sheet_text(cairo, left, top - 3,
                            std::string(kind) + " template, true scale: row " + std::to_string(row + 1) +
                                ", column " + std::to_string(column + 1) + " of " + std::to_string(t.rows) +
                                (t.rows == 1 ? " row" : " rows") + " x " + std::to_string(t.columns) +
                                (t.columns == 1 ? " column" : " columns") + "   (sheet " +
                                std::to_string(number) + " of " + std::to_string(sheets) + ")");
            draw_sheet_text(cairo, left, top + height + 5.5,
                            sheets == 1 ? std::string("print at 100 % (no fit to page)")
                                        : "print at 100 % (no fit to page); neighbouring sheets overlap by "
                                          "10 mm: lay their crosses on each other");
            cairo_restore(cairo);
            cairo_show_page(cairo);
        }
    }
    cairo_destroy(cairo);
    return finish_surface(surface, out);
}
