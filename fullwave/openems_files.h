#pragma once
// The files of an openEMS run: the model as openEMS's XML (tinyxml2), the
// far-field tool's XML, the port's voltage and current as openEMS writes
// them (text), and the far field that nf2ff writes (HDF5, libhdf5). Built
// into the full-wave module only, with the libraries it needs.

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "fullwave/full_wave_result.h"
#include "fullwave/horn_model.h"

// The model's XML; empty when written, else why not.
std::string write_openems_model(const FullWaveModel& model, const std::filesystem::path& path);

// The far-field tool's XML for the frequency, over the angles (degrees),
// with the field dumps of the model's box, mirrored in its symmetry planes.
std::string write_nf2ff_setup(const std::filesystem::path& path, const std::string& outfile, double frequency_hz,
                              const std::vector<double>& theta_deg, const std::vector<double>& phi_deg,
                              ModelSymmetry symmetry);

// A probe's time series, from the text file openEMS writes ("% ..." lines,
// then time and value); false when it cannot be read.
bool read_probe_series(const std::filesystem::path& path, TimeSeries& series);

// The far field that nf2ff wrote: E_theta and E_phi at each (phi, theta),
// phi outermost, and its total radiated power.
struct FarFieldGrid {
    std::vector<double> theta_deg, phi_deg;
    std::vector<std::complex<double>> e_theta, e_phi;  // [phi][theta]
    double radiated_power_w = 0;
    double max_directivity = 0;
    double radius_m = 1;
    std::string failure;
};
FarFieldGrid read_nf2ff_result(const std::filesystem::path& path);
