#include "dishfeed/feed_search.h"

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
