#include "analysis/horn_analysis.h"

#include "analysis/analysis_uncertainty.h"
#include "analysis/aperture_directivity.h"
#include "analysis/edge_diffraction.h"
#include "analysis/horn_directivity.h"
#include "analysis/wavefront_aperture.h"
#include "calibration/analysis_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>

double mouth_wavelengths(const HornDimensions& horn) {
    return std::max({horn.mouth_a_m, horn.mouth_b_m, horn.mouth_diameter_m}) / wavelength_m(horn);
}

HornParameters horn_parameters(const HornDimensions& horn) {
    const double lambda = wavelength_m(horn);
    // The peak phase error of a flare of mouth w and axial apex distance r,
    // in wavelengths: w^2 / (8 lambda l), l the slant length (Balanis,
    // Antenna Theory, 4th ed., sect. 13.4); none for an unflared plane.
    auto phase_error = [lambda](double w, double r) {
        return std::isfinite(r) && r > 0 ? w * w / (8 * lambda * std::hypot(r, w / 2)) : 0.0;
    };
    if (horn.kind == HornKind::conical) {
        const double d = horn.mouth_diameter_m, s = phase_error(d, horn.cone_apex_to_mouth_m);
        return {d / lambda, d / lambda, s, s};
    }
    return {horn.mouth_a_m / lambda, horn.mouth_b_m / lambda, phase_error(horn.mouth_b_m, horn.apex_to_mouth_e_m),
            phase_error(horn.mouth_a_m, horn.apex_to_mouth_h_m)};
}

bool within_reference_library(const HornDimensions& horn) {
    return analysis_correction(horn_kind_name(horn.kind), horn_parameters(horn)).within_span;
}

void add_edge_diffraction(HornAnalysis& analysis, const HornDimensions& horn, const HornDimensions& built,
                          const CutOptions& cuts) {
    // An H-plane sectoral horn's narrow E-plane is left to aperture theory
    // too: its edges' pattern halves aperture theory's error in the
    // directivity (95th percentile 2.4 -> 1.6 dB on the reference library)
    // and puts its E-plane widths and phase centre nearer, but once the
    // library's fit has taken the rest, the runs it did not see lie no
    // nearer (1.45 against 1.44 dB; 0.027 and 0.025 alike): the scatter of
    // those runs is not what the edges explain.
    if (horn.kind == HornKind::conical || horn.kind == HornKind::h_sectoral || !std::isfinite(analysis.directivity_db))
        return;
    const EPlaneEdges edges = e_plane_edges(horn);
    if (analysis.cuts_integrated) {
        const BeamFigures e = beam_figures(e_plane_edge_cut(edges, cuts), analysis.wavelength_m);
        analysis.e_plane.beamwidth_3db_deg = e.beamwidth_3db_deg;
        // A pyramid's -10 dB width and phase centre stay aperture theory's:
        // on the reference library's held-out runs the corrected figures
        // from the edge-diffraction pattern lay farther from the full-wave
        // runs (95th percentile 0.42 against 0.34 in the width's logarithm,
        // 0.31 against 0.29 wavelength), the sectoral horns' nearer.
        if (horn.kind != HornKind::pyramidal) {
            analysis.e_plane.beamwidth_10db_deg = e.beamwidth_10db_deg;
            // The phase centre about the apex as built: about the radiating
            // horn's (radiating_horn) the library's runs that the fit did
            // not see lay farther (2.8 against 2.3 wavelengths, 95th
            // percentile; the long horns' by a fifth of the distance).
            analysis.e_plane.phase_centre_behind_mouth_m =
                built.apex_to_mouth_e_m == horn.apex_to_mouth_e_m ? e.phase_centre_behind_mouth_m
                                : beam_figures(e_plane_edge_cut(e_plane_edges(built), cuts), analysis.wavelength_m)
                                      .phase_centre_behind_mouth_m;
        }
    }
    // The diffraction's share of the directivity falls as the E-plane mouth
    // widens (as 1 / (k B)); past max_integrated_mouth_wavelengths it is none.
    if (horn.mouth_b_m / analysis.wavelength_m > max_integrated_mouth_wavelengths) return;
    const double change_db =
        10 * std::log10(e_plane_edge_directivity(edges) / e_plane_aperture_directivity(edges));
    if (!std::isfinite(change_db)) return;
    analysis.directivity_db += change_db;
    analysis.gain_db += change_db;
    analysis.aperture_efficiency *= std::pow(10.0, change_db / 10);
}

void add_wavefront(HornAnalysis& analysis, const HornDimensions& horn, const CutOptions& cuts) {
    if (horn.kind == HornKind::conical || !std::isfinite(horn.apex_to_mouth_h_m) ||
        !std::isfinite(analysis.directivity_db))
        return;
    const HPlaneWavefront flare = h_plane_wavefront(horn);
    if (analysis.cuts_integrated) {
        const BeamFigures h = beam_figures(h_plane_wavefront_cut(flare, cuts), analysis.wavelength_m);
        analysis.h_plane.beamwidth_3db_deg = h.beamwidth_3db_deg;
        analysis.h_plane.beamwidth_10db_deg = h.beamwidth_10db_deg;
        analysis.h_plane.phase_centre_behind_mouth_m = h.phase_centre_behind_mouth_m;
    }
    if (horn.mouth_a_m / analysis.wavelength_m > max_integrated_mouth_wavelengths) return;
    const double change_db =
        10 * std::log10(h_plane_wavefront_directivity(flare) / h_plane_aperture_directivity(flare));
    if (!std::isfinite(change_db)) return;
    analysis.directivity_db += change_db;
    analysis.gain_db += change_db;
    analysis.aperture_efficiency *= std::pow(10.0, change_db / 10);
}

