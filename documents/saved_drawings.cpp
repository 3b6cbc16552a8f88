#include "documents/saved_drawings.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <span>
#include <system_error>

#include "core/program_end.h"
#include "documents/dxf_template.h"
#include "documents/file_output.h"
#include "documents/horn_models.h"
#include "documents/page_drawing.h"
#include "documents/surface_png.h"
#include "documents/svg_document.h"
#include "surface/cairo_color.h"
#include "surface/surface_text.h"
#include "text/shown_text.h"
#include "workshop/saved_names.h"
#include "text/wrapped_words.h"

namespace {

// ---- SVG texts ---------------------------------------------------------------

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
        out += svg_rgb(t.color);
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


}  // namespace

// ---- the run's files ---------------------------------------------------------------

void add_analysis_checks(std::vector<std::string>& build_sheet, const std::vector<std::string>& checks) {
    build_sheet.push_back("");
    build_sheet.push_back("CHECKS  (the analysis by aperture theory)");
    if (checks.empty()) build_sheet.push_back("  All passed.");
    // Each sentence in lines of at most 86 characters, broken at blanks.
    for (const std::string& check : checks) {
        const std::vector<std::string> lines = wrapped_words(check, 86, "  -", "   ");
        build_sheet.insert(build_sheet.end(), lines.begin(), lines.end());
    }
}

namespace {

// The save's folder, made with its parents when missing: why it cannot
// take the files, or empty.
std::string prepared_folder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return "cannot make the folder " + dir.string() + ": " + error.message();
    if (!std::filesystem::is_directory(dir, error)) return dir.string() + " is not a folder";
    return {};
}

// Each file stem + suffix written on its own by write(i, file) (its
// failure, or empty), so that one that fails leaves the others; each said
// in the request as written or failed.
void write_each(SaveRequest& request, const std::string& folder_failure, const std::string& stem,
                std::span<const char* const> suffixes,
                const std::function<std::string(std::size_t, const std::filesystem::path&)>& write) {
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        const std::filesystem::path file = request.directory / (stem + suffixes[i]);
        const std::string failure = folder_failure.empty() ? write(i, file) : folder_failure;
        if (failure.empty()) request.written.push_back(file);
        else request.failures.push_back({file, failure});
    }
}

}  // namespace

void save_run_drawings(const HornDesign& design, DrawingSurface& surface, SavedTemplate shape,
                       const DrawnWindows& windows, SaveRequest& request) {
    const std::string stem = request.stem_prefix + saved_stem(design, shape);
    const std::filesystem::path& dir = request.directory;

    // A horn that cannot be built has nothing to cut: nothing is saved, and
    // the run does not end as if it had been.
    if (!request.unbuildable.empty()) {
        raise_exit_status(save_failure_status);
        return;
    }

    // 1. The folder, made with its parents when missing.
    const std::string folder_failure = prepared_folder(dir);

    // 2. The files, each on its own: one that fails leaves the others.
    WorkshopSettings workshop = request.workshop;
    if (request.analysis_checks) workshop.failed_checks = *request.analysis_checks;
    TemplateSet set = shape == SavedTemplate::conical ? conical_templates(design, workshop)
                                                      : rectangular_templates(design, workshop);
    set.build_sheet.insert(set.build_sheet.end(), request.analysis_figures.begin(), request.analysis_figures.end());
    if (request.analysis_checks) add_analysis_checks(set.build_sheet, *request.analysis_checks);
    set.build_sheet.insert(set.build_sheet.end(), request.build_sheet_notes.begin(), request.build_sheet_notes.end());
    const std::vector<std::string> print = print_notes(design, shape, request);
    set.build_sheet.insert(set.build_sheet.end(), print.begin(), print.end());
    write_each(request, folder_failure, stem, saved_suffixes,
               [&](std::size_t i, const std::filesystem::path& file) {
                   switch (i) {
                       case 0: return write_window_png(surface, windows.view, file);
                       case 1: return write_window_png(surface, windows.cutting_template, file);
                       case 2: return write_template_pdf(set, request.paper, file);
                       case 3: return write_template_svg(set.cutting, file);
                       case 4: return write_template_dxf(set, file);
                       case 5: return write_tiled_pdf(set, request.paper, stem, file);
                       default: return write_build_text(set, file);
                   }
               });
    if (folder_failure.empty()) save_horn_models(design, shape, request);
    if (!request.failures.empty()) raise_exit_status(save_failure_status);
}

std::string revolved_stem(const RevolvedFeedShape& shape) {
    return std::string(shape.choke ? "choke" : "dual-mode") + "-" +
           frequency_ghz_text(static_cast<float>(shape.frequency_ghz * 1000)) + "GHz";
}

