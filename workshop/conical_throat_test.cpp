#include "workshop/conical_throat.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

}  // namespace

// 10 GHz. By hand: sqrt(1.8412 x 2.4048) = 2.104214, so
//   d = 299.792458 x 2.104214 / (pi x 10) = 20.0799 mm;
//   TE11 cut-off 1.8412 x 299.792458 / (pi x 20.0799) = 8.7501 GHz,
//   TM01 cut-off 2.4048 x ... = 11.4285 GHz; 10 / 8.7501 = 11.4285 / 10 = 1.142849;
//   lambda = 29.9792 mm, (f_c / f)^2 = 1.8412 / 2.4048 = 0.765636,
//   lambda_g = 29.9792 / sqrt(0.234364) = 61.9262 mm, the short 15.4816 mm
//   behind the probe, the probe 7.4948 mm.
TEST(CircularThroat, GeometricMiddleOfTheWindow) {
    const CircularThroat t = circular_throat(10);
    EXPECT_NEAR(t.diameter_mm, 20.0799L, 1e-4L);
    EXPECT_NEAR(t.cutoff_te11_ghz, 8.7501L, 1e-4L);
    EXPECT_NEAR(t.cutoff_tm01_ghz, 11.4285L, 1e-4L);
    EXPECT_NEAR(10 / t.cutoff_te11_ghz, t.cutoff_tm01_ghz / 10, 1e-15L);
    EXPECT_NEAR(10 / t.cutoff_te11_ghz, 1.142849L, 1e-6L);
    EXPECT_NEAR(t.guide_wavelength_mm, 61.9262L, 1e-4L);
    EXPECT_NEAR(t.probe_from_short_mm, 15.4816L, 1e-4L);
    EXPECT_NEAR(t.probe_length_mm, 7.4948L, 1e-4L);
    // The diameter scales with the wavelength.
    EXPECT_NEAR(circular_throat(5).diameter_mm, 2 * t.diameter_mm, 1e-12L);
}

// The 10 GHz, 20 dB cone (D 132.0, L 193.8 mm) cut at its 20.0799 mm
// throat. By hand: inner radius 193.8 x 20.0799 / 132 = 29.4809 mm; the angle
// 180 x 132 / 193.8 = 122.6006 degrees (the template's segment angle
// 122.6); half-angle asin(66 / 193.8) = 19.9108 degrees; axial length
// (193.8 - 29.4809) cos 19.9108 = 154.4967 mm. The arcs roll up into the
// mouth's and the throat's circumferences.
TEST(ConeSector, TenGigahertzTwentyDecibels) {
    const ConeSector s = truncated_cone_sector(132, 193.8L, 20.0798653L);
    EXPECT_NEAR(s.outer_radius_mm, 193.8L, 1e-15L);
    EXPECT_NEAR(s.inner_radius_mm, 29.4809L, 1e-4L);
    EXPECT_NEAR(s.angle_deg, 122.6006L, 1e-4L);
    EXPECT_NEAR(s.half_angle_deg, 19.9108L, 1e-4L);
    EXPECT_NEAR(s.axial_length_mm, 154.4967L, 1e-4L);
    const long double angle = s.angle_deg * pi / 180;
    EXPECT_NEAR(s.outer_radius_mm * angle, pi * 132, 1e-9L);
    EXPECT_NEAR(s.inner_radius_mm * angle, pi * 20.0798653L, 1e-9L);
    // The corners: on their circles, symmetric about the y axis, at 90 -+ angle / 2.
    EXPECT_NEAR(std::hypot(s.outer_right.x_mm, s.outer_right.y_mm), 193.8L, 1e-12L);
    EXPECT_NEAR(std::hypot(s.inner_left.x_mm, s.inner_left.y_mm), s.inner_radius_mm, 1e-12L);
    EXPECT_NEAR(s.outer_left.x_mm, -s.outer_right.x_mm, 1e-15L);
    EXPECT_NEAR(std::atan2(s.outer_right.y_mm, s.outer_right.x_mm) * 180 / pi, 90 - s.angle_deg / 2, 1e-12L);
    EXPECT_NEAR(distance_mm(s.inner_left, s.inner_right), 2 * s.inner_radius_mm * std::sin(angle / 2), 1e-12L);
}

// A 1 mm sheet: both radii grow by 0.5 / tan 19.9108 = 1.38042 mm, the angle
// stays, so the neutral surface's circumferences are those of circles
// 0.5 cos 19.9108 = 0.47011 mm wider in radius than the inside.
TEST(ConeSector, ThickSheet) {
    const ConeSector inside = truncated_cone_sector(132, 193.8L, 20.0798653L);
    const ConeSector thick = thick_cone_sector(inside, 1);
    EXPECT_NEAR(thick.outer_radius_mm - inside.outer_radius_mm, 1.38042L, 1e-5L);
    EXPECT_NEAR(thick.inner_radius_mm - inside.inner_radius_mm, 1.38042L, 1e-5L);
    EXPECT_EQ(thick.angle_deg, inside.angle_deg);
    const long double angle = thick.angle_deg * pi / 180;
    EXPECT_NEAR(thick.outer_radius_mm * angle / (2 * pi), 66 + 0.47011L, 1e-5L);
    EXPECT_NEAR(std::hypot(thick.outer_right.x_mm, thick.outer_right.y_mm), thick.outer_radius_mm, 1e-12L);
}

// The socket's pad: its groove meets the tube at the flange's edges (or
// wraps half the tube when the tube is narrower than the flange), the
// screws keep at least the pad's cover of metal, and the pin reaches
// through block, wall and probe. Without a socket there is no probe.
TEST(ThroatTube, TheSocketSitsOnAGroovedPad) {
    for (const long double f_ghz : {10.368L, 30.0L}) {
        ThroatTubeInput in;
        in.throat = circular_throat(f_ghz);
        in.margin_mm = 10;
        in.thickness_mm = 1;
        in.connector = f_ghz < 18 ? sma_connector() : k_connector();
        const ThroatTube tube = throat_tube(in);
        ASSERT_TRUE(tube.pad) << f_ghz;
        const SocketPad& p = *tube.pad;
        const long double r = in.throat.diameter_mm / 2 + 1, half = p.side_mm / 2;
        EXPECT_EQ(p.groove_radius_mm, r);
        if (r > half) {
            EXPECT_NEAR(r - p.groove_depth_mm, std::sqrt(r * r - half * half), 1e-12L);
        } else {
            EXPECT_EQ(p.groove_depth_mm, r);
        }
        EXPECT_EQ(p.thickness_mm, p.groove_depth_mm + pad_cover_mm);
        EXPECT_GE(p.screw_depth_mm, pad_cover_mm);
        EXPECT_LE(p.screw_depth_mm, p.thickness_mm);
        EXPECT_NEAR(p.pin_beyond_flange_mm, pad_cover_mm + 1 + in.throat.probe_length_mm, 1e-12L);
        EXPECT_EQ(tube.probe_hole_diameter_mm, in.connector->bore_mm);
    }
    EXPECT_NEAR(throat_tube({circular_throat(10.368L), 10, 1, 0, sma_connector()}).pad->groove_depth_mm, 2.09L, 0.01L);
    const ThroatTube fed_by_flange = throat_tube({circular_throat(50), 10, 1, 0, std::nullopt});
    EXPECT_FALSE(fed_by_flange.pad);
    EXPECT_EQ(fed_by_flange.probe_hole_diameter_mm, 0);
    EXPECT_EQ(fed_by_flange.back_short_diameter_mm, 0);
}
