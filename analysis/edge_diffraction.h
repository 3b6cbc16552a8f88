#pragma once
// The E-plane of a rectangular horn by edge diffraction: what aperture
// theory leaves out where the mouth's field is uniform up to the walls.
//
// In the E-plane the horn is a two-dimensional wedge guide: the wave from
// the apex (a plane wave when the E-plane is not flared) runs along the two
// walls and is diffracted at their edges, the magnetic field parallel to
// the edges (the hard case). The far field is the geometrical-optics wave
// within the flare, |theta| < psi, plus the rays diffracted at the two edges
// and those diffracted once more at the opposite edge (Yu, Rudduck and
// Peters, "Comprehensive analysis for E-plane of horn antennas by edge
// diffraction theory", IEEE Trans. AP-14, 1966; Jull, Aperture Antennas and
// Diffraction Theory, 1981; Balanis, Antenna Theory, 3rd ed., ch. 13, and
// Advanced Engineering Electromagnetics, ch. 13). Each edge is a half-plane
// (the walls are thin, n = 2) with the uniform transition functions of
// Kouyoumjian and Pathak ("A uniform geometrical theory of diffraction for
// an edge in a perfectly conducting surface", Proc. IEEE 62, 1974), so that the
// pattern is continuous across the flare's shadow boundaries. A ray that
// would run into the horn is stopped; what the walls reflect of the
// diffracted rays, and the diffraction of higher order, are left out.
//
// The rays diffracted at the edges go all round, behind the mouth too: the
// backward radiation that a narrow E-plane mouth (an H-plane sectoral
// horn's, a third of a wavelength) sheds and that aperture theory's Huygens
// source, which radiates little behind, leaves out.

#include "analysis/far_field_cut.h"
#include "analysis/horn_dimensions.h"

#include <complex>

// The transition function of the uniform theory of diffraction, F(X) = 2 j
// sqrt(X) exp(j X) integral from sqrt(X) to infinity of exp(-j tau^2) dtau
// (Kouyoumjian and Pathak 1974), X >= 0: 0 at X = 0, tending to 1 for
// large X.
std::complex<double> utd_transition(double x);
// The same by the Fresnel integrals (fresnel_cs.h), slower: the check of
// the one above.
std::complex<double> utd_transition_by_fresnel(double x);

// The incidence part of the wedge's diffraction coefficient (the two terms
// whose shadow boundary is the incident ray's), for the angle beta = phi -
// phi' from the wedge's lit face, n the exterior wedge angle over pi (2 for
// a half-plane), k the wavenumber and L the distance parameter (infinite:
// Keller's coefficient). At grazing incidence on the hard face, with the
// field along the face as the incident field, it is the whole coefficient
// (the reflected part doubles it, the grazing factor halves it).
std::complex<double> wedge_diffraction_incident(double beta_rad, double n, double k_per_m, double distance_m);

// A horn's E-plane: the mouth's side B, the axial apex distance (infinite
// when the plane is not flared) and the wavelength.
struct EPlaneEdges {
    double mouth_b_m = 0;
    double apex_to_mouth_m = 0;
    double wavelength_m = 0;
};

EPlaneEdges e_plane_edges(const HornDimensions& horn);

// The E-plane far field at theta (radians from the axis, either side, up to
// pi), referred to the mouth's centre, in the units of the field on the
// walls at unit distance from the apex (of the plane wave for an unflared
// plane).
std::complex<double> e_plane_edge_field(const EPlaneEdges& edges, double theta_rad);

// The main beam's cut from 0 by options.step_deg, as far_field_cuts samples
// it: until it has fallen 11 dB below its peak so far and three samples
// more, or to options.max_angle_deg; enough for the -3 and -10 dB widths and
// the phase centre (beam_figures.h), not for the side lobes.
FarFieldCut e_plane_edge_cut(const EPlaneEdges& edges, const CutOptions& options);

// The E-plane's two-dimensional directivity, 2 pi |g(0)|^2 over the
// integral of |g|^2 all round: of the edge-diffraction field, and of
// aperture theory's (the mouth's line source with the Huygens factor (1 +
// cos theta) / 2 all round, as horn_directivity counts it). Their ratio is
// what the diffraction at the E-plane edges and the backward radiation
// change in the horn's directivity.
double e_plane_edge_directivity(const EPlaneEdges& edges);
double e_plane_aperture_directivity(const EPlaneEdges& edges);
