// `vantorix verify` as a script runs it: a small coarse model of the 10 GHz
// 12 dB pyramidal horn through the real openEMS, its figures against the
// horn's known full-wave gain, the temporary folder gone after the run and
// after Ctrl-C, and the command lines it refuses.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"

namespace {

bool openems_present() { return access("/usr/bin/openEMS", X_OK) == 0 && access("/usr/bin/nf2ff", X_OK) == 0; }

bool is_empty(const std::string& folder) { return std::filesystem::is_empty(folder); }

TEST(FullWaveVerify, CoarseTwelveDecibelPyramidAgreesWithItsKnownGain) {
    if (!openems_present()) GTEST_SKIP() << "openEMS is not installed";
    ScratchFolder tmp("vantorix-verify-test-");
    CommandSetting setting;
    setting.environment = {"TMPDIR=" + tmp.path};
    const CommandRun run = run_command({VANTORIX_BINARY, "verify", "pyramidal", "--frequency", "10", "--gain", "12",
                                        "--mesh", "coarse", "--from", "9", "--to", "11", "--step", "1", "--format",
                                        "json"},
                                       setting);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    const nlohmann::json& horn = json["horn"];
    // About 12.2 dBi by fine full-wave runs; the coarse mesh within a dB.
    EXPECT_NEAR(horn["directivity_db"].get<double>(), 12.2, 1.0);
    EXPECT_NEAR(horn["gain_db"].get<double>(), horn["directivity_db"].get<double>(), 0.5);
    EXPECT_NEAR(horn["error_figure"].get<double>(), 1.0, 0.1);
    EXPECT_LT(horn["s11_db"].get<double>(), -10);
    EXPECT_TRUE(horn["aperture_directivity_db"].is_number());
    // The beam narrower than a hemisphere, the phase centres inside the horn.
    EXPECT_GT(horn["beamwidth_3db_e_deg"].get<double>(), 20);
    EXPECT_LT(horn["beamwidth_3db_e_deg"].get<double>(), 70);
    EXPECT_GT(horn["phase_centre_h_mm"].get<double>(), 0);
    EXPECT_LT(horn["phase_centre_h_mm"].get<double>(), 30);
    ASSERT_EQ(json["points"].size(), 3u);
    EXPECT_DOUBLE_EQ(json["points"][1]["frequency_ghz"].get<double>(), 10);
    EXPECT_TRUE(is_empty(tmp.path)) << "the run's temporary folder was left behind";
}

TEST(FullWaveVerify, SigintEndsTheSolverAndRemovesTheTemporaryFolder) {
    if (!openems_present()) GTEST_SKIP() << "openEMS is not installed";
    ScratchFolder tmp("vantorix-verify-stop-");
    const std::string tmpdir = "TMPDIR=" + tmp.path;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        putenv(const_cast<char*>(tmpdir.c_str()));
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(VANTORIX_BINARY, VANTORIX_BINARY, "verify", "pyramidal", "--frequency", "10", "--gain", "20", "--mesh",
              "fine", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the solver is under way: the model written in the run's folder.
    bool started = false;
    for (int i = 0; i < 200 && !started; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path))
            if (std::filesystem::exists(entry.path() / "horn.xml")) started = true;
    }
    ASSERT_TRUE(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGINT);
    int status = 0;
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_TRUE(is_empty(tmp.path));
}

// A horn run once and kept: feed --far-field gives the dish's figures from
// that run's far field, of the horn the run modelled, without a search.
TEST(FullWaveVerify, AKeptRunFeedsADish) {
    if (!openems_present()) GTEST_SKIP() << "openEMS is not installed";
    ScratchFolder kept("vantorix-verify-feed-");
    const std::string run_folder = kept.file("cone");
    const CommandRun run = run_command({VANTORIX_BINARY, "verify", "conical", "-f", "10.368", "-d", "26.2", "-t", "20.08",
                                        "-l", "7.2", "--mesh", "coarse", "--save", run_folder, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(run_folder + "/vantorix-horn.json"));
    const CommandRun fed = run_command({VANTORIX_BINARY, "feed", "-f", "10.368", "--dish-diameter", "600", "--f-over-d",
                                        "0.4", "--far-field", run_folder, "--format", "json"});
    ASSERT_EQ(fed.status, 0) << fed.err;
    const nlohmann::json j = nlohmann::json::parse(fed.out);
    EXPECT_EQ(j["kind"], "conical");
    EXPECT_NEAR(j["mouth_diameter_mm"].get<double>(), 26.2, 1e-9);
    // Some 0.70 by the normal mesh's run; the coarse one within a few hundredths.
    EXPECT_NEAR(j["aperture_efficiency_of_dish"].get<double>(), 0.70, 0.05);
    EXPECT_NE(j["notes"].dump().find("that vantorix verify kept in"), std::string::npos);
    // The run's frequency, no other; a folder of no run; no search beside it.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } wrong[] = {
        {{"-f", "10", "--far-field", run_folder}, "was run at 10.368 GHz"},
        {{"-f", "10.368", "--far-field", kept.path}, "holds no vantorix-horn.json"},
        {{"-f", "10.368", "--far-field", run_folder, "--full-wave"}, "the horn of --far-field is the one given"},
    };
    for (const auto& c : wrong) {
        std::vector<std::string> arguments = {VANTORIX_BINARY, "feed", "--dish-diameter", "600", "--f-over-d", "0.4"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandRun refused = run_command(arguments);
        EXPECT_EQ(refused.status, 2) << c.says;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
    }
}

TEST(FullWaveVerify, WrongCommandLinesAreRefusedWithTheirReason) {
    ScratchFolder kept("vantorix-verify-kept-");
    const std::string occupied = kept.file("occupied");
    std::filesystem::create_directory(occupied);
    { std::ofstream(occupied + "/a-file") << "x"; }
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--mesh", "medium"}, "--mesh 'medium': is not coarse, normal or fine"},
        {{"--from", "6", "--to", "10", "--step", "1"}, "cut-off"},
        {{"--from", "9"}, "--to is missing"},
        {{"--save", occupied}, "needs a new or empty folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {VANTORIX_BINARY, "verify", "pyramidal", "--frequency", "10", "--gain",
                                              "15"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandRun run = run_command(arguments);
        if (!openems_present() && c.says.find("new or empty") != std::string::npos) continue;
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_TRUE(std::filesystem::exists(occupied + "/a-file"));
    // The dual-mode and choke feeds: their published proportions, round.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } revolved[] = {
        {{"dual-mode"}, "--frequency is missing"},
        {{"dual-mode", "--frequency", "10", "--gain", "15"}, "--gain: the feed is given by its published proportions"},
        {{"choke", "--frequency", "10", "--mouth", "30x20"}, "--mouth: the feed is round"},
        {{"choke", "--frequency", "10", "--diameter", "30"}, "--diameter: the choke feed's guide is --throat"},
        {{"choke", "--frequency", "10", "--threads", "x"}, "a whole number from 1 to 64"},
        {{"choke", "horn", "--frequency", "10"}, "unexpected argument 'horn'"},
    };
    for (const auto& c : revolved) {
        std::vector<std::string> arguments = {VANTORIX_BINARY, "verify"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandRun run = run_command(arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

}  // namespace
