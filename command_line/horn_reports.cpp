#include "command_line/horn_reports.h"

#include "analysis/horn_directivity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "analysis/analysis_uncertainty.h"
#include "analysis/physical_constants.h"
#include "assessment/designed_horn.h"
#include "command_line/command_values.h"
#include "core/arithmetic.h"
#include "documents/true_scale_template.h"
#include "waveguide/waveguide_names.h"
#include "workshop/conical_throat.h"
#include "workshop/fold_angles.h"
#include "workshop/rectangular_feed.h"
#include "workshop/sheet_allowance.h"

namespace {


// A stored single-precision value as the decimal it was written as: the
// shortest that reads back to it (8.2f as 8.2, not 8.19999980926513671875).
long double as_written(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtold(text, nullptr);
}

std::optional<long double> widen(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return *value;
}

const char* kind_title(HornKind kind) {
    switch (kind) {
        case HornKind::pyramidal: return "Optimum-gain pyramidal horn";
        case HornKind::e_sectoral: return "E-plane sectoral horn";
        case HornKind::h_sectoral: return "H-plane sectoral horn";
        case HornKind::conical: return "Optimum-gain conical horn";
    }
    return "";
}

// The guide's figures: its names, inside dimensions and band. The
// dimensions are the stored metres the design computes with; a custom guide
// has no band.

std::optional<long double> finite_length(double metres) {
    if (!std::isfinite(metres)) return std::nullopt;
    return metres;
}

// What aperture theory says of the horn, and of its feed.
ReportSection analysis_section(const HornAnalysis& analysis, HornKind kind, Metal metal) {
    const bool exists = analysis.horn_exists;
    auto when = [exists](double value) -> std::optional<long double> {
        if (!exists || !std::isfinite(value)) return std::nullopt;  // none for a mouth too wide to analyse
        return value;
    };
    ReportSection section{std::string(analysis.calibrated ? "Analysis (aperture theory calibrated to full-wave runs, "
                                                          : "Analysis (aperture theory, ") +
                              metal_name(metal) + " walls)",
                          {}};
    std::vector<Figure>& f = section.figures;
    f.push_back(level_figure("directivity", "Directivity", when(analysis.directivity_db)));
    f.push_back(level_figure("gain", "Gain with the walls' loss", when(analysis.gain_db)));
    f.push_back(level_figure("directivity_uncertainty", "Uncertainty against full-wave runs",
                      when(analysis.directivity_uncertainty_db), 1));
    f.push_back(level_figure("wall_loss", "Wall loss", when(analysis.loss.conductor_db), 3));
    f.push_back(ratio_figure("aperture_efficiency", "Aperture efficiency", when(analysis.aperture_efficiency)));
    f.push_back(angle_figure("beamwidth_3db_e", "E-plane 3 dB beamwidth", exists ? widen(analysis.e_plane.beamwidth_3db_deg) : std::nullopt, 2));
    f.push_back(angle_figure("beamwidth_3db_h", "H-plane 3 dB beamwidth", exists ? widen(analysis.h_plane.beamwidth_3db_deg) : std::nullopt, 2));
    f.push_back(angle_figure("beamwidth_10db_e", "E-plane 10 dB beamwidth", exists ? widen(analysis.e_plane.beamwidth_10db_deg) : std::nullopt, 2));
    f.push_back(angle_figure("beamwidth_10db_h", "H-plane 10 dB beamwidth", exists ? widen(analysis.h_plane.beamwidth_10db_deg) : std::nullopt, 2));
    // A side lobe's level against the peak, as the dialogue gives it: negative.
    auto below = [exists](const std::optional<double>& db) {
        return exists && db ? std::optional<long double>(-static_cast<long double>(*db)) : std::nullopt;
    };
    f.push_back(level_figure("side_lobe_e", "E-plane first side lobe", below(analysis.e_plane.first_side_lobe_db)));
    f.push_back(level_figure("side_lobe_h", "H-plane first side lobe", below(analysis.h_plane.first_side_lobe_db)));
    f.push_back(length_figure("phase_centre_e", "E-plane phase centre behind mouth", exists ? widen(analysis.e_plane.phase_centre_behind_mouth_m) : std::nullopt));
    f.push_back(length_figure("phase_centre_h", "H-plane phase centre behind mouth", exists ? widen(analysis.h_plane.phase_centre_behind_mouth_m) : std::nullopt));
    if (kind != HornKind::conical) {
        const std::optional<GuidePropagation>& feed = analysis.feed;
        f.push_back(frequency_figure("waveguide_te10_cutoff", "Waveguide TE10 cut-off", feed ? std::optional<long double>(feed->te10_cutoff_hz / 1e9) : std::nullopt));
        f.push_back(frequency_figure("waveguide_next_mode_cutoff", "Waveguide next mode's cut-off", feed ? std::optional<long double>(feed->next_mode_cutoff_hz / 1e9) : std::nullopt));
        f.push_back(length_figure("guide_wavelength", "Guide wavelength", feed ? widen(feed->guide_wavelength_m) : std::nullopt, 2));
    }
    return section;
}

// Where each flared plane's apex lies; a pyramidal horn's two may differ.
ReportSection geometry_section(const HornDimensions& horn, const HornAnalysis& analysis) {
    ReportSection section{"Geometry", {}};
    std::vector<Figure>& f = section.figures;
    if (horn.kind == HornKind::conical) {
        f.push_back(length_figure("cone_apex_to_mouth", "Cone apex to mouth", horn.cone_apex_to_mouth_m));
        f.push_back(angle_figure("cone_half_angle", "Cone half-angle", analysis.geometry.flare_half_angle_e_deg, 2));
        return section;
    }
    f.push_back(length_figure("apex_to_mouth_e", "E-plane apex to mouth (rho1)", finite_length(horn.apex_to_mouth_e_m)));
    f.push_back(length_figure("apex_to_mouth_h", "H-plane apex to mouth (rho2)", finite_length(horn.apex_to_mouth_h_m)));
    if (horn.kind == HornKind::pyramidal)
        f.push_back(length_figure("apex_separation", "H-plane apex behind the E-plane's", analysis.geometry.apex_separation_m));
    f.push_back(angle_figure("flare_half_angle_e", "E-plane flare half-angle", analysis.geometry.flare_half_angle_e_deg, 2));
    f.push_back(angle_figure("flare_half_angle_h", "H-plane flare half-angle", analysis.geometry.flare_half_angle_h_deg, 2));
    return section;
}

std::optional<long double> band_edge(const std::optional<FeedWaveguide>& guide, bool high) {
    if (!guide || guide->wg_number == 0) return std::nullopt;
    const std::optional<WaveguideRow> row = find_waveguide_by_number(guide->wg_number);
    if (!row) return std::nullopt;
    return Real(high ? row->f_high_ghz : row->f_low_ghz);
}

CheckLimits band_limits(const std::optional<FeedWaveguide>& guide) {
    CheckLimits limits;
    if (const std::optional<long double> low = band_edge(guide, false)) limits.band_low_hz = static_cast<double>(*low) * 1e9;
    if (const std::optional<long double> high = band_edge(guide, true)) limits.band_high_hz = static_cast<double>(*high) * 1e9;
    return limits;
}

}  // namespace

