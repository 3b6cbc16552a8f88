// `vantorix feed` with the rest of the dish: the budget's terms add up to
// the whole dish's gain, G/T and the Sun's Y-factor follow from the system
// temperature, the --cuts file holds the cuts the figures came from (its
// spillover is the report's), a full-wave run's S11 is the mismatch unless
// one is typed, and wrong options are refused with status 2.
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

CommandRun feed(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {VANTORIX_BINARY, "feed", "--frequency", "10.368", "--dish-diameter", "600",
                                         "--f-over-d", "0.4"});
    return run_command(arguments);
}

TEST(DishBudgetCommand, TheBudgetAddsUpAndTheCutsAreTheFiguresOwn) {
    ScratchFolder folder("vantorix-budget-");
    const std::string cuts = folder.file("cuts.csv");
    const CommandRun run = feed({"--surface-rms", "0.5", "--struts", "3", "--strut-width", "10", "--s11-db", "-15",
                                 "--elevation", "30", "--lna-noise-figure", "1.5", "--solar-flux", "100", "--cuts", cuts,
                                 "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    double sum = j["budget_ideal_gain_db"].get<double>();
    for (const char* term : {"budget_spillover_db", "budget_illumination_db", "budget_phase_db", "budget_cross_polar_db",
                             "budget_feed_blockage_db", "budget_strut_blockage_db", "budget_surface_db",
                             "budget_mismatch_db", "budget_feed_walls_db"}) {
        EXPECT_LE(j[term].get<double>(), 1e-12) << term;
        sum += j[term].get<double>();
    }
    EXPECT_NEAR(sum, j["whole_dish_gain_db"].get<double>(), 1e-9);
    // The feed's own terms are its efficiencies; the gain before the rest is the feed's.
    EXPECT_NEAR(j["budget_spillover_db"].get<double>(), 10 * std::log10(j["spillover_efficiency"].get<double>()), 1e-9);
    EXPECT_NEAR(j["budget_mismatch_db"].get<double>(), 10 * std::log10(1 - std::pow(10, -1.5)), 1e-9);
    EXPECT_NEAR(j["budget_surface_db"].get<double>(), -0.205, 0.001);  // exp(-(4 pi 0.5 / 28.915)^2)
    EXPECT_LT(j["budget_strut_blockage_db"].get<double>(), -0.2);
    EXPECT_GT(j["budget_strut_blockage_db"].get<double>(), -0.5);
    ASSERT_TRUE(j["whole_dish_gain_uncertainty_db"].is_number());
    // Beamwidths about 58 to 72 lambda / D.
    const double lambda_over_d = 299.792458 / 10.368 / 600;
    for (const char* key : {"dish_beamwidth_3db_e_deg", "dish_beamwidth_3db_h_deg"}) {
        EXPECT_GT(j[key].get<double>(), 58 * lambda_over_d) << key;
        EXPECT_LT(j[key].get<double>(), 72 * lambda_over_d) << key;
    }
    // The noise adds up; G/T and Y from the system's temperature.
    const double antenna = j["antenna_temperature_k"].get<double>();
    EXPECT_NEAR(j["dish_sky_temperature_k"].get<double>() + j["spillover_ground_temperature_k"].get<double>() +
                    j["spillover_sky_temperature_k"].get<double>() + j["feed_walls_temperature_k"].get<double>(),
                antenna, 0.01);
    const double system = j["system_temperature_k"].get<double>();
    EXPECT_NEAR(j["lna_temperature_k"].get<double>(), 290 * (std::pow(10, 0.15) - 1), 1e-9);
    EXPECT_NEAR(system, antenna + j["lna_temperature_k"].get<double>(), 1e-9);
    EXPECT_NEAR(j["g_over_t_db_per_k"].get<double>(), j["whole_dish_gain_db"].get<double>() - 10 * std::log10(system), 1e-9);
    EXPECT_NEAR(j["sun_noise_db"].get<double>(), 10 * std::log10(1 + j["sun_temperature_rise_k"].get<double>() / system), 1e-9);

    // The cuts: 181 angles, both on one scale, 0 dB on the axis; their
    // spillover past the 64.0 degree rim is the report's.
    std::istringstream lines(file_text(cuts));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "angle_deg,e_level_db,e_phase_deg,h_level_db,h_phase_deg");
    std::vector<std::array<double, 5>> rows;
    for (; std::getline(lines, line);) {
        std::array<double, 5> row{};
        std::istringstream fields(line);
        char comma = 0;
        fields >> row[0] >> comma >> row[1] >> comma >> row[2] >> comma >> row[3] >> comma >> row[4];
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 181u);
    EXPECT_EQ(rows.back()[0], 180);
    EXPECT_NEAR(rows[0][1], 0, 1e-9);
    EXPECT_NEAR(rows[0][3], 0, 0.01);
    const double rim = j["edge_half_angle_deg"].get<double>() * std::numbers::pi / 180, step = std::numbers::pi / 180;
    double inside = 0, total = 0;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        auto power = [&](std::size_t k) {
            return (std::pow(10, rows[k][1] / 10) + std::pow(10, rows[k][3] / 10)) * std::sin(k * step);
        };
        const double slice = (power(i) + power(i + 1)) / 2 * step;
        total += slice;
        if ((i + 1) * step <= rim) inside += slice;
        else if (i * step < rim) inside += slice * (rim - i * step) / step;
    }
    EXPECT_NEAR(inside / total, j["spillover_efficiency"].get<double>(), 0.003);
}

