#pragma once
// One horn run full-wave: its model built (fullwave/horn_model.h), run
// through openEMS and nf2ff in a private temporary folder (removed after)
// or in a kept one, and its figures. SIGINT, SIGTERM and SIGHUP during the
// run stop the solver, not the program: the outcome says which signal came.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/horn_dimensions.h"
#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_result.h"
#include "fullwave/horn_model.h"

struct HornRunRequest {
    HornDimensions dimensions;
    MeshLevel mesh = MeshLevel::normal;
    std::vector<long double> band_ghz;  // where the port is reported; the working frequency when empty
    std::optional<std::filesystem::path> keep;  // the folder that keeps the model and the run's files
    bool progress = false;              // the solver's line of progress on standard error
    int threads = 0;                    // the solver's threads; 0: the machine's processors
    std::string who = "vantorix verify";  // what the failure's line begins with
    FeedModel feed = FeedModel::port;   // the guide's mode, or the coax probe
    std::optional<ProbeFigures> probe;  // the probe's figures; the build sheet's when none
};

// The excitation's band for the horn: the reported band widened to a fifth
// either side of the working frequency, kept clear of the feed's cut-off;
// none (with the reason) when the reported band reaches the cut-off.
struct ExcitationBand {
    double low_hz = 0, high_hz = 0;
    std::string refusal;
};
ExcitationBand excitation_band(const HornDimensions& horn, const std::vector<long double>& band_ghz);

struct HornRunOutcome {
    int status = 0;          // 0; 2 without openEMS or for a horn it cannot model; 3 when the run
                             // failed, ran out of time steps before its field decayed, or diverged
    int stop_signal = 0;     // the signal that stopped the run (then status is 128 + it)
    std::string failure;     // the one line on standard error; empty when the run went through
    FullWaveModel model;
    FullWaveRun run;
    FullWaveFigures figures;
};

HornRunOutcome run_horn_full_wave(const HornRunRequest& request);

// Why a finished run gives no figures: it ran out of time steps, or its
// field energy had not decayed to the end the model asks, or its far field
// is zero or not finite (a diverged run); empty when it converged.
std::string unconverged_run(const FullWaveRun& run, const FullWaveModel& model, const FullWaveFigures& figures);
