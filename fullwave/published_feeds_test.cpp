// The stored runs of the dual-mode and choke feeds (scripts/published_feeds,
// fullwave/reference/published_feeds.jsonl) held to what is published of
// such feeds: the dual-mode horn's equal E- and H-plane beams with its
// E-plane side lobes suppressed (P. D. Potter, "A new horn antenna with
// suppressed sidelobes and equal beamwidths", Microwave Journal, 1963) and
// its one phase centre for both planes (P. Day, G3PHO, "A dual mode horn for
// 10 GHz using standard copper pipe fittings", 2000). Reads the file only:
// the solver is not run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::map<std::string, nlohmann::json> stored_feeds() {
    std::map<std::string, nlohmann::json> feeds;
    std::ifstream in(std::string(VANTORIX_SOURCE) + "/fullwave/reference/published_feeds.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) {
            const nlohmann::json row = nlohmann::json::parse(line);
            feeds[row.at("feed").get<std::string>()] = row.at("verify");
        }
    return feeds;
}

TEST(PublishedFeeds, TheSearchedDualModeHornHasPottersEqualBeamsAtBothMeshes) {
    const auto feeds = stored_feeds();
    for (const char* mesh : {"normal", "fine"}) {
        const auto found = feeds.find(std::string("dual-mode searched 10.368 GHz ") + mesh);
        ASSERT_NE(found, feeds.end()) << mesh;
        const nlohmann::json& v = found->second;
        const double lambda = v.at("wavelength_mm").get<double>();
        EXPECT_NEAR(v.at("full_wave_beamwidth_3db_e_deg").get<double>(), v.at("full_wave_beamwidth_3db_h_deg").get<double>(), 1)
            << mesh;
        EXPECT_NEAR(v.at("full_wave_beamwidth_10db_e_deg").get<double>(), v.at("full_wave_beamwidth_10db_h_deg").get<double>(), 2)
            << mesh;
        EXPECT_LT(v.at("full_wave_side_lobe_e_db").get<double>(), -30) << mesh;
        EXPECT_LT(std::abs(v.at("full_wave_phase_centre_e_mm").get<double>() - v.at("full_wave_phase_centre_h_mm").get<double>()),
                  0.05 * lambda)
            << mesh;
    }
    // Its normal mesh, which the feed's search runs, is converged: the
    // fine mesh moves its directivity by under 0.1 dB and its widths by
    // under a degree (the start horn, its main guide nearer TM11's cut-off,
    // is not: README, "The dual-mode and choke feeds beside their published
    // descriptions").
    const nlohmann::json& n = feeds.at("dual-mode searched 10.368 GHz normal");
    const nlohmann::json& f = feeds.at("dual-mode searched 10.368 GHz fine");
    EXPECT_LT(std::abs(n.at("full_wave_directivity_db").get<double>() - f.at("full_wave_directivity_db").get<double>()), 0.1);
    for (const char* key : {"full_wave_beamwidth_3db_e_deg", "full_wave_beamwidth_3db_h_deg", "full_wave_beamwidth_10db_e_deg",
                            "full_wave_beamwidth_10db_h_deg"})
        EXPECT_LT(std::abs(n.at(key).get<double>() - f.at(key).get<double>()), 1) << key;
}

}  // namespace
