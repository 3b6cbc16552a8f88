#pragma once
// The cutting template at true scale, 1 mm on the page for 1 mm of metal,
// as plain lines and texts in millimetres: the outline, the labels the
// template window shows, the design's summary and a 100 mm scale bar. Built
// from the template geometry (template_geometry.h, cone_geometry.h) and
// written to PDF, SVG and DXF by saved_drawings.cpp and dxf_template.cpp.
//
// Two frames: the metal frame (x to the right, y up, origin at the corner
// P0 of a rectangular horn's half template or at the cone's apex), in which
// the DXF is written; and the page (x to the right, y down from the top-left
// corner), in which PDF and SVG are drawn. The template's extent sits
// page_margin_mm from the page's top and left edges:
//
//     +-------------------------------------------+
//     |  heading / minimum sheet size / summary    |  <- top margin
//     | |+-------------------------------------+   |
//     | || the template's extent              |   |
//     |b||                                    |   |  <- b: the vertical
//     |a||                                    |   |     100 mm scale bar
//     |r|+-------------------------------------+   |     and its words
//     +-------------------------------------------+

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/arithmetic.h"
#include "core/horn_design.h"
#include "drawing/drawing_surface.h"  // Color

inline constexpr long double page_margin_mm = 15;
inline constexpr long double scale_bar_mm = 100;
inline constexpr long double label_height_mm = 2.5;    // em of the labels
inline constexpr long double heading_height_mm = 3;    // em of the heading
inline constexpr const char* scale_bar_words =
    "print at 100 % (no fit to page); this bar must measure 100 mm";

struct ScalePoint {
    Real x = 0;  // mm
    Real y = 0;  // mm
};

enum class ScaleLineKind {
    outline,    // the cutting line: solid black
    guide,      // the cone's chord: dash-dot grey, not cut
    scale_bar,  // the 100 mm bar and its ticks
};

struct ScaleLine {
    ScalePoint from, to;  // metal frame
    ScaleLineKind kind = ScaleLineKind::outline;
};

enum class TextAnchor { start, middle, end };

struct ScaleText {
    ScalePoint at;            // metal frame: the anchor point on the baseline
    std::string text;         // Windows-1252
    Real height_mm = label_height_mm;  // em height
    TextAnchor anchor = TextAnchor::start;
    Real angle_deg = 0;       // direction of the baseline, counter-clockwise
    Color color = color_black;
    bool for_cutting = true;  // also a label of the DXF (false: printing only)
};

struct TrueScaleDrawing {
    Real page_width_mm = 0;
    Real page_height_mm = 0;
    // The template's extent in the metal frame: its left, bottom, width and height.
    Real extent_left_mm = 0, extent_bottom_mm = 0;
    Real extent_width_mm = 0, extent_height_mm = 0;
    // The outline's corners: P0 to P5 of a rectangular horn; the apex, the
    // sector's right-hand end and its left-hand end for the cone.
    std::vector<ScalePoint> corners;
    std::vector<ScaleLine> lines;
    std::vector<ScaleText> texts;
};

// The half-cutting template of the record's rectangular horn: the broad face
// P0 P1 P2 P3 and the narrow face P1 P4 P5 P2, each corner labelled with its
// coordinates as the window's leaders give them, the edge lengths, the
// waveguide, the minimum sheet and the summary line.
TrueScaleDrawing rectangular_true_scale(const HornDesign& design);

// The conical horn's sector with the window's angles, radius, chord, sheet
// size and the summary line. The arc is the window's (half-degree steps),
// ended at the exact end angle so that the sector closes on its full angle.
TrueScaleDrawing conical_true_scale(const HornDesign& design);

// The page position (mm from the top-left corner, y down) of a metal-frame point.
ScalePoint page_point(const TrueScaleDrawing& drawing, ScalePoint metal);

// The advance width of a Windows-1252 text in the drawing font at the em
// height, mm; what the layout leaves room for.
Real text_width_mm(std::string_view text, Real height_mm);

// Selects the drawing font for the pages, its metrics unhinted so that
// widths scale with the size as they do on a PDF page; text_width_mm
// measures with the same settings.
void select_page_font(cairo_t* cairo);

// The drawing spread over sheets of paper for a home printer.
enum class Paper { a4, letter };

struct TileLayout {
    Real paper_width_mm = 0, paper_height_mm = 0;  // portrait
    Real frame_left_mm = 0, frame_top_mm = 0;      // where the drawing's part begins on a sheet
    Real frame_width_mm = 0, frame_height_mm = 0;  // the part of the drawing on one sheet
    Real step_x_mm = 0, step_y_mm = 0;             // from one sheet's part to the next
    int columns = 0, rows = 0;
};

inline constexpr long double tile_overlap_mm = 10;
inline constexpr long double tile_paper_margin_mm = 10;

// The sheets for a drawing of the given page size: each shows a frame of the
// paper less tile_paper_margin_mm on every side; neighbouring frames overlap
// by tile_overlap_mm; one sheet when the whole page fits in one frame. Sheet
// (row, column) shows the drawing from (column * step_x, row * step_y).
TileLayout tile_layout(Real drawing_width_mm, Real drawing_height_mm, Paper paper);

// "a4" or "letter".
const char* paper_name(Paper paper);
