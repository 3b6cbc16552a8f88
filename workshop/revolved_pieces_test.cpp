#include "workshop/revolved_pieces.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

// The guide's TE11 guide wavelength by hand: lambda / sqrt(1 - (f_c / f)^2),
// f_c = 1.8412 c / (pi d).
long double guide_wavelength(long double f_ghz, long double d_mm) {
    const long double c = 299.792458L, fc = 1.8412L * c / (pi * d_mm);
    return c / f_ghz / std::sqrt(1 - (fc / f_ghz) * (fc / f_ghz));
}

long double width_of(const FlatPolygon& outline) {
    long double y0 = INFINITY, y1 = -INFINITY;
    for (const FlatPoint& p : outline) y0 = std::min(y0, p.y_mm), y1 = std::max(y1, p.y_mm);
    return y1 - y0;
}

RevolvedFeedShape dual_mode(long double step_mm) {
    RevolvedFeedShape f;
    f.frequency_ghz = 10.368L;
    f.throat_mm = 20.5L, f.mouth_mm = 37.9L, f.step_mm = step_mm, f.phasing_mm = 54.6L;
    return f;
}

RevolvedFeedShape choke() {
    RevolvedFeedShape f;
    f.choke = true;
    f.frequency_ghz = 10.368L;
    f.throat_mm = 21.4L, f.depth_mm = 7.5L, f.width_mm = 13.0L, f.setback_mm = 2.9L, f.wall_mm = 0.964L;
    return f;
}

}  // namespace

// A taper of 15 mm from 20.5 to 37.9 mm on 0.5 mm sheet: each strip pi
// times its mean diameter round, the input guide the cone's throat tube
// (a quarter and a half guide wavelength and 10 mm), the main guide the
// phasing length less the mouth ring's thickness; the rings 10 mm of rim
// round their windows; the taper's development rolls to its two ends.
TEST(RevolvedPieces, DualModeWithATaper) {
    RevolvedPiecesInput in;
    in.shape = dual_mode(15);
    in.thickness_mm = 0.5L;
    in.connector = sma_connector();
    const RevolvedPieces p = revolved_pieces(in);
    const long double lg = guide_wavelength(10.368L, 20.5L);
    EXPECT_NEAR(p.guide_figures.guide_wavelength_mm, lg, 1e-9L);
    EXPECT_NEAR(p.guide.length_mm, 0.75L * lg + 10, 1e-9L);
    EXPECT_NEAR(p.guide.circumference_mm, pi * 21.0L, 1e-9L);
    EXPECT_NEAR(width_of(p.guide.outline), pi * 21.0L, 1e-9L);
    EXPECT_NEAR(p.guide.probe_hole_centre.x_mm, lg / 4, 1e-9L);
    EXPECT_NEAR(p.guide.probe_hole_centre.y_mm, pi * 21.0L / 2, 1e-9L);
    EXPECT_NEAR(p.guide.back_short_diameter_mm, 21.5L, 1e-9L);
    ASSERT_TRUE(p.has_taper);
    EXPECT_NEAR(p.throat_ring.inner_mm, 20.5L, 1e-12L);
    EXPECT_NEAR(p.throat_ring.outer_mm, 40.5L, 1e-12L);
    EXPECT_NEAR(p.mouth_ring.inner_mm, 37.9L, 1e-12L);
    EXPECT_NEAR(p.mouth_ring.outer_mm, 57.9L, 1e-12L);
    EXPECT_NEAR(p.main_guide.length_mm, 54.1L, 1e-12L);
    EXPECT_NEAR(p.main_guide.circumference_mm, pi * 38.4L, 1e-9L);
    // The mouth: the tube, the throat ring, the taper, the phasing length.
    EXPECT_NEAR(p.mouth_from_short_mm, 0.75L * lg + 10 + 0.5L + 15 + 54.6L, 1e-9L);

    // Thin sheet: the sector's arcs are the ends' circumferences, its
    // radii 15 / cos(psi) apart, psi = atan(8.7 / 15).
    in.thickness_mm = 0;
    const RevolvedPieces thin = revolved_pieces(in);
    const long double angle = thin.taper.angle_deg * pi / 180;
    EXPECT_NEAR(thin.taper.inner_radius_mm * angle, pi * 20.5L, 1e-9L);
    EXPECT_NEAR(thin.taper.outer_radius_mm * angle, pi * 37.9L, 1e-9L);
    EXPECT_NEAR(thin.taper.outer_radius_mm - thin.taper.inner_radius_mm, std::hypot(15.0L, 8.7L), 1e-9L);
    EXPECT_NEAR(thin.taper.half_angle_deg, std::atan(8.7L / 15) * 180 / pi, 1e-9L);
    EXPECT_NEAR(thin.taper.axial_length_mm, 15, 1e-9L);
    EXPECT_NEAR(thin.main_guide.length_mm, 54.6L, 1e-12L);
}

