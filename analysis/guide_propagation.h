#pragma once
// How the rectangular feed waveguide carries the working frequency: its
// modes' cut-offs, guide wavelength and attenuation.

#include "analysis/wall_loss.h"

#include <optional>
#include <string_view>

struct GuidePropagation {
    double te10_cutoff_hz = 0;       // c / (2a)
    double te20_cutoff_hz = 0;       // c / a
    double te01_cutoff_hz = 0;       // c / (2b)
    double te11_cutoff_hz = 0;       // (c/2) sqrt(1/a^2 + 1/b^2), shared by TM11
    double next_mode_cutoff_hz = 0;  // the lowest of the three above
    std::string_view next_mode;      // its name: "TE20", "TE01" or "TE11/TM11"
    bool propagates = false;         // the frequency lies above the TE10 cut-off
    std::optional<double> guide_wavelength_m;  // lambda / sqrt(1 - (fc/f)^2); none below cut-off
    double attenuation_db_per_m = 0;  // the walls' TE10 loss above cut-off, the evanescent decay below
};

// Cut-offs of the modes of an a x b guide, a > b (Pozar, Microwave
// Engineering, 4th ed., Sect. 3.3: f_mn = (c/2) sqrt((m/a)^2 + (n/b)^2)), its
// guide wavelength and its attenuation for the metal at the frequency.
GuidePropagation guide_propagation(double a_m, double b_m, double frequency_hz, Metal metal);
