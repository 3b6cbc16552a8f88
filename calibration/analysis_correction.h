#pragma once
// What the reference library says aperture theory leaves out of a horn, and
// how sure it is: for each figure the fitted correction at the horn's
// parameters (correction_table.h) and its uncertainty, from the held-out
// residuals of the library runs nearest the horn. The corrections are
// additive: the directivity in dB, the -3 and -10 dB widths as the
// logarithm of the ratio, the phase centres in wavelengths.

#include <string_view>
#include <vector>

#include "calibration/correction_table.h"

// The functions a kind's fits choose from (scripts/calibration_fit uses the
// same): a constant, the inverse mouth sides, the phase errors, their
// squares and products, a sectoral flare's root slant length; a figure's fit
// weighs a few of them and gives the rest none.
std::vector<double> correction_basis(std::string_view kind, const HornParameters& x);

struct FigureCorrection {
    bool fitted = false;    // the library holds enough runs of the kind for the figure
    double value = 0;       // what is added to aperture theory's figure
    double uncertainty = 0; // 95 % of the held-out residuals of the nearest runs lie within it
};

struct AnalysisCorrection {
    bool within_span = false;  // the horn's parameters lie within the library's
    FigureCorrection directivity, width_3db_e, width_3db_h, width_10db_e, width_10db_h, phase_centre_e, phase_centre_h;
};

// The runs whose held-out residuals give a horn's uncertainty: the nearest
// of its kind in the parameters (each scaled by the library's span).
inline constexpr int uncertainty_neighbours = 6;

// The correction of the horn of the kind with the parameters; a horn beyond
// the library's span is corrected as at the span's edge (its parameters
// held to it) and said to lie beyond it.
AnalysisCorrection analysis_correction(std::string_view kind, const HornParameters& x);
