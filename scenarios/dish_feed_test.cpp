// `vantorix feed` as a script runs it: the efficiencies and the dish's gain
// agree with each other, a focal length and its f/D give one horn, the
// offset dish is seen through its own angles, wrong command lines are
// refused, and --save writes the horn's templates under the dish's name with
// the focus on the build sheet.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
    arguments.insert(arguments.begin(), {VANTORIX_BINARY, "feed"});
    return run_command(arguments);
}

TEST(DishFeed, APrimeFocusDishsEfficienciesAndGainAgree) {
    const CommandRun run = feed({"--frequency", "10.368", "--dish-diameter", "600", "--f-over-d", "0.4", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    double product = 1;
    for (const char* key : {"spillover_efficiency", "illumination_efficiency", "phase_efficiency",
                            "cross_polar_efficiency", "blockage_efficiency"}) {
        const double value = j[key].get<double>();
        EXPECT_GT(value, 0.5) << key;
        EXPECT_LE(value, 1.0 + 1e-12) << key;
        product *= value;
    }
    const double eta = j["aperture_efficiency_of_dish"].get<double>();
    EXPECT_NEAR(product, eta, 1e-9);
    EXPECT_GT(eta, 0.6);
    const double lambda = 299.792458 / 10.368;
    EXPECT_NEAR(j["dish_gain_db"].get<double>(), 10 * std::log10(eta * std::pow(M_PI * 600 / lambda, 2)), 1e-6);
    EXPECT_NEAR(j["edge_half_angle_deg"].get<double>(), 64.01, 0.01);
    // The optimum's edge taper lies near the textbooks' -10 to -11 dB.
    for (const char* key : {"edge_taper_e_db", "edge_taper_h_db"}) {
        EXPECT_GT(j[key].get<double>(), -16) << key;
        EXPECT_LT(j[key].get<double>(), -7) << key;
    }
    EXPECT_GT(j["focus_behind_mouth_mm"].get<double>(), -lambda);
    EXPECT_LT(j["focus_behind_mouth_mm"].get<double>(), j["axial_length_mm"].get<double>() + lambda);

    // The same dish by its focal length: the same horn.
    const CommandRun by_focus = feed({"--frequency", "10.368", "--dish-diameter", "600", "--focal-length", "240",
                                      "--format", "json"});
    ASSERT_EQ(by_focus.status, 0) << by_focus.err;
    EXPECT_EQ(Json::parse(by_focus.out)["aperture_efficiency_of_dish"], j["aperture_efficiency_of_dish"]);
}

// A short full-wave refinement through the real openEMS: the fast pyramid
// run first, then the search's own runs; the refined horn is the best run,
// its dish figures those of its run, and the fast choice is said beside it.
TEST(DishFeed, FullWaveRefinementKeepsItsBestRunAndSaysEachOne) {
    if (access("/usr/bin/openEMS", X_OK) != 0) GTEST_SKIP() << "openEMS is not installed";
    const CommandRun run = feed({"--frequency", "10.368", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind",
                                 "pyramidal", "--full-wave", "--max-runs", "3", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    const Json& runs = j["full_wave_runs"];
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_EQ(j["full_wave_run_count"].get<double>(), 3);
    // The first run is the fast choice, and the search never ends below it.
    EXPECT_DOUBLE_EQ(runs[0]["mouth_a_mm"].get<double>(), j["fast_mouth_a_mm"].get<double>());
    double best = 0;
    for (const Json& r : runs) best = std::max(best, r["aperture_efficiency_of_dish"].get<double>());
    EXPECT_DOUBLE_EQ(j["full_wave_aperture_efficiency_of_dish"].get<double>(), best);
    EXPECT_DOUBLE_EQ(j["aperture_efficiency_of_dish"].get<double>(), best);
    EXPECT_GE(best, j["fast_full_wave_aperture_efficiency_of_dish"].get<double>());
    EXPECT_NEAR(j["full_wave_gain_over_fast_db"].get<double>(),
                10 * std::log10(best / j["fast_full_wave_aperture_efficiency_of_dish"].get<double>()), 1e-9);
    // The fast pyramid by its own run: some 0.65 to 0.68, below aperture
    // theory's 0.70 (an independent recomputation from its far field).
    EXPECT_NEAR(j["fast_full_wave_aperture_efficiency_of_dish"].get<double>(), 0.665, 0.03);
    EXPECT_GT(j["fast_aperture_efficiency_of_dish"].get<double>(), 0.69);
    // A feed horn for f/D 0.4: some 9 to 10 dBi.
    EXPECT_GT(j["full_wave_directivity_db"].get<double>(), 8);
    EXPECT_LT(j["full_wave_directivity_db"].get<double>(), 11);
    // Each run said on standard error as it ends.
    EXPECT_NE(run.err.find("full-wave run 1 of at most 3, pyramidal"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("full-wave run 3 of at most 3"), std::string::npos) << run.err;
}

TEST(DishFeed, AnOffsetDishIsSeenThroughItsOwnAngles) {
    const CommandRun run = feed({"--frequency", "10.368", "--dish-diameter", "600x550", "--focal-length", "450",
                                 "--kind", "conical", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    EXPECT_EQ(j["kind"], "conical");
    EXPECT_EQ(j["dish"], "offset");
    EXPECT_NEAR(j["edge_half_angle_deg"].get<double>(), 29.1, 0.2);
    EXPECT_NEAR(j["feed_tilt_deg"].get<double>(), 43.9, 0.2);
    EXPECT_EQ(j["blockage_efficiency"].get<double>(), 1.0);
    // A prime-focus dish of the same f/D (450 / 550) would subtend 34 degrees.
    EXPECT_LT(j["edge_half_angle_deg"].get<double>(), 2 * std::atan(550.0 / (4 * 450)) * 180 / M_PI - 4);
}

// The 60 x 55 cm dish by its maker's focal length, by the tape from the
// LNB's mouth to its rim, and by its depth: one dish, one horn; the feed
// placed in what a tape measures, each rim's taper apart.
TEST(DishFeed, AnOffsetDishsThreeWaysGiveOneFeed) {
    const std::vector<std::string> dish = {"--frequency", "10.368", "--dish-diameter", "600x550", "--kind", "pyramidal",
                                           "--format", "json"};
    auto run_with = [&](std::vector<std::string> way) {
        way.insert(way.begin(), dish.begin(), dish.end());
        const CommandRun run = feed(way);
        EXPECT_EQ(run.status, 0) << run.err;
        return Json::parse(run.out.empty() ? "{}" : run.out);
    };
    const Json maker = run_with({"--focal-length", "450"});
    ASSERT_TRUE(maker.contains("focus_to_top_of_rim_mm"));
    const Json tape = run_with({"--to-top", std::to_string(maker["focus_to_top_of_rim_mm"].get<double>()), "--to-bottom",
                                std::to_string(maker["focus_to_bottom_of_rim_mm"].get<double>())});
    const Json depth = run_with({"--depth", std::to_string(maker["depth_at_middle_mm"].get<double>())});
    for (const Json* j : {&tape, &depth}) {
        EXPECT_NEAR((*j)["focal_length_mm"].get<double>(), 450, 0.01);
        EXPECT_NEAR((*j)["aperture_efficiency_of_dish"].get<double>(), maker["aperture_efficiency_of_dish"].get<double>(), 1e-4);
        EXPECT_NE((*j)["focal_length_from"].get<std::string>(), "");
    }
    EXPECT_FALSE(maker.contains("focal_length_from"));
    // The offset's own figures: below the equivalent dish's 0.749, a
    // cross-polar share near 0.9 %; the top rim's taper below the bottom's
    // by the space loss of its longer path, 20 log(697 / 458) = 3.7 dB.
    EXPECT_NEAR(maker["aperture_efficiency_of_dish"].get<double>(), 0.733, 0.005);
    EXPECT_NEAR(maker["cross_polar_power"].get<double>(), 0.009, 0.002);
    EXPECT_NEAR(maker["edge_taper_bottom_v_db"].get<double>() - maker["edge_taper_top_v_db"].get<double>(),
                20 * std::log10(maker["focus_to_top_of_rim_mm"].get<double>() / maker["focus_to_bottom_of_rim_mm"].get<double>()), 1e-9);
    EXPECT_FALSE(maker.contains("edge_taper_e_db"));
    EXPECT_LT(maker["mouth_to_bottom_of_rim_mm"].get<double>(), maker["mouth_to_top_of_rim_mm"].get<double>());
    EXPECT_EQ(maker["vertical_polarisation"], "the broad walls level (E-plane top to bottom)");
}

TEST(DishFeed, WrongCommandLinesAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--frequency", "10"}, "--dish-diameter is missing"},
        {{"--frequency", "10", "--dish-diameter", "600"}, "--focal-length is missing"},
        {{"--frequency", "10", "--dish-diameter", "600", "--focal-length", "240", "--f-over-d", "0.4"}, "not both"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--f-over-d", "0.4"}, "given by its focal length"},
        {{"--frequency", "10", "--dish-diameter", "550x600", "--focal-length", "450"}, "longer along the offset"},
        {{"--frequency", "10", "--dish-diameter", "600x550"}, "--to-top with --to-bottom, or --depth"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--to-top", "458", "--to-bottom", "697"}, "swapped"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--to-top", "700", "--to-bottom", "400"}, "measure the rim"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--to-top", "697"}, "--to-bottom is missing"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--depth", "38", "--focal-length", "450"}, "give one of"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--depth", "200"}, "deeper than an offset dish"},
        {{"--frequency", "10", "--dish-diameter", "600x550", "--depth", "3.85"}, "all in one unit"},
        {{"--frequency", "10", "--dish-diameter", "600", "--depth", "50"}, "measures an offset dish"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "horn"}, "is not conical"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "conical", "--waveguide", "WG16"},
         "its own circular throat"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "pyramidal"}, "unexpected argument"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--max-runs", "5"}, "belongs to --full-wave"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--full-wave", "--max-runs", "0"},
         "a whole number from 1 to 1000"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--full-wave", "--max-runs", "2.5"},
         "a whole number from 1 to 1000"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--full-wave", "--threads", "0"},
         "a whole number from 1 to 64"},
        // The dual-mode and choke feeds have no plot yet (their --save is
        // refused with it, before any run), and grow from their own
        // circular guide.
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "choke", "--plot", "/tmp/x.svg"},
         "--plot: the plot is not made for the choke feed yet"},
        // (--threads is theirs without --full-wave: their start is run.)
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "choke", "--threads", "2",
          "--plot", "/tmp/x.svg"},
         "--plot: the plot is not made for the choke feed yet"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "dual-mode", "--save", "/tmp/x",
          "--plot", "/tmp/x.svg"},
         "--plot: the plot is not made for the dual-mode feed yet"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "dual-mode", "--waveguide", "WG16"},
         "its own circular guide"},
        {{"--frequency", "10", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "choke", "--save", "/tmp/x",
          "--flange", "cover"},
         "--flange cover: the feed's round guide has no cover flange"},
    };
    for (const auto& c : cases) {
        const CommandRun run = feed(c.arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.says;
    }
}

