#pragma once
// `vantorix feed`: the whole dish's figures (dishfeed/dish_budget.h) from
// the options that describe the rest of the dish and the receiver: the gain
// budget, its uncertainty and the beamwidths always; on the sky with
// --elevation, the system with an LNA, the Sun with a solar flux; and the
// feed's cuts as CSV with --cuts.

#include <optional>
#include <string>

#include "assessment/designed_feed.h"
#include "command_line/command_options.h"
#include "command_line/figure_report.h"

struct DishBudgetOptions {
    double surface_rms_m = 0;  // 0: not given
    int struts = 0;
    double strut_width_m = 0;
    std::optional<double> s11_db;
    std::optional<double> elevation_deg;
    std::optional<double> lna_noise_figure_db;
    std::optional<double> lna_temperature_k;  // typed, or from the noise figure
    std::optional<double> solar_flux_sfu;
};

// The options read and checked against the dish and the frequency; the
// usage line when one is wrong.
std::optional<UsageError> read_dish_budget_options(const Options& options, const FeedRequest& request,
                                                   DishBudgetOptions& budget);

// The whole dish's sections and notes added to the feed's report; the
// feed's cuts are a full-wave run's when from_full_wave (then no
// uncertainty is carried: the analysis's is not the run's). run_s11_db, a
// run's S11 at the horn's guide port, gives the mismatch when --s11-db
// does not.
void add_dish_budget(FigureReport& report, const FeedRequest& request, const DesignedFeed& feed,
                     const DishBudgetOptions& budget, bool from_full_wave, std::optional<double> run_s11_db = {});

// The feed's E- and H-plane cuts the figures came from, 0 to 180 degrees:
// angle_deg, e_level_db, e_phase_deg, h_level_db, h_phase_deg; the levels
// against the field on the axis, the phases referred to the focus. The
// failure's text, empty when written.
std::string write_feed_cuts_csv(const DesignedFeed& feed, const std::string& file);
