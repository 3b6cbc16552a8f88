#include "workshop/sheet_allowance.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void expect_point(FlatPoint actual, FlatPoint expected, long double tolerance = 1e-9L) {
    EXPECT_NEAR(actual.x_mm, expected.x_mm, tolerance);
    EXPECT_NEAR(actual.y_mm, expected.y_mm, tolerance);
}

void expect_polygon(const FlatPolygon& actual, const FlatPolygon& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        expect_point(actual[k], expected[k]);
    }
}

// The 10 GHz, 20 dB pyramidal half template (mm) and the straight WG16
// guide's, whose faces are the rectangles a by 100 and b by 100.
const std::array<FlatPoint, 6> pyramidal{{{0, 0}, {0, 134.2L}, {163.4L, 78.53L},
                                          {163.4L, 55.67L}, {59.20L, 219.95L}, {169.17L, 86.89L}}};
const std::array<FlatPoint, 6> straight{{{0, 0}, {0, 22.86L}, {100, 22.86L},
                                         {100, 0}, {0, 33.02L}, {100, 33.02L}}};

}  // namespace

TEST(FoldAllowance, Table) {
    struct Case {
        long double bend_deg, thickness_mm, radius_mm;
        long double allowance_mm, setback_mm, extra_mm;
    };
    // BA = beta (r + 0.33 t), SB = r tan(beta / 2), extra = BA - 2 SB.
    const Case cases[] = {
        {90,       1, 1, 2.0891591L, 1,         0.0891591L},   // 1.5708 x 1.33
        {90,       1, 0, 0.5183628L, 0,         0.5183628L},   // a sharp fold: 1.5708 x 0.33
        {90,       1, 2, 3.6599555L, 2,        -0.3400445L},   // a wide radius takes more than it gives
        {84.46607L, 1, 1, 1.9607006L, 0.9077957L, 0.1451091L}, // the pyramidal horn's corner
        {0,        1, 1, 0,          0,         0},            // no fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bend_deg);
        const FoldAllowance a = fold_allowance(c.bend_deg, {c.thickness_mm, c.radius_mm, fold_k_factor});
        EXPECT_NEAR(a.bend_allowance_mm, c.allowance_mm, 1e-6L);
        EXPECT_NEAR(a.setback_mm, c.setback_mm, 1e-6L);
        EXPECT_NEAR(a.extra_width_mm, c.extra_mm, 1e-6L);
        EXPECT_NEAR(a.fold_line_mm, c.extra_mm / 2, 1e-6L);
    }
}

// A 90-degree bend of a box, 1 mm sheet, inside radius 1 mm, inside legs 20
// and 30 mm. By hand, inside dimensions kept:
//   flat = (20 - SB) + BA + (30 - SB) = 19 + 2.0892 + 29 = 50.0892 mm.
// The same from the outside (legs 21 and 31 mm) and the bend deduction
//   BD = 2 (r + t) tan 45 - BA = 4 - 2.0892 = 1.9108 mm:
//   flat = 21 + 31 - 1.9108 = 50.0892 mm.
// The fold line sits 20 + 0.0446 mm from the first leg's end.
TEST(FoldAllowance, BoxBendByHand) {
    const FoldAllowance a = fold_allowance(90, sheet_of_thickness(1));
    EXPECT_NEAR(20 + a.extra_width_mm + 30, 50.0892L, 1e-4L);
    EXPECT_NEAR(21 + 31 - (2 * (1 + 1) * 1 - a.bend_allowance_mm), 50.0892L, 1e-4L);
    EXPECT_NEAR(20 + a.fold_line_mm, 20.0446L, 1e-4L);
}

TEST(SheetThickness, SeamAndRolledWall) {
    EXPECT_NEAR(seam_extension_mm(90, 1.5L), 1.5L, 1e-15L);
    // The pyramidal horn's corner, 95.53 degrees inside: 1 / sin 95.53 = 1.00468.
    EXPECT_NEAR(seam_extension_mm(95.53393L, 1), 1.00468L, 1e-5L);
    // Half-angle 45: the normal offset 0.5 t moves the slant radii by 0.5 t;
    // the 10 GHz cone, 19.91 degrees: 0.5 / tan 19.91 = 1.3804 per mm.
    EXPECT_NEAR(rolled_radius_growth_mm(45, 1), 0.5L, 1e-15L);
    EXPECT_NEAR(rolled_radius_growth_mm(19.910830L, 1), 1.38042L, 1e-5L);
}

