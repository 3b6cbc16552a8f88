#include "workshop/conical_throat.h"

#include <cmath>
#include <numbers>

#include "workshop/rectangular_feed.h"  // light_speed_mm_ghz, joining_plate_rim_mm
#include "workshop/sheet_allowance.h"
#include "workshop/tabs.h"

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

// The four corners of a sector of the given radii and angle, symmetric
// about the upward y axis.
void place_corners(ConeSector& s) {
    const long double half = s.angle_deg / 2 * pi / 180;
    const long double c = std::sin(half), h = std::cos(half);
    s.outer_right = {s.outer_radius_mm * c, s.outer_radius_mm * h};
    s.outer_left = {-s.outer_radius_mm * c, s.outer_radius_mm * h};
    s.inner_left = {-s.inner_radius_mm * c, s.inner_radius_mm * h};
    s.inner_right = {s.inner_radius_mm * c, s.inner_radius_mm * h};
}

}  // namespace

CircularThroat circular_throat(long double frequency_ghz) {
    return circular_guide(frequency_ghz, light_speed_mm_ghz * std::sqrt(te11_root * tm01_root) / (pi * frequency_ghz));
}

CircularThroat circular_guide(long double frequency_ghz, long double diameter_mm) {
    CircularThroat t;
    t.diameter_mm = diameter_mm;
    t.cutoff_te11_ghz = te11_root * light_speed_mm_ghz / (pi * t.diameter_mm);
    t.cutoff_tm01_ghz = tm01_root * light_speed_mm_ghz / (pi * t.diameter_mm);
    t.wavelength_mm = light_speed_mm_ghz / frequency_ghz;
    const long double ratio = t.cutoff_te11_ghz / frequency_ghz;
    t.guide_wavelength_mm = t.wavelength_mm / std::sqrt(1 - ratio * ratio);
    t.probe_from_short_mm = t.guide_wavelength_mm / 4;
    t.probe_length_mm = t.wavelength_mm / 4;
    return t;
}

ConeSector truncated_cone_sector(long double mouth_diameter_mm, long double slant_length_mm,
                                 long double throat_diameter_mm) {
    ConeSector s;
    s.outer_radius_mm = slant_length_mm;
    s.inner_radius_mm = slant_length_mm * throat_diameter_mm / mouth_diameter_mm;
    // The mouth's circumference pi D is the outer arc: angle = pi D / L rad.
    s.angle_deg = 180 * mouth_diameter_mm / slant_length_mm;
    const long double sin_half = mouth_diameter_mm / (2 * slant_length_mm);
    s.half_angle_deg = std::asin(sin_half) * 180 / pi;
    s.axial_length_mm = (s.outer_radius_mm - s.inner_radius_mm) * std::sqrt(1 - sin_half * sin_half);
    place_corners(s);
    return s;
}

ConeSector thick_cone_sector(const ConeSector& inside, long double thickness_mm) {
    ConeSector s = inside;
    const long double growth = rolled_radius_growth_mm(inside.half_angle_deg, thickness_mm);
    s.inner_radius_mm += growth;
    s.outer_radius_mm += growth;
    place_corners(s);
    return s;
}

ThroatTube throat_tube(const ThroatTubeInput& input) {
    ThroatTube tube;
    const long double lg = input.throat.guide_wavelength_mm, d = input.throat.diameter_mm;
    const long double t = input.thickness_mm;
    tube.length_mm = input.throat.probe_from_short_mm + lg / 2 + input.margin_mm;  // the probe, half a guide wavelength, the margin
    tube.circumference_mm = pi * (d + rolled_k_factor * 2 * t);
    const long double w = tube.circumference_mm;
    tube.outline = {{0, 0}, {tube.length_mm, 0}, {tube.length_mm, w}, {0, w}};
    if (input.tab_width_mm > 0) {
        tube.outline = outline_with_tab(tube.outline, 2, input.tab_width_mm);
        tube.has_tab = true;
        tube.tab_fold = {{tube.length_mm, w}, {0, w}};
    }
    tube.probe_hole_centre = {input.throat.probe_from_short_mm, w / 2};
    tube.plate_window_mm = d;
    tube.plate_outside_mm = d + 2 * joining_plate_rim_mm;
    if (!input.connector) return tube;
    const CoaxConnector& k = *input.connector;
    tube.connector = k;
    tube.probe_hole_diameter_mm = k.bore_mm;
    tube.back_short_diameter_mm = d + 2 * t;
    SocketPad pad;
    pad.side_mm = k.flange_side_mm;
    const long double r = d / 2 + t, half = pad.side_mm / 2;
    // How far the tube falls away from a flat face at a distance x across it.
    auto fall = [r](long double x) { return x >= r ? r : r - std::sqrt(r * r - x * x); };
    pad.groove_radius_mm = r;
    pad.groove_depth_mm = fall(half);
    pad.thickness_mm = pad.groove_depth_mm + pad_cover_mm;
    pad.screw_depth_mm = pad.thickness_mm - (pad.groove_depth_mm - fall(k.hole_spacing_mm / 2));
    pad.pin_beyond_flange_mm = pad_cover_mm + t + input.throat.probe_length_mm;
    tube.pad = pad;
    return tube;
}
