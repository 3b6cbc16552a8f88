#pragma once
// The angles at the four corner edges of a finished rectangular horn, from
// its waveguide end (a by b), its mouth (A by B) and the axial length L
// between them, computed in 3-D from the planes of the faces.
//
// The horn stands on its axis z, the waveguide end at z = 0, the mouth at
// z = L. A broad face (the wall that spans a at the waveguide and A at the
// mouth) lies in the plane y = b/2 + z (B - b) / (2L); a narrow face (b to
// B) in x = a/2 + z (A - a) / (2L). Each face is plane whatever the two
// flares' apexes: the E-plane and H-plane flares may start from different
// points on the axis, as in every optimum-gain pyramidal horn. By the
// horn's two mirror planes all four corners have the same angles.
//
//   dihedral_deg: the angle inside the horn between a broad and a narrow
//                 face at their common edge, measured across the edge (what
//                 an angle gauge set into the finished corner reads); 90 for
//                 a straight waveguide, more for a flaring horn.
//   bend_deg:     180 - dihedral_deg, the angle through which the sheet is
//                 folded out of the flat along the fold line: 0 leaves the
//                 two faces flat, 90 makes a square box corner. This is the
//                 bend angle of sheet-metal practice (the angle bent through,
//                 not the included angle) and what a brake is set to.

struct RectangularHornShape {
    long double waveguide_a_mm = 0;  // a, the broad inside dimension at the throat
    long double waveguide_b_mm = 0;  // b, the narrow one
    long double mouth_a_mm = 0;      // A
    long double mouth_b_mm = 0;      // B
    long double axial_length_mm = 0; // L, waveguide end to mouth along the axis
};

struct HornCornerAngles {
    long double broad_face_tilt_deg = 0;   // a broad face against the axis: atan((B - b) / 2L)
    long double narrow_face_tilt_deg = 0;  // a narrow face against the axis: atan((A - a) / 2L)
    long double dihedral_deg = 0;          // inside angle between broad and narrow face
    long double bend_deg = 0;              // 180 - dihedral_deg
    long double corner_edge_mm = 0;        // true length of a corner edge, throat to mouth
};

// The corner angles of the horn. Any numbers are accepted: L = 0 gives the
// limits of a flat horn, non-finite inputs give NaN.
//
// Method: the outward normals of the two faces' planes, scaled by 2L,
//   n_broad  = (0,  2L, -(B - b)),   n_narrow = (2L, 0, -(A - a)),
// meet at the angle g = atan2(|n_broad x n_narrow|, n_broad . n_narrow);
// the inside dihedral is 180 - g, so the bend angle is g itself. In terms
// of the tilts t_b, t_n of the faces against the axis, cos g = sin t_b sin t_n
// (the angle between two planes is that between their normals: Stewart,
// Calculus, section 12.5; any text on solid analytic geometry).
HornCornerAngles horn_corner_angles(const RectangularHornShape& horn);
