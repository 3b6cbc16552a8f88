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
    bool whole_probe_model = false;     // the whole probe model even where the cascade would do (to check it)
};

// The excitation's band for the horn: the reported band widened to a fifth
// either side of the working frequency, kept clear of the feed's cut-off;
// none (with the reason) when the reported band reaches the cut-off.
struct ExcitationBand {
    double low_hz = 0, high_hz = 0;
    std::string refusal;
};
ExcitationBand excitation_band(const HornDimensions& horn, const std::vector<long double>& band_ghz);

// The coax probe's S11 by network cascade (fullwave/full_wave_figures.h):
// the horn run with the mode port (outcome.model and run), and the probe's
// transition alone (fullwave/horn_model.h, probe_transition_model) run
// twice, driven from the coax and from the guide.
struct TransitionOutcome {
    int status = 0, stop_signal = 0;
    std::string failure;
    FullWaveModel coax_model, guide_model;
    FullWaveRun coax_run, guide_run;
    double seconds = 0;  // the two runs' time, side by side
};

struct ProbeCascade {
    bool used = false;          // S11 from the cascade
    std::string whole_model;    // with the probe fed, why the whole model ran instead; empty when it did not
    TransitionOutcome transition;
};

struct HornRunOutcome {
    int status = 0;          // 0; 2 without openEMS or for a horn it cannot model; 3 when the run
                             // failed, ran out of time steps before its field decayed, or diverged
    int stop_signal = 0;     // the signal that stopped the run (then status is 128 + it)
    std::string failure;     // the one line on standard error; empty when the run went through
    FullWaveModel model;
    FullWaveRun run;
    FullWaveFigures figures;     // with the cascade, the probe's S11 and the gain counting it
    ProbeCascade cascade;
};

// With the probe fed (request.feed), where the feed guide carries one mode
// over the band (fullwave/horn_model.h, probe_cascade_refusal): the mode
// port's run of the horn and the two runs of the probe's transition,
// cascaded; elsewhere the whole probe model. --save's folder keeps the
// horn's run and the transition's in its folders transition-coax and
// transition-guide.
HornRunOutcome run_horn_full_wave(const HornRunRequest& request);

// The port at each frequency: the mode port's or the whole probe model's
// (fullwave/full_wave_figures.h, port_response), or the cascade's.
std::vector<PortPoint> horn_port_response(const HornRunOutcome& outcome, const std::vector<double>& frequencies_hz);

// The probe's transition run alone for the horn's feed over the band (Hz),
// in the kept folder's transition-coax and transition-guide when `keep`.
TransitionOutcome run_probe_transition(const HornDimensions& horn, double band_low_hz, double band_high_hz,
                                       MeshLevel mesh, const ProbeFigures& probe, int threads, bool progress,
                                       const std::optional<std::filesystem::path>& keep, const std::string& who);

// The transition's S-parameters at each frequency (NaN where a run gave none).
std::vector<TwoPort> transition_response(const TransitionOutcome& transition, const std::vector<double>& frequencies_hz);

// Why a finished run gives no figures: it ran out of time steps, or its
// field energy had not decayed to the end the model asks, or its far field
// is zero or not finite (a diverged run); empty when it converged.
std::string unconverged_run(const FullWaveRun& run, const FullWaveModel& model, const FullWaveFigures& figures);
