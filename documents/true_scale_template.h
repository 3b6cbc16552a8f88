#pragma once
// The templates at true scale, 1 mm on the page for 1 mm of metal, as plain
// lines and texts in millimetres, and the build sheet that goes with them.
// Built from the template geometry (template_geometry.h, cone_geometry.h)
// and the workshop computations (workshop/), and written to PDF, SVG and
// DXF by saved_drawings.cpp and dxf_template.cpp.
//
// Each page has two frames: the metal frame (x to the right, y up, origin
// at the corner P0 of a rectangular horn's half template or at the cone's
// apex), in which the DXF is written; and the page (x to the right, y down
// from the top-left corner), in which PDF and SVG are drawn. Every text
// keeps page_text_clearance_mm from the page's edges (most printers cannot
// print nearer), and none covers another:
//
//     +--------------------------------------------------+
//     |   heading / minimum sheet size / summary          |  top band
//     |  |  +------------------------------------+         |
//     |  |  | the template's extent; its labels  |         |
//     | v|  | placed clear of each other and of  |         |  v: the vertical
//     | b|  | the lines not their own            |         |     100 mm bar
//     |  |  +------------------------------------+         |
//     |     |____________________| h bar and its words     |  h: horizontal
//     +--------------------------------------------------+

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/arithmetic.h"
#include "core/horn_design.h"
#include "surface/drawing_surface.h"  // Color
#include "text/user_lengths.h"
#include "workshop/coax_connectors.h"
#include "workshop/plane_geometry.h"
#include "workshop/revolved_shape.h"

inline constexpr long double page_text_clearance_mm = 10;
inline constexpr long double scale_bar_mm = 100;
inline constexpr long double label_height_mm = 2.5;    // em of the labels
inline constexpr long double heading_height_mm = 3;    // em of the heading
// The box of a text of em h: from 0.22 h below its baseline to 0.92 h
// above it (the drawing font's descender and ascender, about).
inline constexpr long double text_ascent_share = 0.92L;
inline constexpr long double text_descent_share = 0.22L;
inline constexpr const char* scale_bar_words =
    "print at 100 % (no fit to page); this bar must measure 100 mm";
inline constexpr const char* scale_bar_words_inches =
    "print at 100 % (no fit to page); this bar must measure 4 in";

struct ScalePoint {
    Real x = 0;  // mm
    Real y = 0;  // mm
};

enum class ScaleLineKind {
    outline,    // the cutting line: solid black
    fold,       // a fold line: dashed, not cut
    guide,      // the cone's chord: dash-dot grey, not cut
    scale_bar,  // the 100 mm (4 in) bars and their ticks
    leader,     // from a moved label to its point: thin grey
    mark,       // a line to scribe, not cut (where a ring is soldered on): dash-dot magenta, on the DXF's TEXT layer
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
    Real angle_deg = 0;       // direction of the baseline, counter-clockwise: 0 or 90
    Color color = color_black;
    bool for_cutting = true;  // also a label of the DXF (false: printing only)
};

// One closed cutting outline in the metal frame: corner i joins corner
// i + 1, the last the first, straight or along an arc of bulge
// tan(angle / 4) (the DXF's LWPOLYLINE bulge: positive counter-clockwise).
struct CutPiece {
    std::vector<ScalePoint> corners;
    std::vector<Real> bulges;  // one per corner, the edge that starts there
};

struct TrueScaleDrawing {
    Real page_width_mm = 0;
    Real page_height_mm = 0;
    // The template's extent in the metal frame: its left, bottom, width and height.
    Real extent_left_mm = 0, extent_bottom_mm = 0;
    Real extent_width_mm = 0, extent_height_mm = 0;
    // The design's corners: P0 to P5 of a rectangular horn's inside
    // surface; the sector's outer right, outer left, inner left and inner
    // right ends for the cone.
    std::vector<ScalePoint> corners;
    std::vector<CutPiece> pieces;  // what is cut, each one closed outline
    std::vector<ScaleLine> lines;  // what is drawn: the pieces' edges, folds, bars, leaders
    std::vector<ScaleText> texts;  // the bands' texts first (top lines, bar words), then the labels
    std::size_t band_texts = 0;    // how many of the texts are the bands'
    LengthUnit unit = LengthUnit::mm;
    Real top_band_mm = 27;         // the top band's height: more with the failed checks' lines
};

// How the feed meets the horn: on a joining plate soldered to both, or on
// the guide's two standard cover flanges bolted together (--flange).
enum class FeedJoint { plate, cover };