// A sheer step is one ring: the input guide's window, the main guide's
// outside and the rim; the main guide the whole phasing length on its face.
TEST(RevolvedPieces, DualModeWithASheerStep) {
    RevolvedPiecesInput in;
    in.shape = dual_mode(0);
    in.thickness_mm = 0.5L;
    const RevolvedPieces p = revolved_pieces(in);
    EXPECT_FALSE(p.has_taper);
    EXPECT_NEAR(p.throat_ring.inner_mm, 20.5L, 1e-12L);
    EXPECT_NEAR(p.throat_ring.outer_mm, 57.9L, 1e-12L);
    EXPECT_NEAR(p.main_guide.length_mm, 54.6L, 1e-12L);
    // No connector: no probe, no back short.
    EXPECT_EQ(p.guide.back_short_diameter_mm, 0);
    EXPECT_FALSE(p.guide.pad);
}

// The choke on no given sheet takes its walls' thickness: the guide from
// the short to its mouth (three quarters of a guide wavelength, the depth
// and the setback), the floor ring from the guide's outside to the cup's,
// the cup wall the depth high and pi (Dc + t) round, Dc the guide's
// outside and twice the cavity's width; with tabs, the strips' widths
// without them stay.
TEST(RevolvedPieces, ChokeOnItsOwnWalls) {
    RevolvedPiecesInput in;
    in.shape = choke();
    in.connector = sma_connector();
    in.tab_width_mm = 5;
    const RevolvedPieces p = revolved_pieces(in);
    const long double t = 0.964L, lg = guide_wavelength(10.368L, 21.4L);
    const long double dc = 21.4L + 2 * t + 26;
    EXPECT_NEAR(p.thickness_mm, t, 1e-12L);
    EXPECT_NEAR(p.guide.length_mm, 0.75L * lg + 7.5L + 2.9L, 1e-9L);
    EXPECT_NEAR(p.step_from_short_mm, 0.75L * lg, 1e-9L);
    EXPECT_NEAR(p.floor_below_mouth_mm, 10.4L, 1e-9L);
    EXPECT_NEAR(p.guide.circumference_mm, pi * (21.4L + t), 1e-9L);
    EXPECT_NEAR(p.guide.probe_hole_centre.x_mm, lg / 4, 1e-9L);
    EXPECT_NEAR(p.floor.inner_mm, 21.4L + 2 * t, 1e-12L);
    EXPECT_NEAR(p.floor.outer_mm, dc + 2 * t, 1e-12L);
    EXPECT_NEAR(p.cup_wall.inside_diameter_mm, dc, 1e-12L);
    EXPECT_NEAR(p.cup_wall.length_mm, 7.5L, 1e-12L);
    EXPECT_NEAR(p.cup_wall.circumference_mm, pi * (dc + t), 1e-9L);
    EXPECT_NEAR(p.guide.back_short_diameter_mm, 21.4L + 2 * t, 1e-12L);
    // The tab stands 5 mm beyond the strip's width, its fold along the top
    // edge; on the cup's 7.5 mm edge it is the triangle half the edge high.
    EXPECT_TRUE(p.cup_wall.has_tab);
    EXPECT_NEAR(width_of(p.cup_wall.outline), p.cup_wall.circumference_mm + 3.75L, 1e-9L);
    EXPECT_NEAR(width_of(p.guide.outline), p.guide.circumference_mm + 5, 1e-9L);
    EXPECT_NEAR(p.guide.tab_fold.from.y_mm, p.guide.circumference_mm, 1e-12L);
    // A sheet given is the sheet.
    in.thickness_mm = 0.5L;
    EXPECT_NEAR(revolved_pieces(in).floor.outer_mm, 21.4L + 1 + 26 + 1, 1e-12L);
    // The cup's top 1.5 mm ahead of the guide's mouth: the floor 6 mm behind it.
    in.shape.setback_mm = -1.5L;
    const RevolvedPieces ahead = revolved_pieces(in);
    EXPECT_NEAR(ahead.floor_below_mouth_mm, 6, 1e-12L);
    EXPECT_NEAR(ahead.guide.length_mm, 0.75L * lg + 6, 1e-9L);
    EXPECT_NEAR(ahead.cup_wall.length_mm, 7.5L, 1e-12L);
}
