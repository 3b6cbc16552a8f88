#pragma once
// The standard cover flanges of the square-flanged guides, as drilling
// templates: a square plate with the guide's window in its middle and four
// bolt holes at (+-u, +-v) from its centre, u across the guide's broad side
// a, v across its narrow side b.
//
// The flanges and their figures: MIL-DTL-3922 cover flanges UG-39/U (WR-90,
// WG16), UG-419/U (WR-62, WG18), UG-595/U (WR-42, WG20) and UG-599/U (WR-28,
// WG22), nominal dimensions in millimetres as tabulated in SPINNER GmbH,
// Technical Information TD-00077 issue G (2018), "Flanges for ordinary
// rectangular waveguides", each a whole number of thousandths of an inch
// (UG-39/U 1.625 in square, holes of 0.169 in at 0.610 by 0.640 in from the
// centre; UG-419/U 1.313 in, 0.144 in at 0.497 by 0.478 in; UG-595/U 0.875
// in, 0.116 in at 0.320 by 0.335 in; UG-599/U 0.750 in, 0.116 in at 0.250
// by 0.265 in).
// The larger guides (WG6 to WG14) carry rectangular flanges of eight or more
// bolts and the smaller ones (WG24 to WG28) round flanges with pins; neither
// is tabulated here.

#include <optional>
#include <vector>

#include "workshop/plane_geometry.h"

struct CoverFlange {
    int wg_number = 0;
    const char* name = "";            // "UG-39/U"
    long double side_mm = 0;          // the square's side
    long double half_spacing_broad_mm = 0;   // u: the holes' offset across the broad side
    long double half_spacing_narrow_mm = 0;  // v: across the narrow side
    long double hole_mm = 0;          // the bolt holes' diameter
    long double thickness_mm = 0;     // of the flange plate
};

// The cover flange of a guide of the table, by its WG number; none for the
// guides without one here.
std::optional<CoverFlange> cover_flange(int wg_number);

// Every flange of the table, in the order of the guides.
const std::vector<CoverFlange>& cover_flanges();

// The flange drawn to drill, in its own frame from its lower left corner:
// the outline, the window a by b in its middle, the four holes' centres.
struct FlangeDrilling {
    FlatPolygon outline, window;
    std::vector<FlatPoint> hole_centres;
    long double hole_mm = 0;
    long double window_clearance_mm = 0;  // from the window's edge to the nearest hole's edge
    long double edge_clearance_mm = 0;    // from a hole's edge to the plate's edge
};

FlangeDrilling flange_drilling(const CoverFlange& flange, long double a_mm, long double b_mm);

// The screws of a flange's holes and where their nuts go. Each hole takes
// the screw it clears: UG-39/U's 0.169 in holes #8-32, UG-419/U's 0.144 in
// #6-32, UG-595/U's and UG-599/U's 0.116 in #4-40; hex nuts of ASME
// B18.6.3 (across flats 11/32, 5/16 and 1/4 in, 1/8, 7/64 and 3/32 in
// thick) and socket-head cap screws of ASME B18.3 (heads of 0.270, 0.226
// and 0.183 in across, 0.164, 0.138 and 0.112 in high).
//
// A nut or a head needs a circle of its size round the hole, up to its
// height above the flange's face. On the section's side the walls stand
// straight, outside a + 2t by b + 2t; on the horn's side they flare, so
// that at a height z the outside reaches a / 2 + z tan(alpha) + t / cos(alpha)
// across the broad side (alpha its flare's half-angle) and the same across
// the narrow side. The clearance is the distance from the hole's centre to
// that outside at the top of the nut or head, less the circle's radius (a
// hex nut's across the corners, as it may turn); below 0 they overlap.
struct FlangeScrews {
    const char* screw = "";
    long double nut_across_corners_mm = 0, nut_thickness_mm = 0;
    long double head_diameter_mm = 0, head_height_mm = 0;
};
FlangeScrews flange_screws(const CoverFlange& flange);

struct FlangeBolting {
    FlangeScrews screws;
    long double nut_section_mm = 0, nut_horn_mm = 0;    // a nut's clearance on either side
    long double head_section_mm = 0, head_horn_mm = 0;  // a head's
    bool nuts_on_section = true;  // the nuts behind, on the section's side, the heads on the horn's
    bool fits = true;             // one of the two ways round clears both
};

// The bolting of a flange on a guide a x b of walls wall_mm thick, the
// horn's walls flaring from its throat at the tangents given across the
// broad and the narrow side.
FlangeBolting flange_bolting(const CoverFlange& flange, long double a_mm, long double b_mm, long double wall_mm,
                             long double tan_broad, long double tan_narrow);
