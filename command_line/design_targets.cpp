#include "command_line/design_targets.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "assessment/designed_horn.h"
#include "refinement/bounded_search.h"
#include "refinement/horn_run.h"

namespace {

// The formulas' gains searched, from where every kind is still no horn (the
// pyramidal horn exists from 9.75 dB, the cone from 10.65, the sectoral horns
// from about 7) to where the horns are tens of metres long.
constexpr long double lowest_formula_db = 3, highest_formula_db = 45;

// The run's width for the target's level and plane, as analysed_width_deg.
std::optional<double> full_wave_width_deg(const FullWaveFigures& f, const DesignTarget& target, HornKind kind) {
    HornAnalysis a;
    a.e_plane.beamwidth_10db_deg = f.e_plane.beamwidth_10db_deg;
    a.h_plane.beamwidth_10db_deg = f.h_plane.beamwidth_10db_deg;
    a.e_plane.beamwidth_3db_deg = f.e_plane.beamwidth_3db_deg;
    a.h_plane.beamwidth_3db_deg = f.h_plane.beamwidth_3db_deg;
    return analysed_width_deg(a, target, kind);
}

}  // namespace

std::optional<double> analysed_width_deg(const HornAnalysis& analysis, const DesignTarget& target, HornKind kind) {
    const bool ten = target.level_db < -5;
    const std::optional<double> e = ten ? analysis.e_plane.beamwidth_10db_deg : analysis.e_plane.beamwidth_3db_deg;
    const std::optional<double> h = ten ? analysis.h_plane.beamwidth_10db_deg : analysis.h_plane.beamwidth_3db_deg;
    // A sectoral horn's beam is shaped in its flared plane only.
    WidthPlane plane = target.plane;
    if (plane == WidthPlane::both && kind == HornKind::e_sectoral) plane = WidthPlane::e;
    if (plane == WidthPlane::both && kind == HornKind::h_sectoral) plane = WidthPlane::h;
    switch (plane) {
        case WidthPlane::e: return e;
        case WidthPlane::h: return h;
        case WidthPlane::both:
            if (!e || !h) return std::nullopt;
            return (*e + *h) / 2;
    }
    return std::nullopt;
}

TargetedDesign design_to_target(HornKind kind, long double frequency_ghz, const DesignTarget& target,
                                const std::optional<FeedWaveguide>& guide, Metal metal) {
    TargetedDesign result;
    const bool by_gain = target.gain_db.has_value();
    const double wanted = static_cast<double>(by_gain ? *target.gain_db : *target.beamwidth_deg);
    // What the horn designed for the formulas' g gives, less what is asked
    // for: rising with g for the gain, falling for the width; none where the
    // horn does not exist or its width is undefined.
    auto miss = [&](long double g) -> std::optional<double> {
        const DesignedHorn horn = design_horn(kind, frequency_ghz, g, guide, metal);
        if (!horn.analysis.horn_exists) return std::nullopt;
        if (by_gain) return horn.analysis.gain_db - wanted;
        const std::optional<double> width = analysed_width_deg(horn.analysis, target, kind);
        if (!width) return std::nullopt;
        return wanted - *width;  // rises with g, as the beam narrows
    };
    // The lowest gain where the horn exists and its figure is defined, then
    // upwards by half a dB to the first that reaches the request (the
    // family's gain need not rise all the way: the E-plane sectoral horn's
    // peaks near 24 dB at 10 GHz, where its walls' loss over tens of metres
    // overtakes its directivity).
    long double low = lowest_formula_db, high = low;
    std::optional<double> at_low = miss(low), at_high;
    for (int i = 0; i < 100 && !at_low && low < highest_formula_db; ++i) at_low = miss(low += 0.25L);
    if (at_low && *at_low <= 0) {
        for (high = low; high <= highest_formula_db; high += 0.5L) {
            at_high = miss(high);
            if (!at_high) continue;
            if (*at_high >= 0) break;
            low = high;
            at_low = at_high;
        }
    }
    if (!at_low || !at_high || *at_low > 0 || *at_high < 0) {
        char sentence[300];
        if (by_gain)
            std::snprintf(sentence, sizeof sentence,
                          "no horn of this kind gives an analysed gain of %.6g dB at %.6g GHz",
                          wanted, static_cast<double>(frequency_ghz));
        else
            std::snprintf(sentence, sizeof sentence,
                          "no horn of this kind has an analysed %.0f dB beamwidth of %.6g degrees at %.6g GHz",
                          -target.level_db, wanted, static_cast<double>(frequency_ghz));
        result.failure = sentence;
        return result;
    }
    for (int i = 0; i < 60 && high - low > 1e-4L; ++i) {
        const long double middle = (low + high) / 2;
        const std::optional<double> m = miss(middle);
        if (!m || *m < 0) low = middle;
        else high = middle;
    }
    result.formula_gain_db = std::round(high * 1000) / 1000;
    DesignedHorn horn = design_horn(kind, frequency_ghz, result.formula_gain_db, guide, metal);
    const std::optional<double> width = analysed_width_deg(horn.analysis, target, kind);
    result.achieved = by_gain ? horn.analysis.gain_db : width.value_or(0);
    // The checks hold the horn to what was asked: the gain, when the gain was.
    HornInput asked = horn.record.input;
    if (by_gain) apply_gain_db(asked, *target.gain_db);
    horn.analysis.checks = check_horn(horn.dimensions, designed_horn_limits(asked, horn.guide),
                                      horn.analysis.directivity_db, horn.analysis.loss.conductor_db);
    if (!by_gain) {
        // No gain was asked for: only the band's and the horn's own checks.
        std::vector<HornCheck> kept;
        for (const HornCheck& check : horn.analysis.checks)
            if (check.code != "gain_differs_from_required") kept.push_back(check);
        horn.analysis.checks = kept;
    }
    // A beam whose width jumps (a shoulder crossing the level) is not met.
    if (!by_gain && std::fabs(result.achieved - wanted) > std::max(1.0, 0.05 * wanted)) {
        char sentence[300];
        std::snprintf(sentence, sizeof sentence,
                      "no horn of this kind has an analysed %.0f dB beamwidth of %.6g degrees: the width jumps "
                      "past it (to %.1f degrees) where a shoulder of the pattern crosses %.0f dB",
                      -target.level_db, wanted, result.achieved, target.level_db);
        result.failure = sentence;
        return result;
    }
    result.horn = horn;
    return result;
}