void save_revolved_drawings(const RevolvedFeedShape& shape, SaveRequest& request) {
    const std::string stem = request.stem_prefix + revolved_stem(shape);
    const std::string folder_failure = prepared_folder(request.directory);
    WorkshopSettings workshop = request.workshop;
    if (request.analysis_checks) workshop.failed_checks = *request.analysis_checks;
    TemplateSet set = revolved_templates(shape, workshop);
    set.build_sheet.insert(set.build_sheet.end(), request.build_sheet_notes.begin(), request.build_sheet_notes.end());
    const std::vector<std::string> print = revolved_print_notes(shape, request);
    set.build_sheet.insert(set.build_sheet.end(), print.begin(), print.end());
    write_each(request, folder_failure, stem, revolved_saved_suffixes,
               [&](std::size_t i, const std::filesystem::path& file) {
                   switch (i) {
                       case 0: return write_template_pdf(set, request.paper, file);
                       case 1: return write_template_svg(set.cutting, file);
                       case 2: return write_template_dxf(set, file);
                       case 3: return write_tiled_pdf(set, request.paper, stem, file);
                       default: return write_build_text(set, file);
                   }
               });
    if (folder_failure.empty()) save_revolved_models(shape, stem, request);
    if (!request.failures.empty()) raise_exit_status(save_failure_status);
}

namespace {

// A path as the report shows it: its control characters escaped.
std::string shown_path(const std::filesystem::path& path) { return shown_text(path.native()); }

}  // namespace

std::string saved_drawings_report(const SaveRequest& request) {
    std::string report;
    if (!request.unbuildable.empty()) report += "vantorix: nothing saved: " + request.unbuildable + "\n";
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

namespace {

// The build sheet on a page of the paper: its lines from the top in a
// monospaced face, so that its columns line up, smaller when there are
// more lines than the page holds or a line is wider than it.
void draw_build_sheet(cairo_t* cairo, const std::vector<std::string>& lines, double width, double height) {
    const double margin = double(page_text_clearance_mm) + 5, top = margin + 4;
    const double pitch = std::min(5.0, (height - top - margin) / double(std::max<std::size_t>(lines.size(), 1)));
    cairo_select_font_face(cairo, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double size = pitch * 0.62;
    cairo_set_font_size(cairo, size);
    for (const std::string& line : lines) {  // every line inside the page's width
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, utf8_from_windows_1252(line).c_str(), &extents);
        if (extents.x_advance > width - 2 * margin) size = std::min(size, size * (width - 2 * margin) / extents.x_advance);
    }
    set_cairo_color(cairo, color_black);
    cairo_set_font_size(cairo, size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_move_to(cairo, margin, top + pitch * double(i));
        cairo_show_text(cairo, utf8_from_windows_1252(lines[i]).c_str());
        cairo_new_path(cairo);
    }
}

}  // namespace

std::string write_template_pdf(const TemplateSet& set, Paper paper, const std::filesystem::path& path) {
    for (const TrueScaleDrawing* d : {&set.cutting, set.has_feed ? &set.feed : &set.cutting})
        if (std::string failure = oversized_page_failure(*d); !failure.empty()) return failure;
    OutputFile out = open_output_file(path);
    if (!out.failure.empty()) return out.failure;
    const TrueScaleDrawing& first = set.cutting;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        write_output_for_cairo, &out, double(first.page_width_mm) * points_per_mm,
        double(first.page_height_mm) * points_per_mm);
    cairo_t* cairo = cairo_create(surface);
    auto page = [&](double width_mm, double height_mm) {
        cairo_pdf_surface_set_size(surface, width_mm * points_per_mm, height_mm * points_per_mm);
        cairo_identity_matrix(cairo);
        cairo_scale(cairo, points_per_mm, points_per_mm);
    };
    for (const TrueScaleDrawing* d : {&set.cutting, &set.feed}) {
        if (d == &set.feed && !set.has_feed) continue;
        page(double(d->page_width_mm), double(d->page_height_mm));
        draw_drawing(cairo, *d);
        cairo_show_page(cairo);
    }
    const bool letter = paper == Paper::letter;
    page(letter ? 215.9 : 210, letter ? 279.4 : 297);
    draw_build_sheet(cairo, set.build_sheet, letter ? 215.9 : 210, letter ? 279.4 : 297);
    cairo_show_page(cairo);
    cairo_destroy(cairo);
    return finish_surface(surface, out);
}

std::string write_build_text(const TemplateSet& set, const std::filesystem::path& path) {
    std::string text;
    for (const std::string& line : set.build_sheet) text += utf8_from_windows_1252(line) + "\n";
    OutputFile out = open_output_file(path);
    write_output(out, text.data(), text.size());
    return close_output_file(out);
}

std::string write_template_svg(const TrueScaleDrawing& d, const std::filesystem::path& path) {
    if (std::string failure = oversized_page_failure(d); !failure.empty()) return failure;
    // The lines through Cairo, in memory. With millimetres as the document
    // unit, Cairo writes the size given as width="...mm" and uses it as the
    // viewBox, so user units are millimetres; then the texts as <text>
    // elements.
    const SvgDocument svg = svg_document(
        double(d.page_width_mm), double(d.page_height_mm), CAIRO_SVG_UNIT_MM,
        [&](cairo_t* cairo) { draw_lines(cairo, d); }, [&] { return svg_texts(d); });
    if (!svg.failure.empty()) return svg.failure;
    OutputFile out = open_output_file(path);
    write_output(out, svg.text.data(), svg.text.size());
    return close_output_file(out);
}

