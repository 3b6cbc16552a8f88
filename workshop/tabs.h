#pragma once
// Solder or rivet tabs along a joining edge: a strip of the sheet left on
// one piece of a joined pair, folded over the other piece and soldered or
// riveted to it.
//
// The tab is one trapezoid along the whole edge, width_mm deep, its two
// ends cut at 45 degrees so that it clears the neighbouring edges when it is
// folded (the usual flange tab of sheet-metal boxes):
//
//          p + w(t + n) ______________ q + w(n - t)
//                      /              \            t: unit vector p -> q
//                     /   width w      \           n: unit normal to the
//                  p /__________________\ q           tab's side
//
// An edge shorter than twice the width leaves no straight outer edge; the
// tab is then the triangle p, q and the point at half the edge's length out
// from its middle (still 45-degree ends).

#include "workshop/plane_geometry.h"

// Which side of the directed edge p -> q, in an x-right, y-up frame.
enum class EdgeSide { left, right };

// The side of the edge p -> q away from the point `inside` (a point of the
// piece the edge bounds); left when the point lies on the edge's line.
EdgeSide side_away_from(FlatPoint p, FlatPoint q, FlatPoint inside);

// The tab outline p, q, then its outer corners (q's first), a closed
// polygon; just p and q for a width of 0 or less or an edge of no length.
FlatPolygon tab_outline(FlatPoint p, FlatPoint q, long double width_mm, EdgeSide side);

// The closed outline with a tab on its edge from corner `edge` to corner
// `edge + 1` (the last corner's edge runs to the first), on the outside of
// the outline: the tab's outer corners inserted between the edge's ends.
FlatPolygon outline_with_tab(const FlatPolygon& outline, std::size_t edge, long double width_mm);
