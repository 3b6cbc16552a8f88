#include "workshop/rectangular_feed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "workshop/tabs.h"

namespace {

// 20 log10(e): decibels per neper.
constexpr long double db_per_neper = 8.685889638065036553L;

}  // namespace

RectangularFeed rectangular_feed(long double frequency_ghz, long double a_mm, long double b_mm) {
    RectangularFeed f;
    f.wavelength_mm = light_speed_mm_ghz / frequency_ghz;
    f.cutoff_te10_ghz = light_speed_mm_ghz / (2 * a_mm);
    f.next_cutoff_ghz = std::min(light_speed_mm_ghz / a_mm, light_speed_mm_ghz / (2 * b_mm));
    f.single_mode = frequency_ghz > f.cutoff_te10_ghz && frequency_ghz < f.next_cutoff_ghz;
    const long double ratio = f.wavelength_mm / (2 * a_mm);
    f.guide_wavelength_mm = f.wavelength_mm / std::sqrt(1 - ratio * ratio);
    f.probe_from_short_mm = f.guide_wavelength_mm / 4;
    f.probe_length_mm = f.wavelength_mm / 4;
    return f;
}

WaveguideSection waveguide_section(const WaveguideSectionInput& input) {
    WaveguideSection s;
    s.feed = rectangular_feed(input.frequency_ghz, input.a_mm, input.b_mm);
    if (input.matched_short_mm > 0) s.feed.probe_from_short_mm = input.matched_short_mm;
    if (input.matched_pin_mm > 0) s.feed.probe_length_mm = input.matched_pin_mm;
    const long double lg = s.feed.guide_wavelength_mm;
    s.length_mm = s.feed.probe_from_short_mm + lg / 2 + input.margin_mm;

    // Below its cut-off a mode decays by alpha = (2 pi / lambda) sqrt((f_c / f)^2 - 1) per mm.
    const long double over = s.feed.next_cutoff_ghz / input.frequency_ghz;
    const long double alpha = 2 * std::numbers::pi_v<long double> / s.feed.wavelength_mm *
                              std::sqrt(std::max(over * over - 1, 0.0L));
    s.higher_mode_decay_db = db_per_neper * alpha * lg / 2;

    // 1. The walls across the strip, the fold lines halfway across each
    //    fold's extra width.
    const FoldAllowance fold = fold_allowance(90, input.sheet);
    const long double widths[4] = {input.a_mm, input.b_mm, input.a_mm, input.b_mm};
    long double y = 0;
    for (int wall = 0; wall < 4; ++wall) {
        s.wall_start_y_mm[wall] = y;
        y += widths[wall];
        if (wall < 3) {
            const long double fold_y = y + fold.fold_line_mm;
            s.folds[wall] = {{0, fold_y}, {s.length_mm, fold_y}};
            y += fold.extra_width_mm;
        }
    }

    // 2. The seam: the last wall covers the first wall's edge (a square
    //    corner: the extension is t), the tab's fold line half the fold's
    //    extra width beyond it.
    const long double t = input.sheet.thickness_mm;
    y += t > 0 ? seam_extension_mm(90, t) : 0;
    const bool tab = input.tab_width_mm > 0;
    if (tab) y += fold.fold_line_mm;
    s.outline = {{0, 0}, {s.length_mm, 0}, {s.length_mm, y}, {0, y}};
    if (tab) {
        s.outline = outline_with_tab(s.outline, 2, input.tab_width_mm);
        s.has_tab = true;
        s.tab_fold = {{s.length_mm, y}, {0, y}};
    }

    // 3. The probe hole and the end plate.
    s.probe_hole_centre = {s.feed.probe_from_short_mm, input.a_mm / 2};
    s.probe_hole_diameter_mm = input.connector ? input.connector->bore_mm : 0;
    s.connector = input.connector;
    const long double w = input.a_mm + 2 * t, h = input.b_mm + 2 * t;
    if (input.connector) s.back_short = {{0, 0}, {w, 0}, {w, h}, {0, h}};

    // 4. The joining plate and the socket's screw holes: the flange on the
    //    broad wall (y from 0 to a) and on the strip (x from 0).
    const long double rim = joining_plate_rim_mm;
    const long double pw = input.a_mm + 2 * rim, ph = input.b_mm + 2 * rim;
    s.joining_plate = {{0, 0}, {pw, 0}, {pw, ph}, {0, ph}};
    s.plate_window = {{rim, rim}, {rim + input.a_mm, rim}, {rim + input.a_mm, rim + input.b_mm}, {rim, rim + input.b_mm}};
    if (!input.connector) return s;
    const long double half_flange = input.connector->flange_side_mm / 2;
    const long double half_spacing = input.connector->hole_spacing_mm / 2;
    const FlatPoint c = s.probe_hole_centre;
    s.socket_fits = c.x_mm - half_flange >= 0 && c.y_mm - half_flange >= 0 && c.y_mm + half_flange <= input.a_mm;
    if (s.socket_fits) {
        s.socket_hole_diameter_mm = input.connector->screw_hole_mm;
        s.socket_holes = {FlatPoint{c.x_mm - half_spacing, c.y_mm - half_spacing},
                          {c.x_mm + half_spacing, c.y_mm - half_spacing},
                          {c.x_mm + half_spacing, c.y_mm + half_spacing},
                          {c.x_mm - half_spacing, c.y_mm + half_spacing}};
    }
    return s;
}
