#include "analysis/horn_dimensions.h"

#include "analysis/physical_constants.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double no_apex = std::numeric_limits<double>::infinity();

enum class HornPlane { e, h };

// The axial leg of a right triangle of hypotenuse slant and leg half_mouth;
// 0 when there is none.
double axial_leg(double slant, double half_mouth) {
    const double square = slant * slant - half_mouth * half_mouth;
    return slant > 0 && square > 0 ? std::sqrt(square) : 0.0;
}

// Apex distance by similar triangles: the flare widens from throat to mouth
// over the length, so the apex lies length * mouth / (mouth - throat) behind.
double apex_by_similar_triangles(double length, double mouth, double throat) {
    return length * mouth / (mouth - throat);
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// A rectangular horn's record from the figures every source gives, each
// flared plane's apex from apex_of(plane's mouth, plane's throat), the
// unflared plane without one.
template <typename Figures, typename ApexOf>
HornDimensions rectangular_horn(const Figures& figures, ApexOf apex_of) {
    HornDimensions horn;
    horn.kind = figures.kind;
    horn.frequency_hz = figures.frequency_hz;
    horn.waveguide_a_m = figures.waveguide_a_m;
    horn.waveguide_b_m = figures.waveguide_b_m;
    horn.mouth_a_m = figures.mouth_a_m;
    horn.mouth_b_m = figures.mouth_b_m;
    horn.axial_length_m = figures.axial_length_m;
    horn.apex_to_mouth_e_m = figures.kind != HornKind::h_sectoral ? apex_of(HornPlane::e) : no_apex;
    horn.apex_to_mouth_h_m = figures.kind != HornKind::e_sectoral ? apex_of(HornPlane::h) : no_apex;
    return horn;
}

}  // namespace

HornDimensions horn_from_design(const RectangularDesignFigures& design) {
    return rectangular_horn(design, [&](HornPlane plane) {
        return plane == HornPlane::e ? axial_leg(design.rho_e_m, design.mouth_b_m / 2)
                                     : axial_leg(design.rho_h_m, design.mouth_a_m / 2);
    });
}

HornDimensions horn_from_design(const ConicalDesignFigures& design) {
    HornDimensions horn;
    horn.kind = HornKind::conical;
    horn.frequency_hz = design.frequency_hz;
    horn.mouth_diameter_m = design.mouth_diameter_m;
    horn.throat_diameter_m = 0;
    horn.cone_apex_to_mouth_m = axial_leg(design.slant_length_m, design.mouth_diameter_m / 2);
    horn.axial_length_m = horn.cone_apex_to_mouth_m;
    return horn;
}

HornDimensions horn_from_measurement(const RectangularMeasurement& measured) {
    return rectangular_horn(measured, [&](HornPlane plane) {
        return plane == HornPlane::e
                   ? apex_by_similar_triangles(measured.axial_length_m, measured.mouth_b_m, measured.waveguide_b_m)
                   : apex_by_similar_triangles(measured.axial_length_m, measured.mouth_a_m, measured.waveguide_a_m);
    });
}

HornDimensions horn_from_measurement(const ConicalMeasurement& measured) {
    HornDimensions horn;
    horn.kind = HornKind::conical;
    horn.frequency_hz = measured.frequency_hz;
    horn.mouth_diameter_m = measured.mouth_diameter_m;
    horn.throat_diameter_m = measured.throat_diameter_m;
    horn.axial_length_m = measured.axial_length_m;
    horn.cone_apex_to_mouth_m =
        apex_by_similar_triangles(measured.axial_length_m, measured.mouth_diameter_m, measured.throat_diameter_m);
    return horn;
}

HornGeometry horn_geometry(const HornDimensions& horn) {
    HornGeometry geometry;
    if (horn.kind == HornKind::conical) {
        geometry.flare_length_e_m = horn.axial_length_m;
        geometry.flare_length_h_m = horn.axial_length_m;
        const double half_angle = degrees(std::atan2(horn.mouth_diameter_m / 2, horn.cone_apex_to_mouth_m));
        geometry.flare_half_angle_e_deg = half_angle;
        geometry.flare_half_angle_h_deg = half_angle;
        return geometry;
    }
    const bool flares_e = std::isfinite(horn.apex_to_mouth_e_m);
    const bool flares_h = std::isfinite(horn.apex_to_mouth_h_m);
    geometry.flare_length_e_m =
        flares_e ? horn.apex_to_mouth_e_m * (1 - horn.waveguide_b_m / horn.mouth_b_m) : horn.axial_length_m;
    geometry.flare_length_h_m =
        flares_h ? horn.apex_to_mouth_h_m * (1 - horn.waveguide_a_m / horn.mouth_a_m) : horn.axial_length_m;
    geometry.apex_separation_m = flares_e && flares_h ? horn.apex_to_mouth_h_m - horn.apex_to_mouth_e_m : 0.0;
    geometry.flare_half_angle_e_deg = flares_e ? degrees(std::atan2(horn.mouth_b_m / 2, horn.apex_to_mouth_e_m)) : 0.0;
    geometry.flare_half_angle_h_deg = flares_h ? degrees(std::atan2(horn.mouth_a_m / 2, horn.apex_to_mouth_h_m)) : 0.0;
    return geometry;
}

double wavelength_m(const HornDimensions& horn) { return speed_of_light_m_per_s / horn.frequency_hz; }

const char* horn_kind_name(HornKind kind) {
    switch (kind) {
        case HornKind::pyramidal: return "pyramidal";
        case HornKind::e_sectoral: return "e-sectoral";
        case HornKind::h_sectoral: return "h-sectoral";
        case HornKind::conical: return "conical";
    }
    return "";
}
