#pragma once
// What a full-wave run gives back: the port's voltage and current in time,
// the far field in the E- and H-plane cuts and the radiated power at the
// working frequency, and how the run went.

#include <complex>
#include <string>
#include <vector>

struct TimeSeries {
    std::vector<double> time_s, value;
};

// One plane's far-field cut: theta from -180 to 180 degrees, the complex
// co-polar field (E_theta in the E-plane phi = 90, E_phi in the H-plane
// phi = 0, at 1 m; the phase referred to the origin, the throat's centre).
struct FullWaveCut {
    std::vector<double> theta_deg;
    std::vector<std::complex<double>> field;
    std::vector<double> cross_polar;  // |the other component|
};

struct FullWaveRun {
    std::string failure;       // empty when the run went through
    TimeSeries voltage, current;  // at the port's measuring plane, of the model's part of the horn
    TimeSeries guide_voltage, guide_current;  // a probe's transition model: its guide's mode, as the port's
    // What the probes read of the mode's voltage and current (horn_model.h,
    // port_probe_factors): the port's figures are divided by them.
    double port_voltage_factor = 1, port_current_factor = 1;
    FullWaveCut e_plane, h_plane;
    double radiated_power_w = 0;    // of the whole horn at the working frequency
    double max_directivity = 0;     // nf2ff's own, over its sphere
    double sphere_directivity_on_axis = 0;  // 4 pi U(0) / P_rad, P_rad from the sphere
    long timesteps = 0;
    double last_energy_db = 0;  // the field energy's decay when the run ended
    double seconds = 0;
    long long cells = 0;
};
