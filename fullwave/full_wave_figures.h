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

// A run's cut from theta = 0 to 180 degrees by 1: its levels against
// `reference` (the field's magnitude at 1 m), its phase referred to the
// point `shift_m` along the axis from the origin and unwrapped from 0;
// empty when a degree of the half is missing.
FarFieldCut referred_cut(const FullWaveCut& cut, double k, double shift_m, double reference);
