#include "workshop/coax_connectors.h"

#include <gtest/gtest.h>

// Each connector's line is the 50 ohm it is made for, and stays one-mode
// over its rating; the band picks the one rated for its top.
TEST(CoaxConnectors, EachLineIsFiftyOhmAndOneModeOverItsRating) {
    for (const CoaxConnector* k : {&sma_connector(), &k_connector()}) {
        EXPECT_NEAR(coax_impedance_ohm(*k), 50, 1.5) << k->name;
        EXPECT_GT(coax_te11_cutoff_ghz(*k), k->rated_ghz * 1.1L) << k->name;
    }
    EXPECT_NEAR(coax_te11_cutoff_ghz(sma_connector()), 24.8L, 0.3L);  // why SMA stops short of 30 GHz
}

TEST(CoaxConnectors, TheBandsTopPicksTheConnector) {
    const struct {
        long double top_ghz;
        const char* name;
    } cases[] = {{2.5L, "SMA"}, {18, "SMA"}, {18.01L, "2.92 mm (K)"}, {30, "2.92 mm (K)"}, {40, "2.92 mm (K)"},
                 {40.01L, nullptr}, {95, nullptr}};
    for (const auto& c : cases) {
        const std::optional<CoaxConnector> k = probe_connector(c.top_ghz);
        if (!c.name) {
            EXPECT_FALSE(k) << c.top_ghz;
        } else {
            ASSERT_TRUE(k) << c.top_ghz;
            EXPECT_STREQ(k->name, c.name);
        }
    }
}

// +-3 %, clipped to the guide's band: a 17.8 GHz horn on WG18 (12.4 to 18
// GHz) keeps its SMA socket.
TEST(CoaxConnectors, TheDefaultBand) {
    const FeedBand plain = default_feed_band(10);
    EXPECT_NEAR(plain.low_ghz, 9.7L, 1e-15L);
    EXPECT_NEAR(plain.high_ghz, 10.3L, 1e-15L);
    const FeedBand clipped = default_feed_band(17.8L, 12.4L, 18);
    EXPECT_NEAR(clipped.low_ghz, 17.266L, 1e-12L);
    EXPECT_EQ(clipped.high_ghz, 18);
    EXPECT_STREQ(probe_connector(clipped.high_ghz)->name, "SMA");
}
