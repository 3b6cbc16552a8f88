#pragma once
// The throat of a conical horn: the circular waveguide it grows from, and
// the cone truncated there, so that its template is an annular sector.
//
// A circular guide of diameter d carries TE11 above f_c = x'11 c / (pi d)
// and TM01, the next mode, above x01 c / (pi d), with x'11 = 1.8412 (first
// zero of J1') and x01 = 2.4048 (first zero of J0) (Pozar, Microwave
// Engineering, 4th ed., section 3.4, Tables 3.3 and 3.4; Balanis, Advanced
// Engineering Electromagnetics, chapter 9). Only TE11 travels between the
// two cut-offs, a window of 2.4048 / 1.8412 = 1.306 : 1.
//
// Rule: the throat's diameter puts the frequency at the geometric middle of
// that window, f = sqrt(f_TE11 f_TM01), so
//     d = c sqrt(x'11 x01) / (pi f),
// and the frequency lies 1.1428 times above the TE11 cut-off and the TM01
// cut-off 1.1428 times above the frequency: the same margin, 14.3 %, on
// both sides. (A TE11 cut-off at f / 1.25 would leave TM01 only 4.5 %
// above the frequency.)
//
// The probe feed of the circular guide follows the rectangular one
// (rectangular_feed.h): a quarter of the TE11 guide wavelength
// lambda_g = lambda / sqrt(1 - (f_c / f)^2) in front of the back short,
// about a quarter free-space wavelength long.

#include <optional>

#include "workshop/coax_connectors.h"
#include "workshop/plane_geometry.h"
#include "workshop/sheet_allowance.h"

inline constexpr long double te11_root = 1.8412L;  // x'11
inline constexpr long double tm01_root = 2.4048L;  // x01

struct CircularThroat {
    long double diameter_mm = 0;
    long double cutoff_te11_ghz = 0;
    long double cutoff_tm01_ghz = 0;
    long double wavelength_mm = 0;         // free space
    long double guide_wavelength_mm = 0;   // TE11
    long double probe_from_short_mm = 0;   // lambda_g / 4
    long double probe_length_mm = 0;       // lambda / 4, to trim
};

CircularThroat circular_throat(long double frequency_ghz);

// The same figures of a circular guide of a given inside diameter (a
// dual-mode horn's input guide, a choke feed's guide): its cut-offs, its
// TE11 guide wavelength and the probe's place and length by the same rule.
CircularThroat circular_guide(long double frequency_ghz, long double diameter_mm);

// The cone from its mouth (diameter D, slant length L from the apex to the
// rim) cut off at the throat diameter d. Its development is the annular
// sector between the slant radii L d / D and L, of the full cone's angle
// 360 D / (2 L) degrees, laid with the apex at the origin and the sector
// symmetric about the upward y axis:
//
//                 outer_left  ___---___  outer_right      radius L
//                           \         /
//                inner_left  \_-----_/  inner_right       radius L d / D
//                              \   /
//                               \ /  apex (not cut)
struct ConeSector {
    long double inner_radius_mm = 0;
    long double outer_radius_mm = 0;
    long double angle_deg = 0;         // of the sector
    long double half_angle_deg = 0;    // of the cone: asin(D / 2L)
    long double axial_length_mm = 0;   // throat to mouth along the axis
    FlatPoint outer_right, outer_left, inner_left, inner_right;
};

ConeSector truncated_cone_sector(long double mouth_diameter_mm, long double slant_length_mm,
                                 long double throat_diameter_mm);

// The sector of a sheet of the given thickness whose inside surface is the
// designed cone: both radii grow by rolled_radius_growth_mm
// (sheet_allowance.h), the angle stays.
ConeSector thick_cone_sector(const ConeSector& inside, long double thickness_mm);

// The throat guide as it is made: a strip rolled into a tube of the
// throat's inside diameter d, its length the back short's quarter guide
// wavelength, half a guide wavelength past the probe and the margin to the
// joining plate (rectangular_feed.h), as the rectangular section's. In a
// frame with x along the tube from the back short (x = 0) and y round it
// from the seam:
//
//   y ^  seam (+ tab)
//     |                                  the strip's width is the mid-plane's
//     |          o probe (a half turn    circumference pi (d + t) (a rolled
//     |            from the seam)        wall's neutral surface lies at its
//     |                                  middle, sheet_allowance.h); the
//     +--------------------------------> x   seam is a butt joint or a tab
//
// The back short is a disc of d + 2t soldered over the end, and the joining
// plate a ring: the window d, the outside d + 2 rim.
//
// The socket's flat flange cannot sit on the round tube: over its half
// width w / 2 the tube falls away by R - sqrt(R^2 - (w / 2)^2) (R the
// tube's outside radius), about 2 mm for the SMA's 12.7 mm flange on a
// 22 mm tube. It sits on a pad: a block the flange's size, flat on top,
// with a groove of the tube's outside radius along its underside (as deep
// as the tube falls away under the flange, at most the radius), soldered
// onto the tube. The block stands pad_cover_mm above the groove's crest,
// enough for the socket's tapped screw holes; the probe's hole goes through
// block and tube, the screw holes into the block alone, and so none is
// drilled in the tube's strip. The socket's pin must then reach through
// the block, the wall and the probe's length.
inline constexpr long double pad_cover_mm = 3;

struct ThroatTubeInput {
    CircularThroat throat;
    long double margin_mm = 0;
    long double thickness_mm = 0;
    long double tab_width_mm = 0;
    // The probe's socket; none: fed from a flange, with no probe and no back short.
    std::optional<CoaxConnector> connector;
};

struct SocketPad {
    long double side_mm = 0;            // square, the socket's flange
    long double groove_radius_mm = 0;   // the tube's outside radius
    long double groove_depth_mm = 0;
    long double thickness_mm = 0;       // groove depth + pad_cover_mm
    long double screw_depth_mm = 0;     // the block's metal under each screw hole
    long double pin_beyond_flange_mm = 0;  // the socket's pin, past its flange: block over the crest, wall, probe
};

struct ThroatTube {
    long double length_mm = 0;
    long double circumference_mm = 0;     // the strip's width before its tab
    FlatPolygon outline;                  // closed
    bool has_tab = false;
    FlatSegment tab_fold;
    FlatPoint probe_hole_centre;          // (lambda_g / 4, half the circumference)
    long double probe_hole_diameter_mm = 0;
    long double back_short_diameter_mm = 0;  // 0: none (no probe)
    long double plate_window_mm = 0, plate_outside_mm = 0;
    std::optional<CoaxConnector> connector;  // the probe's socket; none: no probe
    std::optional<SocketPad> pad;            // the socket's, with a probe
};

ThroatTube throat_tube(const ThroatTubeInput& input);