void add_waveguide(std::vector<Figure>& figures, const FeedWaveguide& guide) {
    const std::optional<WaveguideRow> row =
        guide.wg_number ? find_waveguide_by_number(guide.wg_number) : std::nullopt;
    if (row) {
        figures.push_back(text_figure("waveguide", "Waveguide", waveguide_names_text(row->wg_number)));
        figures.push_back(stored(length_figure("waveguide_a", "  inside broad side a", Real(guide.wg_a_m), 2)));
        figures.push_back(stored(length_figure("waveguide_b", "  inside narrow side b", Real(guide.wg_b_m), 2)));
        figures.push_back(frequency_figure("band_low", "  band from", as_written(row->f_low_ghz), 2));
        figures.push_back(frequency_figure("band_high", "  band to", as_written(row->f_high_ghz), 2));
    } else {
        figures.push_back(text_figure("waveguide", "Waveguide", "custom"));
        figures.push_back(stored(length_figure("waveguide_a", "  inside broad side a", Real(guide.wg_a_m), 2)));
        figures.push_back(stored(length_figure("waveguide_b", "  inside narrow side b", Real(guide.wg_b_m), 2)));
        figures.push_back(frequency_figure("band_low", "  band from", std::nullopt, 2));
        figures.push_back(frequency_figure("band_high", "  band to", std::nullopt, 2));
    }
}

