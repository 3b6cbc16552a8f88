#include "refinement/feed_refinement.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "analysis/physical_constants.h"
#include "dishfeed/revolved_feed.h"
#include "refinement/bounded_search.h"

namespace {

constexpr double pi = std::numbers::pi;

const char* kind_word(const HornDimensions& h) {
    if (h.revolved != RevolvedFeed::none) return revolved_feed_name(h.revolved);
    return h.kind == HornKind::conical ? "conical" : "pyramidal";
}

std::string dimensions_text(const HornDimensions& h) {
    char text[120];
    if (h.revolved == RevolvedFeed::dual_mode)
        std::snprintf(text, sizeof text, "throat %.1f mouth %.1f step %.1f phasing %.1f mm", h.throat_diameter_m * 1000,
                      h.mouth_diameter_m * 1000, h.step_length_m * 1000, h.phasing_length_m * 1000);
    else if (h.revolved == RevolvedFeed::choke)
        std::snprintf(text, sizeof text, "guide %.1f depth %.1f width %.1f setback %.1f mm", h.throat_diameter_m * 1000,
                      h.choke_depth_m * 1000, h.choke_width_m * 1000, h.choke_setback_m * 1000);
    else if (h.kind == HornKind::conical)
        std::snprintf(text, sizeof text, "D %.1f L %.1f mm", h.mouth_diameter_m * 1000, h.axial_length_m * 1000);
    else
        std::snprintf(text, sizeof text, "A %.1f B %.1f L %.1f mm", h.mouth_a_m * 1000, h.mouth_b_m * 1000,
                      h.axial_length_m * 1000);
    return text;
}

}  // namespace

FarFieldCuts full_wave_feed_cuts(const FullWaveRun& run, const FullWaveModel& model) {
    const double k = 2 * pi * model.frequency_hz / speed_of_light_m_per_s;
    double on_axis = 0;
    for (std::size_t i = 0; i < run.e_plane.theta_deg.size(); ++i)
        if (std::fabs(run.e_plane.theta_deg[i]) < 1e-3) on_axis = std::abs(run.e_plane.field[i]);
    if (!(on_axis > 0) || !std::isfinite(on_axis)) return {};
    FarFieldCuts cuts{referred_cut(run.e_plane, k, model.mouth_z_mm / 1000, on_axis),
                      referred_cut(run.h_plane, k, model.mouth_z_mm / 1000, on_axis)};
    if (cuts.e_plane.level_db.empty() || cuts.h_plane.level_db.empty()) return {};
    return cuts;
}

HornRunner openems_runner(const RefinementSettings& settings) {
    return [settings](const HornDimensions& horn) {
        HornRunRequest request;
        request.dimensions = horn;
        request.mesh = settings.mesh;
        request.threads = settings.threads;
        request.who = settings.who;
        return run_horn_full_wave(request);
    };
}