TEST(DishFeed, SaveWritesTheHornsTemplatesUnderTheDishsName) {
    ScratchFolder folder("vantorix-feed-");
    const CommandRun run = feed({"--frequency", "10.368", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind",
                                 "conical", "--save", folder.path});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) names.push_back(entry.path().filename());
    ASSERT_FALSE(names.empty());
    std::string build;
    // The dish and the horn's size (its mouth and length, to a tenth of a
    // millimetre) name the files: two feeds that differ never share a name.
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind("feed-D600mm-F240mm-D", 0), 0u) << name;
        EXPECT_NE(name.find("mm-conical-10.368GHz-"), std::string::npos) << name;
        if (name.ends_with("-build.txt")) build = file_text(folder.file(name));
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_NE(build.find("DISH FEED"), std::string::npos) << build;
    EXPECT_NE(build.find("The focus lies "), std::string::npos) << build;
    // Focal lengths 0.4 mm apart make different horns: each keeps its files.
    ScratchFolder three("vantorix-feeds-");
    for (const char* focal : {"240", "240.4", "239.6"})
        EXPECT_EQ(feed({"--frequency", "10.368", "--dish-diameter", "600", "--focal-length", focal, "--kind", "pyramidal",
                        "--save", three.path})
                      .status,
                  0);
    std::size_t sheets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(three.path))
        sheets += entry.path().filename().string().ends_with("-build.txt");
    EXPECT_EQ(sheets, 3u);
    // Where auto picks a choke from the stored reference, --save writes its
    // pieces with no run; a cover flange, which the round guide cannot
    // take, keeps auto to the plain horns.
    ScratchFolder choke("vantorix-choke-");
    const CommandRun chosen = feed({"--frequency", "10.368", "--dish-diameter", "600", "--f-over-d", "0.35", "--save", choke.path});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_TRUE(std::filesystem::exists(choke.file("feed-D600mm-F210mm-choke-10.368GHz-build.txt"))) << chosen.err;
    EXPECT_TRUE(std::filesystem::exists(choke.file("feed-D600mm-F210mm-choke-10.368GHz-template.dxf"))) << chosen.err;
    ScratchFolder flanged("vantorix-flanged-");
    const CommandRun plain = feed({"--frequency", "10.368", "--dish-diameter", "600", "--f-over-d", "0.35", "--save",
                                   flanged.path, "--flange", "cover"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("Choke-ring"), std::string::npos) << plain.out;
}

}  // namespace