DesignedHorn design_horn(HornKind kind, long double frequency_ghz, long double gain_db,
                         const std::optional<FeedWaveguide>& guide, Metal metal, bool cuts) {
    DesignedHorn horn;
    horn.kind = kind;
    horn.metal = metal;
    HornDesign& record = horn.record;
    record.horn_family =
        kind == HornKind::pyramidal || kind == HornKind::conical ? HornFamily::optimum_gain : HornFamily::sectoral;
    apply_frequency_ghz(record.input, frequency_ghz);
    apply_gain_db(record.input, gain_db);
    if (kind == HornKind::conical) {
        horn.conical = design_conical_horn(record.input);
        fill_record(record, horn.conical);
        horn.dimensions = designed_horn_dimensions(record.input, horn.conical);
    } else {
        horn.guide = guide;
        record.guide = *guide;
        if (kind == HornKind::pyramidal) {
            horn.pyramidal = design_pyramidal_horn(record.input, record.guide);
            fill_record(record, horn.pyramidal);
            horn.dimensions = designed_horn_dimensions(record.input, record.guide, horn.pyramidal);
        } else {
            const bool h_plane = kind == HornKind::h_sectoral;
            record.sectoral_choice = h_plane ? SectoralChoice::h_plane : SectoralChoice::e_plane;
            horn.sectoral = h_plane ? design_h_sectoral_horn(record.input, record.guide)
                                    : design_e_sectoral_horn(record.input, record.guide);
            fill_record(record, horn.sectoral);
            horn.dimensions =
                designed_horn_dimensions(record.input, record.guide, horn.sectoral, record.sectoral_choice);
        }
    }
    horn.analysis = analyse_designed_horn(horn.dimensions, record.input, horn.guide, metal, cuts);
    return horn;
}

// The note of a horn that the analysis is not held to within its bound.
void note_uncertainty(const HornAnalysis& analysis, FigureReport& report) {
    if (!analysis.horn_exists) return;
    char note[400];
    if (analysis.calibrated && !analysis.within_library) {
        std::snprintf(note, sizeof note,
                      "The horn lies beyond the span of the reference library of full-wave runs that the analysis is "
                      "calibrated to: its correction is that of the library's nearest edge, uncertain beyond the "
                      "stated %.1f dB; run vantorix verify for this horn's figures.",
                      analysis.directivity_uncertainty_db);
        report.notes.push_back(note);
        return;
    }
    if (analysis.directivity_uncertainty_db <= validated_directivity_db) return;
    if (analysis.calibrated)
        std::snprintf(note, sizeof note,
                      "Full-wave runs of horns like this one, held out of the analysis's calibration, differ from it "
                      "by up to %.1f dB in directivity: run vantorix verify for this horn's figures.",
                      analysis.directivity_uncertainty_db);
    else
        std::snprintf(note, sizeof note,
                      "Full-wave runs of horns like this one differ from aperture theory by up to %.1f dB in directivity "
                      "and more in the -10 dB widths: run vantorix verify for this horn's figures.",
                      analysis.directivity_uncertainty_db);
    report.notes.push_back(note);
}

