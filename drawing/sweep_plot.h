#pragma once
// A horn's behaviour across a band, drawn: the gain (left scale, dB) and
// the two 3 dB beamwidths (right scale, degrees) against frequency, with the
// feed waveguide's band shaded and its cut-off marked. Written as SVG or
// PNG through Cairo.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drawing/plot_canvas.h"

struct SweepPlot {
    std::string title;                    // the line above the plot
    std::vector<double> frequency_ghz;    // ascending
    std::vector<double> gain_db;          // NaN where the horn gives none
    std::vector<double> beamwidth_e_deg;  // NaN where the beam does not fall by 3 dB
    std::vector<double> beamwidth_h_deg;
    std::optional<double> band_low_ghz;   // the waveguide's band, when it has one
    std::optional<double> band_high_ghz;
    std::optional<double> cutoff_ghz;     // the feed's cut-off, when known
    std::string cutoff_label;             // "TE10 cut-off"
};

inline constexpr int sweep_plot_width = 900;   // pixels of the PNG, points of the SVG
inline constexpr int sweep_plot_height = 560;

// The plot as FILE.svg or FILE.png (by the name's ending, in any case);
// returns why it could not be written, empty when it was.
std::string write_sweep_plot(const SweepPlot& plot, const std::filesystem::path& path);
