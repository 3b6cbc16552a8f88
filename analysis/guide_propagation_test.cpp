#include "analysis/guide_propagation.h"

#include <gtest/gtest.h>

namespace {

constexpr double inch = 0.0254;

}  // namespace

// WG16 (WR90, 0.9 x 0.4 inch) at 10 GHz: TE10 cut-off c/(2a) = 6.557 GHz, TE20
// 13.11, TE01 14.75, TE11 16.15 GHz; guide wavelength 39.7 mm.
TEST(GuidePropagation, Wg16At10GHz) {
    const GuidePropagation guide = guide_propagation(0.9 * inch, 0.4 * inch, 10e9, Metal::copper);
    EXPECT_NEAR(guide.te10_cutoff_hz / 1e9, 6.5571, 1e-4);
    EXPECT_NEAR(guide.te20_cutoff_hz / 1e9, 13.1143, 1e-4);
    EXPECT_NEAR(guide.te01_cutoff_hz / 1e9, 14.7535, 1e-4);
    EXPECT_NEAR(guide.te11_cutoff_hz / 1e9, 16.1451, 1e-4);
    EXPECT_EQ(guide.next_mode, "TE20");
    EXPECT_TRUE(guide.propagates);
    EXPECT_NEAR(*guide.guide_wavelength_m * 1000, 39.71, 0.01);
    // Copper WR90 near 10 GHz: about 0.11 dB/m, the figure of the waveguide tables.
    EXPECT_NEAR(guide.attenuation_db_per_m, 0.110, 0.002);
}

// WG20 (0.42 x 0.17 inch) at 10 GHz is below its 14.05 GHz cut-off: the feed
// attenuates sqrt(kc^2 - k^2) = 207 Np/m, about 1.8 dB per mm.
TEST(GuidePropagation, BelowCutoffIsEvanescent) {
    const GuidePropagation guide = guide_propagation(0.42 * inch, 0.17 * inch, 10e9, Metal::copper);
    EXPECT_NEAR(guide.te10_cutoff_hz / 1e9, 14.05, 0.01);
    EXPECT_FALSE(guide.propagates);
    EXPECT_FALSE(guide.guide_wavelength_m.has_value());
    EXPECT_NEAR(guide.attenuation_db_per_m / 1000, 1.80, 0.01);
}

// WG14 (1.372 x 0.622 inch) carries TE20 from 8.60 GHz, so at 10 GHz it is
// overmoded; a guide whose b exceeds a/2 meets TE01 first.
TEST(GuidePropagation, NextMode) {
    const GuidePropagation wg14 = guide_propagation(1.372 * inch, 0.622 * inch, 10e9, Metal::copper);
    EXPECT_NEAR(wg14.next_mode_cutoff_hz / 1e9, 8.603, 1e-3);
    EXPECT_EQ(wg14.next_mode, "TE20");
    const GuidePropagation tall = guide_propagation(0.02, 0.015, 10e9, Metal::copper);
    EXPECT_EQ(tall.next_mode, "TE01");
    EXPECT_EQ(tall.next_mode_cutoff_hz, tall.te01_cutoff_hz);
}