// The note of a horn too wide for its cuts to be integrated.
void note_cuts_not_integrated(const HornDimensions& dimensions, const HornAnalysis& analysis, FigureReport& report) {
    if (!analysis.horn_exists || analysis.cuts_integrated) return;
    char note[300];
    if (analysis.too_wide_to_analyse) {
        std::snprintf(note, sizeof note,
                      "The wave from the apex reaches the mouth's edge %.0f wavelengths behind its centre, more than "
                      "%.0f: aperture theory is not evaluated for it, so it has no directivity, gain or beam figures "
                      "here.",
                      horn_mouth_lag_wavelengths(dimensions), max_mouth_lag_wavelengths);
        report.notes.push_back(note);
        return;
    }
    if (mouth_wavelengths(dimensions) <= max_cut_mouth_wavelengths)  // left out on purpose: a batch's
        std::snprintf(note, sizeof note,
                      "A batch does not integrate the far-field cuts, so the horn has no beamwidths, side lobes or "
                      "phase centres here: design it alone for them.");
    else
        std::snprintf(note, sizeof note,
                      "The mouth is %.0f wavelengths across, more than %.0f: its far-field cuts are not integrated, so "
                      "it has no beamwidths, side lobes or phase centres here.",
                      mouth_wavelengths(dimensions), max_cut_mouth_wavelengths);
    report.notes.push_back(note);
}

// The probe's socket that the band round the design frequency allows.
Figure connector_figure(const std::optional<CoaxConnector>& k) {
    return text_figure("connector", "Probe's connector", k ? k->name : "none: fed from a waveguide flange");
}

// What the build sheet tells the workshop of the horn cut from thin sheet
// (--save's files give it for a sheet's thickness too): the fold's bend
// and the corner edge, the sheet each piece is cut from, the feed section's
// probe and length; the cone's throat, its sector's radii and the throat
// guide's tube. Lengths in metres, as every figure holds them.
ReportSection workshop_section(const DesignedHorn& horn) {
    ReportSection section{"Workshop (thin sheet)", {}};
    std::vector<Figure>& f = section.figures;
    const long double mm = 1e-3L;
    const Real frequency_ghz = Real(horn.record.input.freq_mhz) / 1000;
    auto bounds = [](const FlatPolygon& outline) {
        long double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const FlatPoint& p : outline) x0 = std::min(x0, p.x_mm), x1 = std::max(x1, p.x_mm), y0 = std::min(y0, p.y_mm), y1 = std::max(y1, p.y_mm);
        return std::pair{x1 - x0, y1 - y0};
    };
    auto finite_or_none = [](long double v) { return std::isfinite(v) ? std::optional<long double>(v) : std::nullopt; };
    if (horn.kind == HornKind::conical) {
        const Real D = 1000 * Real(horn.record.aperture_diameter_m), slant = 1000 * Real(horn.record.cone_slant_length_m);
        const CircularThroat throat = circular_throat(frequency_ghz);
        const ConeSector sector = truncated_cone_sector(D, slant, throat.diameter_mm < D ? throat.diameter_mm : 0);
        ThroatTubeInput input;
        input.throat = throat;
        input.margin_mm = section_margin_mm;
        input.connector = feed_connector(horn.record, WorkshopSettings{});
        const ThroatTube tube = throat_tube(input);
        f.push_back(length_figure("throat_diameter", "Throat diameter d", finite_or_none(throat.diameter_mm * mm), 1));
        f.push_back(length_figure("sector_inner_radius", "Sector's inner radius", finite_or_none(sector.inner_radius_mm * mm)));
        f.push_back(length_figure("sector_outer_radius", "Sector's outer radius", finite_or_none(sector.outer_radius_mm * mm)));
        f.push_back(angle_figure("sector_angle", "Sector's angle", finite_or_none(sector.angle_deg)));
        f.push_back(length_figure("throat_to_mouth", "Throat to mouth along the axis", finite_or_none(sector.axial_length_mm * mm)));
        f.push_back(length_figure("throat_guide_length", "Throat guide's length", finite_or_none(tube.length_mm * mm)));
        f.push_back(length_figure("probe_from_back_short", "Probe from back short", finite_or_none(throat.probe_from_short_mm * mm)));
        f.push_back(length_figure("probe_length", "Probe length (to trim)", finite_or_none(throat.probe_length_mm * mm)));
        f.push_back(connector_figure(input.connector));
        return section;
    }
    const HalfTemplateGeometry geometry = half_template_geometry(horn.record);
    RectangularHornShape shape;
    shape.waveguide_a_mm = 1000 * Real(horn.record.guide.wg_a_m);
    shape.waveguide_b_mm = 1000 * Real(horn.record.guide.wg_b_m);
    shape.mouth_a_mm = 1000 * Real(horn.record.aperture_a_m);
    shape.mouth_b_mm = 1000 * Real(horn.record.aperture_b_m);
    const Real e = 1000 * Real(horn.record.e_flare_slant_m), rise = (shape.mouth_b_mm - shape.waveguide_b_mm) / 2;
    shape.axial_length_mm = std::sqrt(e * e - rise * rise);
    const HornCornerAngles angles = horn_corner_angles(shape);
    HalfPieceInput piece_input;
    for (int i = 0; i < 6; ++i)
        piece_input.corners[i] = {1000 * Real(geometry.corners[i].x_m), 1000 * Real(geometry.corners[i].y_m)};
    piece_input.bend_deg = angles.bend_deg;
    const auto [sheet_w, sheet_h] = bounds(half_piece(piece_input).outline);
    f.push_back(angle_figure("fold_bend", "Fold P1-P2: bend", finite_or_none(angles.bend_deg)));
    f.push_back(angle_figure("fold_inside_angle", "Fold P1-P2: faces apart inside", finite_or_none(angles.dihedral_deg)));
    f.push_back(length_figure("corner_edge", "Corner edge", finite_or_none(angles.corner_edge_mm * mm)));
    f.push_back(length_figure("sheet_width", "Sheet for a half template: width", finite_or_none((sheet_w + 5) * mm)));
    f.push_back(length_figure("sheet_height", "Sheet for a half template: height", finite_or_none((sheet_h + 5) * mm)));
    WaveguideSectionInput feed_input;
    feed_input.frequency_ghz = frequency_ghz;
    feed_input.a_mm = shape.waveguide_a_mm;
    feed_input.b_mm = shape.waveguide_b_mm;
    feed_input.connector = feed_connector(horn.record, WorkshopSettings{});
    const WaveguideSection feed = waveguide_section(feed_input);
    f.push_back(length_figure("probe_from_back_short", "Probe from back short", finite_or_none(feed.feed.probe_from_short_mm * mm)));
    f.push_back(length_figure("probe_length", "Probe length (to trim)", finite_or_none(feed.feed.probe_length_mm * mm)));
    f.push_back(length_figure("feed_section_length", "Feed section's length", finite_or_none(feed.length_mm * mm)));
    f.push_back(connector_figure(feed_input.connector));
    return section;
}

