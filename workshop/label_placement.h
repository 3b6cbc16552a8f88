#pragma once
// Placing the labels of a page so that none covers another, none lies on a
// line that is not its own, and each keeps clear of the page's edge.
//
// Each label names a point (its anchor: a corner, the middle of an edge)
// and would sit at a preferred place. The labels are placed one after the
// other, in the order given (the first ones keep their places best); each
// takes the first of these places that is free:
//   1. its preferred place;
//   2. a place along its leader, the line from the anchor through the
//      preferred place: slid outward from the preferred place, or inward
//      (not past the anchor), by step_mm at a time, nearest first, up to
//      reach_mm;
//   3. a free side of the anchor: the box beside the anchor to the right,
//      left, above, below or at a corner, clear of the anchor by the gap,
//      then moved away from it in that direction by step_mm at a time up to
//      reach_mm, the nearer places first, the sides in that order at each
//      distance.
// A place is free when the box, grown by the gap,
//   - lies inside the page at least edge_clearance_mm from every edge;
//   - overlaps no box placed before it;
//   - is entered by no line but its own (the page's lines, and the leaders
//     of the labels placed before it);
//   - covers no other label's anchor;
// and its own leader, when it needs one, enters no box placed before it.
// A moved label needs a leader when its box lies more than leader_from_mm
// from its anchor; one at its preferred place is where the layout meant
// it to be and gets none. A label that finds no free place keeps its
// preferred place and says so.
//
// Boxes are axis-parallel; the page runs from (0, 0) to its width and
// height, y up or down alike.

#include <vector>

#include "workshop/plane_geometry.h"

struct LabelRequest {
    FlatPoint anchor;
    FlatPoint preferred_centre;  // of the text's box
    long double width_mm = 0, height_mm = 0;
};

struct PageLine {
    FlatPoint from, to;
    int owner = -1;  // the label (its index) whose own line this is; -1: none's
};

struct LabelPage {
    long double width_mm = 0, height_mm = 0;
    long double edge_clearance_mm = 10;
    long double gap_mm = 0.4;         // kept between a box and anything else
    long double step_mm = 0.5;
    long double reach_mm = 40;
    long double leader_from_mm = 3;
};

struct PlacedLabel {
    FlatPoint centre;
    FlatBox box;
    bool fits = false;     // a free place was found
    bool moved = false;    // not at its preferred place
    bool has_leader = false;
    FlatSegment leader;    // from the anchor to the box's nearest point
};

std::vector<PlacedLabel> place_labels(const std::vector<LabelRequest>& labels,
                                      const std::vector<PageLine>& lines, const LabelPage& page);

// The box of a text of the given size centred on centre.
FlatBox box_around(FlatPoint centre, long double width_mm, long double height_mm);
