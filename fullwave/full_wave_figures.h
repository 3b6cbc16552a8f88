#pragma once
// The figures of a full-wave run, beside those of aperture theory: the
// port's reflection over the band, the accepted and radiated power, the
// directivity and gain, and the beam figures of the two plane cuts.

#include <complex>
#include <vector>

#include "analysis/beam_figures.h"
#include "fullwave/full_wave_result.h"
#include "fullwave/horn_model.h"

// The time series at frequency f as openEMS's own transforms take it:
// X(f) = 2 sum x(t) exp(-j 2 pi f t) dt, the phasor of a time-harmonic
// signal of that amplitude.
std::complex<double> phasor(const TimeSeries& series, double frequency_hz);

struct PortPoint {
    double frequency_hz = 0;
    std::complex<double> s11;      // reflected over incident wave at the measuring plane
    double s11_db = 0;             // 20 log10 |S11|
    double vswr = 0;
    double accepted_power_w = 0;   // of the whole horn: the quarter's times four
    double incident_power_w = 0;
};

// The port at each frequency: the TE wave impedance Z = k Z0 / beta splits
// the probes' voltage and current into the waves u_inc = (u + Z i) / 2 and
// u_ref = u - u_inc (Pozar, Microwave Engineering, 4th ed., section 4.3);
// powers corrected by the fraction of the mode that the probes see.
std::vector<PortPoint> port_response(const FullWaveRun& run, const FullWaveModel& model,
                                     const std::vector<double>& frequencies_hz);

// The coax probe's S11 by network cascade (Pozar, Microwave Engineering,
// 4th ed., sections 4.3-4.4): the transition from the coax to the guide's
// TE10 as a 2-port, port 1 the coax line (referred to its 50 ohm), port 2
// the guide's mode at the transition model's plane; the waves power-
// normalised (|a|^2 / 2 the power, of the whole guide), a the wave into
// the transition, b the wave out of it.
struct TransitionWaves {
    std::complex<double> a1, b1, a2, b2;
};
TransitionWaves transition_waves(const FullWaveRun& run, const FullWaveModel& model, double frequency_hz);

struct TwoPort {
    double frequency_hz = 0;
    std::complex<double> s11, s12, s21, s22;
};

// The S-matrix from two runs of independent drives (the coax, the guide):
// [b1 b2] = S [a1 a2] for both, S = B A^-1, whatever the guide's far end
// reflects. NaN where the two drives are not independent.
TwoPort two_port(const TransitionWaves& coax_driven, const TransitionWaves& guide_driven, double frequency_hz);

// The S-matrix from the coax's drive alone, for a lossless reciprocal
// transition: S11 = b1 / a1 and S21's phase from b2 / a1 (the far end
// taken as matched), |S21| = sqrt(1 - |S11|^2) (so that the lumped port's
// reading of the power cancels), S12 = S21 and S22 = -S11* S21 / S21*
// (unitarity: Pozar, section 4.3).
TwoPort lossless_two_port(const TransitionWaves& coax_driven, double frequency_hz);

// The input reflection of the 2-port ended in the load's reflection
// (referred to port 2's plane): S11 + S12 S21 Gamma / (1 - S22 Gamma)
// (Pozar, section 4.4, the signal-flow graph of a terminated 2-port).
std::complex<double> cascaded_reflection(const TwoPort& s, std::complex<double> load);

// A reflection referred to a plane `distance_mm` further along the guide
// (towards the load: the wave's round trip shortened), exp(2 j beta d)
// (Pozar, section 4.3, the reference-plane shift), beta the TE mode's
// sqrt(k^2 - kc^2).
std::complex<double> shifted_reflection(std::complex<double> gamma, double frequency_hz, double cutoff_hz,
                                        double distance_mm);

// The probe's port from the cascade: the horn's port (the mode port's run,
// referred to its plane at horn_plane_z_mm) moved to the transition's
// guide plane and cascaded through the transition. The accepted power is
// the horn's (the transition is lossless), the incident power that which
// the coax must bring for it: accepted / (1 - |S11|^2).
PortPoint cascaded_port(const PortPoint& horn, double horn_plane_z_mm, const TwoPort& transition,
                        double transition_plane_z_mm, double cutoff_hz);

struct FullWaveFigures {
    bool complete = false;
    double directivity_db = 0;       // 4 pi U(0) / P_rad, P_rad integrated over the sphere
    double gain_db = 0;              // 4 pi U(0) / P_accepted
    double realized_gain_db = 0;     // 4 pi U(0) / P_incident: the gain less the mismatch loss
    double mismatch_loss_db = 0;     // -10 log10(1 - |S11|^2) at the frequency
    double error_figure = 0;         // P_rad / P_accepted: 1 for a converged lossless run
    PortPoint port;                  // at the working frequency
    FarFieldCut e_cut, h_cut;        // 0 to 180 degrees by 1, the phase referred to the mouth's centre
    BeamFigures e_plane, h_plane;
    double peak_cross_polar_db = 0;  // the largest cross-polar level in the two cuts, below the peak
};

FullWaveFigures full_wave_figures(const FullWaveRun& run, const FullWaveModel& model);

// The figures of the mode port's run with the cascade's port at the
// working frequency in place of the mode port's: S11, VSWR, the mismatch
// loss and the gain counting it (the gain from the accepted power, the
// directivity and the error figure are the horn's).
FullWaveFigures cascaded_figures(FullWaveFigures horn, const PortPoint& probe);

// A run's cut from theta = 0 to 180 degrees by 1: its levels against
// `reference` (the field's magnitude at 1 m), its phase referred to the
// point `shift_m` along the axis from the origin and unwrapped from 0;
// empty when a degree of the half is missing.
FarFieldCut referred_cut(const FullWaveCut& cut, double k, double shift_m, double reference);