void calibrate(HornAnalysis& analysis, const HornDimensions& horn) {
    if (!std::isfinite(analysis.directivity_db)) return;
    const AnalysisCorrection c = analysis_correction(horn_kind_name(horn.kind), horn_parameters(horn));
    if (!c.directivity.fitted) return;
    analysis.calibrated = true;
    analysis.within_library = c.within_span;
    analysis.directivity_db += c.directivity.value;
    analysis.gain_db = analysis.directivity_db - analysis.loss.conductor_db;
    analysis.aperture_efficiency *= std::pow(10.0, c.directivity.value / 10);
    analysis.directivity_uncertainty_db = c.directivity.uncertainty;
    auto widen = [](std::optional<double>& width, const FigureCorrection& f) {
        if (width && f.fitted) *width *= std::exp(f.value);
    };
    auto move = [&](std::optional<double>& centre, const FigureCorrection& f) {
        if (centre && f.fitted) *centre += f.value * analysis.wavelength_m;
    };
    widen(analysis.e_plane.beamwidth_3db_deg, c.width_3db_e);
    widen(analysis.h_plane.beamwidth_3db_deg, c.width_3db_h);
    widen(analysis.e_plane.beamwidth_10db_deg, c.width_10db_e);
    widen(analysis.h_plane.beamwidth_10db_deg, c.width_10db_h);
    move(analysis.e_plane.phase_centre_behind_mouth_m, c.phase_centre_e);
    move(analysis.h_plane.phase_centre_behind_mouth_m, c.phase_centre_h);
}

HornDimensions radiating_horn(const HornDimensions& horn) {
    HornDimensions out = horn;
    if (horn.kind != HornKind::e_sectoral || !(horn.frequency_hz > 0) || !(horn.mouth_a_m > 0)) return out;
    const double ratio = wavelength_m(horn) / (2 * horn.mouth_a_m);
    if (!(ratio < 1) || !std::isfinite(horn.apex_to_mouth_e_m)) return out;
    out.apex_to_mouth_e_m = horn.apex_to_mouth_e_m / std::sqrt(1 - ratio * ratio);
    return out;
}

HornAnalysis analyse_horn(const HornDimensions& horn, const AnalysisOptions& options) {
    HornAnalysis analysis;
    analysis.horn_exists = horn_exists(horn);
    if (horn.frequency_hz > 0) analysis.wavelength_m = wavelength_m(horn);
    analysis.geometry = horn_geometry(horn);
    if (horn.kind != HornKind::conical && horn.waveguide_a_m > 0 && horn.waveguide_b_m > 0 && horn.frequency_hz > 0)
        analysis.feed = guide_propagation(horn.waveguide_a_m, horn.waveguide_b_m, horn.frequency_hz, options.metal);
    std::optional<double> directivity_db;
    analysis.too_wide_to_analyse =
        analysis.horn_exists && !(horn_mouth_lag_wavelengths(horn) <= max_mouth_lag_wavelengths);
    if (analysis.too_wide_to_analyse) {
        // No figure: none is computed for a mouth whose phase lags this far (horn_directivity.h).
        const double none = std::numeric_limits<double>::quiet_NaN();
        analysis.directivity_db = analysis.gain_db = analysis.aperture_efficiency = none;
        analysis.loss = taper_loss(horn, options.metal);
    } else if (analysis.horn_exists) {
        const HornDimensions radiating = options.guide_wavenumber ? radiating_horn(horn) : horn;
        const double directivity = horn_directivity(radiating);
        analysis.directivity_db = 10 * std::log10(directivity);
        analysis.aperture_efficiency = aperture_efficiency(horn, directivity);
        analysis.loss = taper_loss(horn, options.metal);
        analysis.gain_db = analysis.directivity_db - analysis.loss.conductor_db;
        analysis.directivity_uncertainty_db = directivity_uncertainty_db(horn);
        if (options.integrate_cuts && mouth_wavelengths(horn) <= max_cut_mouth_wavelengths) {
            analysis.cuts_integrated = true;
            analysis.cuts = far_field_cuts(radiating, options.cuts);
            analysis.e_plane = beam_figures(analysis.cuts.e_plane, analysis.wavelength_m);
            analysis.h_plane = beam_figures(analysis.cuts.h_plane, analysis.wavelength_m);
            if (options.cuts.main_beam_only) analysis.e_plane.first_side_lobe_db = analysis.h_plane.first_side_lobe_db = std::nullopt;
        }
        if (options.edge_diffraction) add_edge_diffraction(analysis, radiating, horn, options.cuts);
        if (options.wavefront) add_wavefront(analysis, radiating, options.cuts);
        if (options.calibrated) calibrate(analysis, horn);
        directivity_db = analysis.directivity_db;
    }
    analysis.checks = check_horn(horn, options.limits, directivity_db, analysis.loss.conductor_db);
    return analysis;
}
