#pragma once
// A dish feed refined full-wave: from the fast choice of each kind (the
// search on aperture theory's patterns, dishfeed/feed_search.h), the horn's
// free dimensions moved by a bounded simplex search (bounded_search.h) whose
// every point is an openEMS run, scored by the dish's aperture efficiency
// from that run's own far field (co-polar and cross-polar parts, with
// phase), the focus at the best point on the axis. A short cone's search
// runs on the coarse mesh (an eighth of a normal run's time) and its best
// points again at the normal mesh; the horn chosen is the best normal run.

#include <functional>
#include <string>
#include <vector>

#include "assessment/designed_feed.h"
#include "dishfeed/feed_search.h"
#include "fullwave/full_wave_figures.h"
#include "fullwave/full_wave_result.h"
#include "fullwave/horn_model.h"
#include "refinement/horn_run.h"

// The run's two cuts as the dish's efficiency takes them: theta from 0 to
// 180 degrees by 1, the E-plane E_theta (phi = 90) and the H-plane E_phi
// (phi = 0), which meet on the axis; both levels against the field on the
// axis, the phases referred to the mouth's centre. Empty cuts when the run
// has none.
FarFieldCuts full_wave_feed_cuts(const FullWaveRun& run, const FullWaveModel& model);

// One full-wave run of a search.
struct RefinementRun {
    HornDimensions horn;
    MeshLevel mesh = MeshLevel::normal;
    double figure = 0;         // what the search scores (efficiency, width, gain); NaN when the run failed
    double seconds = 0;
    std::string failure;       // why the run gave no figure
    FullWaveFigures figures;
    FeedEvaluation evaluation; // a feed's: its figures for the dish from the run
};

struct RefinementSettings {
    int max_runs = 16;                 // the runs at `mesh`
    MeshLevel mesh = MeshLevel::normal;         // the starts' and the chosen horn's runs
    MeshLevel search_mesh = MeshLevel::coarse;  // a short cone's simplex's trial runs
    int max_search_runs = 24;          // the runs at `search_mesh`
    int confirm_runs = 2;              // the search's best points run again at `mesh`, at most
    int threads = 4;
    bool progress = true;              // a line on standard error after each run
    std::string who = "vantorix feed";  // what those lines begin with
    // Where the lines go instead (the dialogue's console), when set.
    std::function<void(const std::string&)> say;
};

// The runs of one horn at a mesh: a horn's outcome, as run_horn_full_wave
// gives it.
using HornRunner = std::function<HornRunOutcome(const HornDimensions&, MeshLevel)>;

// The runner through openEMS at the settings' threads.
HornRunner openems_runner(const RefinementSettings& settings);

struct FeedRefinement {
    std::vector<RefinementRun> runs;   // in the order run
    int best = -1;                     // the best run's index; none when no run gave a figure
    int stop_signal = 0;               // the signal that ended the search, 0 when it ran out or converged
    std::string failure;               // why no run could be made (openEMS missing, ...)
};

// Refines the feed from the fast choices (one per kind tried, the first
// always run at settings.mesh; a later one that is searched on the coarse
// mesh is run there first, and at settings.mesh only when within 0.2 dB of
// the best start there). The better start's kind is refined; of two within
// 0.1 dB, the one whose search runs on the coarse mesh, else the one whose
// start ran faster. A pyramid's or a long cone's simplex runs at
// settings.mesh (at most settings.max_runs runs there in all) until its
// figure stops moving (as the simplex converges, or when its best has not
// risen by 0.002 in 8 runs); a cone of
// at most 2 wavelengths' runs on settings.search_mesh from the start run
// there too (at most settings.max_search_runs runs) until its figure stops
// moving (the simplex's figures within 1e-3, or its best risen by no more
// than 0.002 in 8 runs), and then its best points that beat the start there are run at
// settings.mesh, the best first, until one beats the best run there (at
// most settings.confirm_runs, and within max_runs). `best` is always a run
// at settings.mesh. search is the fast search's set-up (its frequency,
// waveguide and dish; its kind is each start's).
FeedRefinement refine_feed(const std::vector<HornDimensions>& starts, const FeedSearch& search,
                           const RefinementSettings& settings, const HornRunner& runner);

// A designed feed refined: the fast choices (both kinds for auto, the
// fast choice first) refined on openEMS runs, and the refined horn made a feed
// as the fast one is (designed_feed_of), its dish figures from its run.
struct RefinedFeed {
    DesignedFeed feed;
    FeedRefinement refinement;
    int fast_run = -1;   // the run of the fast choice (the first); none when it was not run
    std::string failure; // why there is no refined feed (no run gave a figure)
    int status = 0;      // then 2 without openEMS, 3 when the runs failed
};
RefinedFeed refine_designed_feed(const FeedRequest& request, const DesignedFeed& fast, const RefinementSettings& settings);

// The revolved feed's kind of a request's: none for the plain kinds.
RevolvedFeed revolved_feed_of(FeedKind kind);

// A feed's band: the horn as cut run again at other frequencies (the
// ratios to its own), each scored for the dish as the search's runs are;
// where its efficiency stays within 0.5 dB of the highest of the points,
// the edges between points by their dB's straight line, open where the
// last point run is still within (the band reaches at least there).
struct EfficiencyPoint {
    double frequency_hz = 0;
    double efficiency = 0;   // NaN when the run gave no figure
    double seconds = 0;
    std::string failure;
};
struct EfficiencyBand {
    std::vector<EfficiencyPoint> points;  // ascending in frequency, the horn's own among them
    double peak_efficiency = 0;
    double low_hz = 0, high_hz = 0;
    bool low_open = false, high_open = false;
    int stop_signal = 0;
};
EfficiencyBand feed_band(const HornDimensions& horn, const FeedSearch& search, double efficiency,
                   const std::vector<double>& ratios, const HornRunner& runner);

// A dual-mode or choke feed (the request's kind) for the dish: from the
// published proportions (dishfeed/revolved_feed.h), or from the start
// given (the stored reference's optimum, dishfeed/revolved_reference.h),
// refined on openEMS runs as refine_feed does (one run of the start when
// settings.max_runs is 1), then the best horn's band at the frequency times
// each of band_ratios.
struct RefinedRevolvedFeed {
    HornDimensions start;
    bool from_reference = false;  // the start was given, not the published one
    FeedRefinement refinement;
    FeedEvaluation best;    // the best run's figures for the dish
    EfficiencyBand band;          // no points when none were asked
    std::string failure;
    int status = 0;         // then 2 without openEMS, 3 when the runs failed
};
RefinedRevolvedFeed refine_revolved_feed(const FeedRequest& request, const RefinementSettings& settings,
                                         const std::vector<double>& band_ratios, const HornDimensions* start = nullptr);

// The band of a refined revolved feed's best horn, added afterwards (when
// the search was made without one).
void add_revolved_band(RefinedRevolvedFeed& feed, const FeedRequest& request, const RefinementSettings& settings,
                       const std::vector<double>& band_ratios);
