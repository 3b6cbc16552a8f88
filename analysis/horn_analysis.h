#pragma once
// The whole analysis of one horn as built: directivity and gain, both cuts
// with their beam figures, the feed and the checks.

#include "analysis/beam_figures.h"
#include "analysis/far_field_cut.h"
#include "analysis/guide_propagation.h"
#include "analysis/horn_checks.h"
#include "analysis/horn_dimensions.h"
#include "calibration/correction_table.h"
#include "analysis/wall_loss.h"

#include <optional>
#include <vector>

// The widest mouth whose cuts are integrated, in wavelengths: the cuts' work
// grows with the mouth (about a second at this size, a 67 dB horn; 40 s at
// 80 dB), and no horn that anyone builds comes near it. A wider horn gets its
// directivity, loss, feed and checks, but no cuts and no beam figures.
inline constexpr double max_cut_mouth_wavelengths = 1000;

struct AnalysisOptions {
    Metal metal = Metal::copper;  // the walls' metal, for the loss
    CutOptions cuts;              // 0 to 90 degrees by 0.1 degree unless changed
    CheckLimits limits;           // required gain and band, when known
    bool integrate_cuts = true;   // false: no far-field cuts (no beam figures), the rest as ever
    // A pyramidal or E-plane sectoral horn's E-plane by edge diffraction (edge_diffraction.h):
    // its widths and phase centre from that pattern, and the directivity
    // times the ratio of its E-plane's directivity to aperture theory's;
    // false: aperture theory's E-plane throughout.
    bool edge_diffraction = true;
    // A flared H-plane by the Huygens integral over its wavefront
    // (wavefront_aperture.h): its widths and phase centre, and the
    // directivity times the ratio of its H-plane's directivity to aperture
    // theory's; false: aperture theory's H-plane throughout.
    bool wavefront = true;
    // An E-plane sectoral horn's E-plane phase from the guide's wavenumber
    // (radiating_horn); false: from the free-space wavenumber.
    bool guide_wavenumber = true;
    // The figures corrected by what the reference library of full-wave runs
    // shows aperture theory leaves out (calibration/); false: aperture
    // theory alone, as verify sets it beside the runs.
    bool calibrated = true;
};

struct HornAnalysis {
    bool horn_exists = false;       // false: only geometry, feed and checks are filled
    bool too_wide_to_analyse = false;  // a mouth lagging past max_mouth_lag_wavelengths: no directivity, gain or cuts (NaN)
    double wavelength_m = 0;
    HornGeometry geometry;
    double directivity_db = 0;      // aperture theory (aperture_directivity.h)
    double aperture_efficiency = 0; // directivity over 4 pi area / lambda^2
    TaperLoss loss;                 // the walls' loss along the taper, and any part below cut-off
    double gain_db = 0;             // directivity_db - loss.conductor_db
    double directivity_uncertainty_db = 0;  // against full-wave runs: the held-out runs nearest the horn, else analysis_uncertainty.h
    // Corrected by the reference library (the directivity, gain, widths and
    // phase centres; the cuts stay aperture theory's), and whether the horn
    // lies within the library's span.
    bool calibrated = false;
    bool within_library = false;
    bool cuts_integrated = false;   // false for a horn that does not exist or a mouth too wide to integrate
    FarFieldCuts cuts;
    BeamFigures e_plane;
    BeamFigures h_plane;
    std::optional<GuidePropagation> feed;  // the rectangular horns' feed
    std::vector<HornCheck> checks;      // the failed checks; empty when the horn passes every one
};

// The mouth's widest side (or its diameter) in wavelengths.
double mouth_wavelengths(const HornDimensions& horn);

HornAnalysis analyse_horn(const HornDimensions& horn, const AnalysisOptions& options);

// The horn's parameters as the reference library's fit takes them: the
// mouth's sides (or diameter) in wavelengths and its flares' peak phase
// errors in wavelengths.
HornParameters horn_parameters(const HornDimensions& horn);

// Does the horn lie within the span of the reference library that the
// analysis is calibrated to (its parameters within the library's, widened
// by a tenth each way)? Beyond it the figures are aperture theory's with
// the edge's correction, and aperture theory of a flare that opens almost
// flat (a mouth lagging wavelengths behind its throat) is no guide at all.
bool within_reference_library(const HornDimensions& horn);

// A pyramidal or E-plane sectoral horn's E-plane figures and directivity by
// edge diffraction (AnalysisOptions::edge_diffraction), of the radiating
// horn (radiating_horn), the phase centre of the horn as built; an H-plane
// sectoral or conical horn is left as it is.
void add_edge_diffraction(HornAnalysis& analysis, const HornDimensions& radiating, const HornDimensions& built,
                          const CutOptions& cuts);

// The horn whose mouth radiates as the horn does: the horn itself but for
// an E-plane sectoral horn, whose flare keeps the guide's width a, so that
// its wave runs at the guide's wavenumber beta = sqrt(k^2 - (pi / a)^2), a
// cylindrical wave in the E-plane of radial wavenumber beta (Barrow and Chu,
// "Theory of the electromagnetic horn", Proc. IRE 27, 1939), not k as the
// textbooks' mouth field has it (Balanis, Antenna Theory, 3rd ed., sect.
// 13.2): its phase over the mouth is that of a free-space wave from an apex
// k / beta times as far (1.33 times on WG16 at 10 GHz), and the radiating
// horn has that apex. The reference library's E-plane sectoral horns lie
// 0.9 dB (median) above aperture theory, 0.5 dB above it so.
HornDimensions radiating_horn(const HornDimensions& horn);

// A flared H-plane's figures and directivity by its wavefront
// (AnalysisOptions::wavefront); an unflared H-plane or a cone is left as it is.
void add_wavefront(HornAnalysis& analysis, const HornDimensions& horn, const CutOptions& cuts);

// The analysis corrected by the library's fit (AnalysisOptions::calibrated).
void calibrate(HornAnalysis& analysis, const HornDimensions& horn);
