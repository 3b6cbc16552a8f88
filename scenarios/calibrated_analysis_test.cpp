// The calibrated analysis held to the reference library it was fitted to:
// `vantorix analyse` of every horn of calibration/reference/library.jsonl
// against that horn's full-wave run. In-sample, so the bound is loose: the
// corrected directivity within its own stated uncertainty for nine runs in
// ten, and nearer the runs than aperture theory (the held-out figures are
// scripts/calibration_fit's).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/program_run.h"

namespace {

using Json = nlohmann::json;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? std::nan("") : v[v.size() / 2];
}

TEST(CalibratedAnalysis, TheLibrarysHornsAgreeWithTheirRuns) {
    std::ifstream library(std::string(VANTORIX_SOURCE) + "/calibration/reference/library.jsonl");
    ASSERT_TRUE(library) << "no reference library";
    std::vector<double> before, after;
    int within = 0, runs = 0;
    for (std::string line; std::getline(library, line);) {
        if (line.empty()) continue;
        const Json entry = Json::parse(line);
        std::vector<std::string> arguments = {VANTORIX_BINARY, "analyse"};
        for (const Json& a : entry["args"]) arguments.push_back(a.get<std::string>());
        arguments.insert(arguments.end(), {"--format", "json"});
        const CommandRun run = run_command(arguments);
        ASSERT_TRUE(run.status == 0 || run.status == 4) << entry["case"] << ": " << run.err;
        const Json analysed = Json::parse(run.out);
        const Json& full = entry["verify"]["horn"];
        if (!analysed["directivity_db"].is_number() || !full["directivity_db"].is_number()) continue;
        const double truth = full["directivity_db"].get<double>();
        const double error = std::fabs(analysed["directivity_db"].get<double>() - truth);
        before.push_back(std::fabs(full["aperture_directivity_db"].get<double>() - truth));
        after.push_back(error);
        within += error <= analysed["directivity_uncertainty_db"].get<double>() + 0.05;
        ++runs;
    }
    ASSERT_GT(runs, 20);
    EXPECT_GE(within, runs * 9 / 10) << within << " of " << runs;
    EXPECT_LT(median(after), median(before));
}

}  // namespace
