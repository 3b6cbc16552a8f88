#pragma once
// `vantorix verify`: a horn simulated full-wave (fullwave/, openEMS)
// beside its aperture-theory analysis, as a report of named figures.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/horn_analysis.h"
#include "command_line/figure_report.h"
#include "fullwave/full_wave_figures.h"
#include "core/horn_design.h"
#include "fullwave/horn_model.h"
#include "refinement/horn_run.h"

struct VerifyRequest {
    std::string title;                 // the horn's, as design or analyse names it
    HornDimensions dimensions;
    std::optional<FeedWaveguide> guide;  // the rectangular horn's feed, as design and analyse name it
    HornAnalysis analysis;             // aperture theory, for the side-by-side figures
    MeshLevel mesh = MeshLevel::normal;
    std::vector<long double> band_ghz;  // where the port is reported; the working frequency when empty
    std::optional<std::filesystem::path> keep;  // the folder that keeps the model and the run's files
    bool progress = false;
    int threads = 0;                   // the solver's; 0: the machine's cores, at most 4
    FeedModel feed = FeedModel::port;  // the guide's mode, or the build sheet's coax probe
};

struct VerifyOutcome {
    int status = 0;           // 0; 2 without openEMS; 3 when the run failed; 128 + signal when stopped
    std::string failure;      // the one line on standard error
    FigureReport report;
    std::vector<std::vector<Figure>> band_rows;  // the port at each reported frequency
    std::vector<PortPoint> band;
    FullWaveFigures figures;
    FullWaveModel model;
    ProbeCascade cascade;     // the probe's S11 by the cascade, when it was
};

// Runs the horn full-wave (refinement/horn_run.h) and reports.
VerifyOutcome verify_horn(const VerifyRequest& request);

// The horn as the run modelled it, for the folder it was kept in
// (vantorix-horn.json): what `feed --far-field` reads beside the far field
// to give a dish's figures of that horn. JSON with its lengths in mm.
std::string modelled_horn_json(const HornDimensions& horn, const FullWaveModel& model);

// The horn of a kept run's vantorix-horn.json, or the reason there is none.
struct ModelledHorn {
    HornDimensions dimensions;
    std::string failure;
};
ModelledHorn read_modelled_horn(const std::string& json);

// The section a full-wave search gives of the horn it chose: its run's
// directivity, gain, S11 and -10 dB widths (keys full_wave_...).
ReportSection searched_horn_section(const std::string& heading, const FullWaveFigures& figures);

// A run's patterns as a published feed is given, beside the 10 dB widths of
// searched_horn_section: the E- and H-plane widths at 3 dB, the first side
// lobes and the phase centres behind the mouth.
ReportSection pattern_section(const std::string& heading, const FullWaveFigures& figures);

// The report of a run's figures beside the analysis (pure); with the
// probe's S11 by the cascade when `cascade` says it was used (the model
// and run are then the mode port's).
FigureReport verify_report(const VerifyRequest& request, const FullWaveModel& model, const FullWaveRun& run,
                           const FullWaveFigures& figures, const ProbeCascade& cascade = {});
