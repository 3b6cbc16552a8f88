#pragma once
// Designs to what the horn is to give rather than to the formulas' gain:
// the optimum-shape horn (the design formulas' horn for some gain) whose
// analysed gain, or whose analysed beamwidth, equals the request. The
// formulas' gain is searched by bisection; the analysis's gain and widths
// grow and shrink with it.

#include <optional>
#include <string>

#include <vector>

#include "command_line/horn_reports.h"
#include "fullwave/full_wave_figures.h"

enum class WidthPlane { e, h, both };

struct DesignTarget {
    std::optional<long double> gain_db;      // the analysed gain
    std::optional<long double> beamwidth_deg;  // the analysed full width
    double level_db = -10;                   // of the width: -10 or -3
    WidthPlane plane = WidthPlane::both;     // both: the mean of the two planes
};

struct TargetedDesign {
    std::optional<DesignedHorn> horn;  // none when no horn of the kind meets the request
    long double formula_gain_db = 0;   // what the design formulas were asked for
    double achieved = 0;               // the analysed gain (dB) or width (degrees) of the horn
    std::string failure;               // why none: a sentence
};

TargetedDesign design_to_target(HornKind kind, long double frequency_ghz, const DesignTarget& target,
                                const std::optional<FeedWaveguide>& guide, Metal metal);

// The same refined on openEMS runs at the normal mesh (refinement/): from
// the fast horn, the formulas' gain moved by the secant method until the
// full-wave figure meets the target (the gain: the run's directivity less
// the walls' loss by the analysis; the width: the run's), at most max_runs
// runs. The horn is the run nearest the target.
struct FullWaveTargetRun {
    long double formula_gain_db = 0;
    double figure = 0;       // NaN when the run gave none
    double seconds = 0;
    std::string failure;
    FullWaveFigures figures;
};
struct FullWaveTargeted {
    TargetedDesign design;            // the refined horn (none when no run gave a figure)
    std::vector<FullWaveTargetRun> runs;
    int best = -1;
    bool reached = false;             // within 0.1 dB or 1 degree (a run's figure moves by some
                                      // 0.1 dB as the walls' stairs move on the mesh)
    int stop_signal = 0;
    std::string failure;              // why no run could be made
};
FullWaveTargeted refine_target_full_wave(HornKind kind, long double frequency_ghz, const DesignTarget& target,
                                         const std::optional<FeedWaveguide>& guide, Metal metal,
                                         const TargetedDesign& fast, int max_runs, int threads = 4);

// The horn's analysed width for the target's level and plane; none when a
// plane's pattern does not fall so far.
std::optional<double> analysed_width_deg(const HornAnalysis& analysis, const DesignTarget& target, HornKind kind);