namespace {

// `vantorix feed` alone asks in the console: a wrong offset rim (wider
// than long) is told in red and the dish asked again, its focal length by
// the tape from the LNB's mouth; then the report, with where the feed
// goes, and ESC's end.
TEST(DishFeed, TheConsoleAsksForTheDish) {
    const ProgramRun run = run_program("10.368\rO550\r600\rM450\rO600\r550\rT697\r458\rCN\x1b", {"feed"});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string& out = run.out;
    EXPECT_NE(out.find("        DISH FEED"), std::string::npos) << out;
    EXPECT_NE(out.find("Warning: No dish: an offset dish's rim is longer"), std::string::npos) << out;
    EXPECT_NE(out.find("  Refine full-wave: Y - on openEMS runs (minutes)   N - no   Y/N   N"), std::string::npos) << out;
    EXPECT_NE(out.find("       Conical dish feed"), std::string::npos) << out;
    EXPECT_NE(out.find("     Rim half-angle         29.1 deg"), std::string::npos) << out;
    EXPECT_NE(out.find("     Focal length          450.0 mm   (from the distances to the rim)"), std::string::npos) << out;
    EXPECT_NE(out.find("     Mouth to the rim      69"), std::string::npos) << out;
    EXPECT_NE(out.find("     V polarisation      the probe upright"), std::string::npos) << out;
    EXPECT_NE(out.find("  [esc] to end"), std::string::npos) << out;
    for (const std::string& line : run.lines) EXPECT_LE(line.size(), 79u) << line;
    // Input that ends before ESC: the status of an unfinished run.
    EXPECT_EQ(run_program("10.368\rP600\r", {"feed"}).status, 1);
    // A prime-focus dish by its f/D or its depth: 600 mm at f/D 0.4 is 240
    // mm of focal length, 93.75 mm deep; the focal length typed as the f/D
    // is told why it is no dish and asked again.
    for (const char* focus : {"R0.4\r", "C93.75\r"}) {
        const ProgramRun prime = run_program(std::string("10.368\rP600\r") + focus + "CN\x1b", {"feed"});
        EXPECT_EQ(prime.status, 0) << prime.out;
        EXPECT_NE(prime.out.find("     Rim half-angle         64.0 deg   (f/D 0.400)"), std::string::npos) << prime.out;
    }
    const ProgramRun typed_as_ratio = run_program("10.368\rP600\rF0.4\rP600\rF240\rCN\x1b", {"feed"});
    EXPECT_NE(typed_as_ratio.out.find("Warning: No dish: its f/D, 0.000667, is outside the 0.2 to 1.5"), std::string::npos)
        << typed_as_ratio.out;
    EXPECT_NE(typed_as_ratio.out.find("(f/D 0.400)"), std::string::npos) << typed_as_ratio.out;
}

}  // namespace

