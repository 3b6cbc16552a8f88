#pragma once
// The run's drawings saved as files (the command line's --save DIR): the
// two window pictures as PNG, the templates at true scale as PDF (with the
// feed's page and the build sheet), SVG and DXF, the same tiled over sheets
// of paper as a second PDF, and the build sheet as text. The files are
// named after the design (workshop/saved_names.h); a run replaces the files
// of its own name and no others.
// The program flow saves them when the run's request asks for it; a file
// that cannot be written is noted in the request and raises the exit status
// to 3, the dialogue and the windows going on unaffected.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/horn_design.h"
#include "documents/save_request.h"
#include "documents/true_scale_template.h"
#include "surface/drawing_surface.h"
#include "workshop/sheet_tiling.h"

// The two windows of the run's drawings.
struct DrawnWindows {
    WindowHandle view = 0;              // the 3D view
    WindowHandle cutting_template = 0;  // the cutting template
};

// The checks at the build sheet's end: "All passed." or each sentence,
// wrapped.
void add_analysis_checks(std::vector<std::string>& build_sheet, const std::vector<std::string>& checks);

// What each of the run's files is called after the stem, in the order written.
inline constexpr const char* saved_suffixes[] = {
    "-3d-view.png", "-template.png", "-template.pdf", "-template.svg",
    "-template.dxf", "-template-tiled.pdf", "-build.txt",
};

// Writes the run's files into the request's folder, once both windows are
// drawn, and notes in the request what became of each.
void save_run_drawings(const HornDesign& design, DrawingSurface& surface, SavedTemplate shape,
                       const DrawnWindows& windows, SaveRequest& request);

// A dual-mode horn's or a choke feed's files (no window pictures: the
// windows draw the plain horns), in the order written, and its stem:
// KIND-FREQUENCYGHz after the request's prefix.
inline constexpr const char* revolved_saved_suffixes[] = {
    "-template.pdf", "-template.svg", "-template.dxf", "-template-tiled.pdf", "-build.txt",
};
std::string revolved_stem(const RevolvedFeedShape& shape);
void save_revolved_drawings(const RevolvedFeedShape& shape, SaveRequest& request);

// The lines for standard error after the run: one naming the first file
// that could not be written and why, one listing the files written; none
// when nothing was saved. Each ends with a newline.
std::string saved_drawings_report(const SaveRequest& request);

// The writers, each returning why its file could not be written (empty when
// it was). The PDF and SVG pages are the drawing's page in millimetres; a
// page longer than max_page_side_mm (documents/page_drawing.h) on either
// side is not written.
// The template's pages: the cutting template, the feed's section, then the
// build sheet on the paper.
std::string write_template_pdf(const TemplateSet& set, Paper paper, const std::filesystem::path& path);
std::string write_template_svg(const TrueScaleDrawing& drawing, const std::filesystem::path& path);
// More sheets than this are not written: a template that needs them is
// degenerate, and the failure is reported.
inline constexpr long long max_tiled_sheets = 1000;
// The assembly map, then the template's sheets, then the feed's.
std::string write_tiled_pdf(const TemplateSet& set, Paper paper, std::string_view stem,
                            const std::filesystem::path& path);
// What the tiled PDF prints of a drawing: its pieces and labels (not the
// page's bands), their extent on the page (page frame, mm), and the sheets
// over it, portrait or landscape as fewer sheets need, each sheet's frame
// the paper less 10 mm on every side and less tile_band_mm at its foot
// for its caption and its scale bar.
inline constexpr long double tile_band_mm = 14;
struct TiledDrawing {
    const TrueScaleDrawing* drawing = nullptr;
    FlatBox extent;
    std::vector<FlatPolygon> outlines;  // in the extent's frame, from its top-left corner
    SheetTiling tiling;                 // the paper as laid, with its band
};
TiledDrawing tile_drawing_on_paper(const TrueScaleDrawing& drawing, Paper paper);
// The build sheet's lines in UTF-8.
std::string write_build_text(const TemplateSet& set, const std::filesystem::path& path);
