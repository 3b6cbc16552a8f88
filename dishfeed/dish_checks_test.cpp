#include "dishfeed/dish_checks.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A cone at 10.368 GHz (lambda 28.9 mm) of the mouth and length given, with
// the efficiency its dish gives.
FeedEvaluation cone_feed(double mouth_m, double length_m, double efficiency) {
    FeedEvaluation e;
    e.horn.kind = HornKind::conical;
    e.horn.frequency_hz = 10.368e9;
    e.horn.mouth_diameter_m = mouth_m;
    e.horn.axial_length_m = length_m;
    e.efficiency.aperture = efficiency;
    return e;
}

std::vector<std::string> codes(const std::vector<HornCheck>& checks) {
    std::vector<std::string> out;
    for (const HornCheck& c : checks) out.push_back(c.code);
    return out;
}

}  // namespace

// Each check on its own, and a sound feed of a sound dish passing them all.
TEST(DishChecks, EachFiresOnItsOwnFault) {
    const struct {
        DishGeometry dish;
        FeedEvaluation feed;
        std::vector<std::string> failed;
    } cases[] = {
        {prime_focus_dish(0.6, 0.24), cone_feed(0.06, 0.08, 0.70), {}},
        // f/D 0.22: the focus 132 mm from the centre of a dish 170 mm deep.
        {prime_focus_dish(0.6, 0.132), cone_feed(0.03, 0.03, 0.60), {"focus_inside_dish"}},
        // 100 mm: 3.5 wavelengths.
        {prime_focus_dish(0.1, 0.04), cone_feed(0.025, 0.02, 0.60), {"dish_too_small"}},
        {prime_focus_dish(0.6, 0.24), cone_feed(0.06, 0.30, 0.70), {"horn_longer_than_focus"}},
        // A 120 mm mouth: 2 D^2 / lambda = 1 m, the rim 335 mm away.
        {prime_focus_dish(0.6, 0.24), cone_feed(0.12, 0.1, 0.60), {"rim_in_near_field"}},
        {prime_focus_dish(0.6, 0.24), cone_feed(0.06, 0.08, 0.25), {"dish_efficiency_low"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.dish.failure.empty()) << c.dish.failure;
        EXPECT_EQ(codes(dish_checks(c.dish, c.feed)), c.failed);
    }
    // The rim of a prime-focus dish lies F / cos^2(theta0 / 2) from the
    // focus: 240 / cos^2(32.0) = 333.7 mm at f/D 0.4.
    EXPECT_NEAR(nearest_rim_m(prime_focus_dish(0.6, 0.24)), 0.3337, 1e-4);
}
