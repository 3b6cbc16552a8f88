#include "workshop/rectangular_feed.h"

#include <cmath>

#include <gtest/gtest.h>

// WG16 (a 22.86, b 10.16 mm) at 10.368 GHz. By hand:
//   lambda   = 299.792458 / 10.368 = 28.9152 mm
//   f_c TE10 = 299.792458 / 45.72  = 6.5571 GHz
//   lambda / 2a = 0.632441, 1 - 0.399982 = 0.600018, sqrt = 0.774608
//   lambda_g = 28.9152 / 0.774608 = 37.3287 mm; the back short 9.3322 mm
//   behind the probe; the probe 28.9152 / 4 = 7.2288 mm long
//   next mode TE20 at 299.792458 / 22.86 = 13.1143 GHz (TE01 at 14.7536)
TEST(RectangularFeed, Wg16At10368MHz) {
    const RectangularFeed f = rectangular_feed(10.368L, 22.86L, 10.16L);
    EXPECT_NEAR(f.wavelength_mm, 28.9152L, 1e-4L);
    EXPECT_NEAR(f.cutoff_te10_ghz, 6.5571L, 1e-4L);
    EXPECT_NEAR(f.next_cutoff_ghz, 13.1143L, 1e-4L);
    EXPECT_TRUE(f.single_mode);
    EXPECT_NEAR(f.guide_wavelength_mm, 37.3287L, 1e-4L);
    EXPECT_NEAR(f.probe_from_short_mm, 9.3322L, 1e-4L);
    EXPECT_NEAR(f.probe_length_mm, 7.2288L, 1e-4L);
}

// Below the cut-off nothing travels: the guide wavelength is undefined;
// far above it (and past the next mode's cut-off) it tends to the
// free-space one.
TEST(RectangularFeed, CutOffLimits) {
    const RectangularFeed below = rectangular_feed(5, 22.86L, 10.16L);
    EXPECT_FALSE(below.single_mode);
    EXPECT_TRUE(std::isnan(below.guide_wavelength_mm));
    // At twice the cut-off lambda / 2a = 1/2: lambda_g = lambda / sqrt(3/4).
    const RectangularFeed twice = rectangular_feed(2 * 299.792458L / 45.72L, 22.86L, 10.16L);
    EXPECT_NEAR(twice.guide_wavelength_mm / twice.wavelength_mm, 1 / std::sqrt(0.75L), 1e-15L);
    const RectangularFeed far = rectangular_feed(1000, 22.86L, 10.16L);
    EXPECT_FALSE(far.single_mode);
    EXPECT_NEAR(far.guide_wavelength_mm / far.wavelength_mm, 1, 1e-4L);
}

// The WG16 section for 10.368 GHz, no thickness: 37.3287 x 3/4 + 10 =
// 37.9965 mm long, the strip 2 (22.86 + 10.16) = 66.04 mm across with folds
// at 22.86, 33.02 and 55.88; the probe hole at (9.3322, 11.43). TE20 below
// its cut-off decays by alpha = (2 pi / 28.9152) sqrt((13.1143 / 10.368)^2 - 1)
// = 0.16831 Np/mm, over 18.664 mm 3.141 Np = 27.29 dB.
TEST(WaveguideSection, Wg16Plain) {
    WaveguideSectionInput in;
    in.frequency_ghz = 10.368L;
    in.a_mm = 22.86L;
    in.b_mm = 10.16L;
    in.connector = sma_connector();
    const WaveguideSection s = waveguide_section(in);
    EXPECT_NEAR(s.length_mm, 37.9965L, 1e-4L);
    EXPECT_NEAR(s.higher_mode_decay_db, 27.29L, 0.01L);
    ASSERT_EQ(s.outline.size(), 4u);
    EXPECT_NEAR(s.outline[2].x_mm, 37.9965L, 1e-4L);
    EXPECT_NEAR(s.outline[2].y_mm, 66.04L, 1e-12L);
    const long double folds[3] = {22.86L, 33.02L, 55.88L};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(s.folds[k].from.y_mm, folds[k], 1e-12L);
        EXPECT_NEAR(s.folds[k].to.x_mm, s.length_mm, 1e-15L);
    }
    EXPECT_NEAR(s.probe_hole_centre.x_mm, 9.3322L, 1e-4L);
    EXPECT_NEAR(s.probe_hole_centre.y_mm, 11.43L, 1e-12L);
    EXPECT_EQ(s.probe_hole_diameter_mm, 4.1L);
    EXPECT_FALSE(s.has_tab);
    EXPECT_NEAR(s.back_short[2].x_mm, 22.86L, 1e-12L);
    EXPECT_NEAR(s.back_short[2].y_mm, 10.16L, 1e-12L);
}