namespace {

// Dishes that gather nothing, and frequencies no feed is made for, are
// refused with the option to mend (they printed efficiencies of 2.6e-33,
// gains of -345 dBi and saved a 25 mm feed for a 1 mm dish).
TEST(DishFeed, NonsenseDishesAreRefused) {
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"-f", "10.368", "--dish-diameter", "1", "--f-over-d", "0.4"}, "--dish-diameter: a dish 0.0346 wavelengths"},
        {{"-f", "10.368", "--dish-diameter", "1e-9", "--f-over-d", "0.4"}, "--dish-diameter: a dish 3.46e-11 wavelengths"},
        {{"-f", "10.368", "--dish-diameter", "600", "--focal-length", "0.4"}, "--focal-length: its f/D, 0.000667"},
        {{"-f", "10.368", "--dish-diameter", "600", "--focal-length", "1e30"}, "--focal-length: its f/D, 1.67e+27"},
        {{"-f", "10.368", "--dish-diameter", "600", "--f-over-d", "1e9"}, "--f-over-d '1e9': needs a ratio from 0.2 to 1.5"},
        {{"-f", "10.368", "--dish-diameter", "600x1e-9", "--focal-length", "450"}, "--dish-diameter: a dish 3.46e-11"},
        {{"-f", "10.368", "--dish-diameter", "600x550", "--focal-length", "1e9"}, "--focal-length: the rim is seen through"},
        {{"-f", "1e30", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "conical"},
         "--frequency '1e30': a feed is designed from 0.3 to 300 GHz"},
        // A cover flange where none can be (the plate was saved with status 0).
        {{"-f", "10.368", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "conical", "--save", "/tmp", "--flange",
          "cover"},
         "--flange cover: the conical horn's round throat guide has no cover flange"},
        {{"-f", "7", "--dish-diameter", "600", "--f-over-d", "0.4", "--kind", "pyramidal", "--save", "/tmp", "--flange",
          "cover"},
         "--flange cover: WG14 has no cover flange in the table"},
    };
    for (const auto& c : cases) {
        const CommandRun run = feed(c.arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    // The console asks again, with the reason.
    const ProgramRun asked = run_program("1e30\r10.368\rP1\rR0.4\rP600\rR0.4\rCN\x1b", {"feed"});
    EXPECT_EQ(asked.status, 0) << asked.out;
    EXPECT_NE(asked.out.find("Warning: No feed: a feed is designed from 0.3 to 300 GHz."), std::string::npos) << asked.out;
    EXPECT_NE(asked.out.find("Warning: No dish: a dish 0.0346 wavelengths across"), std::string::npos) << asked.out;
    // A length of 0 or below is asked again with the reason.
    const ProgramRun zero = run_program("10.368\rP0\r-5\r600\rR0.4\rCN\x1b", {"feed"});
    EXPECT_EQ(zero.status, 0);
    std::size_t said = 0;
    for (std::size_t at = 0; (at = zero.out.find("Warning: a length in mm above 0, please.", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 2u) << zero.out;
}

TEST(DishFeed, HelpSaysHowToMeasureTheDish) {
    const CommandRun run = feed({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: vantorix feed --frequency GHZ --dish-diameter D", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("F = D^2 / (16 c)"), std::string::npos);
    EXPECT_NE(run.out.find("length along the offset"), std::string::npos);
    EXPECT_NE(run.out.find("Exit status: 0;"), std::string::npos);
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 104u) << run.out.substr(start, end - start);
}

}  // namespace

namespace {

// Auto over the four kinds, with no run: the choke-ring feed of the stored
// reference where it beats the plain horns (a 60 cm dish at f/D 0.35), the
// plain horn where the reference says it is better or does not reach (f/D
// 0.6; 0.25 is past its span, an offset dish was not run), and the plain
// kinds alone where the request needs what the revolved feeds lack yet.
TEST(DishFeed, AutoWeighsTheFourKinds) {
    struct Case {
        std::vector<std::string> dish;
        const char* chosen;   // auto's choice; "" when its section is not there
        const char* kind;     // the report's
    } cases[] = {
        {{"--dish-diameter", "600", "--f-over-d", "0.35"}, "choke", "choke"},
        {{"--dish-diameter", "600", "--f-over-d", "0.6"}, "pyramidal", "pyramidal"},
        {{"--dish-diameter", "600", "--f-over-d", "0.25"}, "pyramidal", "pyramidal"},
        {{"--dish-diameter", "600x550", "--focal-length", "450"}, "", "pyramidal"},
        {{"--dish-diameter", "600", "--f-over-d", "0.35", "--surface-rms", "0.5"}, "", "pyramidal"},
        {{"--dish-diameter", "600", "--f-over-d", "0.35", "--elevation", "30"}, "", "pyramidal"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--frequency", "10.368", "--format", "json"};
        arguments.insert(arguments.end(), c.dish.begin(), c.dish.end());
        const CommandRun run = feed(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(run.out);
        EXPECT_EQ(j["kind"], c.kind) << c.dish[1];
        if (!*c.chosen) {
            EXPECT_FALSE(j.contains("auto_choice")) << c.dish[1];
            continue;
        }
        ASSERT_TRUE(j.contains("auto_choice")) << run.out;
        EXPECT_EQ(j["auto_choice"], c.chosen);
        // Both revolved kinds have a figure within their span, none past it.
        const bool spanned = c.dish.back() != "0.25";
        EXPECT_EQ(j["choke_aperture_efficiency_of_dish"].is_number(), spanned);
        EXPECT_EQ(j["dual_mode_aperture_efficiency_of_dish"].is_number(), spanned);
        if (std::string(c.chosen) == "choke") {
            EXPECT_NEAR(j["aperture_efficiency_of_dish"].get<double>(), j["choke_aperture_efficiency_of_dish"].get<double>(), 1e-9);
            EXPECT_GT(j["choke_aperture_efficiency_of_dish"].get<double>(), j["pyramidal_aperture_efficiency_of_dish"].get<double>());
            EXPECT_GT(j["dish_gain_uncertainty_db"].get<double>(), 0);
            EXPECT_TRUE(j.contains("choke_depth_mm")) << run.out;
            EXPECT_EQ(j["auto_close"], "none");  // 0.19 dB ahead, 0.04 dB of uncertainty
        }
    }
    // --kind choke where the reference covers the dish: the same feed, with no run.
    const Json own = Json::parse(feed({"-f", "10.368", "--dish-diameter", "600", "--f-over-d", "0.35", "--kind", "choke",
                                       "--format", "json"}).out);
    const Json chosen_choke = Json::parse(feed({"-f", "10.368", "--dish-diameter", "600", "--f-over-d", "0.35", "--format", "json"}).out);
    EXPECT_EQ(own["guide_diameter_mm"], chosen_choke["guide_diameter_mm"]);
    EXPECT_EQ(own["aperture_efficiency_of_dish"], chosen_choke["aperture_efficiency_of_dish"]);
    EXPECT_FALSE(own.contains("auto_choice"));
    // At f/D 0.5 the choke and the pyramid lie within their uncertainty
    // of each other: --full-wave would refine both.
    const Json half = Json::parse(feed({"-f", "10.368", "--dish-diameter", "600", "--f-over-d", "0.5", "--format", "json"}).out);
    const std::string chosen = half["auto_choice"], close = half["auto_close"];
    EXPECT_TRUE((chosen == "choke" && close.find("pyramidal") != std::string::npos) ||
                (chosen == "pyramidal" && close.find("choke") != std::string::npos))
        << chosen << " / " << close;
}

// The console offers the dual-mode and choke feeds beside the plain
// horns: K at f/D 0.35 gives the reference's choke with no run and no
// drawings; C, P and A are answered as before.
TEST(DishFeed, TheConsoleOffersTheRevolvedFeeds) {
    const ProgramRun choke = run_program("10.368\rP600\rR0.35\rKN\x1b", {"feed"});
    EXPECT_EQ(choke.status, 0) << choke.out;
    EXPECT_NE(choke.out.find("         Horn: C - conical   P - pyramidal   D - dual-mode   K - choke ring"), std::string::npos)
        << choke.out;
    EXPECT_NE(choke.out.find("A - the better of C and P   C/P/D/K/A   K"), std::string::npos) << choke.out;
    EXPECT_NE(choke.out.find("       Choke-ring dish feed"), std::string::npos) << choke.out;
    EXPECT_NE(choke.out.find("     Choke depth"), std::string::npos) << choke.out;
    EXPECT_NE(choke.out.find("From the stored reference of full-wave optima"), std::string::npos) << choke.out;
    EXPECT_EQ(choke.err.find("no display"), std::string::npos) << choke.err;  // nothing drawn
    for (const std::string& line : choke.lines) EXPECT_LE(line.size(), 79u) << line;
    const ProgramRun plain = run_program("10.368\rP600\rR0.35\rAN\x1b", {"feed"});
    EXPECT_NE(plain.out.find("       Pyramidal dish feed"), std::string::npos) << plain.out;
}

}  // namespace