FigureReport designed_horn_report(const DesignedHorn& horn) {
    const HornInput& input = horn.record.input;
    FigureReport report;
    report.title = std::string(kind_title(horn.kind)) + ", designed by VANTORIX";
    ReportSection head{"", {}};
    head.figures.push_back(text_figure("kind", "Horn", horn_kind_name(horn.kind)));
    head.figures.push_back(frequency_figure("frequency", "Frequency", Real(input.freq_mhz) / 1000));
    head.figures.push_back(level_figure("required_gain", "Required gain", as_written(input.gain_db)));
    if (horn.guide) add_waveguide(head.figures, *horn.guide);
    report.sections.push_back(head);

    // The dialogue's report: the same values, the same decimals.
    ReportSection design{"Design", {}};
    std::vector<Figure>& f = design.figures;
    switch (horn.kind) {
        case HornKind::pyramidal: {
            const PyramidalHorn& h = horn.pyramidal;
            f.push_back(stored(length_figure("mouth_a", "Mouth A (H-plane)", Real(h.aperture_a_m))));
            f.push_back(stored(length_figure("mouth_b", "Mouth B (E-plane)", Real(h.aperture_b_m))));
            f.push_back(stored(length_figure("axial_length", "Axial length", Real(h.axial_length_m))));
            f.push_back(stored(length_figure("flare_slant_length_e", "E-plane flare slant length", Real(h.e_flare_slant_m))));
            f.push_back(stored(length_figure("flare_slant_length_h", "H-plane flare slant length", Real(h.h_flare_slant_m))));
            f.push_back(stored(level_figure("calculated_gain", "Calculated optimum gain", Real(h.gain_calc_db))));
            f.push_back(stored(angle_figure("approximate_beamwidth_e", "Approximate E-plane 3 dB beamwidth", Real(h.beam_e_deg))));
            f.push_back(stored(angle_figure("approximate_beamwidth_h", "Approximate H-plane 3 dB beamwidth", Real(h.beam_h_deg))));
            break;
        }
        case HornKind::e_sectoral: {
            const SectoralHorn& h = horn.sectoral;
            f.push_back(stored(length_figure("mouth_a", "Mouth A", Real(h.aperture_a_m))));
            f.push_back(stored(length_figure("mouth_b", "Mouth B (flared)", Real(h.aperture_b_m))));
            f.push_back(stored(length_figure("axial_length", "Axial length", Real(h.axial_length_m))));
            f.push_back(stored(length_figure("flare_slant_length_e", "E-plane flare slant length", Real(h.e_flare_slant_m))));
            f.push_back(stored(length_figure("flare_slant_length_h", "H-plane length", Real(h.h_flare_slant_m))));
            f.push_back(level_figure("calculated_gain", "Calculated gain", sectoral_gain_db(h)));
            f.push_back(stored(angle_figure("approximate_beamwidth_e", "Approximate E-plane beamwidth", Real(h.beam_e_deg), 3)));
            break;
        }
        case HornKind::h_sectoral: {
            const SectoralHorn& h = horn.sectoral;
            f.push_back(stored(length_figure("mouth_a", "Mouth A (flared)", Real(h.aperture_a_m))));
            f.push_back(stored(length_figure("mouth_b", "Mouth B", Real(h.aperture_b_m))));
            f.push_back(stored(length_figure("axial_length", "Axial length", Real(h.axial_length_m))));
            f.push_back(stored(length_figure("flare_slant_length_h", "H-plane flare slant length", Real(h.h_flare_slant_m))));
            f.push_back(stored(length_figure("flare_slant_length_e", "E-plane length", Real(h.e_flare_slant_m))));
            f.push_back(stored(angle_figure("approximate_beamwidth_h", "Approximate H-plane beamwidth", Real(h.beam_h_deg), 3)));
            f.push_back(stored(angle_figure("approximate_beamwidth_e", "Approximate E-plane beamwidth", Real(h.beam_e_deg), 0)));
            f.push_back(level_figure("calculated_gain", "Calculated gain", sectoral_gain_db(h), 1));
            break;
        }
        case HornKind::conical: {
            const ConicalHorn& h = horn.conical;
            f.push_back(stored(length_figure("mouth_diameter", "Mouth diameter D", Real(h.aperture_diameter_m))));
            f.push_back(stored(length_figure("flare_slant_length", "Flare slant length", Real(h.cone_slant_length_m))));
            f.push_back(stored(angle_figure("approximate_beamwidth_e", "Approximate E-plane 3 dB beamwidth", Real(h.beam_e_deg), 0)));
            f.push_back(stored(angle_figure("approximate_beamwidth_h", "Approximate H-plane 3 dB beamwidth", Real(h.beam_h_deg), 0)));
            f.push_back(stored(length_figure("cutting_radius", "Cutting radius", Real(h.cone_slant_length_m))));
            f.push_back(stored(angle_figure("segment_angle", "Metal segment angle", Real(h.segment_angle_deg))));
            f.push_back(angle_figure("cutout_angle", "Cutout angle", 360 - Real(h.segment_angle_deg)));
            break;
        }
    }
    report.sections.push_back(design);

    // The half-cutting template's corners, as the dialogue lists them.
    if (horn.kind != HornKind::conical) {
        const HalfTemplateGeometry geometry = half_template_geometry(horn.record);
        ReportSection corners{"Half-cutting template (cut two; P0 at 0, 0)", {}};
        corners.figures.push_back(
            angle_figure("second_side_rotation", "2nd side rotation", 180 * Real(geometry.side_rotation) / pi));
        for (int corner = 1; corner <= 5; ++corner) {
            const std::string digit = std::to_string(corner);
            std::string p = "p", name = "P";
            p += digit;
            name += digit;
            corners.figures.push_back(stored(length_figure(p + "_x", name + " x", Real(geometry.corners[corner].x_m))));
            corners.figures.push_back(stored(length_figure(p + "_y", name + " y", Real(geometry.corners[corner].y_m))));
        }
        report.sections.push_back(corners);
    }
    report.sections.push_back(workshop_section(horn));
    report.sections.push_back(geometry_section(horn.dimensions, horn.analysis));
    report.sections.push_back(analysis_section(horn.analysis, horn.kind, horn.metal));
    note_cuts_not_integrated(horn.dimensions, horn.analysis, report);
    note_uncertainty(horn.analysis, report);
    report.checks = horn.analysis.checks;
    return report;
}