// One full-wave run (a few seconds of openEMS): its S11 at the guide's
// port is the mismatch when none is typed, a typed one replaces it, and no
// uncertainty is carried from the analysis to the run's cuts.
TEST(DishBudgetCommand, AFullWaveRunsS11IsTheMismatchUnlessOneIsTyped) {
    if (access("/usr/bin/openEMS", X_OK) != 0) GTEST_SKIP() << "openEMS is not installed";
    const CommandRun run = feed({"--kind", "pyramidal", "--full-wave", "--max-runs", "1", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    const double s11 = j["full_wave_s11_db"].get<double>();
    ASSERT_LT(s11, -3);
    EXPECT_NEAR(j["budget_mismatch_db"].get<double>(), 10 * std::log10(1 - std::pow(10, s11 / 10)), 1e-9);
    EXPECT_TRUE(j["probe_s11_db"].is_null());
    EXPECT_TRUE(j["whole_dish_gain_uncertainty_db"].is_null());
    const CommandRun typed = feed({"--kind", "pyramidal", "--full-wave", "--max-runs", "1", "--s11-db", "-20", "--format", "json"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_NEAR(Json::parse(typed.out)["budget_mismatch_db"].get<double>(), 10 * std::log10(0.99), 1e-9);
}

TEST(DishBudgetCommand, WrongOptionsAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--struts", "3"}, "--strut-width is missing"},
        {{"--strut-width", "10"}, "belongs to --struts"},
        {{"--struts", "2.5", "--strut-width", "10"}, "a whole number of struts"},
        {{"--struts", "13", "--strut-width", "10"}, "a whole number of struts"},
        {{"--struts", "3", "--strut-width", "120"}, "wider than the dish's radius"},
        {{"--surface-rms", "4"}, "an eighth of the wavelength"},
        {{"--surface-rms", "0"}, "must be above zero"},
        {{"--s11-db", "3"}, "below 0"},
        {{"--elevation", "91"}, "0 to 90 degrees"},
        {{"--elevation", "high"}, "0 to 90 degrees"},
        {{"--lna-noise-figure", "1.5"}, "needs --elevation"},
        {{"--elevation", "30", "--lna-noise-figure", "25"}, "0 to 20"},
        {{"--elevation", "30", "--lna-noise-figure", "1", "--lna-temperature", "75"}, "not both"},
        {{"--elevation", "30", "--solar-flux", "100"}, "needs --lna-noise-figure"},
        {{"--elevation", "30", "--lna-temperature", "75", "--solar-flux", "0"}, "solar flux units"},
        {{"--cuts", "cuts.txt"}, "must end in .csv"},
    };
    for (const auto& c : cases) {
        const CommandRun run = feed(c.arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.says;
    }
    // An offset dish's arm blocks nothing; the sky's model ends at 50 GHz.
    const CommandRun offset = run_command({VANTORIX_BINARY, "feed", "-f", "10", "--dish-diameter", "600x550",
                                           "--focal-length", "450", "--struts", "1", "--strut-width", "10"});
    EXPECT_EQ(offset.status, 2);
    EXPECT_NE(offset.err.find("outside its beam"), std::string::npos) << offset.err;
    const CommandRun high = run_command({VANTORIX_BINARY, "feed", "-f", "60", "--dish-diameter", "600", "--f-over-d",
                                         "0.4", "--elevation", "30"});
    EXPECT_EQ(high.status, 2);
    EXPECT_NE(high.err.find("1 to 50 GHz"), std::string::npos) << high.err;
}

}  // namespace