FullWaveTargeted refine_target_full_wave(HornKind kind, long double frequency_ghz, const DesignTarget& target,
                                         const std::optional<FeedWaveguide>& guide, Metal metal,
                                         const TargetedDesign& fast, int max_runs, int threads) {
    FullWaveTargeted out;
    const bool by_gain = target.gain_db.has_value();
    const double wanted = static_cast<double>(by_gain ? *target.gain_db : *target.beamwidth_deg);
    const double nan = std::nan("");
    // The fast figure's rate with the formulas' gain, for the first step.
    auto fast_figure = [&](long double g) -> double {
        const DesignedHorn horn = design_horn(kind, frequency_ghz, g, guide, metal);
        if (!horn.analysis.horn_exists) return nan;
        if (by_gain) return horn.analysis.gain_db;
        return analysed_width_deg(horn.analysis, target, kind).value_or(nan);
    };
    const long double g0 = fast.formula_gain_db;
    const double slope = (fast_figure(g0 + 0.25L) - fast_figure(g0 - 0.25L)) / 0.5;
    auto figure = [&](double g) -> std::optional<double> {
        const long double formula = std::round(static_cast<long double>(g) * 1000) / 1000;
        const DesignedHorn horn = design_horn(kind, frequency_ghz, formula, guide, metal);
        HornRunRequest request;
        request.dimensions = horn.dimensions;
        request.threads = threads;
        request.who = "vantorix design";
        const auto start = std::chrono::steady_clock::now();
        const HornRunOutcome ran = run_horn_full_wave(request);
        if (ran.stop_signal) {
            out.stop_signal = ran.stop_signal;
            return std::nullopt;
        }
        FullWaveTargetRun r;
        r.formula_gain_db = formula;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.failure = ran.failure;
        r.figure = nan;
        if (ran.failure.empty() && ran.figures.complete) {
            r.figures = ran.figures;
            if (by_gain) r.figure = ran.figures.directivity_db - horn.analysis.loss.conductor_db;
            else r.figure = full_wave_width_deg(ran.figures, target, kind).value_or(nan);
            if (!std::isfinite(r.figure)) r.failure = by_gain ? "no directivity" : "the pattern does not fall so far";
        } else if (r.failure.empty()) {
            r.failure = "the run gave no far field";
        }
        out.runs.push_back(r);
        const int index = static_cast<int>(out.runs.size()) - 1;
        if (std::isfinite(r.figure) &&
            (out.best < 0 || std::fabs(r.figure - wanted) < std::fabs(out.runs[static_cast<std::size_t>(out.best)].figure - wanted)))
            out.best = index;
        char line[300];
        if (std::isfinite(r.figure))
            std::snprintf(line, sizeof line, "vantorix design: full-wave run %d of at most %d, the formulas' %.3f dB: %s %.2f %s, %.0f s\n",
                          index + 1, max_runs, static_cast<double>(formula), by_gain ? "gain" : "width", r.figure,
                          by_gain ? "dBi" : "deg", r.seconds);
        else
            std::snprintf(line, sizeof line, "vantorix design: full-wave run %d of at most %d, the formulas' %.3f dB: no figure (%s)\n",
                          index + 1, max_runs, static_cast<double>(formula), r.failure.c_str());
        std::fputs(line, stderr);
        if (ran.status == 2 && out.runs.size() == 1) {
            out.failure = ran.failure;
            return std::nullopt;
        }
        return r.figure;
    };
    const RootOutcome root = secant_to_target(figure, wanted, static_cast<double>(g0), slope,
                                              static_cast<double>(lowest_formula_db), static_cast<double>(highest_formula_db),
                                              max_runs, by_gain ? 0.1 : 1.0, 0.01);
    out.reached = root.reached;
    if (out.best < 0) return out;
    const FullWaveTargetRun& best = out.runs[static_cast<std::size_t>(out.best)];
    TargetedDesign refined;
    refined.formula_gain_db = best.formula_gain_db;
    refined.achieved = best.figure;
    DesignedHorn horn = design_horn(kind, frequency_ghz, best.formula_gain_db, guide, metal);
    HornInput asked = horn.record.input;
    if (by_gain) apply_gain_db(asked, *target.gain_db);
    horn.analysis.checks = check_horn(horn.dimensions, designed_horn_limits(asked, horn.guide),
                                      horn.analysis.directivity_db, horn.analysis.loss.conductor_db);
    // The gain check holds the analysis to the request: here the runs do.
    std::vector<HornCheck> kept;
    for (const HornCheck& check : horn.analysis.checks)
        if (check.code != "gain_differs_from_required") kept.push_back(check);
    horn.analysis.checks = kept;
    refined.horn = horn;
    out.design = refined;
    return out;
}