HornDimensions measured_horn_dimensions(const MeasuredHorn& horn, long double frequency_ghz) {
    const double frequency_hz = static_cast<double>(frequency_ghz * 1e9L);
    if (horn.kind == HornKind::conical) {
        ConicalMeasurement measured;
        measured.frequency_hz = frequency_hz;
        measured.mouth_diameter_m = static_cast<double>(horn.mouth_diameter_m);
        measured.throat_diameter_m = static_cast<double>(horn.throat_diameter_m);
        measured.axial_length_m = static_cast<double>(horn.axial_length_m);
        return horn_from_measurement(measured);
    }
    RectangularMeasurement measured;
    measured.kind = horn.kind;
    measured.frequency_hz = frequency_hz;
    measured.waveguide_a_m = horn.guide.wg_a_m;
    measured.waveguide_b_m = horn.guide.wg_b_m;
    measured.mouth_a_m = static_cast<double>(horn.mouth_a_m);
    measured.mouth_b_m = static_cast<double>(horn.mouth_b_m);
    measured.axial_length_m = static_cast<double>(horn.axial_length_m);
    return horn_from_measurement(measured);
}

HornAnalysis analyse_measured_horn(const HornDimensions& dimensions, const FeedWaveguide* guide, Metal metal,
                                   bool calibrated) {
    AnalysisOptions options;
    options.metal = metal;
    options.calibrated = calibrated;
    if (guide) options.limits = band_limits(*guide);
    return analyse_horn(dimensions, options);
}

