#pragma once
// The correction of the analysis as scripts/calibration_fit fitted it to the
// reference library: for each kind and figure the coefficients of the fit's
// functions (correction_basis), and every library run's parameters with its
// held-out residual (that of the fit made without it); and the span of the
// library's parameters for each kind.

#include <array>
#include <vector>

// A horn's parameters, as the fit takes them: the mouth's H-plane side (or
// diameter) and E-plane side in wavelengths, and the peak phase errors of
// the E- and H-plane flares in wavelengths (a cone's twice).
using HornParameters = std::array<double, 4>;

struct HeldOutRun {
    HornParameters parameters;
    double residual = 0;  // the full-wave figure less the fit made without this run
};

struct CorrectionFit {
    const char* kind;    // "pyramidal", "e-sectoral", "h-sectoral", "conical"
    const char* figure;  // "directivity", "width_3db_e", ..., "phase_centre_h"
    std::vector<double> coefficients;
    std::vector<HeldOutRun> held_out;
};

struct CorrectionSpan {
    const char* kind;
    HornParameters low, high;
};

extern const std::vector<CorrectionFit> correction_fits;
extern const std::vector<CorrectionSpan> correction_spans;
