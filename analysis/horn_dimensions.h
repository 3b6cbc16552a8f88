#pragma once
// A horn's dimensions as built, the input of every analysis, and the helpers
// that build it from a design's figures or from a horn measured on the bench.
//
// Rectangular horns follow Balanis, Antenna Theory, 3rd ed., Figs. 13.2, 13.10
// and 13.18: the waveguide a x b feeds a mouth A x B; A lies in the H-plane,
// B in the E-plane (the electric field is parallel to b and B). Each flared
// plane has its own apex, at the axial distance rho_1 (E-plane) or rho_2
// (H-plane) behind the mouth; a pyramidal horn's two apexes differ in
// general, and each plane is analysed about its own. An unflared plane (the
// H-plane of an E-plane sectoral horn, the E-plane of an H-plane one) has no
// apex: its field is a plane wave over the unflared dimension, written as an
// infinite apex distance.

enum class HornKind { pyramidal, e_sectoral, h_sectoral, conical };

// "pyramidal", "e-sectoral", "h-sectoral" or "conical": as the command line
// and the reference library name the kinds.
const char* horn_kind_name(HornKind kind);

// The bodies of revolution fed by TE11 beside the plain cone (kind conical
// with one of these): Potter's dual-mode horn and the choke-ring feed
// (dishfeed/revolved_feed.h gives their proportions and why).
enum class RevolvedFeed { none, dual_mode, choke };

// The metal of a choke feed's guide and ring as built: a wavelength's
// thirtieth thick (0.96 mm at 10.368 GHz, a copper pipe's or sheet's).
inline constexpr double choke_wall_wavelengths = 1.0 / 30;

struct HornDimensions {
    HornKind kind = HornKind::pyramidal;
    double frequency_hz = 0;
    // Rectangular horns.
    double waveguide_a_m = 0;      // feed's inner broad dimension a
    double waveguide_b_m = 0;      // feed's inner narrow dimension b
    double mouth_a_m = 0;          // mouth's H-plane dimension A (a for an E-plane sectoral horn)
    double mouth_b_m = 0;          // mouth's E-plane dimension B (b for an H-plane sectoral horn)
    double apex_to_mouth_e_m = 0;  // E-plane apex to mouth plane along the axis, Balanis rho_1; infinite when unflared
    double apex_to_mouth_h_m = 0;  // H-plane apex to mouth plane along the axis, Balanis rho_2; infinite when unflared
    // Both kinds: throat (waveguide flange, or where the cone meets its feed)
    // to mouth along the axis; Balanis p_e = p_h for a rectangular horn.
    double axial_length_m = 0;
    // Conical horns.
    double mouth_diameter_m = 0;      // mouth's inner diameter D
    double throat_diameter_m = 0;     // inner diameter where the cone meets its feed; 0 for a full cone to the apex
    double cone_apex_to_mouth_m = 0;  // apex to mouth plane along the axis
    // A dual-mode or choke feed (kind conical): its profile in place of the
    // cone's. Dual-mode: the input guide of throat_diameter_m, the step (a
    // taper of step_length_m along the axis, 0 for a sheer step) to the
    // main guide of mouth_diameter_m, which runs phasing_length_m to the
    // mouth; axial_length_m = step + phasing. Choke: the circular guide of
    // throat_diameter_m, open at the mouth, in a ring cavity of
    // choke_depth_m and choke_width_m (radially, inside) whose face lies
    // choke_setback_m behind the guide's mouth (negative: ahead of it);
    // mouth_diameter_m the ring's outside, axial_length_m from the cavity's
    // floor (the throat's plane) to the guide's mouth.
    RevolvedFeed revolved = RevolvedFeed::none;
    double step_length_m = 0, phasing_length_m = 0;
    double choke_depth_m = 0, choke_width_m = 0, choke_setback_m = 0;
};

// The figures a rectangular design gives. The slant radii run from the apex
// to the mouth along the centre line of the flared wall (rho_e along a broad
// wall, rho_h along a narrow wall); the unflared plane's radius is not read.
struct RectangularDesignFigures {
    HornKind kind = HornKind::pyramidal;
    double frequency_hz = 0;
    double waveguide_a_m = 0;
    double waveguide_b_m = 0;
    double mouth_a_m = 0;
    double mouth_b_m = 0;
    double rho_e_m = 0;           // E-plane slant radius, apex to mouth
    double rho_h_m = 0;           // H-plane slant radius, apex to mouth
    double axial_length_m = 0;    // waveguide to mouth along the axis
};

// The figures of a conical design: the cone runs from its apex to the mouth.
struct ConicalDesignFigures {
    double frequency_hz = 0;
    double mouth_diameter_m = 0;
    double slant_length_m = 0;    // apex to the mouth's rim along the wall
};

// A rectangular horn measured on the bench.
struct RectangularMeasurement {
    HornKind kind = HornKind::pyramidal;
    double frequency_hz = 0;
    double waveguide_a_m = 0;
    double waveguide_b_m = 0;
    double mouth_a_m = 0;
    double mouth_b_m = 0;
    double axial_length_m = 0;    // waveguide flange to mouth along the axis
};

// A conical horn measured on the bench.
struct ConicalMeasurement {
    double frequency_hz = 0;
    double mouth_diameter_m = 0;
    double throat_diameter_m = 0;
    double axial_length_m = 0;    // throat to mouth along the axis
};

// From a design: each flared plane's apex distance is the leg of the right
// triangle of slant radius and half mouth, rho_1 = sqrt(rho_e^2 - B^2/4) and
// rho_2 = sqrt(rho_h^2 - A^2/4); 0 where the slant radius does not exceed the
// half mouth (the apex would lie in the mouth or in front of it: no horn).
HornDimensions horn_from_design(const RectangularDesignFigures& design);

// From a conical design: apex to mouth sqrt(L^2 - D^2/4), 0 when the slant
// does not exceed the mouth radius (no cone); a full cone (throat 0).
HornDimensions horn_from_design(const ConicalDesignFigures& design);

// From a measured horn: each flared plane's apex by similar triangles, rho =
// L A / (A - a) (H-plane) and L B / (B - b) (E-plane); negative when the
// mouth is narrower than the waveguide (no horn).
HornDimensions horn_from_measurement(const RectangularMeasurement& measured);

// From a measured cone: apex to mouth L D / (D - d); negative when the mouth
// is narrower than the throat (no cone).
HornDimensions horn_from_measurement(const ConicalMeasurement& measured);

// Lengths and angles that follow from the dimensions.
struct HornGeometry {
    double flare_length_e_m = 0;   // where the E-plane flare meets the throat, axially behind the mouth (p_e)
    double flare_length_h_m = 0;   // the same for the H-plane flare (p_h)
    double apex_separation_m = 0;  // rho_2 - rho_1 of a pyramidal horn: positive when the H-plane apex lies farther behind; 0 for the other kinds
    double flare_half_angle_e_deg = 0;  // between the axis and a flared wall; the cone's half-angle for a conical horn
    double flare_half_angle_h_deg = 0;
};

// p_e = rho_1 (1 - b/B) and p_h = rho_2 (1 - a/A), the axial length for an
// unflared plane; half-angles atan(B / (2 rho_1)) and atan(A / (2 rho_2)).
HornGeometry horn_geometry(const HornDimensions& horn);

// The free-space wavelength at the horn's frequency, m.
double wavelength_m(const HornDimensions& horn);
