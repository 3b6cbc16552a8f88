#include "workshop/fold_angles.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

RectangularHornShape horn(long double a, long double b, long double mouth_a, long double mouth_b,
                          long double length) {
    return {a, b, mouth_a, mouth_b, length};
}

}  // namespace

// The 10 GHz, 20 dB optimum-gain pyramidal horn on WG16: a 22.86, b 10.16,
// A 134.2, B 104.2, L 156.5 mm. By hand:
//   broad face tilt  t_b = atan((104.2 - 10.16) / 313) = atan(0.300447) = 16.7228 deg
//   narrow face tilt t_n = atan((134.2 - 22.86) / 313) = atan(0.355719) = 19.5814 deg
//   cos g = sin t_b sin t_n = 0.287741 x 0.335146 = 0.0964353, g = 84.4661 deg
//   dihedral = 180 - g = 95.5339 deg; bend = g = 84.4661 deg
// The faces' slant heights L / cos t come out as the design's flare slant
// lengths (163.4 and 166.1 mm), and the corner edge is
//   L sqrt(1 + 0.300447^2 + 0.355719^2) = 156.5 x 1.103089 = 172.633 mm.
TEST(HornCornerAngles, PyramidalHornByHand) {
    const HornCornerAngles c = horn_corner_angles(horn(22.86L, 10.16L, 134.2L, 104.2L, 156.5L));
    EXPECT_NEAR(c.broad_face_tilt_deg, 16.7228L, 1e-4L);
    EXPECT_NEAR(c.narrow_face_tilt_deg, 19.5814L, 1e-4L);
    EXPECT_NEAR(c.dihedral_deg, 95.5339L, 1e-4L);
    EXPECT_NEAR(c.bend_deg, 84.4661L, 1e-4L);
    EXPECT_NEAR(c.corner_edge_mm, 172.633L, 1e-3L);
    const long double deg = 3.14159265358979323846L / 180;
    EXPECT_NEAR(156.5L / std::cos(c.broad_face_tilt_deg * deg), 163.4L, 0.05L);   // e_flare_slant
    EXPECT_NEAR(156.5L / std::cos(c.narrow_face_tilt_deg * deg), 166.1L, 0.05L);  // h_flare_slant
}

// Where a pair of faces stays square, and where the horn flattens.
TEST(HornCornerAngles, Limits) {
    struct Case {
        const char* name;
        RectangularHornShape horn;
        long double dihedral_deg;
    };
    const Case cases[] = {
        {"straight waveguide",          horn(22.86L, 10.16L, 22.86L, 10.16L, 100), 90},
        // One of the tilts is 0, so cos g = 0 whatever the other flare.
        {"E-plane sectoral (A = a)",    horn(22.86L, 10.16L, 22.86L, 243.5L, 900), 90},
        {"H-plane sectoral (B = b)",    horn(22.86L, 10.16L, 173.3L, 10.16L, 270), 90},
        {"very long horn",              horn(22.86L, 10.16L, 134.2L, 104.2L, 1e9L), 90},
        // No length: both faces lie in the plane of the mouth.
        {"flat (L = 0)",                horn(22.86L, 10.16L, 134.2L, 104.2L, 0), 180},
        // Both tilts 45 degrees: cos g = 1/2, g = 60, the faces 120 apart.
        {"both tilts 45",               horn(10, 10, 210, 210, 100), 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HornCornerAngles angles = horn_corner_angles(c.horn);
        EXPECT_NEAR(angles.dihedral_deg, c.dihedral_deg, 1e-9L);
        EXPECT_NEAR(angles.bend_deg, 180 - c.dihedral_deg, 1e-9L);
    }
}

// The two faces meet the same way whichever flare is the wider: swapping
// the planes swaps the tilts and keeps the corner.
TEST(HornCornerAngles, SwappedFlaresKeepTheCorner) {
    const HornCornerAngles c1 = horn_corner_angles(horn(22.86L, 10.16L, 134.2L, 104.2L, 156.5L));
    const HornCornerAngles c2 = horn_corner_angles(horn(10.16L, 22.86L, 104.2L, 134.2L, 156.5L));
    EXPECT_NEAR(c1.dihedral_deg, c2.dihedral_deg, 1e-12L);
    EXPECT_NEAR(c1.broad_face_tilt_deg, c2.narrow_face_tilt_deg, 1e-12L);
}