FeedRefinement refine_feed(const std::vector<HornDimensions>& starts, const FeedSearch& search,
                           const RefinementSettings& settings, const HornRunner& runner) {
    FeedRefinement out;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One run: its efficiency for the dish, or none when the search must end.
    auto run = [&](const HornDimensions& horn) -> std::optional<double> {
        if (static_cast<int>(out.runs.size()) >= settings.max_runs) return std::nullopt;
        const auto start = std::chrono::steady_clock::now();
        const HornRunOutcome ran = runner(horn);
        if (ran.stop_signal) {
            out.stop_signal = ran.stop_signal;
            return std::nullopt;
        }
        RefinementRun r;
        r.horn = horn;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.figure = nan;
        r.failure = ran.failure;
        if (ran.failure.empty()) {
            r.figures = ran.figures;
            const FarFieldCuts cuts = full_wave_feed_cuts(ran.run, ran.model);
            if (cuts.e_plane.level_db.empty()) r.failure = "the run gave no far field";
            else {
                r.evaluation = evaluate_feed_cuts(horn, cuts, search.dish);
                r.figure = r.evaluation.efficiency.aperture;
                if (!std::isfinite(r.figure)) r.figure = nan, r.failure = "the run's far field gave no efficiency";
            }
        }
        out.runs.push_back(r);
        const int index = static_cast<int>(out.runs.size()) - 1;
        if (std::isfinite(r.figure) && (out.best < 0 || r.figure > out.runs[out.best].figure)) out.best = index;
        if (settings.progress) {
            char line[300];
            if (std::isfinite(r.figure))
                std::snprintf(line, sizeof line, "%s: full-wave run %d of at most %d, %s %s: efficiency %.3f (best %.3f), %.0f s\n",
                              settings.who.c_str(), index + 1, settings.max_runs, kind_word(horn),
                              dimensions_text(horn).c_str(), r.figure, out.runs[out.best].figure, r.seconds);
            else
                std::snprintf(line, sizeof line, "%s: full-wave run %d of at most %d, %s %s: no figure (%s)\n",
                              settings.who.c_str(), index + 1, settings.max_runs, kind_word(horn),
                              dimensions_text(horn).c_str(), r.failure.c_str());
            if (settings.say) settings.say(line);
            else std::fputs(line, stderr);
        }
        // openEMS missing, or a horn it cannot model: no run will do better.
        if (ran.status == 2 && out.runs.size() == 1 && starts.size() == 1) out.failure = ran.failure;
        return std::isfinite(r.figure) ? r.figure : -std::numeric_limits<double>::infinity();
    };
    if (starts.empty()) return out;
    // 1. Each kind's fast choice.
    std::size_t chosen = 0;
    double chosen_figure = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::optional<double> f = run(starts[i]);
        if (!f) return out;
        if (*f > chosen_figure) chosen_figure = *f, chosen = i;
    }
    if (!out.failure.empty() || !std::isfinite(chosen_figure)) {
        if (out.failure.empty() && !out.runs.empty()) out.failure = out.runs.front().failure;
        return out;
    }
    // 2. The better kind refined, its dimensions in wavelengths.
    FeedSearch s = search;
    s.kind = starts[chosen].kind == HornKind::conical ? HornKind::conical : HornKind::pyramidal;
    s.revolved = starts[chosen].revolved;
    const double lambda = speed_of_light_m_per_s / s.frequency_hz;
    const FeedSearchRange range = feed_search_range(s);
    std::vector<double> x0 = feed_search_dimensions(starts[chosen]);
    for (double& v : x0) v /= lambda;
    std::vector<double> steps;
    for (double v : x0) steps.push_back(0.12 * v + 0.05);
    auto figure = [&](const std::vector<double>& x) -> std::optional<double> {
        std::vector<double> metres = x;
        for (double& v : metres) v *= lambda;
        const HornDimensions horn = feed_search_horn(s, metres);
        // The start is run already: its figure again, not a second run.
        if (x == x0) return chosen_figure;
        return run(horn);
    };
    const int left = settings.max_runs - static_cast<int>(out.runs.size());
    if (left > 0)
        nelder_mead_maximum(figure, x0, steps, SearchBox{range.low, range.high}, left + 1, 2e-4, 0.05);
    return out;
}

// The fast choices (both kinds for auto, conical first), refined on
// openEMS runs; the refined horn made a feed as the fast one is.
RefinedFeed refine_designed_feed(const FeedRequest& command, const DesignedFeed& fast, const RefinementSettings& settings) {
    RefinedFeed out;
    std::vector<HornDimensions> starts;
    if (command.kind == FeedKind::automatic) {
        for (FeedKind kind : {FeedKind::conical, FeedKind::pyramidal}) {
            FeedRequest one = command;
            one.kind = kind;
            starts.push_back(design_feed(one).dimensions);
        }
        out.fast_run = fast.conical ? 0 : 1;
    } else {
        starts.push_back(fast.dimensions);
        out.fast_run = 0;
    }
    FeedSearch search;
    search.frequency_hz = static_cast<double>(command.frequency_ghz) * 1e9;
    search.waveguide_a_m = command.guide.wg_a_m;
    search.waveguide_b_m = command.guide.wg_b_m;
    search.dish = command.dish;
    search.max_length_m = command.dish.focal_length_m;
    out.refinement = refine_feed(starts, search, settings, openems_runner(settings));
    if (out.refinement.best < 0) {
        out.failure = !out.refinement.failure.empty() ? out.refinement.failure
                                                      : std::string("vantorix feed: no full-wave run gave a figure");
        out.status = out.refinement.failure.find("not installed") != std::string::npos ? 2 : 3;
        return out;
    }
    if (out.fast_run >= static_cast<int>(out.refinement.runs.size())) out.fast_run = -1;
    FeedResult result = fast.result;
    result.best = out.refinement.runs[static_cast<std::size_t>(out.refinement.best)].evaluation;
    out.feed = designed_feed_of(command, result);
    return out;
}

RevolvedFeed revolved_feed_of(FeedKind kind) {
    return kind == FeedKind::dual_mode ? RevolvedFeed::dual_mode : kind == FeedKind::choke ? RevolvedFeed::choke : RevolvedFeed::none;
}

