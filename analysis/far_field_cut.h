#pragma once
// The horn's far field in its E-plane and H-plane, by numerical integration
// of the mouth's field (aperture_fields.h) with its quadratic phase and the
// Huygens obliquity factor (1 + cos theta)/2 (Balanis, Antenna Theory, 3rd
// ed., Sect. 13.4 for the pyramidal horn; Stutzman & Thiele, Antenna Theory
// and Design, 2nd ed., Ch. 7, for the Huygens source).
//
// Rectangular mouth, E_y = cos(pi x/A) exp(-j k (x^2/(2 rho_2) + y^2/(2 rho_1))):
//   E-plane (yz):  E(theta) ~ (1 + cos theta)/2  I_B(k sin theta)
//   H-plane (xz):  E(theta) ~ (1 + cos theta)/2  I_A(k sin theta)
// with the line-source integrals I of aperture_fields.h.
//
// Conical mouth (TE11, E_x on the axis): with the phi-integral in closed form,
// integral over 0..2pi of cos(n phi') exp(j u cos(phi - phi')) dphi' = 2 pi j^n
// J_n(u) cos(n phi) (A&S 9.1.21), each cut is a single radial integral,
//   E-plane (phi = 0):   ~ (1 + cos theta)/2 integral [J0(kc rho) J0(u) - J2(kc rho) J2(u)] e(rho) rho drho
//   H-plane (phi = 90):  ~ (1 + cos theta)/2 integral [J0(kc rho) J0(u) + J2(kc rho) J2(u)] e(rho) rho drho
// u = k rho sin theta, e(rho) = exp(-j k rho^2 / (2 l)).
//
// Quadrature: composite 16-point Gauss-Legendre with one panel per 4 pi of
// the integrand's phase at the cut's last angle (gauss_legendre.h), the same
// nodes for every angle. Three times the panels changes no level within 60 dB
// of the peak by more than 1e-12 dB, nor its phase by more than 2e-13 rad, on
// the 20 and 30 dB designs (far_field_cut_test bounds both by 1e-9).

#include "analysis/mouth_phase.h"
#include "analysis/horn_dimensions.h"

#include <complex>
#include <functional>
#include <vector>

struct CutOptions {
    double step_deg = 0.1;        // angle step; samples at 0, step, 2 step, ... up to max_angle_deg
    double max_angle_deg = 90.0;
    bool obliquity = true;        // with the Huygens factor (1 + cos theta)/2
    int panel_factor = 1;         // times the panels stated above (convergence tests)
    // The main beam only, for sweeps: each cut is sampled from 0 until it has
    // fallen 11 dB below its peak so far, and three samples more (the -3 and
    // -10 dB points and the phase centre's range need no more); beyond, one
    // sample a degree looks for a lobe within 3 dB of that peak, and finding
    // one samples the whole cut after all. The samples taken are the whole
    // cut's, with the same quadrature, so the beamwidths and phase centres
    // are the whole cut's; the side lobes are not looked for.
    bool main_beam_only = false;
    // The mouth's phase (aperture_fields.h): the exact path from the apex,
    // or the textbooks' quadratic form that the closed forms use.
    MouthPhase phase = MouthPhase::exact;
};

// One cut: sample i lies at theta = i * step_deg.
struct FarFieldCut {
    double step_deg = 0;
    std::vector<double> level_db;   // relative to the cut's largest sample; -400 dB at an exact null
    std::vector<double> phase_rad;  // the far field's phase referred to the mouth's centre, unwrapped from theta = 0
};

struct FarFieldCuts {
    FarFieldCut e_plane;
    FarFieldCut h_plane;
};

// A cut from its field's samples at 0, step_deg, 2 step_deg, ...: the levels
// relative to the largest sample, the phase unwrapped along the cut.
FarFieldCut cut_from_field(const std::vector<std::complex<double>>& field, double step_deg);

// A cut sampled from its field as a function of theta (radians), at the
// options' step up to their largest angle, or until it has fallen 11 dB
// below its peak so far and three samples more.
FarFieldCut sampled_cut(const std::function<std::complex<double>(double)>& field, const CutOptions& options);

// Both cuts of the horn; the horn must exist (every length positive).
FarFieldCuts far_field_cuts(const HornDimensions& horn, const CutOptions& options);
