#include "command_line/probe_matching.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "command_line/probe_cache.h"
#include "test_support/scratch_folder.h"

// A horn matched before is matched again from the cache, running nothing:
// its best trial's pin and short, and the return loss its run gave.
TEST(ProbeMatching, AHornMatchedBeforeRunsNothing) {
    ScratchFolder cache("vantorix-probe-match-");
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    HornDimensions horn;
    horn.kind = HornKind::pyramidal;
    horn.frequency_hz = 10.368e9;
    horn.waveguide_a_m = 22.86e-3;
    horn.waveguide_b_m = 10.16e-3;
    horn.mouth_a_m = 77.3e-3;
    horn.mouth_b_m = 57.1e-3;
    horn.axial_length_m = 38.1e-3;
    const FeedBand band = default_feed_band(10.368L, 8.2L, 12.4L);
    ProbeMatch kept;
    for (const double pin : {7.23, 6.1}) {
        ProbeTrial t;
        t.pin_length_mm = pin;
        t.short_distance_mm = pin < 7 ? 11.2 : 9.33;
        t.worst_return_loss_db = pin < 7 ? 17.5 : 4.9;
        t.centre_return_loss_db = pin < 7 ? 23.0 : 5.7;
        kept.trials.push_back(t);
    }
    kept.best = 1;
    keep_probe_match(probe_match_key(horn, band, sma_connector()), kept);
    const ProbeMatchOutcome out = match_horn_probe(horn, band, 1, 12, false);
    EXPECT_TRUE(out.cached);
    ASSERT_TRUE(out.matched) << out.failure;
    EXPECT_EQ(out.matched->pin_length_mm, 6.1);
    EXPECT_EQ(out.matched->short_distance_mm, 11.2);
    EXPECT_EQ(out.matched->worst_return_loss_db, 17.5);
    EXPECT_NEAR(static_cast<double>(out.matched->centre_ghz), 10.368, 1e-9);
    FigureReport report;
    add_probe_match(report, out);
    ASSERT_EQ(report.tables.size(), 1u);
    EXPECT_EQ(report.tables[0].rows.size(), 2u);
    // Above 40 GHz no socket: no match, and why.
    EXPECT_FALSE(match_horn_probe(horn, {58, 60}, 1, 12, false).matched);
    unsetenv("XDG_CACHE_HOME");
}
