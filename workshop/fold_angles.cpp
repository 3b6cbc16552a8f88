#include "workshop/fold_angles.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double degrees_per_radian = 180 / std::numbers::pi_v<long double>;

}  // namespace

HornCornerAngles horn_corner_angles(const RectangularHornShape& horn) {
    const long double two_l = 2 * horn.axial_length_mm;
    const long double flare_a = horn.mouth_a_mm - horn.waveguide_a_mm;  // A - a
    const long double flare_b = horn.mouth_b_mm - horn.waveguide_b_mm;  // B - b

    // Outward normals of the broad face (top, y > 0) and the narrow face
    // beside it (x > 0), each scaled by 2L so that L = 0 stays finite.
    const long double nb[3] = {0, two_l, -flare_b};
    const long double nn[3] = {two_l, 0, -flare_a};
    const long double dot = nb[0] * nn[0] + nb[1] * nn[1] + nb[2] * nn[2];
    const long double cx = nb[1] * nn[2] - nb[2] * nn[1];
    const long double cy = nb[2] * nn[0] - nb[0] * nn[2];
    const long double cz = nb[0] * nn[1] - nb[1] * nn[0];
    const long double normals_deg = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * degrees_per_radian;

    HornCornerAngles angles;
    angles.broad_face_tilt_deg = std::atan2(flare_b, two_l) * degrees_per_radian;
    angles.narrow_face_tilt_deg = std::atan2(flare_a, two_l) * degrees_per_radian;
    angles.dihedral_deg = 180 - normals_deg;
    angles.bend_deg = normals_deg;
    // The corner runs from (a/2, b/2, 0) to (A/2, B/2, L).
    angles.corner_edge_mm = std::sqrt(horn.axial_length_mm * horn.axial_length_mm +
                                      flare_a * flare_a / 4 + flare_b * flare_b / 4);
    return angles;
}
