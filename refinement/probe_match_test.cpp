#include "refinement/probe_match.h"

#include <cmath>

#include <gtest/gtest.h>

// A stand-in for the probe's runs: a match whose worst-case return loss
// peaks at 27 dB for a 6.6 mm pin 10.4 mm from the short, falling off as
// either moves; the search from the WG16 rule's probe (7.2 mm, 9.33 mm)
// finds it within its budget, runs the rule's probe first, and keeps the
// best trial. A stop ends it with the trials so far.
TEST(ProbeMatch, TheSearchFindsTheBestWorstCaseReturnLoss) {
    int runs = 0;
    const ProbeRunner runner = [&](double pin, double short_mm) -> std::optional<ProbeTrial> {
        ++runs;
        ProbeTrial t;
        t.pin_length_mm = pin;
        t.short_distance_mm = short_mm;
        t.worst_return_loss_db = 27 - 3 * std::pow(pin - 6.6, 2) - 1.5 * std::pow(short_mm - 10.4, 2);
        t.centre_return_loss_db = t.worst_return_loss_db + 5;
        return t;
    };
    const ProbeSearchBox box = probe_search_box(28.915, 37.33, 10.16);
    EXPECT_NEAR(box.pin_high_mm, 9.66, 1e-9);  // 0.5 mm short of the far wall, under 0.4 lambda
    const ProbeMatch match = match_probe(7.2, 9.33, box, runner, 30);
    ASSERT_GE(match.best, 0);
    EXPECT_LE(runs, 30);
    EXPECT_EQ(match.trials.front().pin_length_mm, 7.2);
    EXPECT_EQ(match.trials.front().short_distance_mm, 9.33);
    const ProbeTrial& best = match.trials[static_cast<std::size_t>(match.best)];
    EXPECT_NEAR(best.pin_length_mm, 6.6, 0.15);
    EXPECT_NEAR(best.short_distance_mm, 10.4, 0.25);
    EXPECT_GT(best.worst_return_loss_db, 26.9);

    int stopped_after = 0;
    const ProbeMatch stopped = match_probe(7.2, 9.33, box,
                                           [&](double pin, double short_mm) -> std::optional<ProbeTrial> {
                                               if (++stopped_after > 3) return std::nullopt;
                                               return runner(pin, short_mm);
                                           },
                                           30);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.trials.size(), 3u);
}

// A run that gave no figure is never the best.
TEST(ProbeMatch, ARunWithoutAFigureIsNeverTheBest) {
    const ProbeMatch match = match_probe(7.2, 9.33, probe_search_box(28.915, 37.33, 10.16),
                                         [](double pin, double short_mm) -> std::optional<ProbeTrial> {
                                             ProbeTrial t;
                                             t.pin_length_mm = pin;
                                             t.short_distance_mm = short_mm;
                                             t.failure = "the run did not converge";
                                             return t;
                                         },
                                         5);
    EXPECT_EQ(match.best, -1);
    EXPECT_FALSE(match.trials.empty());
}
