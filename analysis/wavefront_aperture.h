#pragma once
// The H-plane of a flared rectangular horn by the Huygens integral over its
// wavefront instead of over the mouth's plane: what aperture theory leaves
// out of a short, wide flare.
//
// Within an H-plane flare of half-angle psi the field is the cylindrical
// wave from the apex, E_y ~ cos(pi phi / (2 psi)) exp(-j k rho) / sqrt(rho)
// (Barrow and Chu, "Theory of the electromagnetic horn", Proc. IRE 27,
// 1939; Balanis, Antenna Theory, 3rd ed., sect. 13.3, in the mouth's plane):
// on the arc of radius L (the slant length) through the mouth's edges it is
// in phase, its amplitude the cosine of the angle, and each element of the
// arc radiates as a Huygens source facing along its radius, (1 + cos(theta -
// phi)) / 2. The mouth's plane, which aperture theory integrates over, cuts
// that wave obliquely: far from the axis of a wide flare its field is weaker
// and its wave runs outwards, not along the axis, and the plane's Huygens
// factor and cosine over A count neither. Where the flare is narrow the arc
// is the plane and the two agree (wavefront_aperture_test). The integral
// over a wavefront is Kirchhoff's and Huygens' (Silver, Microwave Antenna
// Theory and Design, 1949); the plane's is the aperture theory of the
// textbooks.
//
//   g(theta) = L integral over -psi..psi of cos(pi phi / (2 psi)) (1 +
//              cos(theta - phi)) / 2 exp(j k (L cos(theta - phi) - R cos theta)) dphi,
//
// R the apex's axial distance behind the mouth: the phase referred to the
// mouth's centre.

#include "analysis/far_field_cut.h"
#include "analysis/horn_dimensions.h"

#include <complex>
#include <vector>

// A horn's H-plane flare: the mouth's side A, the axial apex distance
// (finite: a flared plane) and the wavelength.
struct HPlaneWavefront {
    double mouth_a_m = 0;
    double apex_to_mouth_m = 0;
    double wavelength_m = 0;
};

HPlaneWavefront h_plane_wavefront(const HornDimensions& horn);

// The arc's quadrature, made once for a horn: for each node the Huygens
// source's weight w L cos(pi phi / (2 psi)) and the direction of its radius.
struct WavefrontSamples {
    double k = 0, slant = 0, apex = 0;
    std::vector<double> weight, cos_phi, sin_phi;
};
WavefrontSamples wavefront_samples(const HPlaneWavefront& flare);

// The H-plane far field at theta (radians, either side, up to pi).
std::complex<double> h_plane_wavefront_field(const WavefrontSamples& samples, double theta_rad);

// The main beam's cut, as e_plane_edge_cut samples it (edge_diffraction.h):
// enough for the widths and the phase centre, not for the side lobes.
FarFieldCut h_plane_wavefront_cut(const HPlaneWavefront& flare, const CutOptions& options);

// The H-plane's two-dimensional directivity over the whole circle, 2 pi
// |g(0)|^2 over the integral of |g|^2; and aperture theory's (the cosine
// over A with the exact phase from the apex and the Huygens factor all
// round). Their ratio is what the wavefront changes in the horn's
// directivity.
double h_plane_wavefront_directivity(const HPlaneWavefront& flare);
double h_plane_aperture_directivity(const HPlaneWavefront& flare);
