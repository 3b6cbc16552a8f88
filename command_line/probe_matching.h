#pragma once
// --match-probe: the coax probe of a horn's feed matched over its band on
// full-wave runs (refinement/probe_match.h), or taken from the user's cache
// when the same horn, band and socket were matched before; its figures for
// the build sheet and the report.

#include <optional>
#include <string>

#include "command_line/figure_report.h"
#include "documents/true_scale_template.h"
#include "refinement/probe_match.h"
#include "workshop/coax_connectors.h"

struct ProbeMatchOutcome {
    std::optional<MatchedProbe> matched;  // none: no run gave a figure (or stopped before one)
    ProbeMatch match;
    bool cached = false;                  // taken from the cache: nothing was run
    int stop_signal = 0;
    std::string failure;                  // why none; empty when matched
};

// The default budget of runs: a pin and a short searched in some thirty
// (from the quarter-wave rule the best lies several steps away).
inline constexpr int default_probe_runs = 30;

// What decides a match, as the cache keeps it: the horn as cut, its
// frequency, the band, the socket and the probe's model.
std::string probe_match_key(const HornDimensions& horn, const FeedBand& band, const CoaxConnector& connector);

ProbeMatchOutcome match_horn_probe(const HornDimensions& horn, const FeedBand& band, int threads, int max_runs,
                                   bool progress);

// The matched probe's figures and the table of its runs, after the report's sections.
void add_probe_match(FigureReport& report, const ProbeMatchOutcome& outcome);
