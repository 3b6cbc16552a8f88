#pragma once
// The command line's horns: a design made exactly as the dialogue makes it
// (the same record, the same functions, the same single-precision values),
// a horn measured from the metal, and either one analysed across a band;
// each as a report of named figures (figure_report.h).

#include <optional>
#include <vector>

#include "analysis/horn_analysis.h"
#include "command_line/figure_report.h"
#include "core/horn_design.h"
#include "design/conical.h"
#include "design/pyramidal.h"
#include "design/sectoral.h"
#include "design/template_geometry.h"
#include "waveguide/waveguide_table.h"

// A design as the dialogue's run leaves it: the record (for the drawings),
// the design's own result and its analysis.
struct DesignedHorn {
    HornKind kind = HornKind::pyramidal;
    HornDesign record;
    std::optional<FeedWaveguide> guide;  // none for the conical horn
    PyramidalHorn pyramidal;             // the one of the three that the kind names
    SectoralHorn sectoral;
    ConicalHorn conical;
    HornDimensions dimensions;
    HornAnalysis analysis;
    Metal metal = Metal::copper;
};

// The design of `kind` for the typed frequency (GHz) and gain (dB) on the
// guide (ignored for the conical horn), stored as the dialogue stores its
// answers (apply_frequency_ghz, apply_gain_db); without `cuts` its analysis
// has no far-field cuts (no beam figures).
DesignedHorn design_horn(HornKind kind, long double frequency_ghz, long double gain_db,
                         const std::optional<FeedWaveguide>& guide, Metal metal, bool cuts = true);

// A horn measured from the metal, as horn_from_measurement takes it.
struct MeasuredHorn {
    HornKind kind = HornKind::pyramidal;
    FeedWaveguide guide;       // rectangular horns
    long double mouth_a_m = 0;  // rectangular: A (H-plane) and B (E-plane)
    long double mouth_b_m = 0;
    long double mouth_diameter_m = 0;   // conical
    long double throat_diameter_m = 0;  // conical
    long double axial_length_m = 0;     // throat (waveguide flange) to mouth plane, along the axis
};

HornDimensions measured_horn_dimensions(const MeasuredHorn& horn, long double frequency_ghz);

// Apexes closer than this are taken as one: a twentieth of a millimetre,
// below what a rule or a caliper reads off a horn.
inline constexpr double apex_tolerance_m = 0.05e-3;

// The horn's analysis with walls of `metal`; limits from the guide's row of
// the table (none for a custom guide).
HornAnalysis analyse_measured_horn(const HornDimensions& dimensions, const FeedWaveguide* guide, Metal metal,
                                   bool calibrated = true);

FigureReport designed_horn_report(const DesignedHorn& horn);

// The feed guide's figures, as every report names a guide: its names, its
// inside sides as stored, its band (none for a custom guide).
void add_waveguide(std::vector<Figure>& figures, const FeedWaveguide& guide);
FigureReport measured_horn_report(const MeasuredHorn& horn, const HornDimensions& dimensions,
                                  const HornAnalysis& analysis, Metal metal);

// One frequency of a sweep: the horn's dimensions at that frequency,
// analysed, the band's checks only (a sweep runs over frequencies the horn
// was not designed for, so the required gain is not checked).
struct SweepPoint {
    double frequency_hz = 0;
    HornAnalysis analysis;
};

// The frequencies from, from + step, ... up to `to` (within a millionth of
// a step), in GHz.
std::vector<long double> sweep_frequencies_ghz(long double from_ghz, long double to_ghz, long double step_ghz);
// How many they are (frequency i is from + i step), without listing them.
std::size_t sweep_point_count(long double from_ghz, long double to_ghz, long double step_ghz);

// Analyses the horn at every frequency, on several threads; the points in
// the order of the frequencies.
std::vector<SweepPoint> sweep_horn(const HornDimensions& horn, const std::optional<FeedWaveguide>& guide,
                                   const std::vector<long double>& frequencies_ghz, Metal metal);

std::vector<Figure> sweep_point_figures(const SweepPoint& point);

// Whether the horn's feed carries its mode at the analysis's frequency (the
// guide above its TE10 cut-off, the cone's throat and mouth above TE11's).
bool feed_carries_the_wave(const HornAnalysis& analysis);
