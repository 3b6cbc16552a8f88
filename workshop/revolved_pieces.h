#pragma once
// The dual-mode (Potter) horn and the choke-ring feed as the workshop makes
// them from sheet: each tube a strip rolled round its mid-plane, each cone
// section a developed frustum (an annular sector, conical_throat.h), each
// flat part a ring or a disc; and where each goes along the axis.
//
// The throat guide of either kind is the cone's (conical_throat.h): the
// back short a disc over its end, the probe a quarter of its own TE11
// guide wavelength in front of it and a half turn from the seam, on a
// socket pad, the connector by the band (coax_connectors.h). Then
//
//   dual-mode: the input guide (d1) on a joining ring (window d1), the
//     taper (a frustum from d1 to d2, step_mm along the axis), a second
//     ring (window d2), the main guide (d2) to the mouth, so that the
//     taper's wide end lies phasing_mm behind the mouth (the second ring's
//     thickness is taken off the main guide). A sheer step (no taper) is
//     one ring: window d1, the input guide on its back, the main guide
//     standing on its face, which is the step.
//   choke: the guide runs on through the floor to its mouth: the floor
//     ring slides over it, its face (depth_mm + setback_mm) behind the
//     guide's mouth, half a guide wavelength past the probe; the cup's wall
//     (a strip rolled to the cavity's outside diameter, depth_mm high)
//     stands on the floor ring's rim. The cavity is width_mm across
//     between the guide's outside and the wall's inside.
//
//             |   |                 choke, in section:
//       |     |   |     |  <- cup wall, depth high
//       |     |   |     |
//       +=====+   +=====+  <- floor ring, (depth + setback) below the guide's mouth
//             |   |
//             | o |        <- probe, a quarter guide wavelength from the short
//             +---+        <- back short

#include <optional>

#include "workshop/coax_connectors.h"
#include "workshop/conical_throat.h"
#include "workshop/plane_geometry.h"
#include "workshop/revolved_shape.h"

// A tube rolled from a strip: x along the tube, y round it from the seam;
// the strip's width the mid-plane's circumference pi (d + t), a tab along
// its top edge when asked.
struct TubeStrip {
    long double inside_diameter_mm = 0, length_mm = 0, circumference_mm = 0;
    FlatPolygon outline;  // closed
    bool has_tab = false;
    FlatSegment tab_fold;
};
TubeStrip tube_strip(long double inside_diameter_mm, long double length_mm, long double thickness_mm,
                     long double tab_width_mm);

// A flat ring (inner 0: a disc), cut from the sheet.
struct FlatRing {
    long double inner_mm = 0, outer_mm = 0;  // diameters
};

struct RevolvedPiecesInput {
    RevolvedFeedShape shape;
    long double thickness_mm = 0;  // the sheet's; 0: thin sheet
    long double tab_width_mm = 0;
    std::optional<CoaxConnector> connector;  // none: fed from a flange
};

struct RevolvedPieces {
    bool choke = false;
    long double thickness_mm = 0;  // the sheet's as given; the choke's walls' when none was
    CircularThroat guide_figures;  // the throat guide's cut-offs, guide wavelength, probe
    ThroatTube guide;              // the throat guide's strip, probe hole, back short, pad
    // The dual-mode's.
    bool has_taper = false;
    ConeSector taper;              // the rolled wall's (thick_cone_sector when thick)
    FlatRing throat_ring;          // input guide to taper; with no taper the step itself
    FlatRing mouth_ring;           // taper to main guide (with a taper)
    TubeStrip main_guide;
    // The choke's.
    TubeStrip cup_wall;
    FlatRing floor;
    long double floor_below_mouth_mm = 0;  // the floor's face behind the guide's mouth: depth + setback
    // Along the axis from the back short's inside face, mm.
    long double step_from_short_mm = 0;   // dual-mode: the step's plane (the taper's start); choke: the floor's face
    long double mouth_from_short_mm = 0;  // the mouth (the choke's guide's)
};

RevolvedPieces revolved_pieces(const RevolvedPiecesInput& input);
