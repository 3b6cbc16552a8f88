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

#include <cmath>
#include <nlohmann/json.hpp>

#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"

namespace {

bool openems_present() { return access("/usr/bin/openEMS", X_OK) == 0 && access("/usr/bin/nf2ff", X_OK) == 0; }

bool is_empty(const std::string& folder) { return std::filesystem::is_empty(folder); }

TEST(FullWaveVerify, CoarseTwelveDecibelPyramidAgreesWithItsKnownGain) {
    if (!openems_present()) GTEST_SKIP() << "openEMS is not installed";
    // Fed by the guide's mode, and by the build sheet's coax probe (the
    // default for a designed horn): the same horn, its S11 the port's or
    // the connector's.
    for (const char* feed : {"port", ""}) {
        ScratchFolder tmp("vantorix-verify-test-");
        CommandSetting setting;
        setting.environment = {"TMPDIR=" + tmp.path};
        std::vector<std::string> arguments = {VANTORIX_BINARY, "verify", "pyramidal", "--frequency", "10", "--gain", "12",
                                              "--mesh", "coarse", "--from", "9", "--to", "11", "--step", "1", "--format",
                                              "json"};
        if (*feed) arguments.insert(arguments.end(), {"--feed", feed});
        const CommandRun run = run_command(arguments, setting);
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json json = nlohmann::json::parse(run.out);
        const nlohmann::json& horn = json["horn"];
        const bool probe = !*feed;
        // About 12.2 dBi by fine full-wave runs; the coarse mesh within a dB.
        EXPECT_NEAR(horn["directivity_db"].get<double>(), 12.2, 1.0) << feed;
        EXPECT_NEAR(horn["gain_db"].get<double>(), horn["directivity_db"].get<double>(), 0.5) << feed;
        EXPECT_NEAR(horn["error_figure"].get<double>(), 1.0, 0.1) << feed;
        EXPECT_TRUE(horn["aperture_directivity_db"].is_number());
        // The beam narrower than a hemisphere, the phase centres inside the horn.
        EXPECT_GT(horn["beamwidth_3db_e_deg"].get<double>(), 20);
        EXPECT_LT(horn["beamwidth_3db_e_deg"].get<double>(), 70);
        EXPECT_GT(horn["phase_centre_h_mm"].get<double>(), 0);
        EXPECT_LT(horn["phase_centre_h_mm"].get<double>(), 30);
        ASSERT_EQ(json["points"].size(), 3u);
        EXPECT_DOUBLE_EQ(json["points"][1]["frequency_ghz"].get<double>(), 10);
        EXPECT_TRUE(is_empty(tmp.path)) << "the run's temporary folder was left behind";
        if (!probe) {
            EXPECT_LT(horn["s11_db"].get<double>(), -10);
            EXPECT_FALSE(horn.contains("mismatch_loss_db"));
            continue;
        }
        // The probe's run: the connector's reflection, its mismatch loss
        // -10 log10(1 - |S11|^2) and the gain counting it, the pin as the
        // build sheet places it (WR-90 at 10 GHz: lambda_g / 4 = 9.93 mm,
        // lambda / 4 = 7.49 mm).
        const double s11 = horn["s11_db"].get<double>();
        EXPECT_LT(s11, -0.5);
        EXPECT_NEAR(horn["mismatch_loss_db"].get<double>(), -10 * std::log10(1 - std::pow(10, s11 / 10)), 0.02);
        EXPECT_NEAR(horn["realized_gain_db"].get<double>(),
                    horn["gain_db"].get<double>() - horn["mismatch_loss_db"].get<double>(), 0.02);
        EXPECT_NEAR(horn["probe_from_short_mm"].get<double>(), 9.93, 0.01);
        EXPECT_NEAR(horn["probe_length_mm"].get<double>(), 7.49, 0.01);
        // On WR-90 the guide carries its TE10 alone over the band: S11 by
        // the cascade of the horn's port run with the probe's transition.
        EXPECT_EQ(horn["s11_model"], "the port's run cascaded with the probe's transition");
        EXPECT_GT(horn["transition_cells"].get<double>(), 0);
        for (const nlohmann::json& point : json["points"]) EXPECT_LT(point["s11_db"].get<double>(), -0.5);
    }
}

// Started in a temporary folder of its own, until the solver is under way.
pid_t started_verify(const std::string& tmp) {
    const std::string tmpdir = "TMPDIR=" + tmp;
    const pid_t pid = fork();
    if (pid == 0) {
        putenv(const_cast<char*>(tmpdir.c_str()));
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(VANTORIX_BINARY, VANTORIX_BINARY, "verify", "pyramidal", "--frequency", "10", "--gain", "20", "--mesh",
              "fine", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the model is written in the run's folder.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const auto& entry : std::filesystem::directory_iterator(tmp))
            if (std::filesystem::exists(entry.path() / "horn.xml")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return pid;
            }
    }
    return pid;
}

// Ctrl-C, SIGTERM's kin and Ctrl-\ end the solver (its whole process
// group) and remove the temporary folder; SIGKILL, which nothing catches,
// leaves it, and the next run sweeps it away.
TEST(FullWaveVerify, SigintEndsTheSolverAndRemovesTheTemporaryFolder) {
    if (!openems_present()) GTEST_SKIP() << "openEMS is not installed";
    for (const int signal : {SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        ScratchFolder tmp("vantorix-verify-stop-");
        const pid_t pid = started_verify(tmp.path);
        ASSERT_GT(pid, 0);
        kill(pid, signal);
        int status = 0;
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_TRUE(is_empty(tmp.path));
    }
    ScratchFolder tmp("vantorix-verify-killed-");
    const pid_t pid = started_verify(tmp.path);
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    EXPECT_FALSE(is_empty(tmp.path));  // the dead run's folder, its solver orphaned in it
    CommandSetting setting;
    setting.environment = {"TMPDIR=" + tmp.path};
    const CommandRun next = run_command({VANTORIX_BINARY, "verify", "pyramidal", "-f", "10", "-g", "12", "--mesh", "coarse"}, setting);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(is_empty(tmp.path));
    // The orphaned solver was ended with its folder: no process works there.
    EXPECT_NE(std::system(("ls -l /proc/[0-9]*/cwd 2>/dev/null | grep -q '" + tmp.path + "'").c_str()), 0);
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
    // A folder another run has claimed (its lock file).
    const std::string claimed = kept.file("claimed");
    std::filesystem::create_directory(claimed);
    { std::ofstream(claimed + "/.vantorix-run"); }
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--mesh", "medium"}, "--mesh 'medium': is not coarse, normal or fine"},
        {{"--feed", "coax"}, "--feed 'coax': is neither probe nor port"},
        {{"--from", "6", "--to", "10", "--step", "1"}, "cut-off"},
        {{"--from", "9"}, "--to is missing"},
        {{"--save", occupied}, "needs a new or empty folder"},
        {{"--save", claimed}, "another run holds the folder"},
        {{"--plot", "/nonexistent-vantorix-folder/plot.png"}, "is not one that can be written"},
        {{"--dimensions", "20,30,10,50"}, "--dimensions: it gives a dual-mode or choke feed"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {VANTORIX_BINARY, "verify", "pyramidal", "--frequency", "10", "--gain",
                                              "15"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandRun run = run_command(arguments);
        if (!openems_present() && c.arguments[0] == "--save") continue;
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
        // A feed given whole: four lengths, in their order and signs.
        {{"dual-mode", "-f", "10", "--dimensions", "20,30,10"}, "needs four lengths throat,mouth,step,phasing"},
        {{"dual-mode", "-f", "10", "--dimensions", "20,18,10,50"}, "the mouth is not wider than the throat"},
        {{"dual-mode", "-f", "10", "--dimensions", "20,30,10,-5"}, "the phasing length must be above zero"},
        {{"choke", "-f", "10", "--dimensions", "0,8,10,2"}, "the guide must be above zero"},
        {{"choke", "-f", "10", "--dimensions", "20,8,10,2", "--throat", "20"}, "--throat: --dimensions gives all four"},
        {{"choke", "--frequency", "50", "--feed", "probe"}, "--feed probe: no coax socket is rated"},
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

namespace {

// A kept far field whose datasets claim a billion points (a few kilobytes
// on disk): refused as not whole, without allocating what it claims (it
// took 2.3 GB, and aborted at 1e9 points).
TEST(FullWaveVerify, AFarFieldThatClaimsTooMuchIsNotRead) {
    if (!openems_present()) GTEST_SKIP() << "openEMS is not installed";
    ScratchFolder kept("vantorix-verify-claims-");
    const std::string run_folder = kept.file("run");
    const CommandRun run = run_command({VANTORIX_BINARY, "verify", "pyramidal", "-f", "10.368", "-g", "12", "--mesh",
                                        "coarse", "--save", run_folder});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string swell =
        "import h5py, sys\n"
        "f = h5py.File(sys.argv[1] + '/far_cuts.h5', 'r+')\n"
        "for n in ['nf2ff/E_theta/FD/f0_real', 'nf2ff/E_theta/FD/f0_imag', 'nf2ff/E_phi/FD/f0_real', 'nf2ff/E_phi/FD/f0_imag']:\n"
        "    del f[n]; f.create_dataset(n, shape=(1000, 1000000), dtype='f8', chunks=(1, 1000))\n"
        "del f['Mesh/theta']; f.create_dataset('Mesh/theta', shape=(1000000000,), dtype='f4', chunks=(1000,))\n";
    const CommandRun swollen = run_command({"/usr/bin/python3", "-c", swell, run_folder});
    if (swollen.status != 0) GTEST_SKIP() << "no h5py: " << swollen.err;
    const CommandRun fed = run_command({VANTORIX_BINARY, "feed", "-f", "10.368", "--dish-diameter", "600", "--f-over-d",
                                        "0.4", "--far-field", run_folder});
    EXPECT_EQ(fed.status, 2);
    EXPECT_NE(fed.err.find("is not whole"), std::string::npos) << fed.err;
}

}  // namespace
