// The cover flanges' figures: the millimetre table against the standard's
// inch figures, and every drilling template sound for its guide.

#include "workshop/cover_flanges.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The standard's figures in inches, typed apart from the table: the
// square's side, the holes' offsets across the broad and the narrow side,
// the holes' diameter, and the guide's inside a x b.
struct InchFigures {
    int wg;
    const char* name;
    double side, broad, narrow, hole, a, b;
};

constexpr InchFigures standard[] = {
    {16, "UG-39/U", 1.625, 0.610, 0.640, 0.169, 0.900, 0.400},
    {18, "UG-419/U", 1.313, 0.497, 0.478, 0.144, 0.622, 0.311},
    {20, "UG-595/U", 0.875, 0.320, 0.335, 0.116, 0.420, 0.170},
    {22, "UG-599/U", 0.750, 0.250, 0.265, 0.116, 0.280, 0.140},
};

}  // namespace

TEST(CoverFlanges, FiguresOfTheStandardForEachGuide) {
    ASSERT_EQ(cover_flanges().size(), std::size(standard));
    for (const InchFigures& s : standard) {
        SCOPED_TRACE(s.name);
        const std::optional<CoverFlange> f = cover_flange(s.wg);
        ASSERT_TRUE(f);
        EXPECT_STREQ(f->name, s.name);
        // Millimetres to the hundredth, as the table writes them.
        EXPECT_NEAR(double(f->side_mm), s.side * 25.4, 0.006);
        EXPECT_NEAR(double(f->half_spacing_broad_mm), s.broad * 25.4, 0.006);
        EXPECT_NEAR(double(f->half_spacing_narrow_mm), s.narrow * 25.4, 0.006);
        EXPECT_NEAR(double(f->hole_mm), s.hole * 25.4, 0.006);
        // The drilling template: the window in the middle, every hole clear
        // of the window and of the edge.
        const FlangeDrilling d = flange_drilling(*f, s.a * 25.4, s.b * 25.4);
        ASSERT_EQ(d.hole_centres.size(), 4u);
        EXPECT_GT(d.window_clearance_mm, 1);
        EXPECT_GT(d.edge_clearance_mm, 1);
        EXPECT_NEAR(double(d.window[0].x_mm + d.window[2].x_mm), double(f->side_mm), 1e-12);
        EXPECT_NEAR(double(d.hole_centres[2].x_mm - d.hole_centres[0].x_mm), 2 * s.broad * 25.4, 0.012);
        EXPECT_NEAR(double(d.hole_centres[2].y_mm - d.hole_centres[0].y_mm), 2 * s.narrow * 25.4, 0.012);
    }
    // The guides with no square cover flange here.
    for (const int wg : {6, 8, 10, 12, 14, 24, 26, 28, 0}) EXPECT_FALSE(cover_flange(wg)) << wg;
}

// UG-595/U on WR-42 with 1 mm walls: a #4-40 nut (7.33 mm across the
// corners, 2.38 mm high) behind the flange stands 1.98 mm clear of the
// section's straight walls; on the horn's side, flaring at 45 degrees
// across both sides, it would overlap them by 1.11 mm, and even a
// socket-head screw's head (4.65 mm, 2.84 mm high) by 0.23 mm: no way round
// fits. A narrow-side flare of 0.5 leaves both the nut and the head room.
TEST(CoverFlanges, TheNutsGoWhereTheWallsLeaveThemRoom) {
    const CoverFlange f = *cover_flange(20);
    const long double a = 10.668L, b = 4.318L;
    const FlangeBolting steep = flange_bolting(f, a, b, 1, 1, 1);
    EXPECT_STREQ(steep.screws.screw, "#4-40");
    EXPECT_NEAR(steep.nut_section_mm, 1.977L, 0.002L);
    EXPECT_NEAR(steep.nut_horn_mm, -1.11L, 0.01L);
    EXPECT_NEAR(steep.head_horn_mm, -0.233L, 0.002L);
    EXPECT_FALSE(steep.fits);
    const FlangeBolting gentle = flange_bolting(f, a, b, 1, 1, 0.5L);
    EXPECT_NEAR(gentle.nut_horn_mm, 0.375L, 0.002L);
    EXPECT_NEAR(gentle.head_horn_mm, 1.485L, 0.002L);
    EXPECT_TRUE(gentle.fits);
    EXPECT_TRUE(gentle.nuts_on_section);
    EXPECT_STREQ(flange_screws(*cover_flange(16)).screw, "#8-32");
    EXPECT_STREQ(flange_screws(*cover_flange(18)).screw, "#6-32");
}
