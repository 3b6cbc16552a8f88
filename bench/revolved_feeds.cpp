// The dual-mode and choke feeds searched full-wave for a dish of each f/D,
// as vantorix feed --kind K --full-wave searches them: one program so that
// the runs the searches share (the dual-mode's start and first simplex are
// the same for every dish) are run once. Prints, for each dish, the best
// horn, its efficiency and dish gain, the runs it took (new and shared)
// and their time; then the best horns' bands when asked.
//
// Usage: revolved_feeds KIND GHZ DIAMETER_MM MAX_RUNS THREADS BAND_RATIOS F/D...
//   KIND dual-mode or choke; BAND_RATIOS a comma list (0.97,1.03) or '-'.
// MAX_RUNS 0: the band alone of the horn whose four free dimensions (mm)
// follow, for the one F/D after them: ... 0 THREADS RATIOS X1 X2 X3 X4 F/D.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/physical_constants.h"
#include "assessment/designed_feed.h"
#include "dishfeed/revolved_feed.h"
#include "refinement/feed_refinement.h"

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: revolved_feeds KIND GHZ DIAMETER_MM MAX_RUNS THREADS BAND_RATIOS F/D...\n");
        return 2;
    }
    const RevolvedFeed kind = std::strcmp(argv[1], "choke") == 0 ? RevolvedFeed::choke : RevolvedFeed::dual_mode;
    const double f = std::atof(argv[2]) * 1e9, diameter = std::atof(argv[3]) / 1000;
    RefinementSettings settings;
    settings.max_runs = std::atoi(argv[4]);
    settings.threads = std::atoi(argv[5]);
    settings.who = std::string("revolved_feeds ") + argv[1];
    std::vector<double> ratios;
    if (std::strcmp(argv[6], "-") != 0) {
        std::stringstream list(argv[6]);
        for (std::string item; std::getline(list, item, ',');) ratios.push_back(std::atof(item.c_str()));
    }
    const HornRunner openems = openems_runner(settings);
    std::map<std::vector<double>, HornRunOutcome> memo;
    int new_runs = 0;
    double new_seconds = 0;
    auto runner = [&](const HornDimensions& horn, MeshLevel mesh) {
        std::vector<double> key = revolved_feed_dimensions(horn);
        for (double& v : key) v = std::round(v * 1e9);
        key.push_back(std::round(horn.frequency_hz));
        if (auto it = memo.find(key); it != memo.end()) return it->second;
        const auto start = std::chrono::steady_clock::now();
        HornRunOutcome out = openems(horn, mesh);
        new_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++new_runs;
        if (!out.stop_signal) memo.emplace(key, out);
        return out;
    };
    if (settings.max_runs == 0 && argc == 12) {
        std::vector<double> x;
        for (int i = 7; i < 11; ++i) x.push_back(std::atof(argv[i]) / 1000);
        const HornDimensions horn = revolved_feed_horn(kind, f, x);
        FeedSearch search;
        search.kind = HornKind::conical;
        search.revolved = kind;
        search.frequency_hz = f;
        const double ratio = std::atof(argv[11]);
        search.dish = prime_focus_dish(diameter, ratio * diameter);
        const HornRunOutcome own = runner(horn, MeshLevel::normal);
        if (!own.failure.empty()) {
            std::printf("the horn's run failed: %s\n", own.failure.c_str());
            return 3;
        }
        const double e = evaluate_feed_cuts(horn, full_wave_feed_cuts(own.run, own.model), search.dish).efficiency.aperture;
        const EfficiencyBand band = feed_band(horn, search, e, ratios, runner);
        std::printf("BAND %s f/D %.2f:", argv[1], ratio);
        for (const EfficiencyPoint& p : band.points) std::printf(" %.4f GHz %.3f;", p.frequency_hz / 1e9, p.efficiency);
        std::printf(" within 0.5 dB from %s%.4f to %s%.4f GHz; %d runs, %.0f s\n", band.low_open ? "<=" : "",
                    band.low_hz / 1e9, band.high_open ? ">=" : "", band.high_hz / 1e9, new_runs, new_seconds);
        return 0;
    }
    for (int i = 7; i < argc; ++i) {
        const double ratio = std::atof(argv[i]);
        FeedSearch search;
        search.kind = HornKind::conical;
        search.revolved = kind;
        search.frequency_hz = f;
        search.dish = prime_focus_dish(diameter, ratio * diameter);
        search.max_length_m = search.dish.focal_length_m;
        const int runs_before = new_runs;
        const double seconds_before = new_seconds;
        const HornDimensions start = revolved_feed_start(kind, f, search.dish);
        const FeedRefinement r = refine_feed({start}, search, settings, runner);
        if (r.best < 0) {
            std::printf("f/D %.2f: no run gave a figure (%s)\n", ratio, r.failure.c_str());
            continue;
        }
        const RefinementRun& best = r.runs[static_cast<std::size_t>(r.best)];
        const double lambda = speed_of_light_m_per_s / f;
        const std::vector<double> x = revolved_feed_dimensions(best.horn);
        std::printf("RESULT %s f/D %.2f: start efficiency %.3f, best %.3f, dish gain %.2f dBi; dims mm %.2f %.2f %.2f %.2f "
                    "(lambda %.3f %.3f %.3f %.3f); edge taper E %.1f H %.1f dB; focus %.1f mm behind the mouth; "
                    "runs %zu (%d new, %.0f s new)\n",
                    argv[1], ratio, r.runs.front().figure, best.figure,
                    dish_gain_db(search.dish, best.figure, lambda), x[0] * 1000, x[1] * 1000, x[2] * 1000, x[3] * 1000,
                    x[0] / lambda, x[1] / lambda, x[2] / lambda, x[3] / lambda, best.evaluation.efficiency.edge_taper_e_db,
                    best.evaluation.efficiency.edge_taper_h_db, best.evaluation.focus_behind_mouth_m * 1000,
                    r.runs.size(), new_runs - runs_before, new_seconds - seconds_before);
        std::fflush(stdout);
        if (!ratios.empty()) {
            const EfficiencyBand band = feed_band(best.horn, search, best.figure, ratios, runner);
            std::printf("BAND %s f/D %.2f:", argv[1], ratio);
            for (const EfficiencyPoint& p : band.points) std::printf(" %.4f GHz %.3f;", p.frequency_hz / 1e9, p.efficiency);
            std::printf(" within 0.5 dB from %s%.4f to %s%.4f GHz\n", band.low_open ? "<=" : "", band.low_hz / 1e9,
                        band.high_open ? ">=" : "", band.high_hz / 1e9);
            std::fflush(stdout);
        }
    }
    std::printf("TOTAL %s: %d new runs, %.0f s\n", argv[1], new_runs, new_seconds);
    return 0;
}