// How the workshop builds the horn (the command line's --tabs, --sheet,
// --units, --flange).
// The coax probe matched over the feed's band on full-wave runs: the pin's
// length inside the guide, its distance from the back short, and the
// return loss the runs give over the band.
struct MatchedProbe {
    Real pin_length_mm = 0, short_distance_mm = 0;
    Real worst_return_loss_db = 0, centre_return_loss_db = 0;
    Real centre_ghz = 0;
};

struct WorkshopSettings {
    Real tab_width_mm = 0;        // solder tabs on the joining edges; 0: none
    Real sheet_thickness_mm = 0;  // 0: the templates are the inside surfaces of thin sheet
    LengthUnit unit = LengthUnit::mm;
    FeedJoint joint = FeedJoint::plate;
    // The band the feed is built for, GHz (--band); 0 to 0: the design
    // frequency +-3 % within its guide's band. Its top picks the probe's
    // connector.
    Real band_low_ghz = 0, band_high_ghz = 0;
    std::optional<MatchedProbe> matched_probe;  // none: the quarter-wave rule's probe, to trim
    // The design's failed checks, one sentence each, for the template's
    // first page (in red under its summary); none for a design that passed.
    std::vector<std::string> failed_checks;
};

// The band the design's feed is built for: the settings' when given, else
// the frequency +-3 % within its guide's band; and the probe's connector
// that band's top allows (none: fed from a waveguide flange).
FeedBand feed_band(const HornDesign& design, const WorkshopSettings& settings);
std::optional<CoaxConnector> feed_connector(const HornDesign& design, const WorkshopSettings& settings);

// What --save makes of a design: the template page, the feed's page (the
// waveguide section of a rectangular horn) and the build sheet's lines.
struct TemplateSet {
    TrueScaleDrawing cutting;
    bool has_feed = false;
    TrueScaleDrawing feed;
    std::vector<std::string> build_sheet;  // Windows-1252, one line each
};

// The half-cutting template of the record's rectangular horn (the broad face
// P0 P1 P2 P3 and the narrow face P1 P4 P5 P2, the fold P1 P2 dashed with
// its bend angle, the joins, tabs and the sheet's allowances), the
// waveguide section with its probe and back short, and the build sheet.
TemplateSet rectangular_templates(const HornDesign& design, const WorkshopSettings& settings);

// The conical horn truncated at its throat: the annular sector, its angle,
// radii, chord, sheet and the summary; the build sheet with the throat.
TemplateSet conical_templates(const HornDesign& design, const WorkshopSettings& settings);

// The dual-mode horn or the choke feed (workshop/revolved_pieces.h): the
// body's pieces (the taper, the rings and the main guide; the cup wall and
// the floor ring), the throat guide's page (its strip with the probe, the
// back short and the socket's pad), and the build sheet with the assembly.
TemplateSet revolved_templates(const RevolvedFeedShape& shape, const WorkshopSettings& settings);
// Its band: the settings' when given, else the frequency +-3 %; its top
// picks the probe's connector.
FeedBand revolved_feed_band(const RevolvedFeedShape& shape, const WorkshopSettings& settings);

// The page position (mm from the top-left corner, y down) of a metal-frame point.
ScalePoint page_point(const TrueScaleDrawing& drawing, ScalePoint metal);

// The box a text covers on the page (page frame, mm), by the shares of
// text_ascent_share and text_descent_share; upright for 90 degrees.
FlatBox text_box_on_page(const TrueScaleDrawing& drawing, const ScaleText& text);

// The points of a piece's outline in order, each arc in steps of at most
// half a degree, the last point the first corner again.
std::vector<ScalePoint> piece_path(const CutPiece& piece);

// The advance width of a Windows-1252 text in the drawing font at the em
// height, mm; what the layout leaves room for.
Real text_width_mm(std::string_view text, Real height_mm);

// Selects the drawing font for the pages, its metrics unhinted so that
// widths scale with the size as they do on a PDF page; text_width_mm
// measures with the same settings.
void select_page_font(cairo_t* cairo);

// The scale bar's length on the page: 100 mm, or 4 in = 101.6 mm.
inline constexpr long double scale_bar_inches = 4;
long double scale_bar_length_mm(LengthUnit unit);

// The paper of the tiled PDF and the build sheet.
enum class Paper { a4, letter };

// "a4" or "letter".
const char* paper_name(Paper paper);
