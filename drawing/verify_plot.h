#pragma once
// A full-wave run drawn beside aperture theory: the E- and H-plane cuts of
// both (dB below the peak against the angle from the axis, -3 and -10 dB
// dashed), and the port's S11 over the band. Written as SVG or PNG.

#include <filesystem>
#include <string>
#include <vector>

struct PatternCurve {
    std::vector<double> angle_deg;
    std::vector<double> level_db;  // below the cut's peak
};

struct VerifyPlot {
    std::string title;
    PatternCurve full_wave_e, full_wave_h;  // 0 to 180 degrees
    PatternCurve aperture_e, aperture_h;    // 0 to 90 degrees
    std::vector<double> frequency_ghz;      // the band, ascending
    std::vector<double> s11_db;             // NaN where the guide carries nothing
};

inline constexpr int verify_plot_width = 1000;
inline constexpr int verify_plot_height = 560;

// The plot as FILE.svg or FILE.png; why it could not be written, empty when it was.
std::string write_verify_plot(const VerifyPlot& plot, const std::filesystem::path& path);