FigureReport measured_horn_report(const MeasuredHorn& horn, const HornDimensions& dimensions,
                                  const HornAnalysis& analysis, Metal metal) {
    FigureReport report;
    static const char* const titles[] = {"Pyramidal horn as measured", "E-plane sectoral horn as measured",
                                         "H-plane sectoral horn as measured", "Conical horn as measured"};
    report.title = titles[static_cast<int>(horn.kind)];
    ReportSection head{"", {}};
    head.figures.push_back(text_figure("kind", "Horn", horn_kind_name(horn.kind)));
    head.figures.push_back(frequency_figure("frequency", "Frequency", dimensions.frequency_hz / 1e9L));
    if (horn.kind == HornKind::conical) {
        head.figures.push_back(length_figure("mouth_diameter", "Mouth diameter D", horn.mouth_diameter_m, 2));
        head.figures.push_back(length_figure("throat_diameter", "Throat diameter d", horn.throat_diameter_m, 2));
    } else {
        add_waveguide(head.figures, horn.guide);
        head.figures.push_back(length_figure("mouth_a", "Mouth A (H-plane)", horn.mouth_a_m, 2));
        head.figures.push_back(length_figure("mouth_b", "Mouth B (E-plane)", horn.mouth_b_m, 2));
    }
    head.figures.push_back(length_figure("axial_length", "Axial length, throat to mouth", horn.axial_length_m, 2));
    report.sections.push_back(head);
    report.sections.push_back(geometry_section(dimensions, analysis));
    report.sections.push_back(analysis_section(analysis, horn.kind, metal));
    if (horn.kind == HornKind::pyramidal && analysis.horn_exists &&
        std::fabs(analysis.geometry.apex_separation_m) >= apex_tolerance_m) {
        char note[300];
        std::snprintf(note, sizeof note,
                      "The two flares do not share one apex: the E-plane apex lies %.1f mm and the H-plane apex "
                      "%.1f mm behind the mouth; each plane is analysed about its own apex.",
                      dimensions.apex_to_mouth_e_m * 1000, dimensions.apex_to_mouth_h_m * 1000);
        report.notes.push_back(note);
    }
    note_cuts_not_integrated(dimensions, analysis, report);
    note_uncertainty(analysis, report);
    report.checks = analysis.checks;
    return report;
}