// 1 mm sheet, inside radius 1 mm, 5 mm tab. Across the strip: three folds
// of extra 0.08916 each and the seam's 1 mm: 66.04 + 0.26748 + 1 = 67.30748;
// the tab's fold 0.04458 further, the tab 5 mm beyond. The walls' inside
// widths stay a, b, a, b; the back short covers the tube's end, 24.86 by 12.16.
TEST(WaveguideSection, Wg16WithSheetAndTab) {
    WaveguideSectionInput in;
    in.frequency_ghz = 10.368L;
    in.a_mm = 22.86L;
    in.b_mm = 10.16L;
    in.sheet = sheet_of_thickness(1);
    in.tab_width_mm = 5;
    in.connector = sma_connector();
    const WaveguideSection s = waveguide_section(in);
    const long double extra = 0.0891591146L;
    const long double starts[4] = {0, 22.86L + extra, 33.02L + 2 * extra, 55.88L + 3 * extra};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.wall_start_y_mm[k], starts[k], 1e-9L);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.folds[k].from.y_mm, starts[k + 1] - extra / 2, 1e-9L);
    ASSERT_TRUE(s.has_tab);
    EXPECT_NEAR(s.tab_fold.from.y_mm, 67.30748L + extra / 2, 1e-5L);
    ASSERT_EQ(s.outline.size(), 6u);
    EXPECT_NEAR(s.outline[3].y_mm, 67.30748L + extra / 2 + 5, 1e-5L);
    EXPECT_NEAR(s.outline[3].x_mm, s.length_mm - 5, 1e-12L);
    EXPECT_NEAR(s.probe_hole_centre.y_mm, 11.43L, 1e-12L);  // the first wall keeps its place
    EXPECT_NEAR(s.back_short[2].x_mm, 24.86L, 1e-12L);
    EXPECT_NEAR(s.back_short[2].y_mm, 12.16L, 1e-12L);
}

// The socket's flange lies on the broad wall when it fits there (WG16's
// 22.86 mm takes the 12.7 mm flange); a guide fed from a flange has no
// probe hole, no socket and no back short.
TEST(WaveguideSection, TheSocketOrNoProbe) {
    WaveguideSectionInput in;
    in.frequency_ghz = 10.368L;
    in.a_mm = 22.86L;
    in.b_mm = 10.16L;
    in.connector = sma_connector();
    const WaveguideSection probed = waveguide_section(in);
    ASSERT_TRUE(probed.socket_fits);
    EXPECT_NEAR(probed.socket_holes[2].x_mm - probed.socket_holes[0].x_mm, 8.64L, 1e-12L);
    EXPECT_EQ(probed.socket_hole_diameter_mm, 2.7L);
    in.frequency_ghz = 60;
    in.a_mm = 3.7592L;
    in.b_mm = 1.8796L;
    in.connector = std::nullopt;
    const WaveguideSection plain = waveguide_section(in);
    EXPECT_EQ(plain.probe_hole_diameter_mm, 0);
    EXPECT_FALSE(plain.socket_fits);
    EXPECT_TRUE(plain.back_short.empty());
}
