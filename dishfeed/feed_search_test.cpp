#include "dishfeed/feed_search.h"

#include <cmath>

#include "analysis/horn_analysis.h"
#include "analysis/horn_checks.h"
#include "dishfeed/revolved_feed.h"

#include <gtest/gtest.h>

// A 600 x 550 mm offset dish at 2.4 GHz on WG8: the best pyramid by
// efficiency alone is some 740 mm long, past the 450 mm focal length. The
// search holds it to the focal length and says that the limit binds; at
// 10.368 GHz the best horn is far shorter and nothing binds.
TEST(FeedSearch, TheLengthIsHeldToTheFocalLength) {
    FeedSearch s;
    s.kind = HornKind::pyramidal;
    s.frequency_hz = 2.4e9;
    s.waveguide_a_m = 0.10922;
    s.waveguide_b_m = 0.05461;
    s.dish = offset_dish(0.6, 0.55, 0.45);
    s.max_length_m = 0.45;
    const FeedResult held = best_feed(s);
    EXPECT_LE(held.best.horn.axial_length_m, 0.45 + 1e-9);
    EXPECT_TRUE(held.length_limited);
    s.frequency_hz = 10.368e9;
    s.waveguide_a_m = 0.02286;
    s.waveguide_b_m = 0.01016;
    const FeedResult free = best_feed(s);
    EXPECT_LT(free.best.horn.axial_length_m, 0.3);
    EXPECT_FALSE(free.length_limited);
}

// Deep 60 cm dishes at 10.368 GHz on WG16. Once aperture theory was let
// loose past the reference library, the search found flares that open
// almost flat (an 83 degree half-angle, 3 mm long), whose patterns peak off
// the axis (an edge taper of +8.8 dB) and promise efficiencies no such horn
// gives. Each kind's best lies within the library, its beam falling
// towards the rim in both planes.
TEST(FeedSearch, TheBestHornLiesWithinTheReferenceLibrary) {
    for (HornKind kind : {HornKind::pyramidal, HornKind::conical})
        for (double f_over_d : {0.25, 0.3, 0.4}) {
            SCOPED_TRACE(f_over_d);
            FeedSearch s;
            s.kind = kind;
            s.frequency_hz = 10.368e9;
            s.waveguide_a_m = 0.02286;
            s.waveguide_b_m = 0.01016;
            s.dish = prime_focus_dish(0.6, 0.6 * f_over_d);
            s.max_length_m = 0.6 * f_over_d;
            const FeedResult r = best_feed(s);
            EXPECT_TRUE(within_reference_library(r.best.horn));
            const std::size_t rim = static_cast<std::size_t>(std::lround(s.dish.edge_half_angle_rad / r.best.pattern.step_rad));
            ASSERT_LT(rim, r.best.pattern.e_plane.size());
            EXPECT_LT(std::abs(r.best.pattern.e_plane[rim]), std::abs(r.best.pattern.e_plane[0]));
            EXPECT_LT(std::abs(r.best.pattern.h_plane[rim]), std::abs(r.best.pattern.h_plane[0]));
        }
}

// The revolved feeds' starts: the published proportions inside the
// ranges their modes' cut-offs set, their dimensions read back as given,
// and the choke's guide narrower for a deeper dish.
TEST(RevolvedFeed, StartsLieWithinTheirModesRanges) {
    const double f = 10.368e9, lambda = 299792458.0 / f;
    for (RevolvedFeed kind : {RevolvedFeed::dual_mode, RevolvedFeed::choke}) {
        const RevolvedFeedRange range = revolved_feed_range(kind);
        for (double f_over_d : {0.3, 0.45}) {
            const HornDimensions h = revolved_feed_start(kind, f, prime_focus_dish(0.6, 0.6 * f_over_d));
            const std::vector<double> x = revolved_feed_dimensions(h);
            ASSERT_EQ(x.size(), 4u);
            for (std::size_t i = 0; i < x.size(); ++i) {
                EXPECT_GT(x[i] / lambda, range.low[i]) << revolved_feed_name(kind) << " " << i;
                EXPECT_LT(x[i] / lambda, range.high[i]) << revolved_feed_name(kind) << " " << i;
            }
            const HornDimensions again = revolved_feed_horn(kind, f, x);
            EXPECT_EQ(revolved_feed_dimensions(again), x);
            EXPECT_EQ(again.mouth_diameter_m, h.mouth_diameter_m);
            EXPECT_EQ(again.axial_length_m, h.axial_length_m);
            EXPECT_TRUE(horn_exists(h)) << revolved_feed_name(kind);
        }
    }
    // The dual-mode: TE11 alone in the input guide, TM11 carried by the
    // main one (cut-offs at 0.586 and 1.220 wavelengths), a 30 degree taper.
    const HornDimensions d = revolved_feed_start(RevolvedFeed::dual_mode, f, prime_focus_dish(0.6, 0.24));
    EXPECT_NEAR(d.throat_diameter_m / lambda, 0.71, 1e-9);
    EXPECT_NEAR(d.mouth_diameter_m / lambda, 1.31, 1e-9);
    EXPECT_NEAR(std::atan((d.mouth_diameter_m - d.throat_diameter_m) / 2 / d.step_length_m) * 180 / 3.14159265358979, 30, 1e-6);
    // One turn of phase slip between TE11 and TM11 over the phasing length.
    const double k = 2 * 3.14159265358979 / lambda, a = d.mouth_diameter_m / 2;
    const double beta_te = std::sqrt(k * k - std::pow(1.841184 / a, 2)), beta_tm = std::sqrt(k * k - std::pow(3.831706 / a, 2));
    EXPECT_NEAR((beta_te - beta_tm) * d.phasing_length_m, 2 * 3.14159265358979, 1e-3);
    const HornDimensions deep = revolved_feed_start(RevolvedFeed::choke, f, prime_focus_dish(0.6, 0.18));
    const HornDimensions shallow = revolved_feed_start(RevolvedFeed::choke, f, prime_focus_dish(0.6, 0.27));
    EXPECT_LT(deep.throat_diameter_m, shallow.throat_diameter_m);
    EXPECT_GT(deep.choke_depth_m / lambda, 0.25);  // the coaxial TE11's guide wavelength is longer
    EXPECT_LT(deep.choke_depth_m / lambda, 0.3);
}
