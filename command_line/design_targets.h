#pragma once
// Designs to what the horn is to give rather than to the formulas' gain:
// the optimum-shape horn (the design formulas' horn for some gain) whose
// analysed gain, or whose analysed beamwidth, equals the request. The
// formulas' gain is searched by bisection; the analysis's gain and widths
// grow and shrink with it.

#include <optional>
#include <string>

#include "command_line/horn_reports.h"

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

// The horn's analysed width for the target's level and plane; none when a
// plane's pattern does not fall so far.
std::optional<double> analysed_width_deg(const HornAnalysis& analysis, const DesignTarget& target, HornKind kind);