// Without thickness and tab the piece is the half template: the outline
// P0 P1 P4 P5 P2 P3 and the fold P1 P2.
TEST(HalfPiece, NoThicknessIsTheTemplate) {
    HalfPieceInput in;
    in.corners = pyramidal;
    in.bend_deg = 84.46607L;
    const HalfPiece piece = half_piece(in);
    const auto& p = pyramidal;
    expect_polygon(piece.outline, {p[0], p[1], p[4], p[5], p[2], p[3]});
    expect_point(piece.fold.from, p[1]);
    expect_point(piece.fold.to, p[2]);
    EXPECT_FALSE(piece.has_tab);
}

// The straight guide's half, 1 mm sheet, inside radius 1 mm, a 5 mm tab.
// By hand, across the strip (y): the seam's tab fold at
//   -(t + extra / 2) = -1.04458, the tab out to -6.04458 (5 mm in from each end);
//   the broad face 0 .. 22.86, the fold at 22.86 + 0.04458 = 22.90458;
//   the narrow face 22.94916 .. 33.10916;
// so the walls take a + b + extra + t = 22.86 + 10.16 + 0.08916 + 1 = 34.10916 mm
// without the tab's fold allowance.
TEST(HalfPiece, StraightGuideByHand) {
    HalfPieceInput in;
    in.corners = straight;
    in.bend_deg = 90;
    in.sheet = sheet_of_thickness(1);
    in.tab_width_mm = 5;
    const HalfPiece piece = half_piece(in);
    const long double extra = 0.0891591146L, fold = 22.86L + extra / 2, top = 33.02L + extra;
    const long double tab_fold = -(1 + extra / 2);
    expect_polygon(piece.outline, {{0, tab_fold},
                                   {0, fold},
                                   {0, top},
                                   {100, top},
                                   {100, fold},
                                   {100, tab_fold},
                                   {95, tab_fold - 5},
                                   {5, tab_fold - 5}});
    expect_point(piece.fold.from, {0, fold});
    expect_point(piece.fold.to, {100, fold});
    ASSERT_TRUE(piece.has_tab);
    expect_point(piece.tab_fold.from, {100, tab_fold});
    expect_point(piece.tab_fold.to, {0, tab_fold});
    EXPECT_NEAR(piece.seam_extension_mm, 1, 1e-15L);
    EXPECT_NEAR(top - (-1), 34.10916L, 1e-5L);
}

// The pyramidal half with 1 mm sheet: the narrow face moves straight away
// from the fold by the extra width, the fold line lies halfway, its ends
// are corners of the outline, and every face corner of the template lies
// inside the piece or on its outline.
TEST(HalfPiece, PyramidalWithThickness) {
    HalfPieceInput in;
    in.corners = pyramidal;
    in.bend_deg = 84.46607L;
    in.sheet = sheet_of_thickness(1);
    const HalfPiece piece = half_piece(in);
    const auto& p = pyramidal;
    const FlatPoint along = unit_vector(p[2] - p[1]);
    EXPECT_NEAR(std::hypot(piece.narrow_face_shift.x_mm, piece.narrow_face_shift.y_mm), 0.1451091L, 1e-6L);
    EXPECT_NEAR(piece.narrow_face_shift.x_mm * along.x_mm + piece.narrow_face_shift.y_mm * along.y_mm, 0, 1e-15L);
    EXPECT_GT(cross(along, piece.narrow_face_shift), 0);  // towards the narrow face, away from P0 and P3
    EXPECT_NEAR(cross(along, piece.fold.from - p[1]), 0.1451091L / 2, 1e-6L);
    EXPECT_NEAR(cross(along, piece.fold.to - p[1]), 0.1451091L / 2, 1e-6L);
    int fold_ends_on_outline = 0;
    for (const FlatPoint& c : piece.outline)
        if (distance_mm(c, piece.fold.from) < 1e-12L || distance_mm(c, piece.fold.to) < 1e-12L)
            ++fold_ends_on_outline;
    EXPECT_EQ(fold_ends_on_outline, 2);
    // The seam edge P3 P0 moved out by 1.00468 mm: P0 slides down the
    // mouth edge (x = 0) by 1.00468 / cos of the edge's slope.
    const long double slope = std::atan2(p[3].y_mm, p[3].x_mm);
    expect_point(piece.outline.front(), {0, -1.0046826L / std::cos(slope)}, 1e-6L);
    // The piece holds the whole inside template: its area exceeds the two faces'.
    const long double faces = std::fabs(signed_area_mm2({p[0], p[1], p[2], p[3]})) +
                              std::fabs(signed_area_mm2({p[1], p[4], p[5], p[2]}));
    EXPECT_GT(std::fabs(signed_area_mm2(piece.outline)), faces);
}
