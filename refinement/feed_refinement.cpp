#include "refinement/feed_refinement.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <algorithm>
#include <numbers>

#include "analysis/physical_constants.h"
#include "dishfeed/revolved_feed.h"
#include "refinement/bounded_search.h"

namespace {

constexpr double pi = std::numbers::pi;

// The longest cone whose search runs on the coarse mesh, in wavelengths.
constexpr double max_coarse_search_wavelengths = 2;
// A later start on the coarse mesh this far below the best normal start is
// not run at the normal mesh, dB.
constexpr double kind_screen_db = 0.2;
// The search ends when its best has not risen by this much in so many runs.
constexpr double stalled_rise = 0.002;
constexpr int stalled_runs = 8;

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
    return [settings](const HornDimensions& horn, MeshLevel mesh) {
        HornRunRequest request;
        request.dimensions = horn;
        request.mesh = mesh;
        request.threads = settings.threads;
        request.who = settings.who;
        return run_horn_full_wave(request);
    };
}

FeedRefinement refine_feed(const std::vector<HornDimensions>& starts, const FeedSearch& search,
                           const RefinementSettings& settings, const HornRunner& runner) {
    FeedRefinement out;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double failed = -std::numeric_limits<double>::infinity();
    int coarse_best = -1;           // the best run at the search's mesh
    int normal_runs = 0, coarse_runs = 0;
    // One run at a mesh: its efficiency for the dish, or none when the search must end.
    auto run = [&](const HornDimensions& horn, MeshLevel mesh) -> std::optional<double> {
        const bool chosen_mesh = mesh == settings.mesh;
        int& count = chosen_mesh ? normal_runs : coarse_runs;
        const int most = chosen_mesh ? settings.max_runs : settings.max_search_runs;
        if (count >= most) return std::nullopt;
        const auto start = std::chrono::steady_clock::now();
        const HornRunOutcome ran = runner(horn, mesh);
        if (ran.stop_signal) {
            out.stop_signal = ran.stop_signal;
            return std::nullopt;
        }
        ++count;
        RefinementRun r;
        r.horn = horn;
        r.mesh = mesh;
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
        int& best = chosen_mesh ? out.best : coarse_best;
        if (std::isfinite(r.figure) && (best < 0 || r.figure > out.runs[static_cast<std::size_t>(best)].figure)) best = index;
        if (settings.progress) {
            const std::string what = chosen_mesh ? "full-wave run" : std::string(mesh_level_name(mesh)) + " run";
            char line[300];
            if (std::isfinite(r.figure))
                std::snprintf(line, sizeof line, "%s: %s %d of at most %d, %s %s: efficiency %.3f (best %.3f), %.0f s\n",
                              settings.who.c_str(), what.c_str(), count, most, kind_word(horn),
                              dimensions_text(horn).c_str(), r.figure, out.runs[static_cast<std::size_t>(best)].figure,
                              r.seconds);
            else
                std::snprintf(line, sizeof line, "%s: %s %d of at most %d, %s %s: no figure (%s)\n",
                              settings.who.c_str(), what.c_str(), count, most, kind_word(horn),
                              dimensions_text(horn).c_str(), r.failure.c_str());
            if (settings.say) settings.say(line);
            else std::fputs(line, stderr);
        }
        // openEMS missing, or a horn it cannot model: no run will do better.
        if (ran.status == 2 && out.runs.size() == 1 && starts.size() == 1) out.failure = ran.failure;
        return std::isfinite(r.figure) ? r.figure : failed;
    };
    if (starts.empty()) return out;
    const double lambda = speed_of_light_m_per_s / search.frequency_hz;
    auto searched_coarse = [&](const HornDimensions& h) {
        // (A dual-mode or choke feed's coarse model is no guide: its steps
        // and rings take the fine cells it does not have.)
        return settings.search_mesh != settings.mesh && settings.max_search_runs >= 2 && h.kind == HornKind::conical &&
               h.revolved == RevolvedFeed::none && h.axial_length_m <= max_coarse_search_wavelengths * lambda;
    };
    // 1. Each kind's fast choice at the chosen mesh, the first given first.
    // A later one whose search runs on the coarse mesh is run there first,
    // and at the chosen mesh only when it comes within 0.2 dB of the best
    // start there: a short cone's coarse figure has lain from 0.07 dB below
    // to 0.34 dB above its normal one in the runs measured (f/D 0.25 to
    // 0.4), so a start below that margin is worse than the best by more
    // than the 0.1 dB by which the kinds are told apart.
    const std::size_t n = starts.size();
    std::vector<double> figure_at(n, failed), coarse_at(n, nan), seconds_at(n, 0);
    double best_start = failed;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && searched_coarse(starts[i]) && std::isfinite(best_start) && best_start > 0) {
            const std::optional<double> f = run(starts[i], settings.search_mesh);
            if (!f) return out;
            coarse_at[i] = *f;
            if (!(*f > best_start * std::pow(10.0, -kind_screen_db / 10))) continue;
        }
        const std::optional<double> f = run(starts[i], settings.mesh);
        if (!f) return out;
        figure_at[i] = *f;
        seconds_at[i] = out.runs.back().seconds;
        best_start = std::max(best_start, *f);
    }
    if (!out.failure.empty() || !std::isfinite(best_start)) {
        if (out.failure.empty() && !out.runs.empty()) out.failure = out.runs.front().failure;
        return out;
    }
    // The better start is refined; of two within 0.1 dB, the one whose
    // search runs on the coarse mesh, else the one whose start ran faster
    // (more of its runs fit in the time).
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (figure_at[i] > figure_at[chosen]) chosen = i;
    const std::size_t best_kind = chosen;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == best_kind || !std::isfinite(figure_at[i]) || !(10 * std::log10(figure_at[best_kind] / figure_at[i]) < 0.1))
            continue;
        const bool coarse_i = searched_coarse(starts[i]), coarse_chosen = searched_coarse(starts[chosen]);
        if ((coarse_i && !coarse_chosen) || (coarse_i == coarse_chosen && seconds_at[i] < seconds_at[chosen])) chosen = i;
    }
    const double chosen_figure = figure_at[chosen];
    // 2. The chosen kind refined, its dimensions in wavelengths.
    FeedSearch s = search;
    s.kind = starts[chosen].kind == HornKind::conical ? HornKind::conical : HornKind::pyramidal;
    s.revolved = starts[chosen].revolved;
    const FeedSearchRange range = feed_search_range(s);
    std::vector<double> x0 = feed_search_dimensions(starts[chosen]);
    for (double& v : x0) v /= lambda;
    std::vector<double> steps;
    for (double v : x0) steps.push_back(0.12 * v + 0.05);
    auto horn_at = [&](const std::vector<double>& x) {
        std::vector<double> metres = x;
        for (double& v : metres) v *= lambda;
        return feed_search_horn(s, metres);
    };
    // A short cone's search on the coarse mesh: its model takes the fine
    // cells along the whole cone, and its coarse figure follows the normal
    // one (within 0.011 of it at f/D 0.3 and 0.4, 0.034 above it for the
    // 113 mm mouth at f/D 0.25). A long horn's walls step by a
    // coarse cell every half guide wavelength or so and reflect in phase
    // (fullwave/horn_model.cpp): the coarse figure of a 7-wavelength cone
    // jumps by 0.05 between horns a millimetre apart, and a pyramid's, whose
    // model takes the air's cells along its length, by 0.1 and more. Their
    // searches run at the normal mesh.
    const bool two_meshes = searched_coarse(starts[chosen]) && settings.max_runs > normal_runs;
    const MeshLevel trial_mesh = two_meshes ? settings.search_mesh : settings.mesh;
    // The start's figure on the search's mesh: run there too unless the same.
    double start_figure = chosen_figure;
    if (two_meshes && std::isfinite(coarse_at[chosen])) start_figure = coarse_at[chosen];
    else if (two_meshes) {
        const std::optional<double> f = run(starts[chosen], trial_mesh);
        if (!f) return out;
        start_figure = *f;
    }
    const int left = two_meshes ? settings.max_search_runs - coarse_runs : settings.max_runs - normal_runs;
    std::vector<std::pair<double, std::vector<double>>> trials;  // the search's figures and points
    // The search also ends once its best figure has not risen by more than
    // stalled_rise in stalled_runs runs: where the searches of 16 normal
    // runs rose, their best rose every 1 to 3 runs (f/D 0.25 to 0.4); the
    // offset dish's pyramid's best came at its fourth run and none of the
    // next 12 beat it. On the coarse mesh, whose figure lies within some
    // 0.01 of the normal one, a smaller climb is no guide to the normal
    // mesh's best.
    double stall_best = start_figure;
    int since_rise = 0;
    auto figure = [&](const std::vector<double>& x) -> std::optional<double> {
        // The start is run already: its figure again, not a second run.
        if (x == x0) return start_figure;
        if (since_rise >= stalled_runs) return std::nullopt;
        const std::optional<double> f = run(horn_at(x), trial_mesh);
        if (f) trials.emplace_back(*f, x);
        if (f && *f > stall_best + stalled_rise) stall_best = *f, since_rise = 0;
        else ++since_rise;
        return f;
    };
    // At the normal mesh the search ends once the simplex's figures agree
    // within 2e-4 (0.001 dB at these efficiencies) and its sides are a
    // twentieth of the first steps; on the coarse mesh, whose figure only
    // ranks the points that the normal runs confirm, at 1e-3 and a tenth.
    if (left > 0)
        nelder_mead_maximum(figure, x0, steps, SearchBox{range.low, range.high}, left + 1, two_meshes ? 1e-3 : 2e-4,
                            two_meshes ? 0.1 : 0.05);
    if (!two_meshes || out.stop_signal) return out;
    // 3. The search's best points that beat the start on its mesh, again at
    // the chosen mesh, the best first, until one beats the best normal run.
    std::stable_sort(trials.begin(), trials.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const double to_beat = out.runs[static_cast<std::size_t>(out.best)].figure;
    int confirmed = 0;
    for (const auto& [f, x] : trials) {
        if (confirmed >= settings.confirm_runs || !(f > start_figure)) break;
        const std::optional<double> normal = run(horn_at(x), settings.mesh);
        if (!normal || *normal > to_beat) break;
        ++confirmed;
    }
    return out;
}

