#include "refinement/bounded_search.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A smooth hill like a feed's efficiency over its mouth and length: its top
// at (1.3, 0.9, 1.6), tilted axes.
double hill(const std::vector<double>& x) {
    const double a = x[0] - 1.3, b = x[1] - 0.9, c = x[2] - 1.6;
    return 0.75 - 0.2 * a * a - 0.3 * b * b - 0.05 * c * c - 0.1 * a * b;
}

}  // namespace

TEST(NelderMead, ClimbsTheHillOnItsBudgetStartFirst) {
    std::vector<std::vector<double>> asked;
    const SearchFigure figure = [&](const std::vector<double>& x) -> std::optional<double> {
        asked.push_back(x);
        return hill(x);
    };
    const SearchBox box{{0.5, 0.5, 0.1}, {4, 4, 6}};
    const SearchOutcome out = nelder_mead_maximum(figure, {1.0, 0.7, 1.0}, {0.15, 0.15, 0.25}, box, 60, 1e-6, 0.01);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), (std::vector<double>{1.0, 0.7, 1.0}));
    EXPECT_LE(out.evaluations, 60);
    EXPECT_EQ(out.evaluations, static_cast<int>(asked.size()));  // no point run twice
    EXPECT_NEAR(out.best_figure, 0.75, 2e-4);
    EXPECT_NEAR(out.best[0], 1.3, 0.1);
    EXPECT_NEAR(out.best[1], 0.9, 0.1);
    // The best is never worse than the start, however small the budget.
    for (int budget : {1, 2, 5, 12}) {
        const SearchOutcome small = nelder_mead_maximum(figure, {1.0, 0.7, 1.0}, {0.15, 0.15, 0.25}, box, budget, 1e-6);
        EXPECT_LE(small.evaluations, budget);
        EXPECT_GE(small.best_figure, hill({1.0, 0.7, 1.0}));
    }
}

TEST(NelderMead, KeepsInsideTheBoxAndStopsWhenTold) {
    int calls = 0;
    const SearchBox box{{0.5, 0.5, 0.1}, {1.0, 4, 6}};  // the top lies past the first axis's bound
    const SearchFigure figure = [&](const std::vector<double>& x) -> std::optional<double> {
        EXPECT_GE(x[0], 0.5);
        EXPECT_LE(x[0], 1.0);
        ++calls;
        return hill(x);
    };
    const SearchOutcome out = nelder_mead_maximum(figure, {0.8, 0.7, 1.0}, {0.15, 0.15, 0.25}, box, 80, 1e-7, 0.01);
    EXPECT_NEAR(out.best[0], 1.0, 1e-9);
    // Failed runs (NaN, -inf) are passed over; none ends the search with the best so far.
    int left = 7;
    const SearchFigure stopping = [&](const std::vector<double>& x) -> std::optional<double> {
        if (--left < 0) return std::nullopt;
        if (left == 3) return std::nan("");
        return hill(x);
    };
    const SearchOutcome stopped = nelder_mead_maximum(stopping, {1.0, 0.7, 1.0}, {0.15, 0.15, 0.25},
                                                      SearchBox{{0.5, 0.5, 0.1}, {4, 4, 6}}, 50, 1e-6);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.evaluations, 7);
    EXPECT_GE(stopped.best_figure, hill({1.0, 0.7, 1.0}));
}

TEST(SecantToTarget, ReachesAWidthThatFallsWithTheGain) {
    // A -10 dB width against the formula gain, roughly as a horn's falls.
    auto width = [](double gain_db) { return 200 * std::pow(10.0, -gain_db / 20) + 3; };
    int calls = 0;
    auto figure = [&](double g) -> std::optional<double> {
        ++calls;
        return width(g);
    };
    // The first slope from a cheaper estimate, a third off.
    const double slope = (width(15.1) - width(14.9)) / 0.2 * 1.3;
    const RootOutcome out = secant_to_target(figure, 40, 12, slope, 5, 30, 8, 0.1);
    EXPECT_TRUE(out.reached);
    EXPECT_LE(out.evaluations, 6);
    EXPECT_NEAR(width(out.best), 40, 0.1);
    // A target past the bounds ends at the bound nearest it, not reached.
    const RootOutcome past = secant_to_target(figure, 1, 12, slope, 5, 30, 8, 0.1);
    EXPECT_FALSE(past.reached);
    EXPECT_NEAR(past.best, 30, 1e-9);
    // Stopped after the first run: that run is the answer.
    int left = 1;
    const RootOutcome stopped = secant_to_target(
        [&](double g) -> std::optional<double> { return left-- > 0 ? std::optional<double>(width(g)) : std::nullopt; }, 40,
        12, slope, 5, 30, 8, 0.1);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.evaluations, 1);
    EXPECT_EQ(stopped.best, 12);
}
