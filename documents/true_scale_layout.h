#pragma once
// What the true-scale pages are made with: the page's bands, the pieces and
// lines added in the metal frame, and the layout that sizes the page and
// places every label clear of the others (workshop/label_placement.h).
// Shared by the template pages (template_pages.cpp) and the layout itself
// (true_scale_template.cpp).

#include <string>
#include <vector>

#include "documents/true_scale_template.h"
#include "workshop/label_placement.h"

// The extent's top-left corner on the page, mm: the left band holds the
// vertical bar, the top band three lines of text.
inline constexpr long double page_left_mm = 22;
inline constexpr long double page_top_mm = 27;

// One line of the top band: texts one after the other.
struct MarginLine {
    std::vector<ScaleText> parts;
    Real gap_mm = 8;  // between parts
};

// A label and the point it names (metal frame); owned_line is the index in
// the drawing's lines of a line it may lie on (a fold it labels), -1: none.
// An optional label, one that repeats what the build sheet says, is left
// out when it finds no free place.
struct PendingLabel {
    ScaleText text;
    ScalePoint anchor;
    int owned_line = -1;
    bool optional = false;
};

// Adds the piece and its edges as outline lines; a piece with a corner
// that is not finite is left out.
void add_piece(TrueScaleDrawing& d, const CutPiece& piece);
void add_line(TrueScaleDrawing& d, ScalePoint from, ScalePoint to, ScaleLineKind kind);
ScaleText text_at(ScalePoint at, std::string text, Color color, TextAnchor anchor = TextAnchor::start);

// Once the lines are all added: the extent, the page, the top lines, the
// two bars, then the labels in their order, each moved (with a leader when
// far) where its preferred place is taken. Returns, for each label given,
// the centre of its box where it was placed (metal frame); not finite for
// one left out.
std::vector<ScalePoint> lay_out_page(TrueScaleDrawing& d, const std::vector<MarginLine>& top_lines,
                                     std::vector<PendingLabel> labels);