// The fast choices (both kinds for auto, the fast choice first), refined on
// openEMS runs; the refined horn made a feed as the fast one is.
RefinedFeed refine_designed_feed(const FeedRequest& command, const DesignedFeed& fast, const RefinementSettings& settings) {
    RefinedFeed out;
    std::vector<HornDimensions> starts;
    // The fast choice first (it is always run at the normal mesh), then for
    // auto the other kind's.
    starts.push_back(fast.dimensions);
    out.fast_run = 0;
    if (command.kind == FeedKind::automatic) {
        FeedRequest other = command;
        other.kind = fast.conical ? FeedKind::pyramidal : FeedKind::conical;
        starts.push_back(design_feed(other).dimensions);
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
        const HornRunOutcome ran = runner(at, MeshLevel::normal);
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

namespace {

FeedSearch revolved_search(const FeedRequest& command) {
    FeedSearch search;
    search.kind = HornKind::conical;
    search.revolved = revolved_feed_of(command.kind);
    search.frequency_hz = static_cast<double>(command.frequency_ghz) * 1e9;
    search.dish = command.dish;
    search.max_length_m = command.dish.focal_length_m;
    return search;
}

}  // namespace

void add_revolved_band(RefinedRevolvedFeed& out, const FeedRequest& command, const RefinementSettings& settings,
                       const std::vector<double>& band_ratios) {
    if (band_ratios.empty() || out.refinement.stop_signal || out.refinement.best < 0) return;
    const RefinementRun& best = out.refinement.runs[static_cast<std::size_t>(out.refinement.best)];
    if (settings.progress) {
        const std::string line = settings.who + ": the best horn's band, " + std::to_string(band_ratios.size()) +
                                 " more runs\n";
        if (settings.say) settings.say(line);
        else std::fputs(line.c_str(), stderr);
    }
    out.band = feed_band(best.horn, revolved_search(command), best.figure, band_ratios, openems_runner(settings));
}

RefinedRevolvedFeed refine_revolved_feed(const FeedRequest& command, const RefinementSettings& settings,
                                         const std::vector<double>& band_ratios, const HornDimensions* start) {
    RefinedRevolvedFeed out;
    const FeedSearch search = revolved_search(command);
    out.start = start ? *start : revolved_feed_start(search.revolved, search.frequency_hz, command.dish);
    out.from_reference = start != nullptr;
    out.refinement = refine_feed({out.start}, search, settings, openems_runner(settings));
    if (out.refinement.best < 0) {
        out.failure = !out.refinement.failure.empty() ? out.refinement.failure
                                                      : settings.who + ": no full-wave run gave a figure";
        out.status = out.refinement.failure.find("not installed") != std::string::npos ? 2 : 3;
        return out;
    }
    out.best = out.refinement.runs[static_cast<std::size_t>(out.refinement.best)].evaluation;
    add_revolved_band(out, command, settings, band_ratios);
    return out;
}
