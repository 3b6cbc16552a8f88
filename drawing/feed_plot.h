#pragma once
// A dish feed drawn: the horn's E- and H-plane patterns with the dish's rim
// marked at its half-angle, and the dish's efficiencies against f/D around
// the chosen one. Written as SVG or PNG.

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/verify_plot.h"

struct FeedPlot {
    std::string title;
    PatternCurve e_plane, h_plane;   // 0 to 180 degrees, dB below the peak
    double edge_half_angle_deg = 0;  // the rim, seen from the focus
    std::vector<double> f_over_d;    // ascending
    std::vector<double> aperture, spillover, illumination;  // efficiencies at each f/D
    double chosen_f_over_d = 0;
};

inline constexpr int feed_plot_width = 1000;
inline constexpr int feed_plot_height = 560;

std::string write_feed_plot(const FeedPlot& plot, const std::filesystem::path& path);
