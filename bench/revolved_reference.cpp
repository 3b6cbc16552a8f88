// The stored reference of the dual-mode and choke feeds' full-wave optima
// (dishfeed/reference/revolved_feeds.jsonl) remade from the best horns that
// bench/revolved_feeds found: each horn run once through openEMS at the
// normal mesh (a horn shared by several dishes once), and its far field
// scored for each dish as the search scored it. Prints one JSON line per
// entry, the dimensions in millimetres and in wavelengths, the dish's
// efficiencies and where the focus lies.
//
// Usage: revolved_reference GHZ DIAMETER_MM THREADS < ENTRIES
//   each entry a line: KIND F/D X1 X2 X3 X4 SEARCH_RUNS SEARCH_SECONDS
//   (the four free dimensions in mm, as revolved_feeds prints them).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/physical_constants.h"
#include "dishfeed/revolved_feed.h"
#include "refinement/feed_refinement.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: revolved_reference GHZ DIAMETER_MM THREADS < ENTRIES\n");
        return 2;
    }
    const double f = std::atof(argv[1]) * 1e9, diameter = std::atof(argv[2]) / 1000;
    RefinementSettings settings;
    settings.threads = std::atoi(argv[3]);
    settings.who = "revolved_reference";
    const HornRunner openems = openems_runner(settings);
    const double lambda = speed_of_light_m_per_s / f;
    std::map<std::vector<double>, HornRunOutcome> memo;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string kind_name;
        double ratio = 0, runs = 0, seconds = 0;
        std::vector<double> x(4);
        if (!(in >> kind_name >> ratio >> x[0] >> x[1] >> x[2] >> x[3] >> runs >> seconds)) continue;
        const RevolvedFeed kind = kind_name == "choke" ? RevolvedFeed::choke : RevolvedFeed::dual_mode;
        for (double& v : x) v /= 1000;
        const HornDimensions horn = revolved_feed_horn(kind, f, x);
        std::vector<double> key = x;
        key.push_back(kind == RevolvedFeed::choke);
        auto it = memo.find(key);
        if (it == memo.end()) it = memo.emplace(key, openems(horn, MeshLevel::normal)).first;
        const HornRunOutcome& ran = it->second;
        if (!ran.failure.empty()) {
            std::fprintf(stderr, "%s f/D %.2f: the run failed: %s\n", kind_name.c_str(), ratio, ran.failure.c_str());
            return 3;
        }
        const DishGeometry dish = prime_focus_dish(diameter, ratio * diameter);
        const FeedEvaluation e = evaluate_feed_cuts(horn, full_wave_feed_cuts(ran.run, ran.model), dish);
        const DishEfficiency& d = e.efficiency;
        // The same far field on smaller dishes of the f/D: the blockage the
        // reference's flat-field correction must give there.
        std::string smaller;
        for (double across : {10.0, 14.0}) {
            const DishGeometry small = prime_focus_dish(across * lambda, ratio * across * lambda);
            const FeedEvaluation s = evaluate_feed_cuts(horn, full_wave_feed_cuts(ran.run, ran.model), small);
            char item[120];
            std::snprintf(item, sizeof item, "%s[%.0f, %.6f, %.5f]", smaller.empty() ? "" : ", ", across,
                          s.efficiency.blockage, s.blocked_half_angle_rad * 180 / 3.14159265358979323846);
            smaller += item;
        }
        std::printf("{\"kind\": \"%s\", \"f_over_d\": %.3f, \"frequency_ghz\": %.6g, \"dish_diameter_mm\": %.1f, "
                    "\"dimensions_mm\": [%.2f, %.2f, %.2f, %.2f], \"dimensions_wavelengths\": [%.5f, %.5f, %.5f, %.5f], "
                    "\"ring_diameter_wavelengths\": %.5f, "
                    "\"efficiency\": %.6f, \"spillover\": %.6f, \"illumination\": %.6f, \"phase\": %.6f, "
                    "\"polarisation\": %.6f, \"blockage\": %.6f, \"blocked_half_angle_deg\": %.5f, "
                    "\"edge_taper_e_db\": %.2f, \"edge_taper_h_db\": %.2f, \"focus_behind_mouth_wavelengths\": %.5f, "
                    "\"phase_centre_e_wavelengths\": %.5f, \"phase_centre_h_wavelengths\": %.5f, "
                    "\"blockage_on_smaller_dishes\": [%s], \"s11_db\": %.2f, \"search_runs\": %d, \"search_seconds\": %.0f}\n",
                    kind_name.c_str(), ratio, f / 1e9, diameter * 1000, x[0] * 1000, x[1] * 1000, x[2] * 1000,
                    x[3] * 1000, x[0] / lambda, x[1] / lambda, x[2] / lambda, x[3] / lambda, horn.mouth_diameter_m / lambda,
                    d.aperture, d.spillover, d.illumination, d.phase, d.polarisation, d.blockage,
                    e.blocked_half_angle_rad * 180 / 3.14159265358979323846, d.edge_taper_e_db, d.edge_taper_h_db,
                    e.focus_behind_mouth_m / lambda, e.phase_centre_e_m / lambda, e.phase_centre_h_m / lambda,
                    smaller.c_str(), ran.figures.port.s11_db, static_cast<int>(runs), seconds);
        std::fflush(stdout);
    }
    return 0;
}