EfficiencyBand feed_band(const HornDimensions& horn, const FeedSearch& search, double efficiency,
                   const std::vector<double>& ratios, const HornRunner& runner) {
    EfficiencyBand band;
    band.points.push_back({horn.frequency_hz, efficiency, 0, ""});
    for (double r : ratios) {
        if (std::fabs(r - 1) < 1e-9) continue;
        HornDimensions at = horn;  // the horn as cut, at another frequency
        at.frequency_hz = horn.frequency_hz * r;
        const auto start = std::chrono::steady_clock::now();
        const HornRunOutcome ran = runner(at);
        if (ran.stop_signal) {
            band.stop_signal = ran.stop_signal;
            break;
        }
        EfficiencyPoint p{at.frequency_hz, std::numeric_limits<double>::quiet_NaN(),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), ran.failure};
        if (ran.failure.empty()) {
            const FarFieldCuts cuts = full_wave_feed_cuts(ran.run, ran.model);
            if (cuts.e_plane.level_db.empty()) p.failure = "the run gave no far field";
            else p.efficiency = evaluate_feed_cuts(at, cuts, search.dish).efficiency.aperture;
        }
        band.points.push_back(p);
    }
    std::sort(band.points.begin(), band.points.end(),
              [](const EfficiencyPoint& a, const EfficiencyPoint& b) { return a.frequency_hz < b.frequency_hz; });
    // From the highest point outwards to the first that falls more than
    // 0.5 dB below it, the edge between the two by the dB's straight line;
    // past the last point run the band is open.
    std::size_t peak = 0;
    for (std::size_t i = 0; i < band.points.size(); ++i)
        if (std::isfinite(band.points[i].efficiency) &&
            (!std::isfinite(band.points[peak].efficiency) || band.points[i].efficiency > band.points[peak].efficiency))
            peak = i;
    band.peak_efficiency = band.points[peak].efficiency;
    const double floor_db = 10 * std::log10(band.peak_efficiency) - 0.5;
    auto edge = [&](int direction, double& at_hz, bool& open) {
        int i = static_cast<int>(peak);
        open = true;
        at_hz = band.points[peak].frequency_hz;
        for (int j = i + direction; j >= 0 && j < static_cast<int>(band.points.size()); i = j, j += direction) {
            const EfficiencyPoint &inner = band.points[static_cast<std::size_t>(i)], &outer = band.points[static_cast<std::size_t>(j)];
            const double db = std::isfinite(outer.efficiency) && outer.efficiency > 0 ? 10 * std::log10(outer.efficiency) : -1e9;
            if (db < floor_db) {
                const double inner_db = 10 * std::log10(inner.efficiency);
                const double t = db > -1e8 ? (inner_db - floor_db) / (inner_db - db) : 0;
                at_hz = inner.frequency_hz + t * (outer.frequency_hz - inner.frequency_hz);
                open = false;
                return;
            }
            at_hz = outer.frequency_hz;
        }
    };
    if (std::isfinite(band.peak_efficiency) && band.peak_efficiency > 0) {
        edge(-1, band.low_hz, band.low_open);
        edge(1, band.high_hz, band.high_open);
    }
    return band;
}

RefinedRevolvedFeed refine_revolved_feed(const FeedRequest& command, const RefinementSettings& settings,
                                         const std::vector<double>& band_ratios) {
    RefinedRevolvedFeed out;
    FeedSearch search;
    search.kind = HornKind::conical;
    search.revolved = revolved_feed_of(command.kind);
    search.frequency_hz = static_cast<double>(command.frequency_ghz) * 1e9;
    search.dish = command.dish;
    search.max_length_m = command.dish.focal_length_m;
    out.start = revolved_feed_start(search.revolved, search.frequency_hz, command.dish);
    const HornRunner runner = openems_runner(settings);
    out.refinement = refine_feed({out.start}, search, settings, runner);
    if (out.refinement.best < 0) {
        out.failure = !out.refinement.failure.empty() ? out.refinement.failure
                                                      : settings.who + ": no full-wave run gave a figure";
        out.status = out.refinement.failure.find("not installed") != std::string::npos ? 2 : 3;
        return out;
    }
    const RefinementRun& best = out.refinement.runs[static_cast<std::size_t>(out.refinement.best)];
    out.best = best.evaluation;
    if (!band_ratios.empty() && !out.refinement.stop_signal) {
        if (settings.progress) {
            const std::string line = settings.who + ": the best horn's band, " + std::to_string(band_ratios.size()) +
                                     " more runs\n";
            if (settings.say) settings.say(line);
            else std::fputs(line.c_str(), stderr);
        }
        out.band = feed_band(best.horn, search, best.figure, band_ratios, runner);
    }
    return out;
}