std::size_t sweep_point_count(long double from_ghz, long double to_ghz, long double step_ghz) {
    if (!(step_ghz > 0) || !(to_ghz >= from_ghz)) return 0;
    const long double last = std::floor((to_ghz - from_ghz) / step_ghz + 1e-6L);
    return last < 1e15L ? static_cast<std::size_t>(last) + 1 : static_cast<std::size_t>(1e15L);
}

std::vector<long double> sweep_frequencies_ghz(long double from_ghz, long double to_ghz, long double step_ghz) {
    std::vector<long double> frequencies;
    const std::size_t count = sweep_point_count(from_ghz, to_ghz, step_ghz);
    for (std::size_t i = 0; i < count; ++i) frequencies.push_back(from_ghz + static_cast<long double>(i) * step_ghz);
    return frequencies;
}

std::vector<SweepPoint> sweep_horn(const HornDimensions& horn, const std::optional<FeedWaveguide>& guide,
                                   const std::vector<long double>& frequencies_ghz, Metal metal) {
    std::vector<SweepPoint> points(frequencies_ghz.size());
    AnalysisOptions options;
    options.metal = metal;
    options.limits = band_limits(guide);
    options.cuts.main_beam_only = true;  // beamwidths and phase centres: the side lobes are not swept
    // Each point is independent of the others: the threads take every
    // n-th, so that the result is the same for any number of them.
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(1, points.size() / 16));
    auto work = [&](std::size_t first) {
        for (std::size_t i = first; i < points.size(); i += threads) {
            HornDimensions at = horn;
            at.frequency_hz = static_cast<double>(frequencies_ghz[i] * 1e9L);
            points[i].frequency_hz = at.frequency_hz;
            points[i].analysis = analyse_horn(at, options);
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& thread : pool) thread.join();
    return points;
}

bool feed_carries_the_wave(const HornAnalysis& a) {
    if (a.feed && !a.feed->propagates) return false;
    for (const HornCheck& check : a.checks)
        if (check.code == "cone_below_cutoff") return false;
    return true;
}

std::vector<Figure> sweep_point_figures(const SweepPoint& point) {
    const HornAnalysis& a = point.analysis;
    // Below its feed's cut-off a horn radiates nothing that aperture theory
    // describes: no gain, directivity or beam figures there.
    const bool exists = a.horn_exists && feed_carries_the_wave(a);
    auto when = [exists](const std::optional<double>& value) { return exists ? widen(value) : std::nullopt; };
    std::string codes;
    for (const HornCheck& check : a.checks) {
        if (!codes.empty()) codes += ' ';
        codes += check.code;
    }
    return {
        frequency_figure("frequency", "Frequency", point.frequency_hz / 1e9L, 6),
        level_figure("directivity", "Directivity", exists && std::isfinite(a.directivity_db) ? std::optional<long double>(a.directivity_db) : std::nullopt),
        level_figure("gain", "Gain", exists && std::isfinite(a.gain_db) ? std::optional<long double>(a.gain_db) : std::nullopt),
        angle_figure("beamwidth_3db_e", "E-plane 3 dB beamwidth", when(a.e_plane.beamwidth_3db_deg), 2),
        angle_figure("beamwidth_3db_h", "H-plane 3 dB beamwidth", when(a.h_plane.beamwidth_3db_deg), 2),
        angle_figure("beamwidth_10db_e", "E-plane 10 dB beamwidth", when(a.e_plane.beamwidth_10db_deg), 2),
        angle_figure("beamwidth_10db_h", "H-plane 10 dB beamwidth", when(a.h_plane.beamwidth_10db_deg), 2),
        length_figure("phase_centre_e", "E-plane phase centre behind mouth", when(a.e_plane.phase_centre_behind_mouth_m)),
        length_figure("phase_centre_h", "H-plane phase centre behind mouth", when(a.h_plane.phase_centre_behind_mouth_m)),
        checks_figure("checks", "Checks", a.checks),
    };
}
