#include "workshop/revolved_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "workshop/rectangular_feed.h"  // section_margin_mm, joining_plate_rim_mm
#include "workshop/sheet_allowance.h"
#include "workshop/tabs.h"

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

}  // namespace

TubeStrip tube_strip(long double inside_diameter_mm, long double length_mm, long double thickness_mm,
                     long double tab_width_mm) {
    TubeStrip s;
    s.inside_diameter_mm = inside_diameter_mm;
    s.length_mm = length_mm;
    s.circumference_mm = pi * (inside_diameter_mm + rolled_k_factor * 2 * thickness_mm);
    const long double w = s.circumference_mm;
    s.outline = {{0, 0}, {length_mm, 0}, {length_mm, w}, {0, w}};
    if (tab_width_mm > 0) {
        s.outline = outline_with_tab(s.outline, 2, tab_width_mm);
        s.has_tab = true;
        s.tab_fold = {{length_mm, w}, {0, w}};
    }
    return s;
}

RevolvedPieces revolved_pieces(const RevolvedPiecesInput& input) {
    RevolvedPieces p;
    const RevolvedFeedShape& f = input.shape;
    const long double t = f.choke && !(input.thickness_mm > 0) ? f.wall_mm : input.thickness_mm;
    p.choke = f.choke;
    p.thickness_mm = t;
    p.guide_figures = circular_guide(f.frequency_ghz, f.throat_mm);
    ThroatTubeInput tube;
    tube.throat = p.guide_figures;
    tube.margin_mm = section_margin_mm;
    tube.thickness_mm = t;
    tube.tab_width_mm = input.tab_width_mm;
    tube.connector = input.connector;
    const CircularThroat& g = p.guide_figures;
    if (!f.choke) {
        // The input guide as the cone's throat tube, to the first ring's back.
        p.guide = throat_tube(tube);
        p.step_from_short_mm = p.guide.length_mm + t;
        const long double d1 = f.throat_mm, d2 = f.mouth_mm, rim = joining_plate_rim_mm;
        p.has_taper = f.step_mm > 0 && d2 > d1;
        if (p.has_taper) {
            // The frustum's slant from d1 to d2, and the whole cone's to its apex.
            const long double rise = (d2 - d1) / 2, slant = std::hypot(f.step_mm, rise);
            const ConeSector inside = truncated_cone_sector(d2, slant * d2 / (2 * rise), d1);
            p.taper = t > 0 ? thick_cone_sector(inside, t) : inside;
            p.throat_ring = {d1, d1 + 2 * rim};
            p.mouth_ring = {d2, d2 + 2 * rim};
            // The second ring's thickness is main guide too.
            p.main_guide = tube_strip(d2, f.phasing_mm - t, t, input.tab_width_mm);
        } else {
            // The step's face is the ring's: the main guide stands on it.
            p.throat_ring = {d1, std::max(d1, d2) + 2 * rim};
            p.main_guide = tube_strip(d2, f.phasing_mm, t, input.tab_width_mm);
        }
        p.mouth_from_short_mm = p.step_from_short_mm + (p.has_taper ? f.step_mm : 0) + f.phasing_mm;
        return p;
    }
    // The choke's guide: the probe, half a guide wavelength to the floor's
    // face, then the floor to the guide's mouth.
    p.guide = throat_tube(tube);
    p.floor_below_mouth_mm = f.depth_mm + f.setback_mm;
    p.step_from_short_mm = g.probe_from_short_mm + g.guide_wavelength_mm / 2;
    p.mouth_from_short_mm = p.step_from_short_mm + p.floor_below_mouth_mm;
    const TubeStrip strip = tube_strip(f.throat_mm, p.mouth_from_short_mm, t, input.tab_width_mm);
    p.guide.length_mm = strip.length_mm;
    p.guide.outline = strip.outline;
    p.guide.tab_fold = strip.tab_fold;
    const long double guide_outside = f.throat_mm + 2 * t, cavity_outside = guide_outside + 2 * f.width_mm;
    p.floor = {guide_outside, cavity_outside + 2 * t};
    p.cup_wall = tube_strip(cavity_outside, f.depth_mm, t, input.tab_width_mm);
    return p;
}
