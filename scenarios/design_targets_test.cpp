// `vantorix design` to what the horn gives: its analysed gain or its
// analysed beamwidth equal to the request, and what it refuses.
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/program_run.h"

namespace {

using Json = nlohmann::json;

CommandRun design(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {VANTORIX_BINARY, "design"});
    arguments.insert(arguments.end(), {"--format", "json"});
    return run_command(arguments);
}

TEST(DesignTargets, TheAnalysedGainIsTheOneAskedFor) {
    for (const char* kind : {"pyramidal", "conical", "e-sectoral"})
        for (const char* gain : {"12", "15", "20"}) {
            SCOPED_TRACE(std::string(kind) + " " + gain);
            const CommandRun run = design({kind, "--frequency", "10", "--gain", gain, "--to-analysed-gain"});
            ASSERT_EQ(run.status, 0) << run.err;
            const Json j = Json::parse(run.out);
            EXPECT_NEAR(j["gain_db"].get<double>(), std::stod(gain), 0.01);
            EXPECT_NE(j["notes"][0].get<std::string>().find("Designed for an analysed gain of"), std::string::npos);
            EXPECT_TRUE(j["checks"].empty()) << j["checks"];
        }
}

TEST(DesignTargets, TheAnalysedBeamwidthIsTheOneAskedFor) {
    const struct {
        const char* kind;
        const char* width;
        const char* level;
        const char* plane;
        const char* key;
    } cases[] = {
        {"pyramidal", "20", "3", "e", "beamwidth_3db_e_deg"},
        {"pyramidal", "40", "10", "h", "beamwidth_10db_h_deg"},
        {"conical", "25", "3", "h", "beamwidth_3db_h_deg"},
        {"h-sectoral", "30", "3", "both", "beamwidth_3db_h_deg"},  // the flared plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.width);
        const CommandRun run = design({c.kind, "--frequency", "10", "--beamwidth", c.width, "--level", c.level, "--plane", c.plane});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(Json::parse(run.out)[c.key].get<double>(), std::stod(c.width), 0.05);
    }
    // Both planes: their mean.
    const Json both = Json::parse(design({"pyramidal", "--frequency", "10", "--beamwidth", "20", "--level", "3"}).out);
    EXPECT_NEAR((both["beamwidth_3db_e_deg"].get<double>() + both["beamwidth_3db_h_deg"].get<double>()) / 2, 20, 0.05);
}

// --full-wave: the fast horn run first, then the secant's step from it; the
// horn chosen is the run nearest the request, its formulas' gain the one
// the report's design and note give.
TEST(DesignTargets, FullWaveRunsMoveTheFormulasGain) {
    if (access("/usr/bin/openEMS", X_OK) != 0) GTEST_SKIP() << "openEMS is not installed";
    const CommandRun run = design({"pyramidal", "--frequency", "10", "--gain", "12", "--to-analysed-gain", "--full-wave",
                                   "--max-runs", "2"});
    ASSERT_TRUE(run.status == 0 || run.status == 4) << run.err;
    const Json j = Json::parse(run.out);
    const Json& runs = j["full_wave_runs"];
    ASSERT_GE(runs.size(), 1u);
    ASSERT_LE(runs.size(), 2u);
    EXPECT_DOUBLE_EQ(runs[0]["formula_gain_db"].get<double>(), j["fast_formula_gain_db"].get<double>());
    // One run when the fast horn's run already meets the request within 0.1 dB.
    if (runs.size() == 1) EXPECT_NEAR(runs[0]["figure"].get<double>(), 12, 0.1);
    else EXPECT_NE(runs[1]["formula_gain_db"].get<double>(), runs[0]["formula_gain_db"].get<double>());
    const Json& nearest =
        runs.size() == 1 || std::fabs(runs[0]["figure"].get<double>() - 12) <= std::fabs(runs[1]["figure"].get<double>() - 12)
            ? runs[0]
            : runs[1];
    EXPECT_DOUBLE_EQ(nearest["formula_gain_db"].get<double>(), j["required_gain_db"].get<double>());
    // A 12 dB pyramid by its run: within a dB of the request.
    EXPECT_NEAR(nearest["figure"].get<double>(), 12, 1.0);
    EXPECT_NE(j["notes"][0].get<std::string>().find("Designed for a full-wave gain of 12 dBi"), std::string::npos)
        << j["notes"][0];
    EXPECT_NE(run.err.find("full-wave run 1 of at most 2"), std::string::npos) << run.err;
    // Without a target --full-wave is refused: a design's formulas give its horn.
    const CommandRun plain = design({"pyramidal", "--frequency", "10", "--gain", "12", "--full-wave"});
    EXPECT_EQ(plain.status, 2);
    EXPECT_NE(plain.err.find("--full-wave: belongs to --beamwidth or --to-analysed-gain"), std::string::npos) << plain.err;
}

TEST(DesignTargets, RequestsNoHornMeetsOrThatAreWrongAreRefused) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"pyramidal", "--frequency", "10", "--beamwidth", "200"}, "no horn of this kind"},
        {{"pyramidal", "--frequency", "10", "--gain", "5", "--to-analysed-gain"}, "no horn of this kind gives"},
        {{"pyramidal", "--frequency", "10", "--beamwidth", "20", "--gain", "20"}, "not both"},
        {{"pyramidal", "--frequency", "10", "--gain", "20", "--level", "3"}, "belongs to --beamwidth"},
        {{"pyramidal", "--frequency", "10", "--to-analysed-gain"}, "--gain is missing"},
        {{"pyramidal", "--frequency", "10", "--beamwidth", "20", "--level", "6"}, "is neither 10 nor 3"},
    };
    for (const auto& c : cases) {
        const CommandRun run = design(c.arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.says;
    }
}

}  // namespace
